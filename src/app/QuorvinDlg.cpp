#include "app/QuorvinDlg.h"
#include "app/StoreNotice.h"
#include "app/AppEnvironment.h"
#include "app/DesktopWindows.h"
#include "app/GroupList.h"
#include "app/InstanceRequest.h"
#include "app/WorkFolderStart.h"
#include "app/Recovery.h"
#include "app/SnapshotRestore.h"
#include "app/UnsavedStore.h"
#include "app/ReturnFiles.h"
#include "core/Settings.h"
#include "app/Undo.h"
#include "core/Snapshots.h"
#include "dialogs/SettingsGeneralDialog.h"
#include "dialogs/SettingsGroupsDialog.h"
#include "framework/Wnd.h"
#include "groups/Group.h"
#include "groupwindow/GroupWindow.h"
#include "files/RemovalHistory.h"
#include "styles/StyleLibrary.h"
#include "dialogs/StyleGallery.h"
#include "resources/resource.h"
#include "resources/SettingsResources.h"

#include <commctrl.h>
#include <shlobj.h>

#include <algorithm>

namespace {

// A change is saved this long after the first request, so a burst of requests makes one save, well within
// the 200 ms users are promised.
const UINT kSaveDelayMs = 100;
const UINT kHeldStoreRetryMs = 1000;
const UINT kSaveRetryMs = 2000;

} // namespace

// ---------------------------------------------------------------------------------------------

CQuorvinBaseDlg::CQuorvinBaseDlg(UINT templateId) : CDialog(templateId) {}

CQuorvinBaseDlg::~CQuorvinBaseDlg() = default;

INT_PTR CQuorvinBaseDlg::DoModal(HWND owner, bool showOnIdle) {
    return CDialog::DoModal(owner, showOnIdle && !m_startHidden);
}

INT_PTR CQuorvinBaseDlg::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_PAINT:
        if (IsIconic(m_hWnd)) {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(m_hWnd, &ps);
            RECT r;
            GetClientRect(m_hWnd, &r);
            int cx = GetSystemMetrics(SM_CXICON), cy = GetSystemMetrics(SM_CYICON);
            DrawIcon(dc, (r.right - cx + 1) / 2, (r.bottom - cy + 1) / 2, m_appIcon);
            EndPaint(m_hWnd, &ps);
            return TRUE;
        }
        return FALSE;
    case WM_QUERYDRAGICON:
        SetMsgResult(reinterpret_cast<LRESULT>(m_appIcon));
        return TRUE;
    }
    return CDialog::HandleMessage(msg, wParam, lParam);
}

// ---------------------------------------------------------------------------------------------

CQuorvinDlg::CQuorvinDlg() : CQuorvinBaseDlg(IDD_QUORVIN_DIALOG) {
    m_settings = &clSettings::Instance();
    const bool firstStart = PrepareWorkFolder(m_settings->GetWorkFolder(), m_settings->GetGroupsFolder(),
                                              m_settings->GetFilesFolder());
    m_journal = std::make_unique<clMoveJournal>(m_settings->GetGroupsFolder() + "\\journal.txt",
                                                m_settings->GetFilesFolder());
    SetMoveJournal(m_journal.get());
    // From any thread; one message waits in the queue at a time.
    clAppGroupEnvironment::Instance().onGroupRequest = [this] {
        if (m_hWnd && !m_housekeepingPosted.exchange(true)) PostMessageA(m_hWnd, WM_HOUSEKEEPING, 0, 0);
    };
    GetGroupList();
    ConnectStyleSwitching();
    if (firstStart) {
        WriteDefaultGroupStore(StorePath(), GetWindow(FindWindowA("ProgMan", nullptr), GW_CHILD));
        m_settings->Save();
    }
    clLanguageManager::instance().SelectLanguage(m_settings->GetLanguage());
    m_trayAdded = false;
    m_startHidden = true;
    m_appIcon = LoadIconA(AppInstance(), MAKEINTRESOURCEA(IDR_MAINFRAME));
    clAppGroupEnvironment& environment = clAppGroupEnvironment::Instance();
    for (int kind = 0; kind < 3; ++kind)
        environment.StyleLibrary().ApplyStyle(kind, m_settings->GetGroupStyleName(kind),
                                              environment.Styles());

    // Let the system icon cache hold every icon, not only the ones Explorer has shown.
    m_shellLibrary = LoadLibraryA("Shell32.dll");
    if (m_shellLibrary) {
        using FileIconInitFn = BOOL(WINAPI*)(BOOL);
        if (auto init = reinterpret_cast<FileIconInitFn>(
                reinterpret_cast<void*>(GetProcAddress(m_shellLibrary, MAKEINTRESOURCEA(660)))))
            init(TRUE);
    }
}

