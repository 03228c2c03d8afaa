// A small probe for the end-to-end tests: reads what is on the Wine desktop that xdotool cannot.
//   wintool menu            prints the entries of the open popup menu, one per line ("-" for a separator)
//   wintool msgbox          prints the text of the open message box
//   wintool post <class> <title> <msg> <wparam> <lparam>   posts a message to a top-level window
//   wintool button <title> <text>   prints the screen centre "x y" of a button in the window with that title
//   wintool hold <path> <seconds>    holds the file open with no sharing, as another program may, then ends
//   wintool hookprobe <seconds>   shows a window "hookprobe", installs TessalyHook.dll's hook for it
//                                 and prints what the hook posts ("wheel <distance>", "pressed")
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

static int PrintMenu() {
    HWND popup = FindWindowA("#32768", nullptr);
    if (!popup) return 2;
    HMENU menu = reinterpret_cast<HMENU>(SendMessageA(popup, MN_GETHMENU, 0, 0));
    if (!menu) return 3;
    int n = GetMenuItemCount(menu);
    for (int i = 0; i < n; ++i) {
        MENUITEMINFOA mi = {};
        char text[256] = {};
        mi.cbSize = sizeof(mi);
        mi.fMask = MIIM_FTYPE | MIIM_STRING | MIIM_ID;
        mi.dwTypeData = text;
        mi.cch = sizeof(text);
        GetMenuItemInfoA(menu, i, TRUE, &mi);
        if (mi.fType & MFT_SEPARATOR) std::printf("-\n");
        else std::printf("%s\n", text);
    }
    return 0;
}

static BOOL CALLBACK FindStatic(HWND child, LPARAM out) {
    char cls[64] = {};
    GetClassNameA(child, cls, sizeof(cls));
    char text[1024] = {};
    GetWindowTextA(child, text, sizeof(text));
    if (lstrcmpiA(cls, "Static") == 0 && text[0]) {
        *reinterpret_cast<std::string*>(out) = text;
        return FALSE;
    }
    return TRUE;
}

static int PrintMessageBox() {
    HWND box = FindWindowA("#32770", nullptr);
    for (; box; box = FindWindowExA(nullptr, box, "#32770", nullptr)) {
        if (!IsWindowVisible(box)) continue;
        std::string text;
        EnumChildWindows(box, &FindStatic, reinterpret_cast<LPARAM>(&text));
        char title[256] = {};
        GetWindowTextA(box, title, sizeof(title));
        std::printf("%s\n%s\n", title, text.c_str());
        return 0;
    }
    return 2;
}

struct ButtonSearch {
    const char* text;
    HWND found;
};

static BOOL CALLBACK FindButton(HWND child, LPARAM out) {
    auto* search = reinterpret_cast<ButtonSearch*>(out);
    char cls[64] = {}, text[256] = {};
    GetClassNameA(child, cls, sizeof(cls));
    GetWindowTextA(child, text, sizeof(text));
    if (lstrcmpiA(cls, "Button") == 0 && IsWindowVisible(child) && std::strcmp(text, search->text) == 0) {
        search->found = child;
        return FALSE;
    }
    return TRUE;
}

static int PrintButtonCentre(const char* title, const char* text) {
    HWND window = FindWindowA(nullptr, title);
    if (!window) return 2;
    ButtonSearch search = {text, nullptr};
    EnumChildWindows(window, &FindButton, reinterpret_cast<LPARAM>(&search));
    if (!search.found) return 3;
    RECT r;
    GetWindowRect(search.found, &r);
    std::printf("%ld %ld\n", (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    return 0;
}

static int HoldFile(const char* path, int seconds) {
    HANDLE h = CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return 2;
    std::printf("held\n");
    std::fflush(stdout);
    Sleep(static_cast<DWORD>(seconds) * 1000);
    CloseHandle(h);
    return 0;
}

static LRESULT CALLBACK ProbeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == 0x0402) {
        std::printf("wheel %d\n", static_cast<int>(static_cast<short>(LOWORD(wParam))));
        std::fflush(stdout);
        return 1;
    }
    if (msg == 0x0403) {
        std::printf("pressed\n");
        std::fflush(stdout);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

static int HookProbe(int seconds) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = &ProbeProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    wc.lpszClassName = "hookprobe";
    RegisterClassA(&wc);
    HWND hwnd = CreateWindowExA(0, "hookprobe", "hookprobe", WS_POPUP | WS_VISIBLE, 300, 300, 300, 200, nullptr,
                                nullptr, wc.hInstance, nullptr);
    HMODULE lib = LoadLibraryA("TessalyHook.dll");
    if (!lib) return 3;
    using InstallFn = BOOL(WINAPI*)(HWND, int, int);
    auto install = reinterpret_cast<InstallFn>(reinterpret_cast<void*>(GetProcAddress(lib, "InstallMouseHook")));
    if (!install || !install(hwnd, 0, 0)) return 4;
    std::printf("installed\n");
    std::fflush(stdout);
    SetTimer(hwnd, 1, seconds * 1000, nullptr);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == WM_TIMER) break;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "hookprobe") == 0) return HookProbe(std::atoi(argv[2]));
    if (argc >= 2 && std::strcmp(argv[1], "menu") == 0) return PrintMenu();
    if (argc >= 2 && std::strcmp(argv[1], "msgbox") == 0) return PrintMessageBox();
    if (argc >= 4 && std::strcmp(argv[1], "button") == 0) return PrintButtonCentre(argv[2], argv[3]);
    if (argc >= 4 && std::strcmp(argv[1], "hold") == 0) return HoldFile(argv[2], std::atoi(argv[3]));
    if (argc >= 7 && std::strcmp(argv[1], "post") == 0) {
        HWND w = FindWindowA(argv[2][0] ? argv[2] : nullptr, argv[3][0] ? argv[3] : nullptr);
        if (!w) return 2;
        PostMessageA(w, std::strtoul(argv[4], nullptr, 0), std::strtoull(argv[5], nullptr, 0),
                     std::strtoll(argv[6], nullptr, 0));
        return 0;
    }
    std::fprintf(stderr, "usage: wintool menu | msgbox | post <class> <title> <msg> <wparam> <lparam>\n");
    return 1;
}
