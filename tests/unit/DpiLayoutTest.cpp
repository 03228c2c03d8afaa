// Groups and their pieces drawn at 96, 144 and 192 DPI: sizes grow with the DPI while everything kept
// (the store, the icon size) stays in 96-DPI units, and the rule for a group the system moves to a
// monitor of another DPI.
#include "core/DpiScale.h"
#include "dialogs/ColorSelectCtrl.h"
#include "dialogs/StyleGallery.h"
#include "dialogs/StyleViewCtrl.h"
#include "groups/GroupCircle.h"
#include "groups/GroupDpi.h"
#include "groupwindow/GroupHint.h"
#include "groups/GroupLine.h"
#include "groups/GroupVertical.h"
#include "groupwindow/ItemDrag.h"
#include "items/HintWindow.h"
#include "items/PlainItems.h"
#include "styles/StyleRenderer.h"
#include "GroupTestSupport.h"
#include "StyleFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace {

const unsigned kDpis[] = {96, 144, 192};

int Width(const RECT& r) {
    return r.right - r.left;
}
int Height(const RECT& r) {
    return r.bottom - r.top;
}

// Within the rounding of the measures a size is made of: each rounds by at most half a pixel.
void ExpectScaled(int at96, int pixels, unsigned dpi, int measures, const std::string& what) {
    const double expected = at96 * double(dpi) / 96;
    EXPECT_LE(std::fabs(pixels - expected), 0.5 * measures + 0.01) << what << " at " << dpi;
}

struct LayoutCase {
    const char* type;
    std::function<std::unique_ptr<clGroup>(clIGroupEnvironment&)> make;
};

const LayoutCase kLayouts[] = {
    {"line", [](clIGroupEnvironment& e) { return std::unique_ptr<clGroup>(new clGroupLine(e)); }},
    {"circle", [](clIGroupEnvironment& e) { return std::unique_ptr<clGroup>(new clGroupCircle(e)); }},
    {"column", [](clIGroupEnvironment& e) { return std::unique_ptr<clGroup>(new clGroupVertical(e)); }},
};

TEST(DpiLayout, GroupsGrowWithTheDpiAndKeepTheirProportions) {
    for (const LayoutCase& layout : kLayouts) {
        for (int s : {24, 48}) {
            clTestEnvironment env;
            env.IconSize(s);
            std::unique_ptr<clGroup> group = layout.make(env);
            AppendItems(*group, 4);
            group->AppendItem(new clDelimiterItem());
            group->SetName("Tools");
            const RECT at96 = group->GetSize();
            group->Relayout();
            const clPointD firstAt96 = group->GetItem(0)->GetPosition();
            const double firstSize96 = group->GetItem(0)->GetSize().width;
            for (unsigned dpi : kDpis) {
                const std::string what = std::string(layout.type) + " S " + std::to_string(s);
                group->SetDpi(dpi);
                EXPECT_EQ(group->GetDpi(), dpi);
                // The icon size stays what the settings say; only its pixels change.
                EXPECT_EQ(group->GetIconSize(), s) << what;
                EXPECT_EQ(group->GetIconPixels(), ScaleLength(s, dpi)) << what;
                const RECT size = group->GetSize();
                ExpectScaled(Width(at96), Width(size), dpi, 6, what + " width");
                ExpectScaled(Height(at96), Height(size), dpi, 6, what + " height");
                // A change of DPI gives the picture the new size at once.
                if (dpi != 96) {
                    EXPECT_EQ(group->GetPicture().GetWidth(), Width(size)) << what;
                    EXPECT_EQ(group->GetPicture().GetHeight(), Height(size)) << what;
                }
                // Items are laid out again at the new DPI: same place relative to the group, scaled size.
                const clItem* first = group->GetItem(0);
                ExpectScaled(int(std::lround(firstSize96 * 8)), int(std::lround(first->GetSize().width * 8)),
                             dpi, 16, what + " item size (1/8 pixels)");
                EXPECT_NEAR(first->GetPosition().x, firstAt96.x * dpi / 96, 3.0) << what;
                EXPECT_NEAR(first->GetPosition().y, firstAt96.y * dpi / 96, 3.0) << what;
            }
            // Back at 96 DPI the group is exactly what it was.
            group->SetDpi(96);
            const RECT back = group->GetSize();
            EXPECT_TRUE(EqualRect(&at96, &back)) << layout.type;
        }
    }
}

