/*
 * Builds the Groups settings page. It has three check boxes driven by a getter/setter table, a
 * two-row colour list paired with an embedded colour selector, and a layout-style list paired with
 * a style preview window. OnInitDialog creates the embedded windows, places them beside their
 * lists and fills both lists; ApplyLanguage rebuilds the lists with translated texts. The colour
 * selector reports changes as a WM_COMMAND and the preview reports clicks as a private message,
 * and HandleMessage routes both. Every stored change is passed on through NotifyOwner, and a
 * preview click runs the style picker modally.
 */
#include "dialogs/SettingsGroupsDialog.h"
#include "dialogs/DialogLook.h"
#include "dialogs/SelectGroupStyleDlg.h"
#include "resources/SettingsResources.h"
#include "dialogs/StyleGallery.h"
#include "styles/StyleLibrary.h"

#include <algorithm>

namespace {

// The colour selector's change notice to the page.
const int kColorChangedCommand = 2024;
// The style preview's click message to the page.
const UINT kStylePreviewClicked = 0x07E9;

// The check boxes and the settings they stand for.
struct CheckBoxSetting {
    int id;
    int32_t (clSettings::*get)() const;
    void (clSettings::*set)(int32_t);
};
const CheckBoxSetting kCheckBoxes[] = {
    {IDC_GROUPS_GLASS_LOOK, &clSettings::get_glass_item_look, &clSettings::set_glass_item_look},
    {IDC_GROUPS_ICON_IN_FRAME, &clSettings::get_icon_in_frame, &clSettings::set_icon_in_frame},
    {IDC_GROUPS_REFLECTION, &clSettings::get_reflection, &clSettings::set_reflection},
};

struct TextEntry {
    int id;
    const char* english;
};
const TextEntry kTexts[] = {
    {IDC_GROUPS_GLASS_LOOK, "Glass Item Look"}, {IDC_GROUPS_ICON_IN_FRAME, "Icon In Frame"},
    {IDC_GROUPS_REFLECTION, "Reflection"},      {IDC_GROUPS_STYLE_BOX, "Style"},
    {IDC_GROUPS_COLORS_BOX, "Colors"},
};

// nullptr for buttons outside the table, so OnCommand ignores them.
const CheckBoxSetting* FindCheckBox(int id) {
    for (const CheckBoxSetting& box : kCheckBoxes)
        if (box.id == id) return &box;
    return nullptr;
}

RECT ChildRectInParent(HWND child, HWND parent) {
    RECT r = {};
    GetWindowRect(child, &r);
    // Converts the child's screen rectangle to parent client coordinates by mapping its two corner
    // points.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

int SelectedItemData(HWND list) {
    const LRESULT index = SendMessageA(list, LB_GETCURSEL, 0, 0);
    // -1 stands for no selection, and callers return early on it.
    if (index == LB_ERR) return -1;
    return static_cast<int>(SendMessageA(list, LB_GETITEMDATA, index, 0));
}

} // namespace

std::vector<clColorEntry> MakeColorTable(const clSettings::Colors& colors) {
    // Ids 0 to 3 follow the slot order in ColorsOfTable; the names stay English until
    // FillColorList translates them.
    return {{0, "Item Color", colors.item},
            {1, "Item Contour Color", colors.itemContour},
            {2, "Back Color", colors.back},
            {3, "Back Contour Color", colors.backContour}};
}

clSettings::Colors ColorsOfTable(const std::vector<clColorEntry>& table) {
    // A colour whose id is missing from the table stays 0, ids outside 0 to 3 are ignored, and for
    // a repeated id the last entry wins.
    clSettings::Colors colors = {0, 0, 0, 0};
    uint32_t* slots[4] = {&colors.item, &colors.itemContour, &colors.back, &colors.backContour};
    for (const clColorEntry& entry : table)
        if (entry.id >= 0 && entry.id < 4) *slots[entry.id] = entry.color;
    return colors;
}

clColorEntry* FindColorEntry(std::vector<clColorEntry>& table, int id) {
    for (clColorEntry& entry : table)
        if (entry.id == id) return &entry;
    return nullptr;
}

const std::vector<const char*>& LayoutStyleRows() {
    static const std::vector<const char*> rows = {"Line Group Style", "Circle Group Style",
                                                  "Vertical Group Style"};
    return rows;
}

POINT ColorSelectorOrigin(const RECT& colorList) {
    // Five pixels right of the list and level with its top; the selector keeps its own size.
    return {colorList.right + 5, colorList.top};
}

RECT StylePreviewPlace(const RECT& styleList) {
    const int height = styleList.bottom - styleList.top;
    const int left = styleList.right + 10;
    // Twice as wide as the list is tall. Example: a list at {10,20,110,80} is 60 high, giving
    // {120,20,240,80}.
    return {left, styleList.top, left + 2 * height, styleList.bottom};
}

int ListHorizontalExtent(const std::vector<int>& textWidths, int averageCharWidth) {
    // Example: widths 120 and 90 with an average character width of 7 give 127; no widths give 0.
    int widest = 0;
    for (int width : textWidths)
        widest = std::max(widest, width + averageCharWidth);
    return widest;
}

// ---------------------------------------------------------------------------------------------

CSettingsGroupsDialog::CSettingsGroupsDialog(const clStyleServices& styles, clLanguageManager& languages)
    : CDialog(IDD_SETTINGS_GROUPS), m_services(styles), m_settings(&styles.settings), m_languages(languages),
      m_stylePreview(styles.gallery) {}

CSettingsGroupsDialog::~CSettingsGroupsDialog() = default;

BOOL CSettingsGroupsDialog::OnInitDialog() {
    for (const CheckBoxSetting& box : kCheckBoxes)
        CheckDlgButton(box.id, ((*m_settings).*box.get)() != 0);

    // If the selector cannot be created it is neither wired up nor shown, but the colour list is
    // still filled.
    if (m_colorSelect.Create(m_hWnd)) {
        m_colorSelect.owner = m_hWnd;
        m_colorSelect.commandId = kColorChangedCommand;
        const POINT origin =
            ColorSelectorOrigin(ChildRectInParent(GetDlgItem(IDC_GROUPS_COLOR_LIST), m_hWnd));
        SetWindowPos(m_colorSelect, nullptr, origin.x, origin.y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
        ShowWindow(m_colorSelect, SW_SHOW);
    }
    // Filled after the selector exists, because filling selects row 0 and pushes that row's colour
    // into the selector.
    FillColorList();

    if (m_stylePreview.Create(m_hWnd)) {
        m_stylePreview.notifyWindow = m_hWnd;
        m_stylePreview.clickMessage = kStylePreviewClicked;
        const RECT place = StylePreviewPlace(ChildRectInParent(GetDlgItem(IDC_GROUPS_STYLE_LIST), m_hWnd));
        MoveWindow(m_stylePreview, place.left, place.top, place.right - place.left, place.bottom - place.top,
                   TRUE);
        ShowWindow(m_stylePreview, SW_SHOW);
    }
    FillStyleList();
    // Shows the stored style of the selected layout; on a fresh list FillStyleList has selected
    // row 0.
    OnLayoutRowSelected();

    EnableTabPageTexture(m_hWnd);
    ApplyLanguage();

    // Registered last, so a language change never reaches a page whose lists are not yet filled.
    m_languages.AddListener(&m_langNotify);
    return TRUE;
}

void CSettingsGroupsDialog::ApplyLanguage() {
    if (!m_hWnd) return;
    for (const TextEntry& entry : kTexts)
        SetItemText(entry.id, Translate(entry.english));
    // Both lists are rebuilt because their row texts are translated as the rows are added.
    FillColorList();
    FillStyleList();
}

void CSettingsGroupsDialog::FillColorList() {
    // Rebuilt from the settings each time, so the table matches what is stored, the two back
    // colours included.
    m_colors = MakeColorTable(m_settings->GetColors());
    for (clColorEntry& entry : m_colors)
        entry.name = Translate(entry.name);
    HWND list = GetDlgItem(IDC_GROUPS_COLOR_LIST);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    // The back colours are kept for the settings but not offered.
    for (size_t i = 0; i < 2 && i < m_colors.size(); ++i) {
        const LRESULT index =
            SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(m_colors[i].name.c_str()));
        if (index >= 0) SendMessageA(list, LB_SETITEMDATA, index, m_colors[i].id);
    }
    SendMessageA(list, LB_SETCURSEL, 0, 0);
    // Row 0 is selected and the selector is set to its colour.
    OnColorRowSelected();
    SetListExtent(IDC_GROUPS_COLOR_LIST);
}

void CSettingsGroupsDialog::FillStyleList() {
    HWND list = GetDlgItem(IDC_GROUPS_STYLE_LIST);
    LRESULT selected = SendMessageA(list, LB_GETCURSEL, 0, 0);
    // Keeps the earlier selected row across a refill; a fresh list starts at row 0.
    if (selected == LB_ERR) selected = 0;
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    const std::vector<const char*>& rows = LayoutStyleRows();
    for (size_t kind = 0; kind < rows.size(); ++kind) {
        const std::string text = Translate(rows[kind]);
        const LRESULT index = SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        // Item data is the row's layout kind, which SelectedLayout reads back.
        if (index >= 0) SendMessageA(list, LB_SETITEMDATA, index, static_cast<LPARAM>(kind));
    }
    SendMessageA(list, LB_SETCURSEL, selected, 0);
    SetListExtent(IDC_GROUPS_STYLE_LIST);
}

void CSettingsGroupsDialog::SetListExtent(int listId) {
    HWND list = GetDlgItem(listId);
    HDC dc = GetDC(list);
    HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(list, WM_GETFONT, 0, 0)));
    TEXTMETRICA metrics = {};
    // The average character width goes to ListHorizontalExtent as the margin added to the widest
    // row.
    GetTextMetricsA(dc, &metrics);
    std::vector<int> widths;
    const LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        const LRESULT length = SendMessageA(list, LB_GETTEXTLEN, i, 0);
        // A row whose length cannot be read is skipped rather than measured.
        if (length == LB_ERR) continue;
        std::string text(static_cast<size_t>(length) + 1, '\0');
        SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(&text[0]));
        SIZE extent = {};
        // Only length characters are measured, which leaves out the buffer's terminator slot.
        GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(length), &extent);
        widths.push_back(extent.cx);
    }
    SelectObject(dc, oldFont);
    ReleaseDC(list, dc);
    SendMessageA(list, LB_SETHORIZONTALEXTENT, ListHorizontalExtent(widths, metrics.tmAveCharWidth), 0);
}

