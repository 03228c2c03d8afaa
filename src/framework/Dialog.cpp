/*
 * Drives dialogs built from resource templates: Create makes a modeless window and passes the
 * object through CreateDialogParamA, DlgProc binds it to DWLP_USER on WM_INITDIALOG and unbinds it
 * on WM_NCDESTROY, and HandleMessage turns OK, Cancel, close and destroy into virtual calls.
 * DoModal runs its own message loop over that modeless window until EndDialog sets m_endModal or
 * the window is gone, then hides and destroys it.
 */
#include "framework/Dialog.h"
#include "framework/Wnd.h"

// DWLP_USER is cleared first so the messages DestroyWindow sends find no object and are not routed
// to it during destruction.
CDialog::~CDialog() {
    if (m_hWnd) {
        SetWindowLongPtrA(m_hWnd, DWLP_USER, 0);
        ::DestroyWindow(m_hWnd);
        m_hWnd = nullptr;
    }
}

bool CDialog::Create(HWND parent) {
    // A second call keeps the existing window and reports success; m_hWnd itself is set by DlgProc
    // during WM_INITDIALOG, not from the return value.
    if (m_hWnd) return true;
    HWND hwnd = CreateDialogParamA(AppInstance(), MAKEINTRESOURCEA(m_templateId), parent, &CDialog::DlgProc,
                                   reinterpret_cast<LPARAM>(this));
    return hwnd != nullptr;
}

void CDialog::DestroyWindow() {
    if (m_hWnd) ::DestroyWindow(m_hWnd);
}

INT_PTR CDialog::DoModal(HWND owner, bool showOnIdle) {
    // A modeless window with our own loop, so the caller decides whether it ever becomes visible.
    bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    if (!Create(owner)) return -1;
    // The owner is disabled only when it was enabled before, so re-enabling it afterwards cannot
    // enable an owner that was already disabled.
    if (ownerWasEnabled) EnableWindow(owner, FALSE);
    if (showOnIdle) ShowWindow(m_hWnd, SW_SHOW);
    m_inModal = true;
    m_endModal = false;
    // IDCANCEL is the result when the loop ends without EndDialog, for example because the window
    // was destroyed or WM_QUIT arrived.
    m_modalResult = IDCANCEL;
    MSG msg;
    while (!m_endModal && m_hWnd) {
        BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got == 0) {
            // WM_QUIT is posted again so the outer message loop also sees it and ends.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (got < 0) break;
        // m_hWnd is checked again because a dispatched message can destroy the window, which
        // DlgProc turns into a null m_hWnd.
        if (!m_hWnd || !IsDialogMessageA(m_hWnd, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    m_inModal = false;
    if (ownerWasEnabled) EnableWindow(owner, TRUE);
    if (m_hWnd) {
        ShowWindow(m_hWnd, SW_HIDE);
        ::DestroyWindow(m_hWnd);
    }
    return m_modalResult;
}

void CDialog::EndDialog(INT_PTR result) {
    // Outside DoModal the result is only stored and the window is destroyed at once.
    m_modalResult = result;
    if (m_inModal) {
        m_endModal = true;
        PostMessageA(m_hWnd, WM_NULL, 0, 0);  // wake the loop
    } else if (m_hWnd) {
        ::DestroyWindow(m_hWnd);
    }
}

std::string CDialog::GetItemText(int id) const {
    HWND item = GetDlgItem(id);
    // n + 1 leaves room for the terminating null; the string is cut back to the count actually
    // copied.
    int n = GetWindowTextLengthA(item);
    std::string s(n + 1, '\0');
    n = GetWindowTextA(item, &s[0], n + 1);
    s.resize(n > 0 ? n : 0);
    return s;
}

INT_PTR CDialog::HandleMessage(UINT msg, WPARAM wParam, LPARAM) {
    switch (msg) {
    case WM_INITDIALOG:
        return OnInitDialog();
    case WM_COMMAND:
        // OK counts only as a button click, while IDCANCEL is taken with any notification code.
        if (LOWORD(wParam) == IDOK && HIWORD(wParam) == BN_CLICKED) {
            OnOK();
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            OnCancel();
            return TRUE;
        }
        return FALSE;
    case WM_CLOSE:
        OnCancel();
        return TRUE;
    case WM_DESTROY:
        OnDestroy();
        return FALSE;
    }
    return FALSE;
}

INT_PTR CALLBACK CDialog::DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    CDialog* self;
    if (msg == WM_INITDIALOG) {
        // lParam is the object passed to CreateDialogParamA; messages arriving before
        // WM_INITDIALOG find DWLP_USER still zero and return FALSE at the null check.
        self = reinterpret_cast<CDialog*>(lParam);
        SetWindowLongPtrA(hwnd, DWLP_USER, lParam);
        self->m_hWnd = hwnd;
    } else {
        self = reinterpret_cast<CDialog*>(GetWindowLongPtrA(hwnd, DWLP_USER));
    }
    if (!self) return FALSE;
    INT_PTR result = self->HandleMessage(msg, wParam, lParam);
    // The binding is dropped after the handler has seen WM_NCDESTROY, and the null m_hWnd ends
    // DoModal's loop.
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtrA(hwnd, DWLP_USER, 0);
        self->m_hWnd = nullptr;
    }
    return result;
}