CQuorvinDlg::~CQuorvinDlg() {
    if (m_trayAdded) Shell_NotifyIconA(NIM_DELETE, &m_tray);
    m_trayAdded = false;
    m_hook.reset();
    if (m_shellLibrary) FreeLibrary(m_shellLibrary);
}

BOOL CQuorvinDlg::OnInitDialog() {
    SendMessageA(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_appIcon));
    SendMessageA(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_appIcon));

    m_tray.cbSize = NOTIFYICONDATAA_V3_SIZE;
    m_tray.hWnd = m_hWnd;
    m_tray.uID = 1;
    m_tray.uCallbackMessage = WM_TRAY_NOTIFY;
    m_tray.hIcon = m_appIcon;
    lstrcpynA(m_tray.szTip, "Tessaly", sizeof(m_tray.szTip));
    m_tray.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;

    m_desktopOwner = GetWindow(FindWindowA("ProgMan", nullptr), GW_CHILD);
    // Ctrl+Z comes in a group window's key handler; the undo runs from the main window's queue.
    ProgramRemovalHistory().SetUndoRequest(
        [hwnd = m_hWnd] { PostMessageA(hwnd, WM_COMMAND, ID_TRAY_UNDO, 0); });

    BuildSettingsHost();
    if (m_startHidden) Hide();
    // Groups that could not be written at the last Exit come from their side file.
    const std::string unsaved = UnsavedStoreToRead(StorePath(), UnsavedFolder());
    const clBeforeShow repoint = [this](const clOwnedGroupWindows& windows, uint64_t mark) {
        RepointReadGroups(windows, mark);
    };
    m_storeLoad = LoadGroups(unsaved.empty() ? StorePath() : unsaved, m_desktopOwner, repoint);
    if (!unsaved.empty() && m_storeLoad.kind == clStoreLoad::kLoaded) {
        m_readUnsaved = true;
        for (clGroupWindow* window : GetGroupList().Windows())
            window->MarkNeedsSave();
    }
    // Told once the program runs, so the message box does not hold up the start.
    if (m_storeLoad.kind != clStoreLoad::kLoaded) PostMessageA(m_hWnd, WM_STORE_NOTICE, 0, 0);
    // Items of a held store are unknown, so its files could look stray: that waits until it is read.
    if (!IsStoreHeld() && RecoverFiles() > 0) SaveAll();
    // A held store is tried again about once a second; its groups appear when it can be read.
    if (IsStoreHeld()) SetTimer(m_hWnd, TIMER_HELD_STORE, kHeldStoreRetryMs, nullptr);
    m_binWatch = std::make_unique<clRecycleBinWatch>(m_hWnd, WM_BIN_CHANGED);
    CheckBinsForAWhile(); // the bin items take the state the bin has now
    // Requests raised while the groups were loaded had no window to go to yet.
    if (AnyGroupNeedsSave() || AnyGroupDeleteRequested()) OnHousekeepingRequest();
    LoadHookLibrary();
    PostMessageA(m_hWnd, WM_APPLY_HOTKEY, 0, 0);
    clAppGroupEnvironment::Instance().Gallery().Start();
    clLanguageManager::instance().AddListener(&m_langNotify);
    return TRUE;
}

void CQuorvinDlg::BuildSettingsHost() {
    m_tab = GetDlgItem(IDC_SETTINGS_TAB);
    const char* texts[] = {"General", "Groups"};
    for (int i = 0; i < 2; ++i) {
        TCITEMA item = {};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<char*>(texts[i]);
        SendMessageA(m_tab, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
    }
    // The pages are children of the tab control; this lets the Tab key walk into them.
    SetWindowLongPtrA(m_tab, GWL_EXSTYLE, GetWindowLongPtrA(m_tab, GWL_EXSTYLE) | WS_EX_CONTROLPARENT);
    m_generalPage.reset(new CSettingsGeneralDialog(*m_settings, clLanguageManager::instance(),
                                                   [] { RelayoutAllGroups(GetGroupList().Windows()); }));
    CSettingsGroupsDialog* groupsPage = new CSettingsGroupsDialog(
        clAppGroupEnvironment::Instance().StyleServices(), clLanguageManager::instance());
    m_groupsPage.reset(groupsPage);
    for (CDialog* page : {static_cast<CDialog*>(m_generalPage.get()), m_groupsPage.get()}) {
        page->Create(m_tab);
        m_pages.push_back(page->GetSafeHwnd());
    }
    // Only now, so that nothing the page does while it starts reaches the groups.
    groupsPage->owner = m_hWnd;
    groupsPage->commandId = ID_CMD_GROUPS_CHANGED;
    RECT firstTab = {}, client = {};
    SendMessageA(m_tab, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&firstTab));
    GetClientRect(m_tab, &client);
    const RECT page = TabPageRect(firstTab, client);
    for (HWND hwnd : m_pages)
        MoveWindow(hwnd, page.left, page.top, page.right - page.left, page.bottom - page.top, FALSE);
    SelectTab(0);
    ApplyLanguage();
}

