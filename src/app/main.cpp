#include "app/QuorvinApp.h"
#include "core/DllSearch.h"

#include <windows.h>
#include <cstdlib>

// Before the application object and everything it starts: no DLL comes from the current folder or PATH.
[[maybe_unused]] static const bool g_dllSearchRestricted = RestrictDllSearch();

// The one application object; constructed before WinMain, destroyed after everything else.
CQuorvinApp theApp;

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return theApp.Run(__argc, __argv); }
