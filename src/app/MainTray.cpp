// The main window's tray icon, its menus and the commands they and the settings window send.
#include "app/QuorvinDlg.h"
#include "app/AppEnvironment.h"
#include "app/GroupList.h"
#include "app/SnapshotRestore.h"
#include "app/Undo.h"
#include "core/Settings.h"
#include "core/Snapshots.h"
#include "dialogs/AboutDialog.h"
#include "files/RemovalHistory.h"
#include "items/ShellServices.h"
#include "resources/resource.h"
#include "resources/SettingsResources.h"

namespace {

// Set by a right button press on icon 1 and cleared on release, so the tray menu opens only when
// both the press and the release arrive on the icon.
bool g_trayRightPressed = false;

// A start with Windows can come before the shell has its notification area; the icon is tried again
// every second for two minutes, after which only the shell's "TaskbarCreated" brings it back.
const UINT kTrayRetryPeriod = 1000;
const int kTrayRetries = 120;

enum : UINT {
    ID_TRAY_RETURN_FILES = 32801,
    // The ids 32900 to 32999 leave room for 100 snapshots, and snapshots beyond these get no
    // entry; OnCommand subtracts the first id to find the index, so 32903 picks
    // m_snapshotChoices[3].
    ID_TRAY_RESTORE_FIRST = 32900, // one per snapshot listed under Restore Groups
    ID_TRAY_RESTORE_LAST = ID_TRAY_RESTORE_FIRST + 99,
};

struct MenuEntry {
    UINT id; // 0: separator
    const char* text;
};

// Each text is the English key that Translate looks up when the menu is built, and an id of 0
// becomes a separator; the Restore Groups submenu is inserted right after the Return All Files
// entry.
const MenuEntry kTrayMenu[] = {
    {ID_TRAY_SETTINGS, "Settings"},
    {ID_TRAY_SHOW_WORK_FOLDER, "Show Work Folder"},
    {ID_TRAY_RETURN_FILES, "Return All Files to the Desktop"},
    {0, nullptr},
    {ID_TRAY_ADD_LINE, "Add Line Align Group"},
    {ID_TRAY_ADD_CIRCLE, "Add Circle Align Group"},
    {ID_TRAY_ADD_VERTICAL, "Add Vertical Align Group"},
    {0, nullptr},
    {ID_TRAY_MINIMIZE_ALL, "Minimize All Windows"},
    {0, nullptr},
    {ID_TRAY_HELP, "Help"},
    {ID_TRAY_ABOUT, "About"},
    {0, nullptr},
    {ID_TRAY_EXIT, "Exit"},
};

// The short menu shown by a single left click, once TIMER_TRAY_CLICK has run out without a double
// click.
const MenuEntry kAddMenu[] = {
    {ID_TRAY_ADD_LINE, "Add Line Align Group"},
    {ID_TRAY_ADD_CIRCLE, "Add Circle Align Group"},
    {ID_TRAY_ADD_VERTICAL, "Add Vertical Align Group"},
};

} // namespace

void CQuorvinDlg::AddTrayIcon() {
    // An icon the shell still has (a "TaskbarCreated" that was not a restart) refuses the add but takes
    // the modify; either way it is there.
    m_trayAdded = Shell_NotifyIconA(NIM_ADD, &m_tray) || Shell_NotifyIconA(NIM_MODIFY, &m_tray);
    if (m_trayAdded) {
        KillTimer(m_hWnd, TIMER_TRAY_RETRY);
        // A value of -1 means no retry series is running, so the next failure starts a fresh count
        // of 120.
        m_trayRetriesLeft = -1;
        return;
    }
    // Without its icon the program cannot be reached at all, so it keeps trying for a while.
    if (m_trayRetriesLeft < 0) m_trayRetriesLeft = kTrayRetries;
    SetTimer(m_hWnd, TIMER_TRAY_RETRY, kTrayRetryPeriod, nullptr);
}

