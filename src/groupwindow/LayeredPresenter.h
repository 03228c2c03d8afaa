// Handing a group's picture to its layered window: only the part a repaint changed when the window already
// shows the picture before it at the same place and size. Under Wine the cost of a layered update grows with
// the area handed over, and a repaint mostly changes the few items around the pointer.
#pragma once
#include <windows.h>

enum class clPresentKind { kNothing, kPart, kWhole };

// What the window shows since the last presentation.
struct clPresented {
    bool valid = false;
    POINT at = {0, 0};
    SIZE size = {0, 0};
    // The picture handed over was the group's own, without anything composed onto it for that moment
    // (the keyboard's focus ring).
    bool plain = true;
};

// How the next picture goes to a window that shows last: whole unless the window shows the picture
// before it at the same place and size, both plain; nothing when changed is empty, else the part changed.
clPresentKind ChoosePresent(const clPresented& last, POINT at, SIZE size, bool plain, const RECT& changed);

// One layered update of window from source at at, of the whole picture or only its dirty part (null: whole);
// false when the system refused it.
bool PresentLayered(HWND window, HDC source, POINT at, SIZE size, const RECT* dirty);

class clLayeredPresenter {
public:
    // Hands source (size at at, screen coordinates) to window; changed is the part that differs from the
    // picture presented before, plain as for ChoosePresent. False when the system refused it.
    bool Present(HWND window, HDC source, POINT at, SIZE size, bool plain, const RECT& changed);

private:
    clPresented m_last;
};
