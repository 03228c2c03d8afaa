#include <gtest/gtest.h>

#include <windows.h>
#include <gdiplus.h>
#include <ole2.h>
#include <shlobj.h>

#include <string>

namespace {

// The tests share the Wine prefix's work folder with the end-to-end runs: start from the default settings
// whatever a program run left there (the settings object reads this file when first used).
void ForgetStoredSettings() {
    char folder[MAX_PATH] = {};
    if (SUCCEEDED(SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA, nullptr, 0, folder)))
        DeleteFileA((std::string(folder) + "\\Tessaly\\settings.ini").c_str());
}

} // namespace

// GDI+ and OLE are up for the whole run, as they are for the whole life of the program.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    ForgetStoredSettings();
    OleInitialize(nullptr);
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    int result = RUN_ALL_TESTS();
    Gdiplus::GdiplusShutdown(token);
    OleUninitialize();
    return result;
}
