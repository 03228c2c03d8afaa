// Plays the shell's part for the end-to-end tests of the tray icon.
//   shelltool forget    removes Tessaly's tray icon from the notification area, as a shell that
//                       restarted has forgotten it
//   shelltool restarted broadcasts "TaskbarCreated", as a shell that has just started does
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cstring>

namespace {

// The running Tessaly's main window: the dialog of a process whose image is Tessaly.exe (the test
// session runs one Tessaly at a time).
HWND g_main = nullptr;

BOOL CALLBACK Probe(HWND hwnd, LPARAM) {
    char cls[64] = {};
    GetClassNameA(hwnd, cls, sizeof(cls));
    if (std::strcmp(cls, "#32770") != 0) return TRUE;
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process) return TRUE;
    char image[MAX_PATH] = {};
    DWORD size = MAX_PATH;
    const bool named = QueryFullProcessImageNameA(process, 0, image, &size) != 0;
    CloseHandle(process);
    const char* slash = std::strrchr(image, '\\');
    if (named && lstrcmpiA(slash ? slash + 1 : image, "Tessaly.exe") == 0) {
        g_main = hwnd;
        return FALSE;
    }
    return TRUE;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "forget") == 0) {
        EnumWindows(&Probe, 0);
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
