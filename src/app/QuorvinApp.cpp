#include "app/QuorvinApp.h"
#include "app/DpiAwareness.h"
#include "app/InstanceRequest.h"
#include "app/QuorvinDlg.h"
#include "app/ReturnFiles.h"
#include "app/WorkFolderStart.h"
#include "core/Languages.h"
#include "core/PrivateFolder.h"
#include "core/Settings.h"
#include "core/WorkFolderIdentity.h"

#include <commctrl.h>
#include <ole2.h>

namespace {

// A program that ends between a look and the request is looked for again; this bounds the rounds.
const int kRequestRounds = 3;

// True when this process now holds the work folder's mutex (the handle goes to held); false when
// another process holds it.
bool TakeInstanceMutex(const std::string& name, HANDLE& held) {
    held = CreateMutexA(nullptr, FALSE, name.c_str());
    const DWORD err = GetLastError();
    if (err == ERROR_ALREADY_EXISTS || err == ERROR_ACCESS_DENIED) {
        if (held) CloseHandle(held);
        held = nullptr;
        return false;
    }
    return true;
}

void Tell(const std::string& text, UINT icon) {
    MessageBoxA(nullptr, text.c_str(), "Tessaly", MB_OK | icon | MB_SETFOREGROUND);
}

} // namespace

bool RefusesTemporaryPortable(const clWorkFolderChoice& work, const std::string& programFolder,
                              const std::vector<std::string>& tempFolders) {
    return work.portable && IsTemporaryProgramFolder(programFolder, tempFolders);
}

bool IsAutoStart(const std::vector<std::string>& args) {
    return !args.empty() && lstrcmpiA(args[0].c_str(), "auto") == 0;
}

CQuorvinApp::CQuorvinApp() {
    // GDI+ outlives every object that draws: up before InitInstance, down after everything else.
    Gdiplus::GdiplusStartup(&m_gdiplusToken, &m_gdiplusInput, nullptr);
}

CQuorvinApp::~CQuorvinApp() { Gdiplus::GdiplusShutdown(m_gdiplusToken); }

int CQuorvinApp::ExitInstance() { return m_exitCode; }

int CQuorvinApp::RunRequest(clInstanceRequest request, const clWorkFolderChoice& work) {
    // A copy that predates per-folder programs may still run the installed work folder (an upgrade
    // asks this exe to end it); it answers only its own message.
    if (request == clInstanceRequest::kExit && !work.portable) {
        const clRequestOutcome older = EndOlderVersion();
        if (older != clRequestOutcome::kDone && older != clRequestOutcome::kNobodyRuns)
            return ExitCodeOf(older);
    }
    const std::string mutexName = InstanceMutexName(work.path);
    for (int round = 0; round < kRequestRounds; ++round) {
        // Before the settings object exists: a process that only passes a request on must not write
        // settings.ini when it ends, or it would undo what the running program saved.
        if (InstanceRuns(mutexName)) {
            const clRequestOutcome outcome = SendRequestToRunningInstance(request, work.path);
            if (outcome != clRequestOutcome::kNobodyRuns) return ExitCodeOf(outcome);
        }
        // Nothing runs on this work folder (any more): nothing is left to end.
        if (request == clInstanceRequest::kExit) return 0;

        // The work is done here, holding the mutex so that no start with Windows begins meanwhile; a
        // program that started since is asked in the next round.
        HANDLE mutex = nullptr;
        if (!TakeInstanceMutex(mutexName, mutex)) continue;
        OleInitialize(nullptr);
        clSettings& settings = clSettings::Instance();
        const clStoreReturn done =
            ReturnFilesOfStore(settings.GetGroupsFolder() + "\\groups.txt", settings.GetFilesFolder(),
                               clSettings::GetDesktopFolder(), QuietMoveFlags());
        OleUninitialize();
        CloseHandle(mutex);
        const bool storeOk = done.storeRead && (done.report.changedGroups.empty() || done.storeWritten);
        return done.report.failed == 0 && storeOk ? 0 : 1;
    }
    return ExitCodeOf(clRequestOutcome::kNoAnswer);
}

BOOL CQuorvinApp::InitInstance() {
    const std::string programFolder = clSettings::GetProgramFolder();
    const clWorkFolderChoice work = ChooseWorkFolder(programFolder);
    const clInstanceRequest request = RequestOfArguments(Arguments());
    // An archive viewer's unpacked copy is deleted behind the user's back, work folder and all.
    if (RefusesTemporaryPortable(work, programFolder, TemporaryFolders())) {
        if (request == clInstanceRequest::kNone)
            // Said in English: no settings are read from a folder that is about to vanish.
        Tell("Tessaly is running from a temporary folder, probably inside an archive. Unpack the whole "
             "Tessaly folder first, then start Tessaly.exe from there.",
             MB_ICONEXCLAMATION);
        m_exitCode = 1;
        return FALSE;
    }
    if (request != clInstanceRequest::kNone) {
        m_exitCode = RunRequest(request, work);
        return FALSE;
    }

    // Before the first window: every window takes the awareness the process has when it is made.
    EnsureDpiAwareness();
    clSettings& settings = clSettings::Instance();
    if (IsAutoStart(Arguments()) && !settings.get_run_at_windows_startup()) return FALSE;

    // One program per work folder: an installed copy and portable copies run side by side. The handle
    // stays open for the life of the process on purpose.
    HANDLE mutex = nullptr;
    if (!TakeInstanceMutex(InstanceMutexName(work.path), mutex)) return FALSE;

    OleInitialize(nullptr);
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);

    // Read-only media or a folder under Program Files: the groups work, but a dropped file moved into
    // the work folder could be neither kept nor found again.
    if (work.portable && !FolderTakesNewFiles(work.path)) {
        settings.DisableFileMoves();
        clLanguageManager::instance().SelectLanguage(settings.GetLanguage());
        Tell(Translate("Tessaly cannot write to its folder:") + "\n" + work.path + "\n\n" +
                 Translate("Your groups and settings cannot be saved there, and files you drop on a group stay "
                           "on the desktop until you move the Tessaly folder to a place you can write to."),
             MB_ICONINFORMATION);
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
