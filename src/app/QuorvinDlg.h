// The hidden main window: owner of the tray icon and its menus, host of the housekeeping timers,
// receiver of the mouse-hook messages and, when shown, the settings window. Its start-up, saving and
// housekeeping are in QuorvinDlg.cpp, the tray icon, its menus and the commands in MainTray.cpp.
#pragma once
#include "app/GroupList.h"
#include "app/InstanceRequest.h"
#include "app/KeyboardHotkey.h"
#include "app/MouseHookThread.h"
#include "app/RecycleBinWatch.h"
#include "core/Languages.h"
#include "core/MoveJournal.h"
#include "core/Snapshots.h"
#include "framework/Dialog.h"

#include <windows.h>
#include <shellapi.h>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

class clSettings;
class CSettingsGeneralDialog;

// Messages the tray icon and the mouse-hook library send to the main window.
enum : UINT {
    WM_TRAY_NOTIFY = WM_USER + 1, // 0x0401
    WM_HOOK_WHEEL = 0x0402,       // low word of wParam: wheel distance
    WM_HOOK_MOUSE_PRESSED = 0x0403,
    WM_HOOK_SHOW_DESKTOP = 0x0406,
    WM_STORE_NOTICE = WM_APP + 0x10, // tells the user about a store that could not be read
    WM_APPLY_HOTKEY = WM_APP + 0x11, // (re)registers the keyboard hotkey and tells about a problem
    WM_HOUSEKEEPING = WM_APP + 0x12, // a group window asked for a save or its removal
    WM_BIN_CHANGED = WM_APP + 0x13,  // the shell reports a change that may concern the recycle bin
    WM_SAVE_FAILED = WM_APP + 0x14,  // tells the user once that the groups cannot be saved
};
enum : UINT {
    ID_CMD_GROUPS_CHANGED = 1028,
    ID_CMD_WATCH_SHOW_DESKTOP = 1029,
    ID_CMD_EXIT_SAVED = 1030, // another process asked for an exit; everything is saved
};

class CQuorvinBaseDlg : public CDialog {
public:
    explicit CQuorvinBaseDlg(UINT templateId);
    ~CQuorvinBaseDlg() override;
    INT_PTR DoModal(HWND owner = nullptr, bool showOnIdle = true) override;

protected:
    INT_PTR HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

    HICON m_appIcon = nullptr;
    bool m_startHidden = false;
    clKeyboardHotkey m_hotkey;
    clSettings* m_settings = nullptr;
};

class CQuorvinDlg : public CQuorvinBaseDlg {
public:
    CQuorvinDlg();
    ~CQuorvinDlg() override;

    // Saves everything that must survive: the group store and the settings. False when the groups could
    // not be written: they are tried again every few seconds and the user is told once.
    bool SaveAll();
    void SelectTab(int index);
    void ApplyLanguage();

protected:
    INT_PTR HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL OnInitDialog() override;
    // Enter in the settings window must not end the program's one modal run; only Exit does that.
    void OnOK() override {}
    void OnCancel() override;
    void OnDestroy() override;

private:
    // The main window's timers; the tray's and the commands' (MainTray.cpp) among them.
    enum : UINT_PTR {
        TIMER_SAVE = 1, // one-shot, armed by a group's request
        TIMER_SHOW_DESKTOP = 2,
        TIMER_TRAY_CLICK = 3,
        TIMER_TRAY_RETRY = 4,
        TIMER_BINS = 5,       // only for a while after a change that may concern the recycle bin
        TIMER_HELD_STORE = 6, // only while another program holds the store
        TIMER_SAVE_RETRY = 7, // only while the groups cannot be saved
    };

    void Hide();
    void ApplyHotkey();
    // Adds the tray icon, or keeps trying for a while when the shell is not ready.
    void AddTrayIcon();
    // Another process's request (the installer, the uninstaller); returns the answer it gets.
    LRESULT OnInstanceRequest(clInstanceRequest request);
    // Moves every file of the files folder to the desktop, repoints the items and saves; false when
    // anything stayed behind.
    bool ReturnFilesToDesktop();
    void AskAndReturnFiles();
    // The Restore Groups submenu: one entry per snapshot, newest first.
    void AppendRestoreMenu(HMENU menu);
    void AskAndRestore(size_t choice);
    std::string BackupsFolder() const;
    // Files in files that no item points at become items of the Recovered group; returns how many.
    int RecoverFiles();
    void ShowSettings();
    void OnTrayNotify(WPARAM id, LPARAM mouseMsg);
    void ShowPopupMenu(bool trayMenu);
    void OnCommand(UINT id);
    void OnTimer(UINT_PTR id);
    void LoadHookLibrary();
    void Exit();
    void BuildSettingsHost();
    void RepaintAllGroups();
    std::string StorePath() const;
    void AddGroup(const char* typeName);
    void SetGroupsZOrder(HWND insertAfter, UINT extraFlags);
    // Removes the groups asked to go and saves what asked for it; runs when a group asks, not on a clock.
    void Housekeep();
    void OnHousekeepingRequest();
    // Asks the recycle bin items for the bin's state a few times, until a change has settled.
    void CheckBinsForAWhile();
    void CheckBins();
    void RetryHeldStoreNow();
    // Before groups read from a store are shown: items whose files moved while the store did not know
    // it (a kill before the save, a work folder that moved) are pointed where the files are.
    void RepointReadGroups(const clOwnedGroupWindows& windows, uint64_t journalMark);
    // Where groups that cannot be written at Exit wait when the store's own folder takes nothing.
    std::string UnsavedFolder() const;
    // The groups kept somewhere before the program ends: in the store, else in a side file the next
    // start reads. False when neither could be written.
    bool SaveForExit();

    NOTIFYICONDATAA m_tray = {};
    bool m_trayAdded = false;
    int m_trayRetriesLeft = -1; // -1: not retrying
    bool m_exitRequested = false;
    clStoreLoad m_storeLoad;
    std::unique_ptr<clMoveJournal> m_journal;
    std::vector<clSnapshot> m_snapshotChoices;
    std::unique_ptr<clRecycleBinWatch> m_binWatch;
    int m_binChecksLeft = 0;
    bool m_saveArmed = false;
    bool m_saveRetrying = false;
    bool m_saveFailureTold = false;
    DWORD m_saveError = 0;
    bool m_readUnsaved = false; // the groups came from a side file, which goes once the store holds them
    int m_housekeepingDepth = 0;
    std::atomic<bool> m_housekeepingPosted{false};
    std::unique_ptr<clMouseHookThread> m_hook;
    HMODULE m_shellLibrary = nullptr;
    HWND m_desktopOwner = nullptr;
    HWND m_tab = nullptr;
    std::vector<HWND> m_pages;
    std::unique_ptr<CSettingsGeneralDialog> m_generalPage;
    std::unique_ptr<CDialog> m_groupsPage;
    clLanguageListener m_langNotify{[this] { ApplyLanguage(); }};
};
