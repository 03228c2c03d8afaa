#include "app/InstanceRequest.h"
#include "app/InstanceTrust.h"
#include "core/WorkFolderIdentity.h"

namespace {

// A start with Windows may still be building its window when the installer asks.
const DWORD kFindWindowFor = 15000;
// Saving and moving files may take a while on a slow disk; a hung program is not waited for forever.
const UINT kAnswerWithin = 60000;
// An Exit without a window manager takes seconds under some shells; everything is saved by then.
const DWORD kEndWithin = 30000;

// Where a request goes: the mutex its program holds, the message it understands, the address it answers.
struct Channel {
    std::string mutexName;
    UINT message;
    LPARAM address;
};

// What versions before per-folder programs used, for all copies alike.
const char kOlderMutex[] = "73331127-95CE-4f08-8EF0-D365568B6BE7";

UINT OlderRequestMessage() {
    static const UINT message = RegisterWindowMessageA("Tessaly.InstanceRequest.73331127");
    return message;
}

struct Probe {
    const Channel* channel;
    HWND found;
};

BOOL CALLBACK ProbeWindow(HWND hwnd, LPARAM lParam) {
    auto* probe = reinterpret_cast<Probe*>(lParam);
    char cls[64] = {};
    GetClassNameA(hwnd, cls, sizeof(cls));
    // The main window is a dialog; asking only dialogs keeps the probe from waking every window.
    if (lstrcmpA(cls, "#32770") != 0) return TRUE;
    DWORD_PTR answer = 0;
    if (SendMessageTimeoutA(hwnd, probe->channel->message, static_cast<WPARAM>(clInstanceRequest::kNone),
                            probe->channel->address, SMTO_ABORTIFHUNG | SMTO_BLOCK, 2000, &answer) &&
        answer == static_cast<DWORD_PTR>(kRequestDone) && TrustsWindow(hwnd)) {
        probe->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

HWND FindMainWindow(const Channel& channel) {
    Probe probe = {&channel, nullptr};
    EnumWindows(&ProbeWindow, reinterpret_cast<LPARAM>(&probe));
    return probe.found;
}

bool ProcessEnded(HANDLE process) {
    return process && WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
}

clRequestOutcome Send(clInstanceRequest request, const Channel& channel) {
    HWND main = FindMainWindow(channel);
    for (DWORD waited = 0; !main && InstanceRuns(channel.mutexName) && waited < kFindWindowFor;
         waited += 250) {
        Sleep(250);
        main = FindMainWindow(channel);
    }
    if (!main)
        return InstanceRuns(channel.mutexName) ? clRequestOutcome::kNoAnswer : clRequestOutcome::kNobodyRuns;

    DWORD pid = 0;
    GetWindowThreadProcessId(main, &pid);
    HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, pid);
    DWORD_PTR answer = 0;
    const bool answered =
        SendMessageTimeoutA(main, channel.message, static_cast<WPARAM>(request), channel.address,
                            SMTO_ABORTIFHUNG | SMTO_BLOCK, kAnswerWithin, &answer) != 0;
    clRequestOutcome outcome = answer == static_cast<DWORD_PTR>(kRequestDone) ? clRequestOutcome::kDone
                               : answer == static_cast<DWORD_PTR>(kRequestFailed)
                                   ? clRequestOutcome::kFailed
                                   : clRequestOutcome::kNoAnswer;
    // A window that went with its program (an Exit from the tray meanwhile) answered nothing: whatever
    // was asked is still to do.
    if (!answered || outcome == clRequestOutcome::kNoAnswer) {
        if (ProcessEnded(process) || !IsWindow(main)) outcome = clRequestOutcome::kNobodyRuns;
    }
    if (request == clInstanceRequest::kExit && outcome == clRequestOutcome::kDone && process) {
        // The answer came after the save, so ending a program that hangs on its way out loses nothing.
        if (WaitForSingleObject(process, kEndWithin) != WAIT_OBJECT_0) {
            TerminateProcess(process, 0);
            WaitForSingleObject(process, 5000);
        }
    }
    if (process) CloseHandle(process);
    return outcome;
}

bool SameSwitch(const std::string& arg, const char* name) {
    return arg.size() > 1 && (arg[0] == '/' || arg[0] == '-') && lstrcmpiA(arg.c_str() + 1, name) == 0;
}

} // namespace

UINT InstanceRequestMessage() {
    // Not the older versions' message: they answer any probe, whatever work folder it names.
    static const UINT message = RegisterWindowMessageA("Tessaly.InstanceRequest.WorkFolder");
    return message;
}

LPARAM RequestAddress(const std::string& workFolder) {
    return static_cast<LPARAM>(WorkFolderHash(workFolder));
}

bool RequestIsFor(LPARAM address, const std::string& workFolder) {
    return address == RequestAddress(workFolder);
}

clInstanceRequest RequestOfArguments(const std::vector<std::string>& args) {
    if (args.empty()) return clInstanceRequest::kNone;
    if (SameSwitch(args[0], "exit")) return clInstanceRequest::kExit;
    if (SameSwitch(args[0], "return-files")) return clInstanceRequest::kReturnFiles;
    return clInstanceRequest::kNone;
}

bool InstanceRuns(const std::string& mutexName) {
    HANDLE mutex = OpenMutexA(SYNCHRONIZE, FALSE, mutexName.c_str());
    if (!mutex) return GetLastError() == ERROR_ACCESS_DENIED;
    CloseHandle(mutex);
    return true;
}

clRequestOutcome SendRequestToRunningInstance(clInstanceRequest request, const std::string& workFolder) {
    const Channel channel = {InstanceMutexName(workFolder), InstanceRequestMessage(),
                             RequestAddress(workFolder)};
    return Send(request, channel);
}

clRequestOutcome EndOlderVersion() {
    const Channel channel = {kOlderMutex, OlderRequestMessage(), 0};
    if (!InstanceRuns(channel.mutexName)) return clRequestOutcome::kNobodyRuns;
    return Send(clInstanceRequest::kExit, channel);
}

int ExitCodeOf(clRequestOutcome outcome) {
    switch (outcome) {
    case clRequestOutcome::kDone:
    case clRequestOutcome::kNobodyRuns:
        return 0;
    case clRequestOutcome::kFailed:
        return 1;
    case clRequestOutcome::kNoAnswer:
        return 2;
    }
    return 2;
}
