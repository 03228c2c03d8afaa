// How link and stack items are drawn: a faint rounded plate in the item colour, the icon (inset in a
// frame), an optional glass highlight, a contour, and a white pulse while blinking.
#pragma once
#include <windows.h>
#include <gdiplus.h>
#include <cstdint>

class clItem;
class clSettings;
struct clPointD;

// The settings the look depends on, read at the moment of drawing.
struct clLookSettings {
    uint32_t itemColor = 0;        // 0x00BBGGRR
    uint32_t itemContourColor = 0; // 0x00BBGGRR
    bool glass = false;
};
clLookSettings ReadLookSettings(const clSettings& settings);

// Everything about the item the look needs.
struct clLookState {
    double cx = 0, cy = 0; // centre
    double w = 0, h = 0;
    int alpha = 255;
    bool inFrame = false;
    bool blinking = false;
    int phase = 0; // 0..15
};

// The pieces, for kinds that arrange them differently (the stack item). (x, y) is the item's
// integer top-left corner.
void DrawItemPlate(Gdiplus::Graphics& g, int x, int y, double w, double h, int alpha, uint32_t itemColor);
// The whole picture into rect through a colour matrix scaling alpha by alpha / 255 and adding
// brighten to red, green and blue.
void DrawItemPicture(Gdiplus::Graphics& g, Gdiplus::Image* picture, const Gdiplus::Rect& rect, int alpha,
                     float brighten);
void DrawItemGlass(Gdiplus::Graphics& g, int x, int y, double w, double h, int alpha);
void DrawItemContour(Gdiplus::Graphics& g, int x, int y, double w, double h, int alpha,
                     uint32_t contourColor);
void DrawBlinkOverlay(Gdiplus::Graphics& g, int x, int y, double w, double h, int phase);

// The link item's look with explicit settings.
void DrawItemLook(Gdiplus::Graphics& g, const clLookState& state, Gdiplus::Image* picture,
                  const clLookSettings& settings);
// The link item's look for an item drawn centred on c: draws and clears the item's needs-redraw flag.
void DrawItemLook(Gdiplus::Graphics& g, clItem& item, const clPointD& c, Gdiplus::Image* picture,
                  const clLookSettings& settings);
