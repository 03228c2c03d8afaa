#include "app/QuorvinApp.h"

#include <windows.h>
#include <cstdlib>

// The one application object; constructed before WinMain, destroyed after everything else.
CQuorvinApp theApp;

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return theApp.Run(__argc, __argv); }
