// Dialogs from .rc templates. The object lives in DWLP_USER from WM_INITDIALOG to WM_NCDESTROY.
#pragma once
#include <windows.h>
#include <string>

class CDialog {
public:
    explicit CDialog(UINT templateId) : m_templateId(templateId) {}
    virtual ~CDialog();
    CDialog(const CDialog&) = delete;
    CDialog& operator=(const CDialog&) = delete;

    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }
    UINT TemplateId() const { return m_templateId; }

    // Runs the dialog modally. With showOnIdle false the window stays hidden until
    // someone shows it, which is how a program runs a dialog that lives in the tray.
    virtual INT_PTR DoModal(HWND owner = nullptr, bool showOnIdle = true);
    void EndDialog(INT_PTR result);
    bool InModalLoop() const { return m_inModal; }

    // Modeless: creates the window (a child page when the template says so).
    bool Create(HWND parent);
    void DestroyWindow();

    HWND GetDlgItem(int id) const { return ::GetDlgItem(m_hWnd, id); }
    std::string GetItemText(int id) const;
    void SetItemText(int id, const std::string& text) const { SetDlgItemTextA(m_hWnd, id, text.c_str()); }
    bool IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED; }
    void CheckDlgButton(int id, bool on) const { ::CheckDlgButton(m_hWnd, id, on ? BST_CHECKED : BST_UNCHECKED); }

protected:
    // Return TRUE when the message was handled; use SetMsgResult for messages that need a value.
    virtual INT_PTR HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnInitDialog() { return TRUE; }
    virtual void OnOK() { EndDialog(IDOK); }
    virtual void OnCancel() { EndDialog(IDCANCEL); }
    virtual void OnDestroy() {}
    void SetMsgResult(LRESULT value) const { SetWindowLongPtrA(m_hWnd, DWLP_MSGRESULT, value); }

    HWND m_hWnd = nullptr;

private:
    static INT_PTR CALLBACK DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    UINT m_templateId;
    bool m_inModal = false;
    bool m_endModal = false;
    INT_PTR m_modalResult = 0;
};
