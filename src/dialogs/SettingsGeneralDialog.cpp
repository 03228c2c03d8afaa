/*
 * Builds the General settings page and keeps it in step with the settings object. One table pairs
 * check-box ids with getter and setter member pointers, and another pairs control ids with English
 * texts that ApplyLanguage translates. OnInitDialog reads every setting into the controls, and
 * HandleMessage then routes WM_COMMAND and the trackbar's WM_HSCROLL to handlers that write each
 * change straight back. The stack show mode combo carries each mode's value as item data, so a
 * selection maps to a setting whatever the row text. The page joins the language manager only
 * after its controls are filled, so later language changes refill its texts.
 */
#include "dialogs/SettingsGeneralDialog.h"
#include "core/HotkeyText.h"
#include "core/Settings.h"
#include "dialogs/DialogLook.h"
#include "groups/Group.h"
#include "groupwindow/GroupWindow.h"
#include "resources/SettingsResources.h"

#include <commctrl.h>

#include <algorithm>

namespace {

// The check boxes and the settings they stand for.
struct CheckBoxSetting {
    int id;
    // Both members are called on the same clSettings instance; 0 means unchecked and any other
    // value checked.
    int32_t (clSettings::*get)() const;
    void (clSettings::*set)(int32_t);
};
const CheckBoxSetting kCheckBoxes[] = {
    {IDC_GENERAL_RUN_AT_STARTUP, &clSettings::get_run_at_windows_startup,
     &clSettings::set_run_at_windows_startup},
    {IDC_GENERAL_DBL_CLICK_START, &clSettings::get_dbl_click_item_start,
     &clSettings::set_dbl_click_item_start},
    {IDC_GENERAL_REMOVE_FROM_SOURCE, &clSettings::get_remove_item_from_source,
     &clSettings::set_remove_item_from_source},
    {IDC_GENERAL_BLINK_ON_START, &clSettings::get_blink_item_on_start, &clSettings::set_blink_item_on_start},
    {IDC_GENERAL_SHOW_HINT, &clSettings::get_show_hint, &clSettings::set_show_hint},
    {IDC_GENERAL_REMOVE_ON_DROP_OUT, &clSettings::get_remove_item_on_drop_out,
     &clSettings::set_remove_item_on_drop_out},
};
const int kHintButtons[] = {IDC_GENERAL_HINT_NOTE, IDC_GENERAL_HINT_SHADOW, IDC_GENERAL_HINT_FRAME};

struct TextEntry {
    int id;
    const char* english;
};
const TextEntry kTexts[] = {
    {IDC_GENERAL_DBL_CLICK_START, "Double Click Start"},
    {IDC_GENERAL_REMOVE_FROM_SOURCE, "Remove Item From Source"},
    {IDC_GENERAL_BLINK_ON_START, "Blink On Item Start"},
    {IDC_GENERAL_RUN_AT_STARTUP, "Run Tessaly At Startup"},
    {IDC_GENERAL_SHOW_HINT, "Show Hint"},
    {IDC_GENERAL_HINT_NOTE, "Text Note"},
    {IDC_GENERAL_HINT_SHADOW, "Text With Shadow"},
    {IDC_GENERAL_HINT_FRAME, "Text In Frame"},
    {IDC_GENERAL_REMOVE_ON_DROP_OUT, "Remove Item On Drop Out"},
    {IDC_GENERAL_ICON_SIZE_LABEL, "Item Icon Size"},
    {IDC_GENERAL_HINT_BOX, "Hint"},
    {IDC_GENERAL_LANGUAGE_LABEL, "Language"},
    {IDC_GENERAL_HOTKEY_LABEL, "Keyboard Hotkey"},
    {IDC_GENERAL_STACKS_BOX, "Stacks"},
    {IDC_GENERAL_SHOW_MODE_LABEL, "Show Mode"},
};

// Linear search of the table; nullptr for any other id lets OnCommand pass over buttons that are
// not listed.
const CheckBoxSetting* FindCheckBox(int id) {
    for (const CheckBoxSetting& box : kCheckBoxes)
        if (box.id == id) return &box;
    return nullptr;
}

} // namespace

const std::vector<clStackShowMode>& StackShowModes() {
    // Built once on first call; the names are English and are translated only when
    // FillStackShowModes asks for it.
    static const std::vector<clStackShowMode> modes = {{"Vertical", 0}, {"Horizontal", 1}, {"Fan", 2}};
    return modes;
}

