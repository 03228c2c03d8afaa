// A thin window layer: one object per HWND, messages arrive in one virtual HandleMessage.
#pragma once
#include <windows.h>
#include <string>

class CWnd {
public:
    CWnd() = default;
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

    // Registers (once) a window class whose procedure routes to HandleMessage.
    static bool RegisterWindowClass(const char* className, UINT style = CS_DBLCLKS, HCURSOR cursor = nullptr,
                              HBRUSH background = nullptr, HICON icon = nullptr);
    bool CreateEx(DWORD exStyle, const char* className, const char* title, DWORD style, int x, int y, int w,
                  int h, HWND parent, HMENU menu = nullptr);
    bool DestroyWindow();

    // The window's own procedure; the default forwards to DefWindowProc.
    virtual LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT Default(UINT msg, WPARAM wParam, LPARAM lParam);

    std::string GetText() const;
    void SetText(const std::string& text) const;

    // Called after the last message; the object no longer has a window.
    virtual void PostNcDestroy() {}

    // Deletes a window object made with new. When one of its handlers is still running (a menu, dialog or
    // message box under it can end the program or delete its group), the window is destroyed now, which
    // also ends the dialogs it owns, and the object is deleted once its outermost handler has returned.
    static void Dispose(CWnd* wnd);
    // True while a message handler of this window runs.
    bool IsInHandler() const { return m_handlerDepth > 0; }

protected:
    // The deferred path of Dispose: the window is about to be destroyed under a running handler. Stop
    // what would still reach it (threads, drop registration).
    virtual void OnDisposeDeferred() {}

    HWND m_hWnd = nullptr;

private:
    int m_handlerDepth = 0;
    bool m_disposePending = false;

    static LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
};

// The module handle of the running executable.
HINSTANCE AppInstance();

// Owns a window object made with new and lets it go through CWnd::Dispose, so a window that goes under
// one of its own handlers outlives that handler.
struct CWndDisposer {
    void operator()(CWnd* wnd) const { CWnd::Dispose(wnd); }
};
