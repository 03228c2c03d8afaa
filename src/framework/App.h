// The application object: one global instance whose InitInstance is the program.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

class CWinApp {
public:
    CWinApp();
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // The start hook. When it returns false the program ends without a message loop.
    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance() { return 0; }

    // Entry from WinMain: remembers the arguments, runs the start hook and, if it asks for one, a loop.
    int Run(int argc, char** argv);

    const std::vector<std::string>& Arguments() const { return m_args; }
    static CWinApp* Get() { return s_app; }

    HWND m_mainWnd = nullptr;

private:
    std::vector<std::string> m_args;
    static CWinApp* s_app;
};