TEST(DpiLayout, TheItemUnderThePointerIsFullyMagnifiedAtAnyDpi) {
    // Within 7 pixels of its centre at 96 DPI (14 at 192) an item takes the whole magnified size.
    for (const LayoutCase& layout : {kLayouts[0], kLayouts[2]}) {
        for (unsigned dpi : kDpis) {
            clTestEnvironment env;
            std::unique_ptr<clGroup> group = layout.make(env);
            AppendItems(*group, 3);
            group->SetDpi(dpi);
            group->Relayout();
            clItem* middle = group->GetItem(1);
            const clPointD c = middle->GetPosition();
            const double reach = ScaleLength(7.0, dpi) - 0.5;
            const clPointD pointer = layout.type == std::string("line") ? clPointD{c.x + reach, c.y}
                                                                     : clPointD{c.x, c.y + reach};
            group->Layout(&pointer);
            // Magnified sizes are even.
            const int magnified = static_cast<int>(group->GetMagnifiedCellSize().width);
            EXPECT_DOUBLE_EQ(middle->GetSize().width, magnified / 2 * 2) << layout.type << " at " << dpi;
        }
    }
}

TEST(DpiLayout, TheStoreKeepsNinetySixDpiUnits) {
    for (const LayoutCase& layout : kLayouts) {
        clTestEnvironment env;
        std::unique_ptr<clGroup> group = layout.make(env);
        group->SetIconSizeMode(0);
        group->SetOwnIconSize(40);
        AppendItems(*group, 2);
        const std::string at96 = group->SaveToText();
        for (unsigned dpi : kDpis) {
            group->SetDpi(dpi);
            EXPECT_EQ(group->SaveToText(), at96) << layout.type << " at " << dpi;
            EXPECT_EQ(group->GetIconSize(), 40) << layout.type << " at " << dpi;
        }
    }
}

TEST(DpiLayout, DelimitersAndCaptionBandScale) {
    clTestEnvironment env;
    clGroupLine group(env);
    auto* delimiter = new clDelimiterItem();
    group.AppendItem(delimiter);
    group.SetName("Named");
    struct Case {
        unsigned dpi;
        double width, height;
        int band;
    } cases[] = {{96, 12, 34, 19}, {144, 18, 51, 29}, {192, 24, 68, 38}};
    for (const Case& c : cases) {
        group.SetDpi(c.dpi);
        EXPECT_DOUBLE_EQ(delimiter->GetSize().width, c.width) << c.dpi;
        EXPECT_DOUBLE_EQ(delimiter->GetSize().height, c.height) << c.dpi;
        EXPECT_EQ(group.CaptionBand(), c.band) << c.dpi;
    }
    group.SetName("");
    EXPECT_EQ(group.CaptionBand(), 0);
}

