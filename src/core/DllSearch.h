// Where the process takes DLLs from. Windows looks for a DLL named without a path in the exe's folder,
// System32, the current folder and every folder of PATH; a planted file of a known name in any of the
// latter runs with the user's rights. Tessaly restricts the search to System32 and its own folder before
// anything else runs, and names every DLL it loads on purpose by its full path.
#pragma once
#include <windows.h>
#include <functional>
#include <string>

// The system functions the set-up uses, replaceable so that tests can follow the order of the calls.
struct clDllApi {
    // Null on Windows without it (Windows 7 before update KB2533623).
    std::function<BOOL(DWORD flags)> setDefaultDllDirectories;
    std::function<BOOL(const char* folder)> setDllDirectory;
    std::function<HMODULE(const std::string& path, DWORD flags)> loadLibraryEx;
    std::function<std::string()> systemFolder;
};
clDllApi SystemDllApi();

// What the set-up of one process did; loads made through it set it up first.
struct clDllSearch {
    bool done = false;
    bool restricted = false; // SetDefaultDllDirectories took System32 and the exe's folder
};

constexpr DWORD kDllSearchFolders = 0x00000800 /* LOAD_LIBRARY_SEARCH_SYSTEM32 */ |
                                    0x00000200 /* LOAD_LIBRARY_SEARCH_APPLICATION_DIR */;

// Restricts the search to System32 and the exe's folder; without SetDefaultDllDirectories it at least
// takes the current folder out of it. Once per state; true when the restricted search is in force.
bool RestrictDllSearchWith(clDllSearch& state, const clDllApi& api);
// A DLL that ships with Windows, from System32 by its full path; null for a name with a folder in it.
HMODULE LoadSystemLibraryWith(clDllSearch& state, const clDllApi& api, const std::string& name);
// A DLL of Tessaly's own, from folder (the exe's) by its full path; null for a name with a folder in it.
HMODULE LoadLibraryBesideWith(clDllSearch& state, const clDllApi& api, const std::string& folder,
                              const std::string& name);

// The same for this process, through the system's functions.
bool RestrictDllSearch();
HMODULE LoadSystemLibrary(const std::string& name);
HMODULE LoadLibraryBeside(const std::string& folder, const std::string& name);