// 1 gives the frame button, 2 the note button, and 0 or any unknown value the shadow button, so
// some button is always checked.
int HintTypeButton(int hintType) {
    switch (hintType) {
    case 1:
        return IDC_GENERAL_HINT_FRAME;
    case 2:
        return IDC_GENERAL_HINT_NOTE;
    }
    return IDC_GENERAL_HINT_SHADOW;
}

// The inverse of HintTypeButton for the three radio buttons; -1 lets OnCommand tell them apart
// from other controls.
int HintTypeOfButton(int controlId) {
    switch (controlId) {
    case IDC_GENERAL_HINT_SHADOW:
        return 0;
    case IDC_GENERAL_HINT_FRAME:
        return 1;
    case IDC_GENERAL_HINT_NOTE:
        return 2;
    }
    return -1;
}

// Example: with Vertical 0, Horizontal 1 and Fan 2, a stored mode of 2 gives index 2 and a stored
// 5 gives -1.
int FindStackShowModeIndex(const std::vector<clStackShowMode>& modes, int mode) {
    for (size_t i = 0; i < modes.size(); ++i)
        if (modes[i].mode == mode) return static_cast<int>(i);
    return -1;
}

RECT TabPageRect(const RECT& firstTab, const RECT& client) {
    // Right and bottom come from the client width and height, so a client of {0,0,400,300} with a
    // tab bottom of 24 gives {4,28,394,294}.
    return {4, firstTab.bottom + 4, client.right - client.left - 6, client.bottom - client.top - 6};
}

void RelayoutAllGroups(const std::vector<clGroupWindow*>& windows) {
    for (clGroupWindow* window : windows) {
        // Each window's paint lock is held only for its own group's relayout.
        clPaintLockHold hold(&window->GetPaintLock());
        window->GetGroup()->Relayout();
    }
    // Marking runs in a second pass after every paint lock has been released, so no group is
    // flagged while its window is still locked.
    for (clGroupWindow* window : windows)
        window->GetGroup()->MarkModified();
}

// ---------------------------------------------------------------------------------------------

CSettingsGeneralDialog::CSettingsGeneralDialog(clSettings& settings, clLanguageManager& languages,
                                               std::function<void()> relayoutGroups)
    : CDialog(IDD_SETTINGS_GENERAL), m_settings(&settings), m_languages(languages),
      m_relayoutGroups(std::move(relayoutGroups)) {}

CSettingsGeneralDialog::~CSettingsGeneralDialog() = default;

BOOL CSettingsGeneralDialog::OnInitDialog() {
    EnableTabPageTexture(m_hWnd);

    for (const CheckBoxSetting& box : kCheckBoxes)
        CheckDlgButton(box.id, ((*m_settings).*box.get)() != 0);
    const int checked = HintTypeButton(m_settings->get_item_hint_type());
    for (int id : kHintButtons)
        CheckDlgButton(id, id == checked);
    // Sets the hint buttons' enabled state to match the Show Hint box; it also writes show_hint
    // back, with the value just loaded.
    OnShowHintClicked();

    // English rows first; ApplyLanguage below refills them translated and keeps the row selected
    // here.
    FillStackShowModes(false);
    const int modeIndex = FindStackShowModeIndex(StackShowModes(), m_settings->get_stack_show_mode());
    // A stored mode missing from the list selects the first row, and the next line stores that
    // row's mode, so control and setting agree.
    SendDlgItemMessageA(m_hWnd, IDC_GENERAL_STACK_SHOW_MODE, CB_SETCURSEL, modeIndex < 0 ? 0 : modeIndex, 0);
    if (modeIndex < 0) m_settings->set_stack_show_mode(StackShowModes()[0].mode);

    const std::pair<int32_t, int32_t> range = m_settings->GetIconSizeRange();
    HWND trackbar = GetDlgItem(IDC_GENERAL_ICON_SIZE);
    // The range is set before the position because a trackbar clamps TBM_SETPOS to its current
    // range.
    SendMessageA(trackbar, TBM_SETRANGEMIN, FALSE, range.first);
    SendMessageA(trackbar, TBM_SETRANGEMAX, FALSE, range.second);
    SendMessageA(trackbar, TBM_SETPOS, TRUE, m_settings->GetItemIconSize());
    SetItemText(IDC_GENERAL_ICON_SIZE_LABEL, Translate("Item Icon Size"));

    SetItemText(IDC_GENERAL_HOTKEY, m_settings->GetKeyboardHotkey());
    FillLanguageList();
    ApplyLanguage();

    // Registered only after every control holds its value, so a language notice never meets a
    // half-filled page.
    m_languages.AddListener(&m_langNotify);
    return TRUE;
}

