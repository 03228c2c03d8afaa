/*
 * Decides how much of a picture to hand to a layered window, and hands it over. ChoosePresent
 * compares the request with what clLayeredPresenter last presented. PresentLayered makes one
 * UpdateLayeredWindowIndirect call. Present ties the two together, falls back to a whole update
 * and records what the window now shows.
 */
#include "groupwindow/LayeredPresenter.h"

clPresentKind ChoosePresent(const clPresented& last, POINT at, SIZE size, bool plain, const RECT& changed) {
    if (!last.valid || !last.plain || !plain || last.at.x != at.x || last.at.y != at.y ||
        last.size.cx != size.cx || last.size.cy != size.cy)
        return clPresentKind::kWhole;
    // Example: same place and size, both plain, changed {0,0,0,0} gives kNothing; changed
    // {5,5,20,20} gives kPart.
    if (changed.right <= changed.left || changed.bottom <= changed.top) return clPresentKind::kNothing;
    return clPresentKind::kPart;
}

bool PresentLayered(HWND window, HDC source, POINT at, SIZE size, const RECT* dirty) {
    POINT src = {0, 0};
    // Per-pixel alpha at full constant alpha, so source must hold premultiplied pixels.
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    // No screen DC: the system's palette is the one wanted, and two calls to the window server fewer.
    UPDATELAYEREDWINDOWINFO info = {};
    info.cbSize = sizeof(info);
    info.hdcDst = nullptr;
    info.pptDst = &at;
    info.psize = &size;
    info.hdcSrc = source;
    info.pptSrc = &src;
    info.pblend = &blend;
    info.dwFlags = ULW_ALPHA;
    info.prcDirty = dirty;
    return UpdateLayeredWindowIndirect(window, &info) != FALSE;
}

bool clLayeredPresenter::Present(HWND window, HDC source, POINT at, SIZE size, bool plain,
                                 const RECT& changed) {
    const clPresentKind kind = ChoosePresent(m_last, at, size, plain, changed);
    if (kind == clPresentKind::kNothing) return true;
    bool done = kind == clPresentKind::kPart && PresentLayered(window, source, at, size, &changed);
    // A refused part (the window's size changed meanwhile) goes over whole.
    if (!done) done = PresentLayered(window, source, at, size, nullptr);
    // A failed update leaves valid false, so the next call goes whole.
    m_last.valid = done;
    m_last.at = at;
    m_last.size = size;
    m_last.plain = plain;
    return done;
}
