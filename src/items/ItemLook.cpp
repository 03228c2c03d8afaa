/*
 * Draws link and stack item looks with GDI+ from a clLookState snapshot and clLookSettings.
 * ReadLookSettings gathers the colours and glass flag and swaps in system colours under high
 * contrast. The item overload of DrawItemLook copies the item's frame and blink state into a
 * clLookState with the given centre, size and alpha, draws, then clears needsRedraw. The state
 * overload paints in order plate, picture, glass, contour and blink overlay, each over the earlier
 * ones, with all but the picture only in a frame.
 */
#include "items/ItemLook.h"
#include "core/DpiScale.h"
#include "core/Settings.h"
#include "items/Drawing.h"
#include "items/HighContrast.h"
#include "items/Item.h"

#include <cmath>

namespace {

const Gdiplus::ARGB kWhite = 0x00FFFFFF;

// Puts alpha in the top byte over white: alpha 128 gives 0x80FFFFFF.
Gdiplus::Color White(int alpha) {
    return Gdiplus::Color(static_cast<Gdiplus::ARGB>(alpha) << 24 | kWhite);
}

} // namespace

clLookSettings ReadLookSettings(const clSettings& s) {
    clSettings::Colors colors = s.GetColors();
    clLookSettings look;
    look.itemColor = colors.item;
    look.itemContourColor = colors.itemContour;
    look.glass = s.get_glass_item_look() != 0;
    if (IsHighContrastOn())
        return HighContrastLook(look, GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_WINDOWTEXT));
    return look;
}

clLookSettings HighContrastLook(const clLookSettings& look, COLORREF face, COLORREF text) {
    clLookSettings out = look;
    // Masks to the low 24 bits, the 0x00BBGGRR form the look uses.
    out.itemColor = static_cast<uint32_t>(face) & 0xFFFFFF;
    out.itemContourColor = static_cast<uint32_t>(text) & 0xFFFFFF;
    out.glass = false;
    return out;
}

float LookScale(const clLookSettings& look) {
    // A dpi of 0 falls back to kBaseDpi, giving a scale of 1.
    return static_cast<float>(look.dpi ? look.dpi : kBaseDpi) / kBaseDpi;
}

int FrameInset(const clLookSettings& look) {
    return ScaleLength(5, look.dpi ? look.dpi : kBaseDpi);
}

void DrawItemPlate(Gdiplus::Graphics& g, int x, int y, double w, double h, int alpha, uint32_t itemColor,
                   float scale) {
    Gdiplus::Pen invisible(Gdiplus::Color(0), scale);
    // The plate stays faint: at alpha 255 its fill alpha is 50, and at 128 it is 25 after integer
    // division.
    Gdiplus::SolidBrush plate(MakeArgb(alpha * 50 / 255, itemColor));
    DrawRoundRect(g, &invisible, static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                  static_cast<float>(h), 3 * scale, &plate);
}

void DrawItemPicture(Gdiplus::Graphics& g, Gdiplus::Image* picture, const Gdiplus::Rect& rect, int alpha,
                     float brighten) {
    Gdiplus::ColorMatrix m = {
        {{1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, 0, 1, 0}, {0, 0, 0, 0, 1}}};
    // Row 4 of a GDI+ colour matrix is the offset row, so brighten is added after scaling: phase
    // 15 / 17 lifts each channel by about 0.88 of full scale.
    m.m[3][3] = alpha / 255.0f;
    m.m[4][0] = m.m[4][1] = m.m[4][2] = brighten;
    Gdiplus::ImageAttributes attributes;
    attributes.SetColorMatrix(&m, Gdiplus::ColorMatrixFlagsDefault, Gdiplus::ColorAdjustTypeBitmap);
    g.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
    if (!picture) return;
    g.DrawImage(picture, rect, 0, 0, static_cast<INT>(picture->GetWidth()),
                static_cast<INT>(picture->GetHeight()), Gdiplus::UnitPixel, &attributes);
}

