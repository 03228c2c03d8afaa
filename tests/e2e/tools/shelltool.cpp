// Plays the shell's part for the end-to-end tests of the tray icon.
//   shelltool forget    removes Tessaly's tray icon from the notification area, as a shell that
//                       restarted has forgotten it
//   shelltool restarted broadcasts "TaskbarCreated", as a shell that has just started does
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cstring>

namespace {

// The running Tessaly's main window: the dialog that answers a probe of its request message.
HWND g_main = nullptr;

BOOL CALLBACK Probe(HWND hwnd, LPARAM message) {
    char cls[64] = {};
    GetClassNameA(hwnd, cls, sizeof(cls));
    if (std::strcmp(cls, "#32770") != 0) return TRUE;
    DWORD_PTR answer = 0;
    if (SendMessageTimeoutA(hwnd, static_cast<UINT>(message), 0, 0, SMTO_ABORTIFHUNG, 2000, &answer) &&
        answer == 0x7E55A100) {
        g_main = hwnd;
        return FALSE;
    }
    return TRUE;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "forget") == 0) {
        EnumWindows(&Probe, RegisterWindowMessageA("Tessaly.InstanceRequest.73331127"));
        if (!g_main) {
            std::fprintf(stderr, "no running Tessaly\n");
            return 2;
        }
        NOTIFYICONDATAA icon = {};
        icon.cbSize = NOTIFYICONDATAA_V3_SIZE;
        icon.hWnd = g_main;
        icon.uID = 1;
        return Shell_NotifyIconA(NIM_DELETE, &icon) ? 0 : 1;
    }
    if (argc >= 2 && std::strcmp(argv[1], "restarted") == 0)
        return PostMessageA(HWND_BROADCAST, RegisterWindowMessageA("TaskbarCreated"), 0, 0) ? 0 : 1;
    std::fprintf(stderr, "usage: shelltool forget | restarted\n");
    return 2;
}