TEST(DpiLayout, SkinBordersAndOffsetsScaleWithTheSkinImage) {
    clGroupStyle style = StyleWithBorders(3, 4, 5, 6);
    style.leftOffset = 10; // 10 reference pixels: 10 at icon size 24
    const RECT rect = {0, 0, 300, 200};
    struct Case {
        unsigned dpi;
        int frameLeft;
        int left, top, right, bottom; // the borders on the screen
        int imageWidth, imageHeight;  // the 30 x 40 skin image scaled as a whole
    } cases[] = {{96, 10, 3, 4, 5, 6, 30, 40}, {144, 15, 5, 6, 8, 9, 45, 60}, {192, 20, 6, 8, 10, 12, 60, 80}};
    for (const Case& c : cases) {
        const RECT frame = StyleFrameRect(rect, style, 24, c.dpi);
        EXPECT_EQ(frame.left, c.frameLeft) << c.dpi;
        EXPECT_EQ(frame.right, 300) << c.dpi;
        const clGroupStyle borders = StyleBordersAtDpi(style, c.dpi);
        const auto p = NineSlicePieces(frame, borders, c.imageWidth, c.imageHeight);
        // Top-left corner and bottom-right corner on the screen, copied pixel for pixel from the scaled image.
        EXPECT_EQ(Width(p[5].dest), c.left) << c.dpi;
        EXPECT_EQ(Height(p[5].dest), c.top) << c.dpi;
        EXPECT_EQ(Width(p[7].dest), c.right) << c.dpi;
        EXPECT_EQ(Height(p[7].dest), c.bottom) << c.dpi;
        for (int corner = 5; corner < 9; ++corner) {
            EXPECT_EQ(Width(p[corner].dest), p[corner].srcWidth) << c.dpi << " corner " << corner;
            EXPECT_EQ(Height(p[corner].dest), p[corner].srcHeight) << c.dpi << " corner " << corner;
        }
        EXPECT_EQ(p[7].srcX + p[7].srcWidth, c.imageWidth) << c.dpi;
        EXPECT_EQ(p[7].srcY + p[7].srcHeight, c.imageHeight) << c.dpi;
        // The pieces still tile the frame without gaps.
        EXPECT_EQ(p[1].dest.right, p[0].dest.left) << c.dpi;
        EXPECT_EQ(p[0].dest.right, p[2].dest.left) << c.dpi;
        EXPECT_EQ(p[3].dest.bottom, p[0].dest.top) << c.dpi;
        EXPECT_EQ(p[0].dest.bottom, p[4].dest.top) << c.dpi;
        // The offsets and clip path are the style's own; only the borders change.
        EXPECT_EQ(borders.leftOffset, style.leftOffset) << c.dpi;
    }
}

TEST(DpiLayout, SkinPixelsScaleWithoutFadingTheirEdges) {
    // Premultiplied pixels: an opaque ramp from black to white and a half-transparent grey.
    const std::vector<uint32_t> ramp = {0xFF000000, 0xFFFFFFFF};
    struct Case {
        int sw;
        std::vector<uint32_t> expected;
    } cases[] = {
        {2, {0xFF000000, 0xFFFFFFFF}},                                    // the same size: the same pixels
        {3, {0xFF000000, 0xFF808080, 0xFFFFFFFF}},                        // 144 DPI
        {4, {0xFF000000, 0xFF404040, 0xFFBFBFBF, 0xFFFFFFFF}},            // 192 DPI
    };
    for (const Case& c : cases) {
        const std::vector<uint32_t> out = ScalePixels(ramp, 2, 1, c.sw, 1);
        ASSERT_EQ(out.size(), c.expected.size()) << c.sw;
        for (size_t i = 0; i < out.size(); ++i)
            EXPECT_EQ(out[i], c.expected[i]) << c.sw << " pixel " << i;
    }
    // Every pixel of a scaled opaque picture stays opaque, up to its last row and column.
    const std::vector<uint32_t> opaque(7 * 5, 0xFF3060A0);
    for (unsigned dpi : kDpis) {
        const int sw = ScaleLength(7, dpi), sh = ScaleLength(5, dpi);
        const std::vector<uint32_t> out = ScalePixels(opaque, 7, 5, sw, sh);
        ASSERT_EQ(out.size(), size_t(sw * sh)) << dpi;
        for (uint32_t p : out)
            EXPECT_EQ(p, 0xFF3060A0u) << dpi;
    }
    const std::vector<uint32_t> half(4, 0x80404040);
    for (uint32_t p : ScalePixels(half, 2, 2, 3, 3))
        EXPECT_EQ(p, 0x80404040u);
    EXPECT_TRUE(ScalePixels(ramp, 2, 1, 0, 3).empty());
}