void DrawItemGlass(Gdiplus::Graphics& g, int x, int y, double w, double h, int alpha, float scale) {
    // The gloss fades from white at alpha*200/255 just above the top edge to clear white a quarter
    // of the height down, plus two line widths.
    Gdiplus::LinearGradientBrush gloss(Gdiplus::Point(0, static_cast<INT>(std::trunc(y - scale))),
                                       Gdiplus::Point(0, static_cast<INT>(std::trunc(y + h / 4 + 2 * scale))),
                                       White(alpha * 200 / 255), White(0));
    Gdiplus::Pen pen(White(0), scale);
    DrawRoundRect(g, &pen, static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                  static_cast<float>(h / 4), 3 * scale, &gloss);
}

void DrawItemContour(Gdiplus::Graphics& g, int x, int y, double w, double h, int alpha, uint32_t contourColor,
                     float scale) {
    Gdiplus::Pen contour(MakeArgb(alpha * 160 / 255, contourColor), scale);
    DrawRoundRect(g, &contour, static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                  static_cast<float>(h), 3 * scale);
}

void DrawBlinkOverlay(Gdiplus::Graphics& g, int x, int y, double w, double h, int phase, float scale) {
    // Phase 0..15 maps to fill alpha 0..120 and contour alpha v*160/255: phase 15 gives 120 and
    // 75.
    const int v = phase * 8;
    Gdiplus::Pen pen(White(v * 160 / 255), scale);
    Gdiplus::SolidBrush brush(White(v));
    DrawRoundRect(g, &pen, static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                  static_cast<float>(h), 3 * scale, &brush);
}

void DrawItemLook(Gdiplus::Graphics& g, const clLookState& s, Gdiplus::Image* picture,
                  const clLookSettings& settings) {
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    // Rounds the top-left once so the plate, contour and overlay share the same integer corner:
    // centre 100 and width 41 give x = round(79.5) = 80.
    const int x = RoundHalfUp(s.cx - s.w / 2);
    const int y = RoundHalfUp(s.cy - s.h / 2);
    const float scale = LookScale(settings);
    if (s.inFrame) DrawItemPlate(g, x, y, s.w, s.h, s.alpha, settings.itemColor, scale);
    // Without a frame the blink brightens the icon itself; in a frame the white overlay shows it instead.
    const float brighten = (s.blinking && !s.inFrame) ? s.phase / 17.0f : 0.0f;
    const int inset = FrameInset(settings);
    // In a frame the icon is inset on every side: a 48-wide item with inset 5 gets a 38-wide icon
    // starting 5 pixels in.
    const Gdiplus::Rect iconRect =
        s.inFrame ? Gdiplus::Rect(RoundHalfUp(x + inset), RoundHalfUp(y + inset),
                                  RoundHalfUp(s.w - 2 * inset), RoundHalfUp(s.h - 2 * inset))
                  : Gdiplus::Rect(x, y, RoundHalfUp(s.w), RoundHalfUp(s.h));
    DrawItemPicture(g, picture, iconRect, s.alpha, brighten);
    if (settings.glass && s.inFrame) DrawItemGlass(g, x, y, s.w, s.h, s.alpha, scale);
    if (s.inFrame) DrawItemContour(g, x, y, s.w, s.h, s.alpha, settings.itemContourColor, scale);
    if (s.blinking && s.inFrame) DrawBlinkOverlay(g, x, y, s.w, s.h, s.phase, scale);
}

void DrawItemLook(Gdiplus::Graphics& g, clItem& item, const clPointD& c, const clSizeD& size, int alpha,
                  Gdiplus::Image* picture, const clLookSettings& settings) {
    clLookState s;
    s.cx = c.x;
    s.cy = c.y;
    s.w = size.width;
    s.h = size.height;
    s.alpha = alpha;
    s.inFrame = item.IsInFrame();
    s.blinking = item.IsBlinking();
    s.phase = item.GetBlinkPhase();
    DrawItemLook(g, s, picture, settings);
    // Cleared after drawing, so the render thread's poll sees the item as up to date until
    // something sets it again.
    item.needsRedraw = 0;
}