int CSettingsGroupsDialog::SelectedLayout() const {
    return SelectedItemData(GetDlgItem(IDC_GROUPS_STYLE_LIST));
}

void CSettingsGroupsDialog::OnColorRowSelected() {
    const int id = SelectedItemData(GetDlgItem(IDC_GROUPS_COLOR_LIST));
    if (id < 0) return;
    // Pushes the selected row's colour into the selector and stores nothing.
    if (const clColorEntry* entry = FindColorEntry(m_colors, id)) m_colorSelect.SetColor(entry->color);
}

void CSettingsGroupsDialog::OnColorChanged() {
    const int id = SelectedItemData(GetDlgItem(IDC_GROUPS_COLOR_LIST));
    if (id < 0) return;
    clColorEntry* entry = FindColorEntry(m_colors, id);
    if (!entry) return;
    // Only the selected entry changes; ColorsOfTable then rebuilds all four colours, so the
    // unlisted back colours are written back unchanged.
    entry->color = m_colorSelect.GetColor();
    m_settings->SetColors(ColorsOfTable(m_colors));
    NotifyOwner();
}

void CSettingsGroupsDialog::OnLayoutRowSelected() {
    const int kind = SelectedLayout();
    if (kind < 0) return;
    // Shows the style name stored in the settings for that layout.
    m_stylePreview.ShowStyle(kind, m_settings->GetGroupStyleName(kind));
}

