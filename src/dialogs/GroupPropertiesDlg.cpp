/*
 * Edits one group's properties live. Each checkbox and trackbar change is written straight into
 * the group, and icon-size changes relayout it at once; OK writes only the name and the lock
 * again. OnInitDialog sets the icon-size range and loads the styles for the group's layout kind.
 * It places the style preview inside its box and, for a vertical group, hides the name and shifts
 * controls up. Fill then copies the group's state into the controls, and ApplyTexts translates the
 * captions. A click on the preview arrives as WM_GROUP_STYLE_CLICKED and opens the style picker.
 */
#include "dialogs/GroupPropertiesDlg.h"
#include "core/Languages.h"
#include "core/Settings.h"
#include "dialogs/SelectGroupStyleDlg.h"
#include "groups/Group.h"
#include "resources/StyleResources.h"
#include "dialogs/StyleGallery.h"
#include "dialogs/StyleServices.h"
#include "styles/StyleLibrary.h"

#include <commctrl.h>

RECT StylePreviewRect(const RECT& box) {
    // Fixed pixel insets, not scaled by DPI. A box {0, 0, 200, 120} gives {9, 40, 189, 115}.
    return RECT{box.left + 9, box.top + 40, box.right - 11, box.bottom - 5};
}

CGroupPropertiesDialog::CGroupPropertiesDialog(clGroup* group, const clStyleServices& styles)
    : CDialog(IDD_GROUP_PROPERTIES), m_group(group), m_services(styles), m_styleView(styles.gallery) {}

bool CGroupPropertiesDialog::IsVertical() const {
    // Vertical here means layout index 2.
    return m_group->GetLayoutIndex() == 2;
}

// Runs the picker modally and returns its styleName. OnStyleClicked compares that with current to
// see whether anything was chosen.
std::string CGroupPropertiesDialog::PickStyle(int kind, const std::string& current) {
    CSelectGroupStyleDialog picker(m_services);
    picker.singleGroupMode = 1;
    picker.layoutKind = kind;
    picker.styleName = current;
    picker.DoModal(m_hWnd);
    return picker.styleName;
}

// A positive dy moves the control up and growHeight adds to its bottom; nothing is repainted. For
// example, MoveControl(id, 50) lifts a control by 50 pixels.
void CGroupPropertiesDialog::MoveControl(HWND control, int dy, int growHeight) {
    RECT r;
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    MoveWindow(control, r.left, r.top - dy, r.right - r.left, r.bottom - r.top + growHeight, FALSE);
}

void CGroupPropertiesDialog::MoveControl(int id, int dy, int growHeight) {
    MoveControl(GetDlgItem(id), dy, growHeight);
}

BOOL CGroupPropertiesDialog::OnInitDialog() {
    const auto range = m_services.settings.GetIconSizeRange();
    // MAKELPARAM puts range.first in the low word as the minimum and range.second in the high word
    // as the maximum.
    SendDlgItemMessageA(m_hWnd, IDC_GROUP_ICON_SIZE, TBM_SETRANGE, FALSE,
                        MAKELPARAM(range.first, range.second));
    // Only styles of the group's own layout kind are listed. OnStyleClicked searches this list for
    // the chosen name.
    m_services.library.StylesOfKind(m_group->GetLayoutIndex(), m_styles);

    m_styleView.Create(m_hWnd);
    // The preview reports clicks to this dialog as WM_GROUP_STYLE_CLICKED, which HandleMessage
    // turns into OnStyleClicked.
    m_styleView.notifyWindow = m_hWnd;
    m_styleView.clickMessage = WM_GROUP_STYLE_CLICKED;
    RECT box;
    GetWindowRect(GetDlgItem(IDC_GROUP_STYLE_BOX), &box);
    MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&box), 2);
    const RECT place = StylePreviewRect(box);
    MoveWindow(m_styleView, place.left, place.top, place.right - place.left, place.bottom - place.top, FALSE);
    // The first style fills the preview as a starting point. Fill replaces it with the group's own
    // style when the group does not use the global one.
    if (!m_styles.empty()) m_styleView.ShowStyle(m_group->GetLayoutIndex(), m_styles[0]->name);

    if (IsVertical()) {
        // The name row is hidden, and the style and frame controls below it move up 50 pixels into
        // the gap. The lock moves 15. The icon-size box moves 20 and grows 30, and its contents
        // move 20. Fill hides the reflection controls.
        ShowWindow(GetDlgItem(IDC_GROUP_NAME_LABEL), SW_HIDE);
        ShowWindow(GetDlgItem(IDC_GROUP_NAME), SW_HIDE);
        for (int id : {IDC_GROUP_STYLE_BOX, IDC_GROUP_STYLE_GLOBAL, IDC_GROUP_FRAME_BOX,
                       IDC_GROUP_FRAME_GLOBAL, IDC_GROUP_SHOW_FRAME})
            MoveControl(id, 50);
        MoveControl(m_styleView, 50);
        MoveControl(IDC_GROUP_LOCK, 15);
        MoveControl(IDC_GROUP_ICON_SIZE_BOX, 20, 30);
        for (int id : {IDC_GROUP_ICON_SIZE_GLOBAL, IDC_GROUP_ICON_SIZE_LABEL, IDC_GROUP_ICON_SIZE})
            MoveControl(id, 20);
    }
    // Fill runs before ApplyTexts, but both only set control state and captions, so the captions
    // end up translated either way.
    Fill();
    ApplyTexts();
    return TRUE;
}

