/*
 * Finds the desktop's windows and keeps the show-desktop flag. The flag is a plain global that
 * callers set and read. DesktopIsBeingShown checks whether the window FindWindowA returns for the
 * WorkerW class is visible and has a non-empty rectangle. FindDesktopIconView walks every window
 * depth-first from the desktop window, collects the SHELLDLL_DefView windows and returns the first
 * one whose first child's text is FolderView.
 */
#include "app/DesktopWindows.h"

#include <vector>

namespace {

bool g_showDesktopMode = false;

// Collects windows whose class and title match (either may be left out), ignoring case.
struct CollectContext {
    const char* className;
    const char* title;
    std::vector<HWND>* out;
};

// Always returns true, so the walk never stops early. A window whose class or title differs is
// simply not collected.
bool CollectWindows(HWND hwnd, void* context) {
    auto* c = static_cast<CollectContext*>(context);
    char buf[512];
    if (c->className) {
        // Cleared so that a failed read cannot leave text from an earlier comparison in the
        // buffer.
        buf[0] = 0;
        GetClassNameA(hwnd, buf, sizeof(buf));
        if (lstrcmpiA(buf, c->className) != 0) return true;
    }
    if (c->title) {
        buf[0] = 0;
        GetWindowTextA(hwnd, buf, sizeof(buf));
        if (lstrcmpiA(buf, c->title) != 0) return true;
    }
    c->out->push_back(hwnd);
    return true;
}

struct ShowDesktopProbe {
    HWND worker;
    bool present;
};

BOOL CALLBACK FindShowDesktopWindow(HWND hwnd, LPARAM lParam) {
    auto* probe = reinterpret_cast<ShowDesktopProbe*>(lParam);
    RECT r;
    // Only the one window found by class counts, and only while it is visible and has a non-zero
    // size. Returning TRUE keeps the enumeration going.
    if (hwnd == probe->worker && IsWindowVisible(hwnd) && GetWindowRect(hwnd, &r) && !IsRectEmpty(&r))
        probe->present = true;
    return TRUE;
}

} // namespace

bool IsShowDesktopMode() {
    return g_showDesktopMode;
}

void SetShowDesktopMode(bool on) {
    g_showDesktopMode = on;
}

bool DesktopIsBeingShown() {
    // With no WorkerW window, worker is null; no enumerated handle is null, so present stays
    // false.
    ShowDesktopProbe probe = {FindWindowA("WorkerW", nullptr), false};
    EnumWindows(&FindShowDesktopWindow, reinterpret_cast<LPARAM>(&probe));
    return probe.present;
}

void AllWindowsEnumerator::Walk() {
    Visit(GetDesktopWindow());
}

bool AllWindowsEnumerator::Visit(HWND hwnd) {
    // A false from the filter stops the whole walk: it unwinds through every ancestor and skips
    // the remaining siblings.
    if (!m_filter(hwnd, m_context)) return false;
    for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (!Visit(child)) return false;
    return true;
}

HWND FindDesktopIconView() {
    HWND progman = FindWindowA("ProgMan", nullptr);
    // When ProgMan has any child, the result is null and no walk is done.
    if (progman && GetWindow(progman, GW_CHILD)) return nullptr;
    std::vector<HWND> views;
    CollectContext context = {"SHELLDLL_DefView", nullptr, &views};
    AllWindowsEnumerator(&CollectWindows, &context).Walk();
    for (HWND view : views) {
        char text[512] = {};
        GetWindowTextA(GetWindow(view, GW_CHILD), text, sizeof(text));
        // The first view whose child text matches wins, in walk order.
        if (lstrcmpiA(text, "FolderView") == 0) return view;
    }
    return nullptr;
}

RECT WorkArea() {
    RECT r = {0, 0, 0, 0};
    // If the call fails, the rectangle stays all zeros.
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &r, 0);
    return r;
}
