// The mouse-hook library. A low-level mouse hook that tells the main window about wheel turns,
// button presses anywhere and the start of "show desktop". It only posts: input is never held up.
//
// Show desktop is detected as a left press on the taskbar's show-desktop button (window class
// "TrayShowDesktopButtonWClass", the strip at the right end of the Windows 7+ taskbar).
#include <windows.h>

#include "hook/TessalyHook.h"

namespace {

HHOOK g_hook = nullptr;
HWND g_target = nullptr;
HINSTANCE g_module = nullptr;

bool IsShowDesktopButton(POINT pt) {
    char cls[64] = {};
    HWND hwnd = WindowFromPoint(pt);
    return hwnd && GetClassNameA(hwnd, cls, sizeof(cls)) && lstrcmpiA(cls, "TrayShowDesktopButtonWClass") == 0;
}

LRESULT CALLBACK MouseProc(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && g_target) {
        const auto* info = reinterpret_cast<const MSLLHOOKSTRUCT*>(lParam);
        PostHookMessage(g_target, static_cast<UINT>(wParam), info->mouseData, info->pt);
    }
    return CallNextHookEx(g_hook, code, wParam, lParam);
}

}  // namespace

extern "C" void PostHookMessage(HWND target, UINT mouseMsg, DWORD mouseData, POINT pt) {
    switch (mouseMsg) {
    case WM_MOUSEWHEEL:
        // The distance travels in the low word; the receiver reads it back as a signed 16-bit value.
        PostMessageA(target, TESSALY_WM_WHEEL, static_cast<WORD>(HIWORD(mouseData)), 0);
        break;
    case WM_LBUTTONDOWN:
        PostMessageA(target, TESSALY_WM_PRESSED, 0, 0);
        if (IsShowDesktopButton(pt)) {
            PostMessageA(target, TESSALY_WM_SHOW_DESKTOP, 0, 0);
            PostMessageA(target, WM_COMMAND, TESSALY_CMD_WATCH_SHOW_DESKTOP, 0);
        }
        break;
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_XBUTTONDOWN:
        PostMessageA(target, TESSALY_WM_PRESSED, 0, 0);
        break;
    }
}

extern "C" BOOL WINAPI InstallMouseHook(HWND target, int, int) {
    if (g_hook) UnhookWindowsHookEx(g_hook);
    g_target = target;
    g_hook = SetWindowsHookExA(WH_MOUSE_LL, &MouseProc, g_module, 0);
    return g_hook != nullptr;
}

// Called on the thread that installed the hook, before it ends.
extern "C" void WINAPI RemoveMouseHook() {
    if (g_hook) UnhookWindowsHookEx(g_hook);
    g_hook = nullptr;
    g_target = nullptr;
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        g_module = instance;
        DisableThreadLibraryCalls(instance);
    } else if (reason == DLL_PROCESS_DETACH && g_hook) {
        UnhookWindowsHookEx(g_hook);
        g_hook = nullptr;
    }
    return TRUE;
}
