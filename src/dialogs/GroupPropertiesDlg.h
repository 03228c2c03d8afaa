// The properties of one group: name, position lock, icon size, style, item frame and reflection, each of
// the last four following the global setting or the group's own. Everything but the name reaches the live
// group at once; the name only with Ok.
#pragma once
#include "dialogs/StyleServices.h"
#include "framework/Dialog.h"
#include "dialogs/StyleViewCtrl.h"

#include <string>
#include <vector>

class clGroup;
class clGroupStyle;

enum : UINT { WM_GROUP_STYLE_CLICKED = 0x8B0 };

// Where the style preview sits inside the "Style" box (both in dialog client pixels).
RECT StylePreviewRect(const RECT& styleBox);

class CGroupPropertiesDialog : public CDialog {
public:
    CGroupPropertiesDialog(clGroup* group, const clStyleServices& styles);

    CGroupStyleViewCtrl& StyleView() { return m_styleView; }
    // What the style picker returned; the dialog asks it through this so a caller may answer instead.
    virtual std::string PickStyle(int kind, const std::string& current);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    INT_PTR HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    bool IsVertical() const;
    void MoveControl(int id, int dy, int growHeight = 0);
    void MoveControl(HWND control, int dy, int growHeight = 0);
    void Fill();
    void ApplyTexts();
    void SetIconSizeLabel();
    void RelayoutGroup();
    void EnableOwnIconSize(bool own);
    void OnCommand(int id);
    void OnStyleClicked();

    clGroup* m_group;
    const clStyleServices m_services;
    std::vector<const clGroupStyle*> m_styles;
    CGroupStyleViewCtrl m_styleView;
};
