#include "app/MouseHookThread.h"
#include "core/DllSearch.h"
#include "core/ThreadGuard.h"

namespace {

const DWORD kStartWaitMs = 5000;
const DWORD kStopWaitMs = 3000;

} // namespace

std::unique_ptr<clMouseHookThread> clMouseHookThread::Start(HWND target, const std::string& folder) {
    std::unique_ptr<clMouseHookThread> hook(new clMouseHookThread(target, folder));
    hook->m_ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (!hook->m_ready) return nullptr;
    hook->m_thread = CreateThread(nullptr, 0, &clMouseHookThread::ThreadProc, hook.get(), 0, &hook->m_threadId);
    if (!hook->m_thread) return nullptr;
    // The thread sets m_installed before it signals; after a timeout it is read as not installed.
    WaitForSingleObject(hook->m_ready, kStartWaitMs);
    return hook;
}

clMouseHookThread::~clMouseHookThread() {
    if (m_thread) {
        // A thread that has not made its queue yet takes the message once it does (it peeks first).
        for (int tries = 0; tries < 50 && !PostThreadMessageA(m_threadId, WM_QUIT, 0, 0); ++tries)
            Sleep(10);
        WaitForSingleObject(m_thread, kStopWaitMs);
        CloseHandle(m_thread);
    }
    if (m_ready) CloseHandle(m_ready);
}

DWORD WINAPI clMouseHookThread::ThreadProc(void* self) {
    auto* hook = static_cast<clMouseHookThread*>(self);
    const DWORD result = GuardThreadBody("mouse hook", [hook] { hook->Run(); });
    SetEvent(hook->m_ready);
    return result;
}

void clMouseHookThread::Run() {
    MSG msg;
    // Makes the thread's message queue, so the quit message posted by the destructor finds it.
    PeekMessageA(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
    HMODULE library = LoadLibraryBeside(m_folder, "TessalyHook.dll");
    using InstallFn = BOOL(WINAPI*)(HWND, int, int);
    using RemoveFn = void(WINAPI*)();
    auto install = library ? reinterpret_cast<InstallFn>(
                                 reinterpret_cast<void*>(GetProcAddress(library, "InstallMouseHook")))
                           : nullptr;
    auto remove = library ? reinterpret_cast<RemoveFn>(
                                reinterpret_cast<void*>(GetProcAddress(library, "RemoveMouseHook")))
                          : nullptr;
    m_installed = install && install(m_target, 0, 0);
    SetEvent(m_ready);
    // The hook runs inside this loop's waits; nothing else ever happens on this thread.
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    if (remove) remove();
    if (library) FreeLibrary(library);
}
