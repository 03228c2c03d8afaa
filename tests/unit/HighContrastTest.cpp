/*
 * Checks the high-contrast fallbacks. HighContrastLook must replace a skin's item and contour
 * colours with the two system colours it is given and must turn glass off. DrawHighContrastHint
 * must paint an opaque hint whose border, panel and text take the colours passed to it.
 */
#include "items/Bitmap.h"
#include "items/HighContrast.h"
#include "items/ItemLook.h"
#include "items/HintWindow.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(HighContrast, FramesTakeTheSystemColoursWithoutGlass) {
    clLookSettings skin;
    skin.itemColor = 0x123456;
    skin.itemContourColor = 0x654321;
    skin.glass = true;
    const clLookSettings hc = HighContrastLook(skin, RGB(1, 2, 3), RGB(250, 251, 252));
    EXPECT_EQ(static_cast<uint32_t>(RGB(1, 2, 3)), hc.itemColor);
    EXPECT_EQ(static_cast<uint32_t>(RGB(250, 251, 252)), hc.itemContourColor);
    EXPECT_FALSE(hc.glass);
}

TEST(HighContrast, TheHintIsAnOpaquePanelInTheTooltipColours) {
    clHintFonts fonts;
    clBitmap surface;
    const std::string text = "Notepad";
    // The surface is sized from the framed look's measure and cleared to transparent zero, so any
    // pixel the hint leaves unpainted fails the alpha check below.
    const SIZE size = MeasureHint(surface.GetMemoryDC(), fonts, text, kHintTextInFrame);
    surface.Resize(size.cx, size.cy);
    surface.Fill(0);
    DrawHighContrastHint(surface, fonts, text, RGB(0, 0, 128), RGB(255, 255, 0));
    // Every pixel is opaque; the border is the text colour and the panel the back colour, and the text
    // is there in the text colour.
    std::set<uint32_t> colours;
    for (int y = 0; y < surface.GetHeight(); ++y) {
        const uint8_t* row = surface.GetRow(y);
        for (int x = 0; x < surface.GetWidth(); ++x) {
            ASSERT_EQ(255, row[x * 4 + 3]) << x << "," << y;
            colours.insert(row[x * 4] | row[x * 4 + 1] << 8 | row[x * 4 + 2] << 16);
        }
    }
    const uint8_t* corner = surface.GetRow(0);
    EXPECT_EQ(0, corner[0]); // blue, green, red of yellow
    EXPECT_EQ(255, corner[1]);
    EXPECT_EQ(255, corner[2]);
    // Two pixels in from the top-left corner, past the border, the panel has the back colour
    // RGB(0, 0, 128), which is stored blue first.
    const uint8_t* inside = surface.GetRow(2) + 2 * 4;
    EXPECT_EQ(128, inside[0]);
    EXPECT_EQ(0, inside[1]);
    EXPECT_EQ(0, inside[2]);
    int yellowInside = 0;
    // The three-pixel inset keeps the yellow border out of the count, so only text pixels close to
    // yellow are counted.
    for (int y = 3; y < surface.GetHeight() - 3; ++y) {
        const uint8_t* row = surface.GetRow(y);
        for (int x = 3; x < surface.GetWidth() - 3; ++x)
            if (row[x * 4] < 60 && row[x * 4 + 1] > 200 && row[x * 4 + 2] > 200) ++yellowInside;
    }
    EXPECT_GT(yellowInside, 20) << "no text drawn";
}

} // namespace