void CQuorvinDlg::SelectTab(int index) {
    if (index < 0 || index >= static_cast<int>(m_pages.size())) return;
    for (size_t i = 0; i < m_pages.size(); ++i)
        ShowWindow(m_pages[i], static_cast<int>(i) == index ? SW_SHOWNORMAL : SW_HIDE);
}

void CQuorvinDlg::ApplyLanguage() {
    const char* keys[] = {"General", "Groups"};
    for (int i = 0; i < 2; ++i) {
        std::string text = Translate(keys[i]).substr(0, 127);
        TCITEMA item = {};
        item.mask = TCIF_TEXT;
        item.pszText = &text[0];
        SendMessageA(m_tab, TCM_SETITEMA, i, reinterpret_cast<LPARAM>(&item));
    }
    SetItemText(IDC_SETTINGS_CLOSE, Translate("Ok"));
    RedrawWindow(m_tab, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CQuorvinDlg::RepaintAllGroups() {
    for (clGroupWindow* window : GetGroupList().Windows())
        window->GetGroup()->MarkModified();
}

std::string CQuorvinDlg::StorePath() const {
    return m_settings->GetGroupsFolder() + "\\groups.txt";
}

void CQuorvinDlg::AddGroup(const char* typeName) {
    clOwnedGroupWindow made = CreateGroupWindow(typeName, m_desktopOwner);
    if (!made) return;
    clGroupWindow* window = made.get();
    GetGroupList().Add(std::move(made));
    SaveAll();
    ShowWindow(window->GetSafeHwnd(), SW_SHOWNORMAL);
    window->StartRendering();
}

void CQuorvinDlg::SetGroupsZOrder(HWND insertAfter, UINT extraFlags) {
    for (clGroupWindow* window : GetGroupList().Windows())
        SetWindowPos(window->GetSafeHwnd(), insertAfter, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | extraFlags);
}

void CQuorvinDlg::Hide() {
    ShowWindow(m_hWnd, SW_HIDE);
    // The General tab may have changed the combination.
    if (m_hWnd) PostMessageA(m_hWnd, WM_APPLY_HOTKEY, 0, 0);
    if (!m_trayAdded && m_trayRetriesLeft < 0) AddTrayIcon();
}

void CQuorvinDlg::ApplyHotkey() {
    const std::string text = m_settings->GetKeyboardHotkey();
    bool fresh = false;
    const std::string problem = clKeyboardHotkey::Problem(m_hotkey.Apply(m_hWnd, text, &fresh), text);
    if (fresh && !problem.empty()) MessageBoxA(m_hWnd, problem.c_str(), "Tessaly", MB_OK | MB_ICONWARNING);
}

void CQuorvinDlg::ShowSettings() {
    ShowWindow(m_hWnd, SW_SHOWNORMAL);
}

void CQuorvinDlg::LoadHookLibrary() {
    if (!m_hook) m_hook = clMouseHookThread::Start(m_hWnd, clSettings::GetProgramFolder());
}

void CQuorvinDlg::OnCancel() {
    Hide();
    RepaintAllGroups();
}

void CQuorvinDlg::OnDestroy() {
    KillTimer(m_hWnd, TIMER_SAVE);
    KillTimer(m_hWnd, TIMER_BINS);
    KillTimer(m_hWnd, TIMER_HELD_STORE);
    m_binWatch.reset();
    clAppGroupEnvironment::Instance().onGroupRequest = nullptr;
    KillTimer(m_hWnd, TIMER_SHOW_DESKTOP);
    KillTimer(m_hWnd, TIMER_TRAY_CLICK);
    // Preview threads draw with GDI+, which ends with the program.
    clAppGroupEnvironment::Instance().Gallery().Stop();
}

bool CQuorvinDlg::SaveAll() {
    DWORD error = 0;
    const bool saved = SaveGroups(StorePath(), &error);
    m_settings->Save();
    if (saved) {
        if (m_readUnsaved) ForgetUnsavedStores(StorePath(), UnsavedFolder());
        m_readUnsaved = false;
        if (m_saveRetrying) KillTimer(m_hWnd, TIMER_SAVE_RETRY);
        m_saveRetrying = false;
        m_saveFailureTold = false;
        return true;
    }
    // The needs-save marks stay, so the retry writes everything done meanwhile.
    if (!m_saveRetrying && m_hWnd)
        m_saveRetrying = SetTimer(m_hWnd, TIMER_SAVE_RETRY, kSaveRetryMs, nullptr) != 0;
    if (!m_saveFailureTold && m_hWnd) {
        m_saveFailureTold = true;
        m_saveError = error;
        // Told from the queue: the save may run inside a drop, a drag or a shell dialog.
        PostMessageA(m_hWnd, WM_SAVE_FAILED, 0, 0);
    }
    return false;
}

bool CQuorvinDlg::SaveForExit() {
    if (SaveAll()) return true;
    return !KeepUnsavedStore(StorePath(), UnsavedFolder(), GroupsStoreText()).empty();
}

std::string CQuorvinDlg::UnsavedFolder() const {
    char folder[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder)) ||
        !folder[0])
        return std::string();
    // Not inside the installed copy's work folder: its absence is how that copy knows its first start.
    return std::string(folder) + "\\Tessaly Unsaved Groups";
}

