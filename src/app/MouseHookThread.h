// The low-level mouse hook on a thread that does nothing else. Windows holds every mouse event of the
// whole system until the thread that installed such a hook has run it; on the user-interface thread, any
// slow moment there (a dialog, loading items, the shell) made the pointer stutter everywhere. This thread
// only pumps the hook and the hook only posts to the main window.
#pragma once
#include <windows.h>
#include <memory>
#include <string>

class clMouseHookThread {
public:
    // Loads TessalyHook.dll from folder (by its full path) on a new thread and installs its hook there,
    // reporting to target. Null when the thread cannot start; Installed() says whether the hook is in.
    static std::unique_ptr<clMouseHookThread> Start(HWND target, const std::string& folder);
    // Removes the hook, ends the thread (waiting at most 3 s) and unloads the library.
    ~clMouseHookThread();
    clMouseHookThread(const clMouseHookThread&) = delete;
    clMouseHookThread& operator=(const clMouseHookThread&) = delete;

    bool Installed() const { return m_installed; }
    DWORD ThreadId() const { return m_threadId; }

private:
    clMouseHookThread(HWND target, const std::string& folder) : m_target(target), m_folder(folder) {}
    static DWORD WINAPI ThreadProc(void* self);
    void Run();

    HWND m_target;
    std::string m_folder;
    HANDLE m_thread = nullptr;
    DWORD m_threadId = 0;
    HANDLE m_ready = nullptr;
    bool m_installed = false;
};