void CQuorvinDlg::OnTrayNotify(WPARAM id, LPARAM mouseMsg) {
    if (id != 1) return;
    switch (mouseMsg) {
    case WM_LBUTTONDOWN:
        // A single click waits 500 ms for a possible double click, which kills this timer before
        // the short menu can show.
        SetTimer(m_hWnd, TIMER_TRAY_CLICK, 500, nullptr);
        break;
    case WM_LBUTTONDBLCLK:
        KillTimer(m_hWnd, TIMER_TRAY_CLICK);
        ShowSettings();
        break;
    case WM_RBUTTONDOWN:
        g_trayRightPressed = true;
        break;
    case WM_RBUTTONUP:
        if (g_trayRightPressed) ShowPopupMenu(true);
        g_trayRightPressed = false;
        break;
    }
}

void CQuorvinDlg::ShowPopupMenu(bool trayMenu) {
    HMENU menu = CreatePopupMenu();
    // Only the tray menu gets the undo entry, and it is appended before every other entry.
    if (trayMenu) AppendUndoEntry(menu, ProgramRemovalHistory());
    const MenuEntry* entries = trayMenu ? kTrayMenu : kAddMenu;
    size_t count =
        trayMenu ? sizeof(kTrayMenu) / sizeof(kTrayMenu[0]) : sizeof(kAddMenu) / sizeof(kAddMenu[0]);
    for (size_t i = 0; i < count; ++i) {
        if (entries[i].id == 0)
            AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        else
            AppendMenuA(menu, MF_STRING, entries[i].id, Translate(entries[i].text).c_str());
        if (entries[i].id == ID_TRAY_RETURN_FILES) AppendRestoreMenu(menu);
    }
    POINT pt;
    GetCursorPos(&pt);
    // The foreground switch lets the menu close when the user clicks elsewhere, and the WM_NULL
    // posted afterwards lets a second open of the menu work; the chosen command arrives as
    // WM_COMMAND at OnCommand.
    SetForegroundWindow(m_hWnd);
    TrackPopupMenu(menu, 0, pt.x, pt.y, 0, m_hWnd, nullptr);
    PostMessageA(m_hWnd, WM_NULL, 0, 0);
    // DestroyMenu also destroys the Restore Groups submenu attached to this menu.
    DestroyMenu(menu);
}

void CQuorvinDlg::AppendRestoreMenu(HMENU menu) {
    // The list is refilled at each opening and kept, so the id chosen later indexes the same
    // snapshots that the menu showed.
    m_snapshotChoices = ListSnapshots(BackupsFolder());
    HMENU sub = CreatePopupMenu();
    for (size_t i = 0; i < m_snapshotChoices.size() && ID_TRAY_RESTORE_FIRST + i <= ID_TRAY_RESTORE_LAST; ++i)
        AppendMenuA(sub, MF_STRING, ID_TRAY_RESTORE_FIRST + i,
                    SnapshotMenuText(m_snapshotChoices[i].when).c_str());
    const UINT state = m_snapshotChoices.empty() ? MF_GRAYED : 0;
    AppendMenuA(menu, MF_POPUP | state, reinterpret_cast<UINT_PTR>(sub), Translate("Restore Groups").c_str());
}

