/*
 * Reads the system's high-contrast setting through a short-lived cache and picks the keyboard
 * focus ring's colours from it, drawing the ring as two rounded outlines along one rectangle.
 */
#include "items/HighContrast.h"
#include "items/Drawing.h"

#include <atomic>

bool IsHighContrastOn() {
    // Asked for every item drawn: the answer is kept for a moment, a switch shows within half a second.
    static std::atomic<DWORD> askedAt{0};
    static std::atomic<int> on{-1};
    const DWORD now = GetTickCount();
    // DWORD subtraction keeps the age right across the tick counter's wrap; on below zero forces
    // the first query.
    if (on < 0 || now - askedAt > 500) {
        HIGHCONTRASTA hc = {};
        hc.cbSize = sizeof(hc);
        on = SystemParametersInfoA(SPI_GETHIGHCONTRAST, sizeof(hc), &hc, 0) &&
                     (hc.dwFlags & HCF_HIGHCONTRASTON)
                 ? 1
                 : 0;
        askedAt = now;
    }
    return on == 1;
}

namespace {
Gdiplus::Color Opaque(COLORREF c) {
    return Gdiplus::Color(255, GetRValue(c), GetGValue(c), GetBValue(c));
}
} // namespace

clFocusRingColors FocusRingColors(bool highContrast, COLORREF highlight, COLORREF highlightText) {
    if (highContrast) return {Opaque(highlight), Opaque(highlightText)};
    return {Gdiplus::Color(230, 0, 0, 0), Gdiplus::Color(255, 255, 255, 255)};
}

// Both pens follow one path, the 2-wide inner pen centred on the 4-wide outer one, leaving a strip
// of outer colour on each side; at scale 1.5 the inset is 2.25, the corner radius 7.5 and the pens
// 6 and 3 wide.
void DrawKeyFocusRing(Gdiplus::Graphics& g, float x, float y, float w, float h, float scale) {
    const clFocusRingColors colors =
        FocusRingColors(IsHighContrastOn(), GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_HIGHLIGHTTEXT));
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    const float inset = 1.5f * scale, corner = 5.0f * scale;
    Gdiplus::Pen outer(colors.outer, 4.0f * scale);
    DrawRoundRect(g, &outer, x + inset, y + inset, w - 2 * inset, h - 2 * inset, corner);
    Gdiplus::Pen inner(colors.inner, 2.0f * scale);
    DrawRoundRect(g, &inner, x + inset, y + inset, w - 2 * inset, h - 2 * inset, corner);
}