TEST(DpiLayout, ScaledSkinsLeaveNoSeamBetweenPieces) {
    // An opaque skin drawn at DPIs whose factors are not whole numbers, where pieces scaled on their own
    // leave see-through columns, and at 96 DPI in frames whose centre is stretched by factors that are not
    // whole numbers either: every pixel of the frame stays opaque.
    auto image = MakeSlicePicture(24, 24, 6, 6, 6, 6, 0xFF3060A0, 0xFF80A0C0, 0xFFC0D0E0);
    const clGroupStyle style = StyleWithBorders(6, 6, 6, 6);
    for (unsigned dpi : {96u, 120u, 144u, 168u, 192u})
        for (int w : {160, 205}) {
            const int h = w * 9 / 16;
            clBitmap target;
            target.Resize(w, h);
            target.Fill(0);
            {
                Gdiplus::Graphics g(target.GetMemoryDC());
                clStyleRenderer::DrawImageBackground(g, RECT{0, 0, w, h}, image.get(), style, 24, dpi);
                g.Flush(Gdiplus::FlushIntentionSync);
            }
            GdiFlush();
            std::string clearRows, clearColumns;
            for (int y = 1; y < h - 1; ++y)
                if (Alpha(ReadPixel(target, w / 2, y)) < 250) clearRows += std::to_string(y) + " ";
            for (int x = 1; x < w - 1; ++x)
                if (Alpha(ReadPixel(target, x, h / 2)) < 250) clearColumns += std::to_string(x) + " ";
            EXPECT_EQ(clearRows, "") << dpi << " width " << w;
            EXPECT_EQ(clearColumns, "") << dpi << " width " << w;
        }
}

TEST(DpiLayout, HintsMeasureAndDrawAtTheDpi) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    for (int type : {kHintTextWithShadow, kHintTextInFrame, kHintTextNote}) {
        clHintFonts fonts;
        const SIZE at96 = MeasureHint(dc, fonts, "Mail and calendar", type);
        for (unsigned dpi : kDpis) {
            fonts.SetDpi(dpi);
            const SIZE size = MeasureHint(dc, fonts, "Mail and calendar", type);
            EXPECT_EQ(size.cx, ScaleLength(int(at96.cx), dpi)) << type << " at " << dpi;
            EXPECT_EQ(size.cy, ScaleLength(int(at96.cy), dpi)) << type << " at " << dpi;
            clBitmap surface;
            DrawHint(surface, fonts, "Mail and calendar", type, RECT{0, 0, 0, 0}, 1, 1);
            ASSERT_EQ(surface.GetWidth(), size.cx) << type << " at " << dpi;
            ASSERT_EQ(surface.GetHeight(), size.cy) << type << " at " << dpi;
            // The text fills the larger picture: the covered part grows with the area, so nothing is drawn
            // at 96-DPI size into a corner.
            int covered = 0, coveredRight = 0;
            for (int y = 0; y < size.cy; ++y)
                for (int x = 0; x < size.cx; ++x)
                    if (Alpha(ReadPixel(surface, x, y)) > 128) {
                        ++covered;
                        if (x > size.cx * 3 / 4) ++coveredRight;
                    }
            EXPECT_GT(coveredRight, 0) << type << " at " << dpi;
            EXPECT_GT(covered, 20) << type << " at " << dpi;
        }
    }
    DeleteDC(dc);
}

TEST(DpiLayout, HintGapsScale) {
    const RECT window = {100, 300, 400, 420}, work = {0, 0, 1920, 1040};
    const SIZE hint = {80, 30};
    struct Case {
        unsigned dpi;
        int aboveY, besideX;
    } cases[] = {{96, 300 + 60 - 20 - 5 - 30, 405}, {144, 300 + 60 - 20 - 8 - 30, 408}, {192, 300 + 60 - 20 - 10 - 30, 410}};
    for (const Case& c : cases) {
        const clGroupHintPlace above =
            PlaceGroupHint(kHintAboveItem, {150, 60}, 40, {60, 60}, window, hint, work, c.dpi);
        EXPECT_EQ(above.position.y, c.aboveY) << c.dpi;
        const clGroupHintPlace beside =
            PlaceGroupHint(kHintBesideGroup, {150, 60}, 40, {60, 60}, window, hint, work, c.dpi);
        EXPECT_EQ(beside.position.x, c.besideX) << c.dpi;
    }
}

TEST(DpiLayout, DragPicturesScale) {
    struct Case {
        unsigned dpi;
        LONG w, h;
    } cases[] = {{96, 44, 45}, {144, 66, 68}, {192, 88, 90}};
    for (const Case& c : cases) {
        const SIZE size = DragPictureSize({ScaleLength(34.0, c.dpi), ScaleLength(35.0, c.dpi)}, c.dpi);
        EXPECT_EQ(size.cx, c.w) << c.dpi;
        EXPECT_EQ(size.cy, c.h) << c.dpi;
    }
}