void CSettingsGeneralDialog::OnShowHintClicked() {
    const bool on = IsDlgButtonChecked(IDC_GENERAL_SHOW_HINT);
    // Stored on every click; the three hint-type buttons are enabled only while hints are on.
    m_settings->set_show_hint(on ? 1 : 0);
    for (int id : kHintButtons)
        EnableWindow(GetDlgItem(id), on);
}

void CSettingsGeneralDialog::OnHotkeyEdited(bool done) {
    char text[64] = "";
    // Text beyond 63 characters is cut off before parsing.
    GetDlgItemTextA(m_hWnd, IDC_GENERAL_HOTKEY, text, sizeof(text));
    // Half-typed combinations change nothing; leaving the field shows what is kept.
    clHotkey hotkey;
    // A parsed combination is stored in FormatHotkey's form, which may differ from the typed text.
    if (ParseHotkey(text, hotkey)) m_settings->SetKeyboardHotkey(FormatHotkey(hotkey));
    const std::string kept = m_settings->GetKeyboardHotkey();
    // Only once the field is left: when the typed text differs from the stored form, because it
    // did not parse or was formatted differently, the field is rewritten to the stored text.
    if (done && kept != text) SetItemText(IDC_GENERAL_HOTKEY, kept);
}

void CSettingsGeneralDialog::OnIconSizeScroll() {
    const int position =
        static_cast<int>(SendDlgItemMessageA(m_hWnd, IDC_GENERAL_ICON_SIZE, TBM_GETPOS, 0, 0));
    SetItemText(IDC_GENERAL_ICON_SIZE_LABEL, Translate("Item Icon Size"));
    // The size is stored before the callback runs, so the relayout sees the new value; with no
    // callback the groups are not relaid out here.
    m_settings->SetItemIconSize(position);
    if (m_relayoutGroups) m_relayoutGroups();
}

void CSettingsGeneralDialog::FillLanguageList() {
    HWND list = GetDlgItem(IDC_GENERAL_LANGUAGE);
    // Emptied first so refilling never duplicates rows.
    SendMessageA(list, CB_RESETCONTENT, 0, 0);
    std::vector<std::string> titles;
    m_languages.ListLanguages(titles);
    for (const std::string& title : titles)
        SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(title.c_str()));
    // The exact-match search ignores case, as language names do.
    const std::string current = m_languages.GetCurrentLanguage();
    const LRESULT index = SendMessageA(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(current.c_str()));
    // A current language that is not in the list clears the selection rather than selecting some
    // other row.
    SendMessageA(list, CB_SETCURSEL, index == CB_ERR ? static_cast<WPARAM>(-1) : index, 0);
}

void CSettingsGeneralDialog::OnLanguageSelected() {
    HWND list = GetDlgItem(IDC_GENERAL_LANGUAGE);
    const LRESULT index = SendMessageA(list, CB_GETCURSEL, 0, 0);
    if (index == CB_ERR) return;
    const LRESULT length = SendMessageA(list, CB_GETLBTEXTLEN, index, 0);
    if (length == CB_ERR) return;
    // One extra byte for the terminator that CB_GETLBTEXT writes; the resize drops it again.
    std::string name(static_cast<size_t>(length) + 1, '\0');
    SendMessageA(list, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(&name[0]));
    name.resize(static_cast<size_t>(length));
    // The language manager switches first, then the choice is stored in the settings.
    m_languages.SelectLanguage(name);
    m_settings->SetLanguage(name);
}

void CSettingsGeneralDialog::FillStackShowModes(bool translated) {
    HWND list = GetDlgItem(IDC_GENERAL_STACK_SHOW_MODE);
    SendMessageA(list, CB_RESETCONTENT, 0, 0);
    for (const clStackShowMode& mode : StackShowModes()) {
        const std::string text = translated ? Translate(mode.name) : std::string(mode.name);
        const LRESULT index = SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        // OnCommand reads the mode back from this item data, not from the row's position, and
        // CB_ADDSTRING's return is the index the row landed at.
        if (index >= 0) SendMessageA(list, CB_SETITEMDATA, index, mode.mode);
    }
}

