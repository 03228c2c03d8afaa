/*
 * Builds and runs the group window's right-click menu. The menu is tracked with TPM_RETURNCMD, so
 * the chosen id comes back here and the switch acts on it directly. Changes to the item list
 * happen between StopRendering and StartRendering and set needsSave. Deleting only sets
 * deleteRequested.
 */
#include "groups/GroupMenu.h"
#include "app/GroupList.h"
#include "app/Languages.h"
#include "groups/GroupWindow.h"
#include "items/PlainItems.h"

namespace {

// Only the question is translated; the caption text stays as it is.
bool Confirm(HWND owner, const char* question) {
    return MessageBoxA(owner, Translate(question).c_str(), "Tessaly", MB_YESNO) == IDYES;
}

void Append(HMENU menu, UINT id, const char* text) { AppendMenuA(menu, MF_STRING, id, Translate(text).c_str()); }

// Shifts the stored position by the same delta as the window. This matters because the render
// thread moves the window back to its stored position when the group's size changes.
void Align(clGroupWindow& window, bool horizontal) {
    RECT r;
    GetWindowRect(window.GetSafeHwnd(), &r);
    RECT moved = AlignedRect(r, WorkArea(), horizontal);
    POINT stored = window.GetStoredPosition();
    stored.x += moved.left - r.left;
    stored.y += moved.top - r.top;
    window.SetStoredPosition(stored);
    MoveWindow(window.GetSafeHwnd(), moved.left, moved.top, moved.right - moved.left, moved.bottom - moved.top,
               TRUE);
}

}  // namespace

// The target centre is half the work area's extent, not offset by its left or top: with a work
// area 0..1920 and a window at 100..300, delta is 960 - 200 = 760, giving 860..1060.
RECT AlignedRect(const RECT& window, const RECT& workArea, bool horizontal) {
    RECT r = window;
    if (horizontal) {
        const int delta = (workArea.right - workArea.left) / 2 - (r.left + (r.right - r.left) / 2);
        OffsetRect(&r, delta, 0);
    } else {
        const int delta = (workArea.bottom - workArea.top) / 2 - (r.top + (r.bottom - r.top) / 2);
        OffsetRect(&r, 0, delta);
    }
    return r;
}

void RunGroupContextMenu(clGroupWindow& window, POINT p) {
    clGroup* group = window.GetGroup();
    HWND hwnd = window.GetSafeHwnd();
    // The hit is taken before the menu opens, so Remove acts on the item under the click point.
    clItem* hit = group->ItemAt({double(p.x), double(p.y)});

    HMENU menu = CreatePopupMenu();
    HMENU align = CreatePopupMenu();
    Append(menu, ID_GROUP_INSERT_DELIMITER, "Insert Delimiter");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    Append(align, ID_GROUP_ALIGN_HORIZONTAL, "Align Horizontal");
    Append(align, ID_GROUP_ALIGN_VERTICAL, "Align Vertical");
    AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(align), Translate("Align Group").c_str());
    // A null hit casts to null, so delimiter is false when no item was hit.
    const bool delimiter = dynamic_cast<clDelimiterItem*>(hit) != nullptr;
    if (hit) {
        AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        Append(menu, ID_GROUP_REMOVE_ITEM, delimiter ? "Remove Delimiter" : "Remove Item");
    }
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    if (group->GetItemCount() > 0) Append(menu, ID_GROUP_UNGROUP_ALL, "Ungroup All Items");
    Append(menu, ID_GROUP_DELETE, "Delete Group");

    POINT screen = p;
    ClientToScreen(hwnd, &screen);
    // A dismissed menu returns 0, which matches no case.
    UINT id = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.x, screen.y, 0, hwnd, nullptr);
    DestroyMenu(menu);  // destroys the Align submenu with it

    switch (id) {
    case ID_GROUP_INSERT_DELIMITER:
        window.StopRendering();
        group->AppendItem(new clDelimiterItem());
        window.needsSave = 1;
        window.StartRendering();
        break;
    case ID_GROUP_REMOVE_ITEM:
        if (!Confirm(hwnd, "Do you really want to remove an item?")) break;
        window.StopRendering();
        group->UngroupItem(hit);
        window.needsSave = 1;
        window.StartRendering();
        break;
    case ID_GROUP_UNGROUP_ALL:
        if (!Confirm(hwnd, "Do you really want to ungroup all items?")) break;
        window.StopRendering();
        group->UngroupAllItems();
        // Ungrouping everything also marks the group modified explicitly, unlike the other changes
        // here.
        group->MarkModified();
        window.needsSave = 1;
        window.StartRendering();
        break;
    case ID_GROUP_DELETE:
        if (Confirm(hwnd, "Do you really want to delete a group?")) window.deleteRequested = 1;
        break;
    case ID_GROUP_ALIGN_HORIZONTAL:
    case ID_GROUP_ALIGN_VERTICAL:
        Align(window, id == ID_GROUP_ALIGN_HORIZONTAL);
        break;
    }
}
