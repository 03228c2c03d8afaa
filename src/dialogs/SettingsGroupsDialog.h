// The Groups page of the settings window: glass look, icon frame and reflection switches, the item
// colours and the global style of each group layout with a live preview. Every change goes into the
// settings object at once and is announced to the owner, which repaints the groups.
#pragma once
#include "core/Languages.h"
#include "core/Settings.h"
#include "dialogs/ColorSelectCtrl.h"
#include "framework/Dialog.h"
#include "dialogs/StyleServices.h"
#include "dialogs/StyleViewCtrl.h"

#include <windows.h>
#include <cstdint>
#include <string>
#include <vector>

// One colour the page knows, with its id (the row's item data) and its shown name.
struct clColorEntry {
    int id;
    std::string name;
    uint32_t color;
};
// The four colours in settings order (item, item contour, back, back contour); names are English.
std::vector<clColorEntry> MakeColorTable(const clSettings::Colors& colors);
clSettings::Colors ColorsOfTable(const std::vector<clColorEntry>& table);
// The entry with that id, or nullptr.
clColorEntry* FindColorEntry(std::vector<clColorEntry>& table, int id);

// The English texts of the style list's rows; the row index is the layout index.
const std::vector<const char*>& LayoutStyleRows();

// Where the page places its embedded windows, from the list rectangles in page client coordinates.
POINT ColorSelectorOrigin(const RECT& colorList);
RECT StylePreviewPlace(const RECT& styleList);
// The horizontal extent a list needs: the widest text plus one average character.
int ListHorizontalExtent(const std::vector<int>& textWidths, int averageCharWidth);

class CSettingsGroupsDialog : public CDialog {
public:
    CSettingsGroupsDialog(const clStyleServices& styles, clLanguageManager& languages);
    ~CSettingsGroupsDialog() override;

    void ApplyLanguage();

    // The change notice: WM_COMMAND with commandId to owner after every stored change.
    HWND owner = nullptr;
    int commandId = 0;

    CColorSelectCtrl& ColorSelector() { return m_colorSelect; }
    CGroupStyleViewCtrl& StylePreview() { return m_stylePreview; }
    const std::vector<clColorEntry>& ColorTable() const { return m_colors; }

protected:
    INT_PTR HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL OnInitDialog() override;
    // Enter and Esc belong to the settings window; the page must never end itself.
    void OnOK() override {}
    void OnCancel() override {}
    // Runs the style picker in global mode and gives back the name it ends with.
    virtual std::string PickStyle(int kind, const std::string& current);

private:
    void OnCommand(int id, int code);
    void OnColorRowSelected();
    void OnColorChanged();
    void OnLayoutRowSelected();
    void OnPreviewClicked();
    void FillColorList();
    void FillStyleList();
    int SelectedLayout() const;
    void SetListExtent(int listId);
    void NotifyOwner() const;

    const clStyleServices m_services;
    clSettings* m_settings;
    clLanguageManager& m_languages;
    std::vector<clColorEntry> m_colors;
    CColorSelectCtrl m_colorSelect;
    CGroupStyleViewCtrl m_stylePreview;
    // Registered with the language manager from initialisation until the page goes.
    clLanguageListener m_langNotify{[this] { ApplyLanguage(); }};
};
