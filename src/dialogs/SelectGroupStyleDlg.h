// The style picker: every style of one layout kind as a preview, the current one selected. In global mode
// a click makes the style the active one of the kind at once; for one group it only records the choice.
#pragma once
#include "dialogs/StyleServices.h"
#include "framework/Dialog.h"
#include "dialogs/StyleViewCtrl.h"

#include <string>
#include <vector>

class clGroupStyle;

enum : UINT {
    WM_STYLE_PREVIEW_READY = 0x7E8,
    WM_STYLE_SELECTION_CHANGED = 0x7E9,
    WM_STYLE_DOUBLE_CLICK = 0x7EA,
};

// The picker's order: the leading built-in run as it is, then styles with a positive group number in
// ascending order, then the others in their previous order.
std::vector<const clGroupStyle*> PickerStyleOrder(const std::vector<const clGroupStyle*>& styles);

class CSelectGroupStyleDialog : public CDialog {
public:
    explicit CSelectGroupStyleDialog(const clStyleServices& styles);

    int singleGroupMode = 0;
    int layoutKind = 1;
    std::string styleName;

    clGroupStylesViewCtrl& View() { return m_view; }

protected:
    BOOL OnInitDialog() override;
    void OnDestroy() override;
    void OnCancel() override { EndDialog(IDOK); }
    INT_PTR HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void OnPreviewReady(int kind, int index);
    void OnSelectionChanged();

    const clStyleServices m_services;
    clGroupStylesViewCtrl m_view;
    std::vector<clStyleSection> m_sections;
};
