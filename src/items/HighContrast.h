// The system's high-contrast mode and what follows from it for our own drawing: the keyboard's focus
// ring (a dark ring with a light one inside, which stands out on light and dark skins alike, or the
// system's highlight colours), and the colours of item frames.
#pragma once
#include <windows.h>
#include <gdiplus.h>

// Whether the system's high-contrast mode is on.
bool IsHighContrastOn();

struct clFocusRingColors {
    Gdiplus::Color outer;
    Gdiplus::Color inner;
};
// The ring's colours; with highContrast, those of the system's selection (highlight and its text),
// opaque.
clFocusRingColors FocusRingColors(bool highContrast, COLORREF highlight, COLORREF highlightText);

// Draws the ring along the rectangle (x, y, w, h) with rounded corners, in the colours the system's
// mode asks for; scale is the screen's DPI over 96 and widens the ring's lines and corners with it.
void DrawKeyFocusRing(Gdiplus::Graphics& g, float x, float y, float w, float h, float scale = 1.0f);
