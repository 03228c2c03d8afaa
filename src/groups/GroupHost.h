// What a group needs from the window that shows it: the paint lock, the render thread's stop and start,
// the stored position and the window handle. The group window implements it; tests use small stand-ins.
#pragma once
#include <windows.h>

// Serialises painting against changes of the item list: a semaphore with initial and maximum count 1,
// so any thread may release what another took.
class clPaintLock {
public:
    clPaintLock() : m_semaphore(CreateSemaphoreA(nullptr, 1, 1, nullptr)) {}
    ~clPaintLock() {
        if (m_semaphore) CloseHandle(m_semaphore);
    }
    clPaintLock(const clPaintLock&) = delete;
    clPaintLock& operator=(const clPaintLock&) = delete;

    void Lock() {
        if (m_semaphore) WaitForSingleObject(m_semaphore, INFINITE);
    }
    void Unlock() {
        if (m_semaphore) ReleaseSemaphore(m_semaphore, 1, nullptr);
    }

private:
    HANDLE m_semaphore;
};

// Holds the lock for a scope; a null lock (a group without window) holds nothing.
class clPaintLockHold {
public:
    explicit clPaintLockHold(clPaintLock* lock) : m_lock(lock) {
        if (m_lock) m_lock->Lock();
    }
    ~clPaintLockHold() { Release(); }
    clPaintLockHold(const clPaintLockHold&) = delete;
    clPaintLockHold& operator=(const clPaintLockHold&) = delete;
    void Release() {
        if (m_lock) m_lock->Unlock();
        m_lock = nullptr;
    }

private:
    clPaintLock* m_lock;
};

class clIGroupHost;

// Stops a window's rendering for a scope, while its item list changes, and starts it again at the end of
// the scope. A null host pauses nothing.
class clRenderPause {
public:
    explicit clRenderPause(clIGroupHost* host);
    ~clRenderPause();
    clRenderPause(const clRenderPause&) = delete;
    clRenderPause& operator=(const clRenderPause&) = delete;
    // The window went meanwhile: there is nothing to start again.
    void Cancel() { m_host = nullptr; }

private:
    clIGroupHost* m_host;
};

class clIGroupHost {
public:
    virtual ~clIGroupHost() = default;
    virtual clPaintLock& GetPaintLock() = 0;
    virtual void StopRendering() = 0;
    virtual void StartRendering() = 0;
    // The window's left and top as the program last set them; the render thread moves the window there
    // when the group's size changes.
    virtual POINT GetStoredPosition() const = 0;
    virtual void SetStoredPosition(POINT position) = 0;
    // Stores the rectangle's top-left as the stored position and moves and sizes the window to it.
    virtual void SetPosition(const RECT& rect, bool repaint) = 0;
    // Null for a host without a real window.
    virtual HWND GetHandle() const = 0;
};

inline clRenderPause::clRenderPause(clIGroupHost* host) : m_host(host) {
    if (m_host) m_host->StopRendering();
}
inline clRenderPause::~clRenderPause() {
    if (m_host) m_host->StartRendering();
}