std::string CSettingsGroupsDialog::PickStyle(int kind, const std::string& current) {
    CSelectGroupStyleDialog picker(m_services);
    picker.singleGroupMode = 0;
    picker.layoutKind = kind;
    picker.styleName = current;
    picker.DoModal(m_hWnd);
    // Returned as it stands after DoModal, whatever closed the picker.
    return picker.styleName;
}

void CSettingsGroupsDialog::OnPreviewClicked() {
    const int kind = SelectedLayout();
    if (kind < 0) return;
    const std::string current = m_settings->GetGroupStyleName(kind);
    const std::string chosen = PickStyle(kind, current);
    // An Exit while the picker was open takes the settings window and this page down with it.
    if (!m_hWnd) return;
    // Nothing changes when the picker returns the same name, or a name the gallery has not
    // published a preview for.
    if (chosen == current || !m_services.gallery.FindPreview(kind, chosen)) return;
    m_stylePreview.ShowStyle(kind, chosen);
}

void CSettingsGroupsDialog::NotifyOwner() const {
    // With no owner no notice goes out; wParam carries commandId with a zero notification code.
    if (owner) SendMessageA(owner, WM_COMMAND, static_cast<WPARAM>(commandId), 0);
}

void CSettingsGroupsDialog::OnCommand(int id, int code) {
    if (code == BN_CLICKED) {
        // A check-box click stores 1 or 0 and notifies the owner; other buttons are ignored.
        if (const CheckBoxSetting* box = FindCheckBox(id)) {
            ((*m_settings).*box->set)(IsDlgButtonChecked(id) ? 1 : 0);
            NotifyOwner();
        }
    } else if (code == LBN_SELCHANGE && id == IDC_GROUPS_COLOR_LIST) {
        OnColorRowSelected();
    } else if (code == LBN_SELCHANGE && id == IDC_GROUPS_STYLE_LIST) {
        OnLayoutRowSelected();
    }
}

INT_PTR CSettingsGroupsDialog::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_COMMAND:
        // Only the selector's own notice matches: its id, code 0 and no control handle.
        if (LOWORD(wParam) == kColorChangedCommand && HIWORD(wParam) == 0 && lParam == 0) {
            OnColorChanged();
            return TRUE;
        }
        if (LOWORD(wParam) != IDOK && LOWORD(wParam) != IDCANCEL) {
            OnCommand(LOWORD(wParam), HIWORD(wParam));
            return TRUE;
        }
        break;
    default:
        // The preview's click comes as its own message, so it is tested here, outside the
        // WM_COMMAND case.
        if (msg == kStylePreviewClicked) {
            OnPreviewClicked();
            return TRUE;
        }
        break;
    }
    return CDialog::HandleMessage(msg, wParam, lParam);
}
