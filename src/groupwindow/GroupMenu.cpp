/*
 * Holds two window-free rules of the group menu: which shell special folder a command inserts, and
 * where an aligned window moves.
 */
#include "groupwindow/GroupMenu.h"

#include <shlobj.h>

int SpecialFolderForCommand(UINT id) {
    switch (id) {
    case 9: return CSIDL_DRIVES;
    case 10: return CSIDL_PERSONAL;
    case 11: return CSIDL_CONTROLS;
    case 12: return CSIDL_NETWORK;
    case 13: return CSIDL_CONNECTIONS;
    case 14: return CSIDL_INTERNET;
    }
    return -1;
}

// Example: a work area 1920 wide and a window spanning 100..300 give delta 960 - 200 = 760, so the
// window moves to 860..1060.
RECT AlignedRect(const RECT& window, const RECT& workArea, bool horizontal) {
    RECT r = window;
    if (horizontal) {
        const int delta = (workArea.right - workArea.left) / 2 - (r.left + (r.right - r.left) / 2);
        OffsetRect(&r, delta, 0);
    } else {
        const int delta = (workArea.bottom - workArea.top) / 2 - (r.top + (r.bottom - r.top) / 2);
        OffsetRect(&r, 0, delta);
    }
    return r;
}
