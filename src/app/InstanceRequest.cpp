#include "app/InstanceRequest.h"
#include "app/QuorvinApp.h"

namespace {

// A start with Windows may still be building its window when the installer asks.
const DWORD kFindWindowFor = 15000;
// Saving and moving files may take a while on a slow disk; a hung program is not waited for forever.
const UINT kAnswerWithin = 60000;
// An Exit without a window manager takes seconds under some shells; everything is saved by then.
const DWORD kEndWithin = 30000;

struct Probe {
    UINT message;
    HWND found;
};

BOOL CALLBACK ProbeWindow(HWND hwnd, LPARAM lParam) {
    auto* probe = reinterpret_cast<Probe*>(lParam);
    char cls[64] = {};
    GetClassNameA(hwnd, cls, sizeof(cls));
    // The main window is a dialog; asking only dialogs keeps the probe from waking every window.
    if (lstrcmpA(cls, "#32770") != 0) return TRUE;
    DWORD_PTR answer = 0;
    if (SendMessageTimeoutA(hwnd, probe->message, static_cast<WPARAM>(clInstanceRequest::kNone), 0,
                            SMTO_ABORTIFHUNG | SMTO_BLOCK, 2000, &answer) &&
        answer == static_cast<DWORD_PTR>(kRequestDone)) {
        probe->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

bool SameSwitch(const std::string& arg, const char* name) {
    return arg.size() > 1 && (arg[0] == '/' || arg[0] == '-') && lstrcmpiA(arg.c_str() + 1, name) == 0;
}

} // namespace

UINT InstanceRequestMessage() {
    static const UINT message = RegisterWindowMessageA("Tessaly.InstanceRequest.73331127");
    return message;
}

clInstanceRequest RequestOfArguments(const std::vector<std::string>& args) {
    if (args.empty()) return clInstanceRequest::kNone;
    if (SameSwitch(args[0], "exit")) return clInstanceRequest::kExit;
    if (SameSwitch(args[0], "return-files")) return clInstanceRequest::kReturnFiles;
    return clInstanceRequest::kNone;
}

bool InstanceRuns() {
    HANDLE mutex = OpenMutexA(SYNCHRONIZE, FALSE, kSingleInstanceMutex);
    if (!mutex) return GetLastError() == ERROR_ACCESS_DENIED;
    CloseHandle(mutex);
    return true;
}

HWND FindRunningMainWindow() {
    Probe probe = {InstanceRequestMessage(), nullptr};
    EnumWindows(&ProbeWindow, reinterpret_cast<LPARAM>(&probe));
    return probe.found;
}

int SendRequestToRunningInstance(clInstanceRequest request) {
    HWND main = FindRunningMainWindow();
    for (DWORD waited = 0; !main && InstanceRuns() && waited < kFindWindowFor; waited += 250) {
        Sleep(250);
        main = FindRunningMainWindow();
    }
    if (!main) return InstanceRuns() ? 2 : 0;

    DWORD pid = 0;
    GetWindowThreadProcessId(main, &pid);
    HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, pid);
    DWORD_PTR answer = 0;
    const bool answered = SendMessageTimeoutA(main, InstanceRequestMessage(), static_cast<WPARAM>(request), 0,
                                              SMTO_ABORTIFHUNG | SMTO_BLOCK, kAnswerWithin, &answer) != 0;
    int code = !answered ? 2 : answer == static_cast<DWORD_PTR>(kRequestDone) ? 0 : 1;
    if (request == clInstanceRequest::kExit && code == 0 && process) {
        // The answer came after the save, so ending a program that hangs on its way out loses nothing.
        if (WaitForSingleObject(process, kEndWithin) != WAIT_OBJECT_0) {
            TerminateProcess(process, 0);
            WaitForSingleObject(process, 5000);
        }
    }
    if (process) CloseHandle(process);
    return code;
}
