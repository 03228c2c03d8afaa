// The desktop's windows as the program finds them: the icon view the groups stand above, and whether the
// desktop is being shown over every other window.
#pragma once
#include <windows.h>

// While on, group windows stay topmost instead of at the bottom (the desktop is being shown). The main
// window turns it on when the hook reports the desktop shown and off once the shell's show-desktop window
// has gone.
bool IsShowDesktopMode();
void SetShowDesktopMode(bool on);
// Whether the shell's show-desktop window (Windows 7 and later) is still up.
bool DesktopIsBeingShown();

// Collects windows in a depth-first walk from the desktop window.
class AllWindowsEnumerator {
public:
    using Filter = bool (*)(HWND hwnd, void* context);
    AllWindowsEnumerator(Filter filter, void* context) : m_filter(filter), m_context(context) {}
    virtual ~AllWindowsEnumerator() = default;
    void Walk();

private:
    bool Visit(HWND hwnd);
    Filter m_filter;
    void* m_context;
};

// The desktop's icon view on Windows 7 and later ("SHELLDLL_DefView" whose child is "FolderView"),
// or null when the view still sits under "ProgMan".
HWND FindDesktopIconView();

// The desktop's work area (the screen without the taskbar), in screen coordinates.
RECT WorkArea();
