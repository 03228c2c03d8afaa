// The application object: decides whether this process may run, brings up the platform
// services and runs the hidden main window until the user chooses Exit.
#pragma once
#include "app/InstanceRequest.h"
#include "core/Settings.h"
#include "framework/App.h"

#include <windows.h>
#include <gdiplus.h>
#include <string>

class CQuorvinApp : public CWinApp {
public:
    CQuorvinApp();
    ~CQuorvinApp() override;

    BOOL InitInstance() override;
    // The process exit code: 0 but for a command-line request that failed.
    int ExitInstance() override;

private:
    // Carries out "/exit" or "/return-files" for the work folder; returns the exit code.
    int RunRequest(clInstanceRequest request, const clWorkFolderChoice& work);

    int m_exitCode = 0;
    Gdiplus::GdiplusStartupInput m_gdiplusInput;
    ULONG_PTR m_gdiplusToken = 0;
};

// True when a portable copy must not run: its program folder lies in one of the temporary folders.
bool RefusesTemporaryPortable(const clWorkFolderChoice& work, const std::string& programFolder,
                              const std::vector<std::string>& tempFolders);

// True when the command line asks for a start at logon ("auto", any letter case).
bool IsAutoStart(const std::vector<std::string>& args);
