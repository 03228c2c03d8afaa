// How link and stack items are drawn: a faint rounded plate in the item colour, the icon (inset in a
// frame), an optional glass highlight, a contour, and a white pulse while blinking.
#pragma once
#include <windows.h>
#include <gdiplus.h>
#include <cstdint>

class clItem;
class clSettings;
struct clPointD;
struct clSizeD;

// The settings the look depends on, read at the moment of drawing.
struct clLookSettings {
    uint32_t itemColor = 0;        // 0x00BBGGRR
    uint32_t itemContourColor = 0; // 0x00BBGGRR
    bool glass = false;
    // The DPI the picture is drawn at: insets, corners and lines grow with it.
    unsigned dpi = 96;
};
clLookSettings ReadLookSettings(const clSettings& settings);
// The item look with the system's colours in place of the skin's: frames take the button face and the
// window text as contour, without the glass sheen, so every frame has the contrast the user chose.
clLookSettings HighContrastLook(const clLookSettings& look, COLORREF face, COLORREF text);

// Everything about the item the look needs.
struct clLookState {
    double cx = 0, cy = 0; // centre
    double w = 0, h = 0;
    int alpha = 255;
    bool inFrame = false;
    bool blinking = false;
    int phase = 0; // 0..15
};

// How much larger than at 96 DPI the look's corners and lines are drawn.
float LookScale(const clLookSettings& look);
// The gap between a frame's edge and the icon inside it.
int FrameInset(const clLookSettings& look);

// The pieces, for kinds that arrange them differently (the stack item). (x, y) is the item's
// integer top-left corner; scale is LookScale.
void DrawItemPlate(Gdiplus::Graphics& g, int x, int y, double w, double h, int alpha, uint32_t itemColor,
                   float scale = 1.0f);
// The whole picture into rect through a colour matrix scaling alpha by alpha / 255 and adding
// brighten to red, green and blue.
void DrawItemPicture(Gdiplus::Graphics& g, Gdiplus::Image* picture, const Gdiplus::Rect& rect, int alpha,
                     float brighten);
void DrawItemGlass(Gdiplus::Graphics& g, int x, int y, double w, double h, int alpha, float scale = 1.0f);
void DrawItemContour(Gdiplus::Graphics& g, int x, int y, double w, double h, int alpha, uint32_t contourColor,
                     float scale = 1.0f);
void DrawBlinkOverlay(Gdiplus::Graphics& g, int x, int y, double w, double h, int phase, float scale = 1.0f);

// The link item's look with explicit settings.
void DrawItemLook(Gdiplus::Graphics& g, const clLookState& state, Gdiplus::Image* picture,
                  const clLookSettings& settings);
// The link item's look for an item drawn centred on c at size and alpha: draws and clears the item's
// needs-redraw flag.
void DrawItemLook(Gdiplus::Graphics& g, clItem& item, const clPointD& c, const clSizeD& size, int alpha,
                  Gdiplus::Image* picture, const clLookSettings& settings);
