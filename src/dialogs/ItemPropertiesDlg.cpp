/*
 * Builds the item properties dialog and the free helpers it relies on. ItemFieldsFor turns the
 * item into what each control shows and which controls are visible, and Fill applies that to the
 * dialog. The icon buttons change a clone made in OnInitDialog, and WM_PAINT draws the clone's
 * picture. OnOK gathers the control texts and the clone's icon source into a clItemEdits, which
 * ApplyItemEdits writes to the real item.
 */
#include "dialogs/ItemPropertiesDlg.h"
#include "dialogs/DialogLook.h"
#include "core/Languages.h"
#include "dialogs/SelectIconDlg.h"
#include "items/LinkItem.h"
#include "items/StackItem.h"
#include "resources/ItemResources.h"

#include <algorithm>

const int kShowModeEntryModes[4] = {clStackItem::kFollowSetting, clStackItem::kVertical,
                                    clStackItem::kHorizontal, clStackItem::kFan};
const char* const kShowModeEntryTexts[4] = {"From Global Settings", "Vertical", "Horizontal", "Fan"};

// A linear search over the four modes, so kFan gives 3, and any mode not in the table gives 0, the
// "From Global Settings" entry.
int ShowModeEntryFor(int mode) {
    for (int i = 0; i < 4; ++i)
        if (kShowModeEntryModes[i] == mode) return i;
    return 0;
}

// Items that are neither stacks nor links keep the defaults: an empty path in a visible, editable
// link row, the icon row shown and the show-mode row hidden.
clItemFields ItemFieldsFor(const clItem& item) {
    clItemFields fields;
    fields.caption = item.GetCaption();
    if (const auto* stack = AsStack(&item)) {
        fields.linkShown = false;
        fields.iconShown = false;
        fields.showModeShown = true;
        fields.showModeEntry = ShowModeEntryFor(stack->GetShowMode());
    } else if (const auto* link = AsLink(&item)) {
        fields.path = link->GetPath();
        // A special folder is its own target; its parsing name is not a path one could type another over.
        fields.pathEditable = link->GetTargetKind() != clLinkItem::kSpecialFolder;
        // The recycle bin keeps its path text, but Fill hides the link and icon rows, and
        // PaintPreview skips it.
        if (link->IsRecycleBin()) {
            fields.linkShown = false;
            fields.iconShown = false;
        }
    }
    return fields;
}

void ApplyItemEdits(clItem& item, const clItemEdits& edits) {
    item.SetCaption(edits.caption);
    if (auto* link = AsLink(&item)) link->SetPath(edits.path);
    if (auto* stack = AsStack(&item)) stack->SetShowMode(edits.showMode);
    if (!edits.icon.IsEmpty()) item.SetIconSource(edits.icon);
}

// Only the width sets the square, so a non-square picture is stretched to it. For example, a frame
// 100 x 80 and a 32-pixel picture give s = 32 at (34, 24), while a 128-pixel picture is capped to
// 64 at (18, 8).
Gdiplus::Rect PreviewSquare(const RECT& frame, int pictureWidth) {
    const int s = std::min(pictureWidth, 64);
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    return Gdiplus::Rect(frame.left + (width - s) / 2, frame.top + (height - s) / 2, s, s);
}

void DrawIconPreview(HDC dc, const RECT& frame, Gdiplus::Image* picture) {
    HBRUSH light = CreateSolidBrush(RGB(250, 250, 250));
    FillRect(dc, &frame, light);
    DeleteObject(light);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(128, 128, 128));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    MoveToEx(dc, frame.left, frame.top, nullptr);
    LineTo(dc, frame.right, frame.top);
    LineTo(dc, frame.right, frame.bottom);
    LineTo(dc, frame.left, frame.bottom);
    LineTo(dc, frame.left, frame.top);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    // A null or zero-width picture leaves just the panel and its outline.
    if (!picture || picture->GetWidth() == 0) return;
    Gdiplus::Graphics g(dc);
    g.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBilinear);
    g.DrawImage(picture, PreviewSquare(frame, static_cast<int>(picture->GetWidth())), 0, 0,
                static_cast<INT>(picture->GetWidth()), static_cast<INT>(picture->GetHeight()),
                Gdiplus::UnitPixel);
}