void CGroupPropertiesDialog::EnableOwnIconSize(bool own) {
    // Only the trackbar and its label are toggled; the "global" checkbox stays usable.
    EnableWindow(GetDlgItem(IDC_GROUP_ICON_SIZE), own);
    EnableWindow(GetDlgItem(IDC_GROUP_ICON_SIZE_LABEL), own);
}

void CGroupPropertiesDialog::RelayoutGroup() {
    // Items take their new size at once rather than waiting for the window to notice a size change.
    {
        // The lock is held only for Relayout and is released at the closing brace, before
        // MarkModified runs.
        clPaintLockHold hold(m_group->GetPaintLock());
        m_group->Relayout();
    }
    m_group->MarkModified();
}

void CGroupPropertiesDialog::SetIconSizeLabel() {
    SetItemText(IDC_GROUP_ICON_SIZE_LABEL, Translate("Item Icon Size"));
}

void CGroupPropertiesDialog::Fill() {
    if (!IsVertical()) SetItemText(IDC_GROUP_NAME, m_group->GetName());
    CheckDlgButton(IDC_GROUP_LOCK, m_group->IsPositionLocked() != 0);

    // Icon size and style use -1 for "global". Frame and reflection, further down, treat any
    // nonzero mode as global.
    const bool globalSize = m_group->GetIconSizeMode() == -1;
    CheckDlgButton(IDC_GROUP_ICON_SIZE_GLOBAL, globalSize);
    // While global, the trackbar shows the global size rather than the group's stored one.
    const int size = globalSize ? m_services.settings.GetItemIconSize() : m_group->GetIconSize();
    SendDlgItemMessageA(m_hWnd, IDC_GROUP_ICON_SIZE, TBM_SETPOS, TRUE, size);
    EnableOwnIconSize(!globalSize);
    SetIconSizeLabel();

    const bool globalStyle = m_group->GetStyleMode() == -1;
    CheckDlgButton(IDC_GROUP_STYLE_GLOBAL, globalStyle);
    if (globalStyle) {
        ShowWindow(m_styleView, SW_HIDE);
    } else {
        ShowWindow(m_styleView, SW_SHOW);
        m_styleView.ShowStyle(m_group->GetLayoutIndex(), m_group->GetStyle().name);
    }

    // While the frame is global, its checkbox is shown unchecked and disabled, whatever the
    // group's stored flag; reflection below works the same way.
    const bool frameGlobal = m_group->GetFrameMode() != 0;
    CheckDlgButton(IDC_GROUP_FRAME_GLOBAL, frameGlobal);
    CheckDlgButton(IDC_GROUP_SHOW_FRAME, !frameGlobal && m_group->GetShowFrame() != 0);
    EnableWindow(GetDlgItem(IDC_GROUP_SHOW_FRAME), !frameGlobal);

    if (IsVertical()) {
        // A vertical group has no reflection settings, so its whole box is hidden.
        for (int id : {IDC_GROUP_REFLECTION_BOX, IDC_GROUP_REFLECTION_GLOBAL, IDC_GROUP_SHOW_REFLECTION})
            ShowWindow(GetDlgItem(id), SW_HIDE);
    } else {
        const bool reflectionGlobal = m_group->GetReflectionMode() != 0;
        CheckDlgButton(IDC_GROUP_REFLECTION_GLOBAL, reflectionGlobal);
        CheckDlgButton(IDC_GROUP_SHOW_REFLECTION, !reflectionGlobal && m_group->GetShowReflection() != 0);
        EnableWindow(GetDlgItem(IDC_GROUP_SHOW_REFLECTION), !reflectionGlobal);
    }
}

