/*
 * Creates shortcut files through the shell's link object and composes test paths: the icon sample
 * program in the out folder, and named subfolders under the out folder or under the folder named
 * by TESSALY_BUILD, which are created when asked for.
 */
#include "ShellTestSupport.h"
#include "TestUtil.h"

#include <windows.h>
#include <shlobj.h>
#include <cstdlib>

bool MakeShortcut(const std::string& lnkPath, const std::string& target) {
    IShellLinkA* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<void**>(&link))))
        return false;
    bool ok = false;
    IPersistFile* file = nullptr;
    if (SUCCEEDED(link->SetPath(target.c_str())) &&
        SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
        // Each byte becomes one wide character, so the path is expected in plain ASCII.
        std::wstring wide(lnkPath.begin(), lnkPath.end());
        ok = SUCCEEDED(file->Save(wide.c_str(), TRUE));
        file->Release();
    }
    link->Release();
    return ok;
}

std::string IconSampleExe() {
    return OutFolder() + "\\icon_sample.exe";
}

std::string BuildSubfolder(const std::string& name) {
    std::string folder = OutFolder();
    const char* build = std::getenv("TESSALY_BUILD");
    if (build && *build) {
        folder = build;
        if (folder[0] == '/') { // a Unix path: Wine shows it on drive Z:
            folder = "Z:" + folder;
            for (char& c : folder)
                if (c == '/') c = '\\';
        }
    }
    folder += "\\" + name;
    // A failure, such as the folder already existing, is ignored and the path is returned either
    // way.
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

std::string InspectionPictureFolder() {
    return BuildSubfolder("pictures");
}