void CQuorvinDlg::RepointReadGroups(const clOwnedGroupWindows& windows, uint64_t journalMark) {
    const std::vector<clJournalEntry> entries = m_journal->Read();
    const std::string files = m_settings->GetFilesFolder();
    for (const clOwnedGroupWindow& window : windows) {
        const std::vector<clItem*> items = window->GetGroup()->GetItems();
        const int changed =
            RepointMovedItems(items, files, entries, journalMark) + RepointIntoFilesFolder(items, files);
        if (changed == 0) continue;
        window->GetGroup()->MarkModified();
        window->MarkNeedsSave();
    }
}

int CQuorvinDlg::RecoverFiles() {
    return RecoverStrayFiles(m_settings->GetFilesFolder(), clSettings::GetDesktopFolder(), *m_journal,
                             m_desktopOwner);
}

std::string CQuorvinDlg::BackupsFolder() const {
    return m_settings->GetGroupsFolder() + "\\backups";
}

void CQuorvinDlg::Exit() {
    std::string question = Translate("Do you really want exit from Tessaly?");
    if (MessageBoxA(m_hWnd, question.c_str(), "Tessaly", MB_YESNO) != IDYES) return;
    // An exit asked for by another process while the question was open has already saved and ended.
    if (m_exitRequested) return;
    if (!SaveForExit()) {
        const std::string text =
            Translate("Tessaly cannot save your groups anywhere, so the changes since the "
                      "last save would be lost. Exit anyway?");
        if (MessageBoxA(m_hWnd, text.c_str(), "Tessaly", MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES)
            return;
    }
    DestroyAllGroups();
    EndDialog(0);
}

LRESULT CQuorvinDlg::OnInstanceRequest(clInstanceRequest request) {
    switch (request) {
    case clInstanceRequest::kNone:
        return kRequestDone; // a probe looking for this window
    case clInstanceRequest::kExit:
        if (!m_exitRequested) {
            // Whoever asks (an installer, an uninstaller) goes on only when nothing is lost.
            if (!SaveForExit()) return kRequestFailed;
            m_exitRequested = true;
            // Ended once the asking process has its answer; it waits for this process to go.
            PostMessageA(m_hWnd, WM_COMMAND, ID_CMD_EXIT_SAVED, 0);
        }
        return kRequestDone;
    case clInstanceRequest::kReturnFiles:
        return ReturnFilesToDesktop() ? kRequestDone : kRequestFailed;
    }
    return kRequestFailed;
}

bool CQuorvinDlg::ReturnFilesToDesktop() {
    // Items whose groups could not be read yet would keep naming the files folder.
    if (IsStoreHeld()) return false;
    std::vector<clGroup*> groups;
    for (clGroupWindow* window : GetGroupList().Windows())
        groups.push_back(window->GetGroup());
    for (clGroupWindow* window : GetGroupList().Windows())
        window->StopRendering();
    const clReturnReport report =
        ReturnAllFiles(groups, m_settings->GetFilesFolder(), clSettings::GetDesktopFolder(), QuietMoveFlags(),
                       m_journal->Read());
    for (clGroupWindow* window : GetGroupList().Windows()) {
        if (std::find(report.changedGroups.begin(), report.changedGroups.end(), window->GetGroup()) !=
            report.changedGroups.end())
            window->MarkNeedsSave();
        window->StartRendering();
    }
    const bool saved = SaveAll();
    return report.failed == 0 && saved;
}

void CQuorvinDlg::OnTimer(UINT_PTR id) {
    switch (id) {
    case TIMER_TRAY_CLICK:
        KillTimer(m_hWnd, TIMER_TRAY_CLICK);
        ShowPopupMenu(false);
        break;
    case TIMER_TRAY_RETRY:
        if (m_trayAdded || --m_trayRetriesLeft <= 0) {
            KillTimer(m_hWnd, TIMER_TRAY_RETRY);
            m_trayRetriesLeft = -1;
        } else {
            AddTrayIcon();
        }
        break;
    case TIMER_SAVE:
        KillTimer(m_hWnd, TIMER_SAVE);
        m_saveArmed = false;
        Housekeep();
        break;
    case TIMER_BINS:
        CheckBins();
        break;
    case TIMER_HELD_STORE:
        RetryHeldStoreNow();
        break;
    case TIMER_SAVE_RETRY:
        SaveAll();
        break;
    case TIMER_SHOW_DESKTOP: {
        if (DesktopIsBeingShown()) break;
        KillTimer(m_hWnd, TIMER_SHOW_DESKTOP);
        SetShowDesktopMode(false);
        SetGroupsZOrder(HWND_BOTTOM, SWP_SHOWWINDOW);
        break;
    }
    }
}

void CQuorvinDlg::OnHousekeepingRequest() {
    m_housekeepingPosted = false;
    // A new item may be a recycle bin, which starts out empty until it has asked.
    CheckBinsForAWhile();
    if (AnyGroupDeleteRequested()) {
        Housekeep(); // a removal is done at once
    } else if (!m_saveArmed && AnyGroupNeedsSave()) {
        m_saveArmed = SetTimer(m_hWnd, TIMER_SAVE, kSaveDelayMs, nullptr) != 0;
        if (!m_saveArmed) Housekeep();
    }
}

void CQuorvinDlg::Housekeep() {
    // The shell's move dialogs run a message loop, which may bring another request back here meanwhile.
    ++m_housekeepingDepth;
    bool groupKept = false;
    const bool removed = RemoveDeletedGroups(&groupKept);
    if (removed || AnyGroupNeedsSave()) SaveAll();
    --m_housekeepingDepth;
    // A removal asked for while an outer one ran was skipped by it.
    if (m_housekeepingDepth == 0 && AnyGroupDeleteRequested() && !m_housekeepingPosted.exchange(true))
        PostMessageA(m_hWnd, WM_HOUSEKEEPING, 0, 0);
    if (groupKept) {
        const std::string text = Translate(
            "Some files could not be moved back to the desktop, so the group was kept with their items.");
        MessageBoxA(m_hWnd, text.c_str(), "Tessaly", MB_OK | MB_ICONWARNING);
    }
}

void CQuorvinDlg::CheckBinsForAWhile() {
    if (m_binChecksLeft <= 0) SetTimer(m_hWnd, TIMER_BINS, kBinCheckPeriodMs, nullptr);
    m_binChecksLeft = kBinCheckCount;
    CheckBins();
}

void CQuorvinDlg::CheckBins() {
    // Only recycle bin items act on the refresh; the other groups are not woken for it.
    for (clGroupWindow* window : GetGroupList().Windows()) {
        const std::vector<clItem*> items = window->GetGroup()->GetItems();
        if (std::any_of(items.begin(), items.end(), [](clItem* item) { return item->IsRecycleBin(); }))
            PostMessageA(window->GetSafeHwnd(), WM_GROUP_REFRESH_BINS, 0, 0);
    }
    if (--m_binChecksLeft <= 0) {
        m_binChecksLeft = 0;
        KillTimer(m_hWnd, TIMER_BINS);
    }
}

void CQuorvinDlg::RetryHeldStoreNow() {
    if (!IsStoreHeld()) {
        KillTimer(m_hWnd, TIMER_HELD_STORE);
        return;
    }
    const clStoreLoad retry = RetryHeldStore(
        StorePath(), m_desktopOwner,
        [this](const clOwnedGroupWindows& windows, uint64_t mark) { RepointReadGroups(windows, mark); });
    if (retry.kind == clStoreLoad::kHeld) return;
    KillTimer(m_hWnd, TIMER_HELD_STORE);
    RecoverFiles();
    if (retry.kind == clStoreLoad::kKeptAside) {
        m_storeLoad = retry;
        PostMessageA(m_hWnd, WM_STORE_NOTICE, 0, 0);
    }
    SaveAll();
    CheckBinsForAWhile();
}

INT_PTR CQuorvinDlg::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    // The shell announces a (re)started taskbar; every icon it had is gone.
    static const UINT taskbarCreated = RegisterWindowMessageA("TaskbarCreated");
    if (msg == taskbarCreated && taskbarCreated != 0) {
        m_trayAdded = false;
        m_trayRetriesLeft = -1;
        AddTrayIcon();
        return TRUE;
    }
    if (msg == InstanceRequestMessage()) {
        // A request for another work folder is for another copy of the program: no answer.
        if (!RequestIsFor(lParam, m_settings->GetWorkFolder())) return FALSE;
        SetMsgResult(OnInstanceRequest(static_cast<clInstanceRequest>(wParam)));
        return TRUE;
    }
    switch (msg) {
    case WM_TRAY_NOTIFY:
        OnTrayNotify(wParam, lParam);
        return TRUE;
    case WM_HOOK_WHEEL: {
        POINT cursor;
        GetCursorPos(&cursor);
        HWND under = WindowFromPoint(cursor);
        LRESULT result = 0;
        for (clGroupWindow* window : GetGroupList().Windows()) {
            if (window->GetSafeHwnd() == under) {
                window->GetGroup()->OnWheel(static_cast<short>(LOWORD(wParam)));
                result = 1;
                break;
            }
        }
        SetMsgResult(result);
        return TRUE;
    }
    case WM_HOOK_MOUSE_PRESSED:
        for (clGroupWindow* window : GetGroupList().Windows())
            window->OnMousePressedAnywhere();
        SetMsgResult(0);
        return TRUE;
    case WM_HOOK_SHOW_DESKTOP:
        if (IsWindows7OrLater()) {
            SetShowDesktopMode(true);
            SetGroupsZOrder(HWND_TOPMOST, 0);
        }
        return TRUE;
    case WM_TIMER:
        OnTimer(wParam);
        return TRUE;
    case WM_STORE_NOTICE:
        TellAboutStore(m_hWnd, m_storeLoad, StorePath());
        return TRUE;
    case WM_SAVE_FAILED:
        // A save that worked meanwhile has nothing left to tell.
        if (m_saveRetrying && !m_exitRequested) {
            const std::string text = SaveFailureMessage(StorePath(), m_saveError);
            MessageBoxA(m_hWnd, text.c_str(), "Tessaly", MB_OK | MB_ICONWARNING);
        }
        return TRUE;
    case WM_APPLY_HOTKEY:
        ApplyHotkey();
        return TRUE;
    case WM_HOTKEY:
        if (wParam == clKeyboardHotkey::kId) FocusGroupNearPointer(GetGroupList().Windows());
        return TRUE;
    case WM_HOUSEKEEPING:
        OnHousekeepingRequest();
        return TRUE;
    case WM_BIN_CHANGED:
        clRecycleBinWatch::TakeNotification(wParam, lParam);
        CheckBinsForAWhile();
        return TRUE;
    case WM_CLOSE:
        Hide(); // the close box only hides the settings window
        return TRUE;
    case WM_NOTIFY: {
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        if (hdr->idFrom == IDC_SETTINGS_TAB && hdr->code == TCN_SELCHANGE) {
            SelectTab(static_cast<int>(SendMessageA(m_tab, TCM_GETCURSEL, 0, 0)));
            SetMsgResult(0);
            return TRUE;
        }
        return FALSE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) != IDOK && LOWORD(wParam) != IDCANCEL) {
            OnCommand(LOWORD(wParam));
            return TRUE;
        }
        break;
    }
    return CQuorvinBaseDlg::HandleMessage(msg, wParam, lParam);
}
