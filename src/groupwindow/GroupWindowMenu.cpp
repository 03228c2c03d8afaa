// The group window's context menu, run as one of the window's own steps.
#include "groupwindow/GroupWindow.h"
#include "core/Languages.h"
#include "groups/GroupEnvironment.h"
#include "groupwindow/GroupMenu.h"
#include "items/LinkItem.h"
#include "items/PlainItems.h"
#include "items/ShellServices.h"
#include "items/StackItem.h"

namespace {

// Returns true only for Yes. The message box runs a modal loop, so callers check IsWindow
// afterwards.
bool Confirm(HWND owner, const char* question) {
    return MessageBoxA(owner, Translate(question).c_str(), "Tessaly", MB_YESNO) == IDYES;
}

void Append(HMENU menu, UINT id, const char* text, UINT flags = 0) {
    AppendMenuA(menu, MF_STRING | flags, id, Translate(text).c_str());
}

// Moves the window to its aligned rectangle in the work area and shifts the stored position by the
// same offset. For example, a window at left 50 aligned to left 0 also lowers its stored x by 50,
// so the stored position and the on-screen rectangle keep their difference.
void Align(clGroupWindow& window, bool horizontal) {
    RECT r;
    GetWindowRect(window.GetSafeHwnd(), &r);
    RECT moved = AlignedRect(r, window.Environment().WorkArea(), horizontal);
    POINT stored = window.GetStoredPosition();
    stored.x += moved.left - r.left;
    stored.y += moved.top - r.top;
    window.SetStoredPosition(stored);
    MoveWindow(window.GetSafeHwnd(), moved.left, moved.top, moved.right - moved.left,
               moved.bottom - moved.top, TRUE);
}

std::string QuotedFolderName(int csidl) {
    clIdList list;
    list.FromSpecialFolder(csidl);
    return "\"" + list.GetDisplayName() + "\"";
}

// Each command from ID_GROUP_INSERT_COMPUTER up to, but not including, ID_GROUP_INSERT_INTERNET
// maps to a special folder, and that folder's quoted display name is the entry text. The Internet
// and recycle bin entries follow at the end.
HMENU BuildInsertMenu() {
    HMENU insert = CreatePopupMenu();
    for (UINT id = ID_GROUP_INSERT_COMPUTER; id < ID_GROUP_INSERT_INTERNET; ++id)
        AppendMenuA(insert, MF_STRING, id, QuotedFolderName(SpecialFolderForCommand(id)).c_str());
    AppendMenuA(insert, MF_STRING, ID_GROUP_INSERT_INTERNET, "\"Internet Explorer\"");
    AppendMenuA(insert, MF_STRING, ID_GROUP_INSERT_RECYCLE_BIN, QuotedFolderName(CSIDL_BITBUCKET).c_str());
    return insert;
}

// Stops painting, adds the item at the end and has the store written.
void AppendNew(clGroupWindow& window, clItem* item) {
    if (!item) return;
    const clRenderPause pause(&window);
    window.GetGroup()->AppendItem(item);
    window.MarkNeedsSave();
}

// The shell menu was filled starting at ID_GROUP_FIRST_SHELL_COMMAND, while its handler counts its
// commands from zero. Subtracting the base turns the chosen id into that ordinal, which
// MAKEINTRESOURCEA passes as the verb.
void InvokeShellCommand(const clShellMenu& shell, HWND hwnd, UINT id) {
    CMINVOKECOMMANDINFO info = {};
    info.cbSize = sizeof(info);
    info.hwnd = hwnd;
    info.lpVerb = MAKEINTRESOURCEA(id - ID_GROUP_FIRST_SHELL_COMMAND);
    info.nShow = SW_SHOWNORMAL;
    shell.handler->InvokeCommand(&info);
}

} // namespace