// Each text is padded by one average character before the maximum is taken. For example, widths
// {90, 40}, an average of 7, a scroll bar of 17 and an edge of 2 give 97 + 17 + 4 = 118.
int ShowModeDropWidth(const std::vector<int>& textWidths, int averageCharWidth, int scrollBarWidth,
                      int edgeWidth) {
    int widest = 0;
    for (int w : textWidths)
        widest = std::max(widest, w + averageCharWidth);
    return widest + scrollBarWidth + 2 * edgeWidth;
}

// ---- CItemPropertiesDialog ----

CItemPropertiesDialog::CItemPropertiesDialog(clItem* item) : CDialog(IDD_ITEM_PROPERTIES), m_item(item) {}

CItemPropertiesDialog::~CItemPropertiesDialog() {
    if (m_hWnd) ::DestroyWindow(m_hWnd);
}

// Moves the control to the top-left corner of placeId's control, converted from screen to dialog
// client coordinates, and keeps its size. The two rows can share a place because Fill never shows
// the link row and the show-mode row together.
void CItemPropertiesDialog::MoveOnto(int id, int placeId) {
    RECT place;
    GetWindowRect(GetDlgItem(placeId), &place);
    POINT corner = {place.left, place.top};
    ScreenToClient(m_hWnd, &corner);
    SetWindowPos(GetDlgItem(id), nullptr, corner.x, corner.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CItemPropertiesDialog::FillShowModes() {
    HWND list = GetDlgItem(IDC_ITEM_SHOW_MODE);
    HDC dc = GetDC(list);
    // The list's own font is selected into the DC so the measured extents match the drawn text.
    HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(list, WM_GETFONT, 0, 0)));
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);
    std::vector<int> widths;
    for (int i = 0; i < 4; ++i) {
        const std::string text = Translate(kShowModeEntryTexts[i]);
        const int index =
            static_cast<int>(SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())));
        // The mode is stored on the index CB_ADDSTRING returned, and OnOK reads it back through
        // CB_GETITEMDATA.
        SendMessageA(list, CB_SETITEMDATA, index, kShowModeEntryModes[i]);
        SIZE size = {};
        GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
        widths.push_back(size.cx);
    }
    SelectObject(dc, oldFont);
    ReleaseDC(list, dc);
    SendMessageA(list, CB_SETDROPPEDWIDTH,
                 ShowModeDropWidth(widths, metrics.tmAveCharWidth, GetSystemMetrics(SM_CXVSCROLL),
                                   GetSystemMetrics(SM_CXEDGE)),
                 0);
}

BOOL CItemPropertiesDialog::OnInitDialog() {
    SetWindowTextA(m_hWnd, Translate("Item Properties").c_str());
    // A null item leaves the clone null, and every later step that needs it then returns early.
    m_clone.reset(m_item ? m_item->Clone() : nullptr);
    // The controls are moved before FillShowModes measures and fills the list.
    MoveOnto(IDC_ITEM_SHOW_MODE_LABEL, IDC_ITEM_LINK_LABEL);
    MoveOnto(IDC_ITEM_SHOW_MODE, IDC_ITEM_PATH);
    FillShowModes();
    static const struct {
        int id;
        const char* text;
    } kTexts[] = {{IDC_ITEM_CAPTION_LABEL, "Caption"},
                  {IDC_ITEM_ICON_BOX, "Icon"},
                  {IDC_ITEM_LINK_LABEL, "Link"},
                  {IDC_ITEM_SHOW_MODE_LABEL, "Show Mode"},
                  {IDC_ITEM_SELECT_ICON, "Select Icon"},
                  {IDC_ITEM_RESET_ICON, "Reset Icon"},
                  {IDOK, "Ok"},
                  {IDCANCEL, "Cancel"}};
    for (const auto& entry : kTexts)
        SetItemText(entry.id, Translate(entry.text));
    Fill();
    return TRUE;
}

