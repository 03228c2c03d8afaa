// The mouse-hook library's interface and the messages it posts to the main window.
#pragma once
#include <windows.h>

#define TESSALY_WM_WHEEL 0x0402
#define TESSALY_WM_PRESSED 0x0403
#define TESSALY_WM_SHOW_DESKTOP 0x0406
#define TESSALY_CMD_WATCH_SHOW_DESKTOP 1029

extern "C" {
// Installs the low-level mouse hook; the two further arguments are reserved and passed as zero.
BOOL WINAPI InstallMouseHook(HWND target, int reserved1, int reserved2);
// Removes the hook; called on the thread that installed it.
void WINAPI RemoveMouseHook();
// Posts what one low-level mouse event means to the target window (the hook's whole job).
void PostHookMessage(HWND target, UINT mouseMsg, DWORD mouseData, POINT pt);
}