// The entries depend on what lies under p: empty space offers group properties, a delimiter only
// removal, and any other item both properties and removal. "Ungroup All Items" appears only when
// the group has items. A recycle bin item also brings the shell's own menu for the bin.
void clGroupWindow::RunContextMenu(POINT p) {
    clGroup* group = GetGroup();
    HWND hwnd = GetSafeHwnd();
    // p is in window coordinates. It is turned into screen coordinates only for TrackPopupMenu.
    clItem* hit = group->ItemAt({double(p.x), double(p.y)});

    HMENU menu = CreatePopupMenu();
    Append(menu, ID_GROUP_INSERT_ITEM, "Insert Item");
    Append(menu, ID_GROUP_INSERT_STACK, "Insert Stack");
    Append(menu, ID_GROUP_INSERT_DELIMITER, "Insert Delimiter");
    AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(BuildInsertMenu()), Translate("Insert").c_str());
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    HMENU align = CreatePopupMenu();
    Append(align, ID_GROUP_ALIGN_HORIZONTAL, "Align Horizontal");
    Append(align, ID_GROUP_ALIGN_VERTICAL, "Align Vertical");
    AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(align), Translate("Align Group").c_str());
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    if (!hit) {
        Append(menu, ID_GROUP_GROUP_PROPERTIES, "Group Properties");
    } else if (hit && hit->IsDelimiter()) {
        Append(menu, ID_GROUP_REMOVE_ITEM, "Remove Delimiter");
    } else {
        Append(menu, ID_GROUP_ITEM_PROPERTIES, "Item Properties");
        Append(menu, ID_GROUP_REMOVE_ITEM, "Remove Item");
    }
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    if (group->GetItemCount() > 0) Append(menu, ID_GROUP_UNGROUP_ALL, "Ungroup All Items");
    Append(menu, ID_GROUP_DELETE, "Delete Group");

    clShellMenu shell;
    // The shell commands are numbered from ID_GROUP_FIRST_SHELL_COMMAND, so they can be told apart
    // from the group's own ids once a choice comes back.
    if (hit && hit->IsRecycleBin()) {
        const clIdList bin = clIdList::RecycleBinIdList();
        shell = ShellContextMenu(bin, hwnd, ID_GROUP_FIRST_SHELL_COMMAND);
        if (shell.menu) {
            AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
            AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(shell.menu), bin.GetDisplayName().c_str());
            // The shell submenu is the last entry appended, so count minus one, taken by position
            // (TRUE), makes it the bold default entry.
            SetMenuDefaultItem(menu, GetMenuItemCount(menu) - 1, TRUE);
        }
    }

    POINT screen = p;
    ClientToScreen(hwnd, &screen);
    // With TPM_RETURNCMD the chosen id is returned instead of being posted as WM_COMMAND. A
    // dismissed menu gives 0.
    const UINT id =
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.x, screen.y, 0, hwnd, nullptr);
    DestroyMenu(menu); // with its submenus, the shell's one included

    // The range test decides whether the choice belongs to the shell. The handler is released
    // whether or not a command was invoked.
    if (id >= ID_GROUP_FIRST_SHELL_COMMAND && shell.handler) InvokeShellCommand(shell, hwnd, id);
    if (shell.handler) shell.handler->Release();

    switch (id) {
    case ID_GROUP_INSERT_ITEM:
        AppendNew(*this, CreateLinkItem(std::string()));
        break;
    case ID_GROUP_INSERT_STACK:
        AppendNew(*this, new clStackItem());
        break;
    case ID_GROUP_INSERT_DELIMITER:
        AppendNew(*this, new clDelimiterItem());
        break;
    case ID_GROUP_INSERT_RECYCLE_BIN:
        AppendNew(*this, CreateIdListItem(clIdList::RecycleBinIdList()));
        break;
    case ID_GROUP_ITEM_PROPERTIES: {
        clRenderPause pause(this);
        // The pause is held across the modal dialog, so the item is not painted while it is being
        // edited.
        const bool edited = Environment().EditItemProperties(hwnd, hit);
        // An Exit from the tray meanwhile destroys the group window, and the dialog with it; the object
        // stays until this handler has returned, but it is done with.
        if (!IsWindow(hwnd)) {
            pause.Cancel();
            break;
        }
        if (edited) MarkNeedsSave();
        break;
    }
    case ID_GROUP_GROUP_PROPERTIES: {
        Environment().EditGroupProperties(hwnd, group);
        // An Exit from the tray meanwhile destroys the group window; then there is nothing left to mark.
        if (IsWindow(hwnd)) MarkNeedsSave();
        break;
    }
    case ID_GROUP_REMOVE_ITEM:
        // The question runs a message loop, in which an Exit may have ended the window.
        if (!Confirm(hwnd, "Do you really want to remove an item?") || !IsWindow(hwnd)) break;
        // Any opened stack is let go before the group loses items, since a stack must be released
        // before it can leave the group.
        ForgetStack();
        {
            const clRenderPause pause(this);
            group->UngroupItem(hit);
            MarkNeedsSave();
        }
        break;
    case ID_GROUP_UNGROUP_ALL:
        if (!Confirm(hwnd, "Do you really want to ungroup all items?") || !IsWindow(hwnd)) break;
        ForgetStack();
        {
            const clRenderPause pause(this);
            group->UngroupAllItems();
            // Ungrouping everything also marks the group modified, which removing a single item
            // does not.
            group->MarkModified();
            MarkNeedsSave();
        }
        break;
    case ID_GROUP_DELETE:
        // RequestDelete only raises a flag and tells the environment. The group list performs the
        // deletion later.
        if (Confirm(hwnd, "Do you really want to delete a group?") && IsWindow(hwnd)) RequestDelete();
        break;
    case ID_GROUP_ALIGN_HORIZONTAL:
    case ID_GROUP_ALIGN_VERTICAL:
        // Aligning changes the stored position, so the store needs writing.
        Align(*this, id == ID_GROUP_ALIGN_HORIZONTAL);
        MarkNeedsSave();
        break;
    default:
        // Any id left over, the special-folder insert commands among them, is looked up in the
        // special-folder mapping. An id that maps to a negative value does nothing.
        if (SpecialFolderForCommand(id) >= 0)
            AppendNew(*this, CreateSpecialFolderItem(SpecialFolderForCommand(id)));
        break;
    }
}