void CSettingsGeneralDialog::ApplyLanguage() {
    // The language listener can fire while the page has no window, and then there is nothing to
    // translate.
    if (!m_hWnd) return;
    for (const TextEntry& entry : kTexts)
        SetItemText(entry.id, Translate(entry.english));

    HWND list = GetDlgItem(IDC_GENERAL_STACK_SHOW_MODE);
    // Redraw stays off while the rows are removed and re-added, and is switched back on with a
    // full invalidate at the end.
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    const LRESULT selected = SendMessageA(list, CB_GETCURSEL, 0, 0);
    FillStackShowModes(true);
    // The old row index is restored by position; with no earlier selection the list stays
    // unselected.
    if (selected != CB_ERR) SendMessageA(list, CB_SETCURSEL, selected, 0);

    // The drop-down opens wide enough for the longest translated entry.
    int widest = 0;
    HDC dc = GetDC(list);
    // Measuring with the combo's own font makes the widths match what the list draws.
    HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(list, WM_GETFONT, 0, 0)));
    for (const clStackShowMode& mode : StackShowModes()) {
        const std::string text = Translate(mode.name);
        SIZE extent = {};
        GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &extent);
        widest = std::max(widest, static_cast<int>(extent.cx));
    }
    SelectObject(dc, oldFont);
    ReleaseDC(list, dc);
    // Width is the widest text plus room for a vertical scroll bar and two borders.
    SendMessageA(list, CB_SETDROPPEDWIDTH,
                 widest + GetSystemMetrics(SM_CXVSCROLL) + 2 * GetSystemMetrics(SM_CXEDGE), 0);
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

void CSettingsGeneralDialog::OnCommand(int id, int code) {
    // Show Hint is tested before the check-box table, which also lists it, so its click both
    // stores the value and enables or disables the hint buttons.
    if (code == BN_CLICKED) {
        if (id == IDC_GENERAL_SHOW_HINT) {
            OnShowHintClicked();
        } else if (HintTypeOfButton(id) >= 0) {
            // Each hint radio button stores the type it stands for, 0 to 2.
            m_settings->set_item_hint_type(HintTypeOfButton(id));
        } else if (const CheckBoxSetting* box = FindCheckBox(id)) {
            ((*m_settings).*box->set)(IsDlgButtonChecked(id) ? 1 : 0);
        }
    } else if (code == CBN_SELCHANGE && id == IDC_GENERAL_STACK_SHOW_MODE) {
        HWND list = GetDlgItem(id);
        const LRESULT index = SendMessageA(list, CB_GETCURSEL, 0, 0);
        // With no row selected the mode falls back to 0; otherwise it is the item data set by
        // FillStackShowModes.
        m_settings->set_stack_show_mode(
            index == CB_ERR ? 0 : static_cast<int32_t>(SendMessageA(list, CB_GETITEMDATA, index, 0)));
    } else if (id == IDC_GENERAL_HOTKEY && (code == EN_CHANGE || code == EN_KILLFOCUS)) {
        // EN_CHANGE passes false and stores without touching the text; EN_KILLFOCUS passes true,
        // so the field shows the kept hotkey.
        OnHotkeyEdited(code == EN_KILLFOCUS);
    } else if (code == CBN_SELCHANGE && id == IDC_GENERAL_LANGUAGE) {
        OnLanguageSelected();
    }
}

INT_PTR CSettingsGeneralDialog::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_COMMAND:
        // OK and Cancel fall through to CDialog::HandleMessage; every other command goes to
        // OnCommand and is reported as handled.
        if (LOWORD(wParam) != IDOK && LOWORD(wParam) != IDCANCEL) {
            OnCommand(LOWORD(wParam), HIWORD(wParam));
            return TRUE;
        }
        break;
    case WM_HSCROLL:
        // lParam is the sending scroll control, or null for the window's own scroll bar; only the
        // icon-size trackbar is handled.
        if (reinterpret_cast<HWND>(lParam) &&
            reinterpret_cast<HWND>(lParam) == GetDlgItem(IDC_GENERAL_ICON_SIZE)) {
            OnIconSizeScroll();
            return TRUE;
        }
        // Any other horizontal scroll returns FALSE without reaching CDialog.
        return FALSE;
    }
    return CDialog::HandleMessage(msg, wParam, lParam);
}
