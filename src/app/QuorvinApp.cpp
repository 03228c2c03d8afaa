#include "app/QuorvinApp.h"
#include "app/DpiAwareness.h"
#include "app/InstanceRequest.h"
#include "app/QuorvinDlg.h"
#include "app/ReturnFiles.h"
#include "core/PrivateFolder.h"
#include "core/SystemFunction.h"
#include "core/Settings.h"

#include <commctrl.h>
#include <ole2.h>

const char* const kSingleInstanceMutex = "73331127-95CE-4f08-8EF0-D365568B6BE7";

bool IsAutoStart(const std::vector<std::string>& args) {
    return !args.empty() && lstrcmpiA(args[0].c_str(), "auto") == 0;
}

bool PrepareWorkFolder(const std::string& workRoot, const std::string& groupsFolder,
                       const std::string& filesFolder) {
    const bool firstStart = GetFileAttributesA(workRoot.c_str()) == INVALID_FILE_ATTRIBUTES;
    // Failures are left for later reads and writes to find: nothing is there, nothing is written.
    for (const std::string* dir : {&workRoot, &groupsFolder, &filesFolder})
        CreatePrivateFolder(*dir);
    return firstStart;
}

CQuorvinApp::CQuorvinApp() {
    // GDI+ outlives every object that draws: up before InitInstance, down after everything else.
    Gdiplus::GdiplusStartup(&m_gdiplusToken, &m_gdiplusInput, nullptr);
}

CQuorvinApp::~CQuorvinApp() { Gdiplus::GdiplusShutdown(m_gdiplusToken); }

int CQuorvinApp::ExitInstance() { return m_exitCode; }

int CQuorvinApp::RunRequest(clInstanceRequest request) {
    // Before the settings object exists: a process that only passes a request on must not write
    // settings.ini when it ends, or it would undo what the running program saved.
    if (InstanceRuns() || request == clInstanceRequest::kExit) return SendRequestToRunningInstance(request);

    // Nobody runs: do the work here, holding the mutex so that no start with Windows begins meanwhile.
    HANDLE mutex = CreateMutexA(nullptr, FALSE, kSingleInstanceMutex);
    const DWORD err = GetLastError();
    if (err == ERROR_ALREADY_EXISTS || err == ERROR_ACCESS_DENIED) {
        if (mutex) CloseHandle(mutex);
        return SendRequestToRunningInstance(request);
    }
    OleInitialize(nullptr);
    clSettings& settings = clSettings::Instance();
    const clStoreReturn done =
        ReturnFilesOfStore(settings.GetGroupsFolder() + "\\groups.txt", settings.GetFilesFolder(),
                           clSettings::GetDesktopFolder(), QuietMoveFlags());
    OleUninitialize();
    if (mutex) CloseHandle(mutex);
    const bool storeOk = done.storeRead && (done.report.changedGroups.empty() || done.storeWritten);
    return done.report.failed == 0 && storeOk ? 0 : 1;
}

BOOL CQuorvinApp::InitInstance() {
    const clInstanceRequest request = RequestOfArguments(Arguments());
    if (request != clInstanceRequest::kNone) {
        m_exitCode = RunRequest(request);
        return FALSE;
    }

    // Before the first window: every window takes the awareness the process has when it is made.
    EnsureDpiAwareness();
    clSettings& settings = clSettings::Instance();
    if (IsAutoStart(Arguments()) && !settings.get_run_at_windows_startup()) return FALSE;

    // The handle stays open for the life of the process on purpose.
    CreateMutexA(nullptr, FALSE, kSingleInstanceMutex);
    DWORD err = GetLastError();
    if (err == ERROR_ALREADY_EXISTS || err == ERROR_ACCESS_DENIED) return FALSE;

    OleInitialize(nullptr);
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);

    // Files dragged from processes of lower integrity must still reach the group windows.
    using FilterFn = BOOL(WINAPI*)(UINT, DWORD);
    if (auto filter = SystemFunction<FilterFn>("user32.dll", "ChangeWindowMessageFilter")) {
        filter(0x0049, MSGFLT_ADD);  // WM_COPYGLOBALDATA
        filter(0x0233, MSGFLT_ADD);  // WM_DROPFILES
    }

    {
        CQuorvinDlg dlg;
        m_mainWnd = nullptr;
        dlg.DoModal(nullptr, false);
        OleUninitialize();
    }
    m_mainWnd = nullptr;
    return FALSE;
}