void CGroupPropertiesDialog::ApplyTexts() {
    SetWindowTextA(m_hWnd, Translate("Group Properties").c_str());
    // Each pair gives a control id and the caption passed through Translate, including the OK
    // button.
    const struct {
        int id;
        const char* text;
    } texts[] = {{IDC_GROUP_NAME_LABEL, "Name"},
                 {IDC_GROUP_LOCK, "Lock Position"},
                 {IDC_GROUP_STYLE_BOX, "Style"},
                 {IDC_GROUP_STYLE_GLOBAL, "Use Global Settings"},
                 {IDC_GROUP_ICON_SIZE_BOX, "Item Icon Size"},
                 {IDC_GROUP_ICON_SIZE_GLOBAL, "Use Global Settings"},
                 {IDC_GROUP_ICON_SIZE_LABEL, "Item Icon Size"},
                 {IDC_GROUP_FRAME_BOX, "Item Frame"},
                 {IDC_GROUP_FRAME_GLOBAL, "Use Global Settings"},
                 {IDC_GROUP_SHOW_FRAME, "Show Item Frame"},
                 {IDC_GROUP_REFLECTION_BOX, "Item Reflection"},
                 {IDC_GROUP_REFLECTION_GLOBAL, "Use Global Settings"},
                 {IDC_GROUP_SHOW_REFLECTION, "Show Item Reflection"},
                 {IDOK, "Ok"}};
    for (const auto& t : texts)
        SetItemText(t.id, Translate(t.text));
}