void CItemPropertiesDialog::Fill() {
    if (!m_clone) return;
    const clItemFields fields = ItemFieldsFor(*m_clone);
    SetItemText(IDC_ITEM_CAPTION, fields.caption);
    SetItemText(IDC_ITEM_PATH, fields.path);
    SendMessageA(GetDlgItem(IDC_ITEM_SHOW_MODE), CB_SETCURSEL, fields.showModeEntry, 0);
    const int link = fields.linkShown ? SW_SHOW : SW_HIDE;
    for (int id : {IDC_ITEM_LINK_LABEL, IDC_ITEM_PATH, IDC_ITEM_BROWSE})
        ShowWindow(GetDlgItem(id), link);
    // A special folder's path is read-only and cannot be browsed for.
    SendMessageA(GetDlgItem(IDC_ITEM_PATH), EM_SETREADONLY, fields.pathEditable ? FALSE : TRUE, 0);
    EnableWindow(GetDlgItem(IDC_ITEM_BROWSE), fields.pathEditable);
    const int icon = fields.iconShown ? SW_SHOW : SW_HIDE;
    for (int id : {IDC_ITEM_ICON_BOX, IDC_ITEM_SELECT_ICON, IDC_ITEM_RESET_ICON})
        ShowWindow(GetDlgItem(id), icon);
    const int showMode = fields.showModeShown ? SW_SHOW : SW_HIDE;
    for (int id : {IDC_ITEM_SHOW_MODE_LABEL, IDC_ITEM_SHOW_MODE})
        ShowWindow(GetDlgItem(id), showMode);
}

void CItemPropertiesDialog::PaintPreview(HDC dc) {
    const auto* link = AsLink(m_clone.get());
    // Only links other than the recycle bin have a preview.
    if (!link || link->IsRecycleBin()) return;
    RECT frame;
    GetWindowRect(GetDlgItem(IDC_ITEM_PREVIEW), &frame);
    // Treats the RECT as two points and maps them from screen to dialog client coordinates.
    MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&frame), 2);
    // Draws the clone's picture, so an icon picked or reset shows before Ok.
    DrawIconPreview(dc, frame, link->GetPicture());
}

void CItemPropertiesDialog::RedrawAll() {
    // RDW_ALLCHILDREN repaints the child controls along with the dialog.
    RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void CItemPropertiesDialog::ApplyPickedIcon(const clIconSource& source) {
    if (!m_clone) return;
    m_clone->SetIconSource(source);
    RedrawAll();
}

void CItemPropertiesDialog::ResetCloneIcon() {
    if (!m_clone) return;
    m_clone->ResetIcon();
    RedrawAll();
}

void CItemPropertiesDialog::BrowsePath() {
    // The file dialog starts from the current path text, and an empty result (cancel) leaves that
    // text unchanged.
    const std::string file = AskForExistingFile(m_hWnd, "All files\0*.*\0", GetItemText(IDC_ITEM_PATH));
    if (!file.empty()) SetItemText(IDC_ITEM_PATH, file);
}

void CItemPropertiesDialog::SelectIcon() {
    if (!m_clone) return;
    CSelectIconDialog picker;
    picker.SetIconSource(m_clone->GetIconSource());
    // The picker starts from the clone's source, and its result is applied only when it ends with
    // IDOK.
    if (picker.DoModal(m_hWnd) == IDOK) ApplyPickedIcon(picker.GetIconSource());
}

void CItemPropertiesDialog::OnOK() {
    // With a null item or clone, the dialog still ends with IDOK but changes nothing.
    if (m_item && m_clone) {
        clItemEdits edits;
        edits.caption = GetItemText(IDC_ITEM_CAPTION);
        edits.path = GetItemText(IDC_ITEM_PATH);
        const int entry = static_cast<int>(SendMessageA(GetDlgItem(IDC_ITEM_SHOW_MODE), CB_GETCURSEL, 0, 0));
        edits.showMode =
            entry == CB_ERR
                ? clStackItem::kFollowSetting
                : static_cast<int>(SendMessageA(GetDlgItem(IDC_ITEM_SHOW_MODE), CB_GETITEMDATA, entry, 0));
        // The icon comes from the clone, so picks made in the dialog reach the item only here.
        edits.icon = m_clone->GetIconSource();
        ApplyItemEdits(*m_item, edits);
    }
    EndDialog(IDOK);
}

INT_PTR CItemPropertiesDialog::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(m_hWnd, &ps);
        PaintPreview(dc);
        EndPaint(m_hWnd, &ps);
        // WM_PAINT is fully handled here, so the base handler never sees it.
        return TRUE;
    }
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED) {
            switch (LOWORD(wParam)) {
            case IDC_ITEM_BROWSE:
                BrowsePath();
                return TRUE;
            case IDC_ITEM_SELECT_ICON:
                SelectIcon();
                return TRUE;
            case IDC_ITEM_RESET_ICON:
                ResetCloneIcon();
                return TRUE;
            }
        }
        // Other commands, IDOK and IDCANCEL included, go to the base handler.
        break;
    }
    return CDialog::HandleMessage(msg, wParam, lParam);
}