void CQuorvinDlg::AskAndRestore(size_t choice) {
    if (choice >= m_snapshotChoices.size()) return;
    // Taken as a copy, so the chosen snapshot stays fixed even if m_snapshotChoices is refilled
    // while the question is open.
    const clSnapshot snapshot = m_snapshotChoices[choice];
    const std::string question =
        Translate("Restore the groups as they were at") + " " + SnapshotMenuText(snapshot.when) +
        "?\r\n\r\n" +
        Translate("The groups as they are now are kept as a snapshot, so this can be "
                  "undone the same way.");
    if (MessageBoxA(m_hWnd, question.c_str(), "Tessaly", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    // Items of a held store are unknown; restoring over them could not keep them as a snapshot.
    if (IsStoreHeld()) return;
    if (!RestoreGroupsFromSnapshot(snapshot.path, StorePath(), BackupsFolder(), m_settings->GetFilesFolder(),
                                   *m_journal, m_desktopOwner)) {
        const std::string failure =
            Translate("This snapshot could not be restored: it could not be read, or the "
                      "groups of now could not be kept as a snapshot first. Nothing was "
                      "changed.");
        MessageBoxA(m_hWnd, failure.c_str(), "Tessaly", MB_OK | MB_ICONWARNING);
        return;
    }
    // The removal history is cleared after a restore, so Undo cannot act on groups the restore has
    // replaced.
    ProgramRemovalHistory().Clear();
    // Files the groups of now held that the snapshot does not know stay reachable.
    RecoverFiles();
    SaveAll();
}

void CQuorvinDlg::AskAndReturnFiles() {
    std::string question = Translate("Do you want to move every file Tessaly keeps back to the desktop? "
                                     "The items stay in their groups and open the files there.");
    if (MessageBoxA(m_hWnd, question.c_str(), "Tessaly", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    // This is the same call that a return-files request from another process runs; true means that
    // no file failed and the groups were saved.
    if (ReturnFilesToDesktop()) return;
    std::string failure = Translate("Some files could not be moved to the desktop; they are still in the "
                                    "work folder.");
    MessageBoxA(m_hWnd, failure.c_str(), "Tessaly", MB_OK | MB_ICONWARNING);
}

void CQuorvinDlg::OnCommand(UINT id) {
    if (id >= ID_TRAY_RESTORE_FIRST && id <= ID_TRAY_RESTORE_LAST) {
        AskAndRestore(id - ID_TRAY_RESTORE_FIRST);
        return;
    }
    switch (id) {
    case ID_TRAY_UNDO:
        // Saves only when UndoAndTell reports that it undid something.
        if (UndoAndTell(ProgramRemovalHistory(), m_hWnd, m_desktopOwner, m_settings->GetFilesFolder()))
            SaveAll();
        break;
    case ID_TRAY_RETURN_FILES:
        AskAndReturnFiles();
        break;
    // Posted by OnInstanceRequest once SaveForExit has succeeded, so the program ends without
    // asking the user or saving again.
    case ID_CMD_EXIT_SAVED:
        DestroyAllGroups();
        EndDialog(0);
        break;
    case ID_TRAY_SETTINGS:
        ShowSettings();
        break;
    case ID_TRAY_SHOW_WORK_FOLDER:
        ShellExecuteA(nullptr, nullptr, m_settings->GetGroupsFolder().c_str(), nullptr, nullptr,
                      SW_SHOWNORMAL);
        break;
    case ID_TRAY_ADD_LINE:
        AddGroup("group_line");
        break;
    case ID_TRAY_ADD_CIRCLE:
        AddGroup("group_circle");
        break;
    case ID_TRAY_ADD_VERTICAL:
        AddGroup("group_vertical");
        break;
    case ID_TRAY_MINIMIZE_ALL:
        MinimizeAllWindows();
        break;
    case ID_TRAY_HELP: {
        // The manual ships beside the exe so it opens without a network.
        std::string manual = clSettings::GetProgramFolder() + "\\manual\\index.html";
        ShellExecuteA(nullptr, nullptr, manual.c_str(), nullptr, nullptr, SW_SHOW);
        break;
    }
    case ID_TRAY_ABOUT: {
        CAboutDialog about;
        about.DoModal(m_hWnd);
        break;
    }
    case ID_TRAY_EXIT:
        Exit();
        break;
    // Sent by the settings window's Ok button; Hide also posts WM_APPLY_HOTKEY, so a combination
    // changed on the General tab gets registered.
    case IDC_SETTINGS_CLOSE:
        m_settings->Save();
        Hide();
        RepaintAllGroups();
        break;
    case ID_CMD_GROUPS_CHANGED:
        RepaintAllGroups();
        break;
    case ID_CMD_WATCH_SHOW_DESKTOP:
        // Polls every 200 ms; the timer handler ends show-desktop mode and sends the groups to the
        // bottom once the desktop is no longer shown.
        if (IsWindows7OrLater()) SetTimer(m_hWnd, TIMER_SHOW_DESKTOP, 200, nullptr);
        break;
    }
}