// Every case writes into the group immediately. The dialog keeps no copy to restore later.
void CGroupPropertiesDialog::OnCommand(int id) {
    const int kind = m_group->GetLayoutIndex();
    switch (id) {
    case IDC_GROUP_LOCK:
        m_group->SetPositionLocked(IsDlgButtonChecked(IDC_GROUP_LOCK) ? 1 : 0);
        break;
    case IDC_GROUP_ICON_SIZE_GLOBAL: {
        // Checking "global" moves the trackbar to the global size and sets mode -1. Unchecking
        // keeps the trackbar where it is, sets mode 0 and stores that size as the group's own.
        const bool global = IsDlgButtonChecked(IDC_GROUP_ICON_SIZE_GLOBAL);
        // Unchecking keeps what was shown until now, which is the global size.
        const int size =
            global ? m_services.settings.GetItemIconSize()
                   : static_cast<int>(SendDlgItemMessageA(m_hWnd, IDC_GROUP_ICON_SIZE, TBM_GETPOS, 0, 0));
        SendDlgItemMessageA(m_hWnd, IDC_GROUP_ICON_SIZE, TBM_SETPOS, TRUE, size);
        SetIconSizeLabel();
        m_group->SetIconSizeMode(global ? -1 : 0);
        // The shown size is stored as the group's own in both cases.
        m_group->SetOwnIconSize(size);
        RelayoutGroup();
        EnableOwnIconSize(!global);
        break;
    }
    case IDC_GROUP_STYLE_GLOBAL:
        if (IsDlgButtonChecked(IDC_GROUP_STYLE_GLOBAL)) {
            m_group->SetStyleMode(-1);
            ShowWindow(m_styleView, SW_HIDE);
        } else {
            m_group->SetStyleMode(0);
            clGroupStyle style;
            // Turning "global" off takes the style named by the preview.
            m_services.library.FindStyle(kind, m_styleView.StyleName(), style);
            m_group->SetStyle(style);
            ShowWindow(m_styleView, SW_SHOW);
        }
        break;
    case IDC_GROUP_SHOW_FRAME:
        m_group->SetShowFrame(IsDlgButtonChecked(IDC_GROUP_SHOW_FRAME) ? 1 : 0);
        break;
    case IDC_GROUP_FRAME_GLOBAL: {
        const bool global = IsDlgButtonChecked(IDC_GROUP_FRAME_GLOBAL);
        EnableWindow(GetDlgItem(IDC_GROUP_SHOW_FRAME), !global);
        m_group->SetFrameMode(global ? 1 : 0);
        // Turning the frame's "global" off at once applies whatever its checkbox shows; reflection
        // works the same way.
        if (!global) m_group->SetShowFrame(IsDlgButtonChecked(IDC_GROUP_SHOW_FRAME) ? 1 : 0);
        break;
    }
    case IDC_GROUP_SHOW_REFLECTION:
        m_group->SetShowReflection(IsDlgButtonChecked(IDC_GROUP_SHOW_REFLECTION) ? 1 : 0);
        break;
    case IDC_GROUP_REFLECTION_GLOBAL: {
        const bool global = IsDlgButtonChecked(IDC_GROUP_REFLECTION_GLOBAL);
        EnableWindow(GetDlgItem(IDC_GROUP_SHOW_REFLECTION), !global);
        m_group->SetReflectionMode(global ? 1 : 0);
        if (!global) m_group->SetShowReflection(IsDlgButtonChecked(IDC_GROUP_SHOW_REFLECTION) ? 1 : 0);
        break;
    }
    }
}

void CGroupPropertiesDialog::OnStyleClicked() {
    const int kind = m_group->GetLayoutIndex();
    const std::string current = m_group->GetStyle().name;
    // The picker runs modally, so the group may be gone by the time it returns.
    const std::string chosen = PickStyle(kind, current);
    // An Exit while the picker was open destroys the group window, this dialog and the group with them.
    if (!m_hWnd) return;
    // Nothing changes when the picker gives back the same name or the gallery has no preview for
    // it.
    if (chosen == current || !m_services.gallery.FindPreview(kind, chosen)) return;
    m_styleView.ShowStyle(kind, chosen);
    // The first style in m_styles with the chosen name is applied. If none matches, only the
    // preview changes.
    for (const clGroupStyle* style : m_styles) {
        if (style->name != chosen) continue;
        m_group->SetStyle(*style);
        break;
    }
}

void CGroupPropertiesDialog::OnOK() {
    // The name field is hidden for a vertical group, so its text is not used.
    if (!IsVertical()) m_group->SetName(GetItemText(IDC_GROUP_NAME));
    m_group->SetPositionLocked(IsDlgButtonChecked(IDC_GROUP_LOCK) ? 1 : 0);
    CDialog::OnOK();
}

INT_PTR CGroupPropertiesDialog::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_COMMAND:
        // Only button clicks are taken here. OK and Cancel go on to the base class.
        if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) != IDOK && LOWORD(wParam) != IDCANCEL) {
            OnCommand(LOWORD(wParam));
            return TRUE;
        }
        break;
    case WM_HSCROLL:
        // Only the icon-size trackbar counts. Each move, dragging included, stores the size and
        // relayouts the group at once without changing the size mode.
        if (reinterpret_cast<HWND>(lParam) == GetDlgItem(IDC_GROUP_ICON_SIZE)) {
            m_group->SetOwnIconSize(
                static_cast<int>(SendDlgItemMessageA(m_hWnd, IDC_GROUP_ICON_SIZE, TBM_GETPOS, 0, 0)));
            SetIconSizeLabel();
            RelayoutGroup();
            return TRUE;
        }
        break;
    case WM_GROUP_STYLE_CLICKED:
        OnStyleClicked();
        return TRUE;
    }
    return CDialog::HandleMessage(msg, wParam, lParam);
}
