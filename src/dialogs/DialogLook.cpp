#include "dialogs/DialogLook.h"
#include "core/SystemFunction.h"

#include <commdlg.h>

namespace {

// ETDT_ENABLETAB from uxtheme.h: the themed texture plus the tab page background.
const DWORD kEnableTab = 0x00000002 | 0x00000004;

} // namespace

void EnableTabPageTexture(HWND dialog) {
    // Looked up at run time: the theme library may be absent, and then the plain background is right.
    using EnableFn = HRESULT(WINAPI*)(HWND, DWORD);
    static const auto enable = SystemFunction<EnableFn>("uxtheme.dll", "EnableThemeDialogTexture");
    if (enable) enable(dialog, kEnableTab);
}

std::string AskForExistingFile(HWND owner, const char* filter, const std::string& folder) {
    char file[MAX_PATH] = "";
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = filter;
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof(file);
    ofn.lpstrInitialDir = folder.c_str();
    ofn.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
    return GetOpenFileNameA(&ofn) ? std::string(file) : std::string();
}
