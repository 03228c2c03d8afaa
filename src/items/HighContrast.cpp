#include "items/HighContrast.h"
#include "items/Drawing.h"

#include <atomic>

bool IsHighContrastOn() {
    // Asked for every item drawn: the answer is kept for a moment, a switch shows within half a second.
    static std::atomic<DWORD> askedAt{0};
    static std::atomic<int> on{-1};
    const DWORD now = GetTickCount();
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

void DrawKeyFocusRing(Gdiplus::Graphics& g, float x, float y, float w, float h) {
    const clFocusRingColors colors =
        FocusRingColors(IsHighContrastOn(), GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_HIGHLIGHTTEXT));
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    Gdiplus::Pen outer(colors.outer, 4.0f);
    DrawRoundRect(g, &outer, x + 1.5f, y + 1.5f, w - 3.0f, h - 3.0f, 5);
    Gdiplus::Pen inner(colors.inner, 2.0f);
    DrawRoundRect(g, &inner, x + 1.5f, y + 1.5f, w - 3.0f, h - 3.0f, 5);
}

clLookSettings HighContrastLook(const clLookSettings& look, COLORREF face, COLORREF text) {
    clLookSettings out = look;
    out.itemColor = static_cast<uint32_t>(face) & 0xFFFFFF;
    out.itemContourColor = static_cast<uint32_t>(text) & 0xFFFFFF;
    out.glass = false;
    return out;
}
