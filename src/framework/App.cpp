/*
 * Registers one application object in s_app and runs it: collects the arguments, calls
 * InitInstance, pumps messages, then calls ExitInstance.
 */
#include "framework/App.h"

CWinApp* CWinApp::s_app = nullptr;

CWinApp::CWinApp() { s_app = this; }

CWinApp::~CWinApp() {
    // The slot is cleared only when it still names this object.
    if (s_app == this) s_app = nullptr;
}

int CWinApp::Run(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) m_args.emplace_back(argv[i]);
    if (!InitInstance()) return ExitInstance();
    MSG msg;
    // GetMessageA returns 0 for WM_QUIT and -1 on error, and the loop ends on both.
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    ExitInstance();
    return static_cast<int>(msg.wParam);
}