TEST(DpiLayout, DragArrowScales) {
    for (unsigned dpi : kDpis) {
        Gdiplus::PointF points[3];
        ArrowTriangle(100, points, dpi);
        const float side = float(ScaleLength(16, dpi));
        EXPECT_FLOAT_EQ(points[1].X - points[0].X, side) << dpi;
        EXPECT_FLOAT_EQ(points[2].Y, side) << dpi;
        EXPECT_FLOAT_EQ(points[0].X + points[1].X, 100.0f - (100 - int(side)) % 2) << dpi;
    }
}

TEST(DpiLayout, DialogPiecesDrawnByTheProgramFollowTheDialogsDpi) {
    struct Case {
        unsigned dpi;
        RECT swatch;
        int padding;
    } cases[] = {
        // A 4:1 control: every pixel more of margin above and below widens each side by 4.
        {96, {5, 39, 27, 61}, 50},
        {144, {8, 33, 41, 66}, 70},
        {192, {10, 28, 54, 72}, 90},
    };
    for (const Case& c : cases) {
        const RECT swatch = ColorSwatchRect(RECT{0, 0, 300, 100}, c.dpi);
        EXPECT_TRUE(EqualRect(&swatch, &c.swatch))
            << c.dpi << ": " << swatch.left << "," << swatch.top << "," << swatch.right << "," << swatch.bottom;
        EXPECT_EQ(PreviewSidePadding(400, 100, SIZE{100, 30}, ScaleLength(10, c.dpi)), c.padding) << c.dpi;
    }
    // The gallery's sample groups are drawn at the DPI they are made for.
    clTestEnvironment env;
    for (unsigned dpi : kDpis)
        for (const std::unique_ptr<clGroup>& sample : MakeSampleGroups(env, dpi))
            EXPECT_EQ(sample->GetDpi(), dpi) << sample->GetTypeName();
}

TEST(DpiChange, TheNewDpiComesFromTheMessage) {
    struct Case {
        WPARAM wParam;
        unsigned dpi;
    } cases[] = {{MAKEWPARAM(144, 144), 144}, {MAKEWPARAM(192, 192), 192}, {MAKEWPARAM(96, 96), 96}, {0, 96}};
    for (const Case& c : cases)
        EXPECT_EQ(DpiOfChange(c.wParam), c.dpi) << c.wParam;
}

TEST(DpiChange, GroupTakesTheSuggestedPlaceInsideAWorkArea) {
    // A 96-DPI monitor on the left (taskbar at its bottom) and a 192-DPI monitor right of it whose taskbar
    // is on its left edge; a third one above the first, at negative coordinates.
    const clMonitorArrangement monitors = {
        {"A", {0, 0, 1920, 1080}, {0, 0, 1920, 1040}},
        {"B", {1920, 0, 5760, 2160}, {2000, 0, 5760, 2160}},
        {"C", {0, -1200, 1600, 0}, {0, -1200, 1600, 0}},
    };
    struct Case {
        const char* what;
        RECT suggested;
        SIZE size;
        POINT expected;
    } cases[] = {
        {"fits where suggested", {2500, 300, 2700, 400}, {400, 200}, {2500, 300}},
        {"taskbar on the left of the landing monitor", {1930, 300, 2130, 400}, {400, 200}, {2000, 300}},
        {"grown past the bottom of its monitor", {3000, 2050, 3200, 2150}, {400, 200}, {3000, 1960}},
        {"past the bottom of the first monitor's work area", {100, 950, 300, 1000}, {200, 100}, {100, 940}},
        {"negative coordinates above", {1500, -150, 1700, -50}, {200, 120}, {1400, -150}},
        {"larger than the work area: its top-left edge wins",
         {2100, 100, 2300, 200},
         {4000, 300},
         {2000, 100}},
    };
    for (const Case& c : cases) {
        const POINT at = DpiChangedPosition(monitors, c.suggested, c.size);
        EXPECT_EQ(at.x, c.expected.x) << c.what;
        EXPECT_EQ(at.y, c.expected.y) << c.what;
    }
    // Without monitors the suggestion is taken as it is.
    const POINT bare = DpiChangedPosition({}, RECT{-5, -7, 10, 10}, SIZE{50, 50});
    EXPECT_EQ(bare.x, -5);
    EXPECT_EQ(bare.y, -7);
}

} // namespace
