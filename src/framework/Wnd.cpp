/*
 * Binds window objects to their HWNDs: CreateEx passes the object as the creation parameter,
 * WndProc stores it in GWLP_USERDATA on WM_NCCREATE and routes each later message to
 * HandleMessage, and WM_NCDESTROY unbinds it and calls PostNcDestroy. A per-object handler depth
 * counts nested WndProc calls so Dispose can defer deleting an object until its outermost handler
 * returns.
 */
#include "framework/Wnd.h"

HINSTANCE AppInstance() { return GetModuleHandleA(nullptr); }

CWnd::~CWnd() {
    // GWLP_USERDATA is cleared before destroying, so messages sent during destruction reach
    // DefWindowProcA instead of this object.
    if (m_hWnd) {
        // The window outlives nothing that points back at us.
        SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, 0);
        ::DestroyWindow(m_hWnd);
        m_hWnd = nullptr;
    }
}

bool CWnd::RegisterWindowClass(const char* className, UINT style, HCURSOR cursor, HBRUSH background, HICON icon) {
    WNDCLASSEXA wc = {};
    // An existing class of that name is kept as it is and reported as success.
    if (GetClassInfoExA(AppInstance(), className, &wc)) return true;
    wc.cbSize = sizeof(wc);
    wc.style = style;
    wc.lpfnWndProc = &CWnd::WndProc;
    wc.hInstance = AppInstance();
    wc.hCursor = cursor ? cursor : LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = background;
    wc.hIcon = icon;
    wc.lpszClassName = className;
    return RegisterClassExA(&wc) != 0;
}

bool CWnd::CreateEx(DWORD exStyle, const char* className, const char* title, DWORD style, int x, int y, int w,
                    int h, HWND parent, HMENU menu) {
    HWND hwnd = CreateWindowExA(exStyle, className, title, style, x, y, w, h, parent, menu, AppInstance(), this);
    return hwnd != nullptr;
}

bool CWnd::DestroyWindow() {
    if (!m_hWnd) return false;
    return ::DestroyWindow(m_hWnd) != FALSE;
}

LRESULT CWnd::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) { return Default(msg, wParam, lParam); }

LRESULT CWnd::Default(UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(m_hWnd, msg, wParam, lParam);
}

std::string CWnd::GetText() const {
    int n = GetWindowTextLengthA(m_hWnd);
    std::string s(n + 1, '\0');
    n = ::GetWindowTextA(m_hWnd, &s[0], n + 1);
    s.resize(n > 0 ? n : 0);
    return s;
}

void CWnd::SetText(const std::string& text) const { SetWindowTextA(m_hWnd, text.c_str()); }

LRESULT CALLBACK CWnd::WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    CWnd* self = nullptr;
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
        self = static_cast<CWnd*>(cs->lpCreateParams);
        if (self) {
            self->m_hWnd = hwnd;
            SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        }
    } else {
        self = reinterpret_cast<CWnd*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    }
    // Messages sent before WM_NCCREATE, or after the object was unbound, find no object and go to
    // DefWindowProcA.
    if (!self) return DefWindowProcA(hwnd, msg, wParam, lParam);
    // The depth counts nested calls: a handler that runs a modal loop re-enters here for the same
    // window.
    ++self->m_handlerDepth;
    LRESULT result = self->HandleMessage(msg, wParam, lParam);
    --self->m_handlerDepth;
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
        self->m_hWnd = nullptr;
        self->PostNcDestroy();
    }
    // Deletion waits for depth zero, so a pending Dispose completes only as the outermost handler
    // returns.
    if (self->m_disposePending && self->m_handlerDepth == 0) delete self;
    return result;
}

void CWnd::Dispose(CWnd* wnd) {
    if (!wnd) return;
    // With no handler running the object is deleted at once, and its destructor destroys the
    // window.
    if (wnd->m_handlerDepth == 0) {
        delete wnd;
        return;
    }
    // A second Dispose while one is pending does nothing.
    if (wnd->m_disposePending) return;
    wnd->m_disposePending = true;
    wnd->OnDisposeDeferred();
    if (wnd->m_hWnd) ::DestroyWindow(wnd->m_hWnd);
}
