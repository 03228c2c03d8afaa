#include "core/Settings.h"
#include "items/Bitmap.h"
#include "items/ItemLook.h"
#include "items/Item.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using Gdiplus::ARGB;

std::unique_ptr<Gdiplus::Bitmap> Picture(int w, int h, const std::function<ARGB(int, int)>& pixel) {
    auto b = std::make_unique<Gdiplus::Bitmap>(w, h, PixelFormat32bppARGB);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b->SetPixel(x, y, Gdiplus::Color(pixel(x, y)));
    return b;
}

// A 40 x 40 opaque pattern with a transparent corner, so a shift or a scale shows at once.
ARGB Pattern(int x, int y) {
    if (x < 4 && y < 4) return 0;
    return 0xFF000000u | (x * 6) << 16 | (y * 6) << 8 | 0x40;
}

ARGB At(Gdiplus::Bitmap& b, int x, int y) {
    Gdiplus::Color c;
    b.GetPixel(x, y, &c);
    return c.GetValue();
}

int Alpha(ARGB v) {
    return v >> 24;
}
int Red(ARGB v) {
    return (v >> 16) & 255;
}
int Green(ARGB v) {
    return (v >> 8) & 255;
}
int Blue(ARGB v) {
    return v & 255;
}

struct LookFixture : testing::Test {
    Gdiplus::Bitmap target{64, 64, PixelFormat32bppARGB};
    clLookSettings settings;
    clLookState state;

    LookFixture() {
        settings.itemColor = 0x000000FF; // red (0x00BBGGRR)
        settings.itemContourColor = 0x00FFFFFF;
        settings.glass = true;
        state.cx = 32;
        state.cy = 32;
        state.w = 40;
        state.h = 40;
    }
    void Draw(Gdiplus::Image* picture) {
        Gdiplus::Graphics g(&target);
        g.Clear(Gdiplus::Color(0));
        DrawItemLook(g, state, picture, settings);
    }
};

} // namespace

TEST_F(LookFixture, WithoutFrameTheIconIsDrawnUnchangedAndNothingElse) {
    auto icon = Picture(40, 40, Pattern);
    Draw(icon.get());
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            bool inside = x >= 12 && x < 52 && y >= 12 && y < 52;
            ARGB expected = inside ? Pattern(x - 12, y - 12) : 0;
            ARGB got = At(target, x, y);
            if (Alpha(expected) == 0) {
                ASSERT_EQ(Alpha(got), 0) << x << "," << y;
                continue;
            }
            ASSERT_EQ(Alpha(got), 255) << x << "," << y;
            ASSERT_NEAR(Red(got), Red(expected), 1) << x << "," << y;
            ASSERT_NEAR(Green(got), Green(expected), 1) << x << "," << y;
            ASSERT_NEAR(Blue(got), Blue(expected), 1) << x << "," << y;
        }
}

TEST_F(LookFixture, AlphaZeroDrawsNothingVisible) {
    auto icon = Picture(40, 40, Pattern);
    state.alpha = 0;
    for (bool frame : {false, true}) {
        state.inFrame = frame;
        Draw(icon.get());
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                ASSERT_EQ(Alpha(At(target, x, y)), 0) << frame << " " << x << "," << y;
    }
}

TEST_F(LookFixture, InFrameThePlateSurroundsAnInsetIcon) {
    auto icon = Picture(30, 30, [](int, int) { return 0xFF00FF00u; }); // opaque green
    state.inFrame = true;
    settings.glass = false;
    Draw(icon.get());
    // Item rectangle (12, 12, 40, 40); icon (17, 17, 30, 30).
    for (int y = 17; y < 47; ++y)
        for (int x = 17; x < 47; ++x)
            ASSERT_EQ(At(target, x, y), 0xFF00FF00u) << x << "," << y;
    // The plate: item colour at 50/255 opacity between the contour and the icon.
    for (int x : {14, 15, 48, 49}) {
        ARGB p = At(target, x, 30);
        EXPECT_NEAR(Alpha(p), 50, 3) << x;
        EXPECT_GT(Red(p), 200) << x;
        EXPECT_EQ(Green(p), 0) << x;
    }
    // Outside the item nothing; on the left edge the white contour.
    EXPECT_EQ(At(target, 10, 30), 0u);
    EXPECT_EQ(At(target, 54, 30), 0u);
    ARGB edge = At(target, 12, 30);
    EXPECT_GT(Alpha(edge), 50);
    EXPECT_GT(Green(edge), 100);
}

TEST_F(LookFixture, AtTwiceTheDpiTheFrameInsetDoubles) {
    auto icon = Picture(20, 20, [](int, int) { return 0xFF00FF00u; }); // opaque green
    state.inFrame = true;
    settings.glass = false;
    settings.dpi = 192;
    Draw(icon.get());
    // Item rectangle (12, 12, 40, 40); at 192 DPI the icon sits 10 pixels in: (22, 22, 20, 20).
    for (int y = 22; y < 42; ++y)
        for (int x = 22; x < 42; ++x)
            ASSERT_EQ(At(target, x, y), 0xFF00FF00u) << x << "," << y;
    for (int x : {16, 19, 44, 47}) {
        ARGB p = At(target, x, 30);
        EXPECT_NEAR(Alpha(p), 50, 3) << x;
        EXPECT_EQ(Green(p), 0) << x;
    }
}

TEST_F(LookFixture, GlassBrightensOnlyTheTopQuarter) {
    state.inFrame = true;
    Draw(nullptr); // no picture: frame parts only
    std::vector<ARGB> glass(64), plain(64);
    for (int y = 0; y < 64; ++y)
        glass[y] = At(target, 30, y);
    settings.glass = false;
    Draw(nullptr);
    for (int y = 0; y < 64; ++y)
        plain[y] = At(target, 30, y);
    // The highlight spans rows 12..22 (h / 4 = 10) and fades downwards.
    EXPECT_GT(Alpha(glass[13]), Alpha(plain[13]) + 100);
    EXPECT_GT(Alpha(glass[13]), Alpha(glass[20]));
    for (int y = 24; y < 51; ++y)
        EXPECT_EQ(glass[y], plain[y]) << y;
    EXPECT_EQ(Alpha(plain[13]), Alpha(plain[30]));
}

TEST_F(LookFixture, BlinkBrightensTheIconWithoutFrame) {
    auto icon = Picture(40, 40, [](int, int) { return 0xFF800000u; }); // red 128
    state.blinking = true;
    state.phase = 15;
    Draw(icon.get());
    ARGB p = At(target, 32, 32);
    // 15 / 17 of full scale added to each colour: 128 + 225 saturates, 0 + 225.
    EXPECT_EQ(Alpha(p), 255);
    EXPECT_EQ(Red(p), 255);
    EXPECT_NEAR(Green(p), 225, 2);
    EXPECT_NEAR(Blue(p), 225, 2);
    state.phase = 0;
    Draw(icon.get());
    EXPECT_EQ(At(target, 32, 32), 0xFF800000u);
}

TEST_F(LookFixture, BlinkInFrameLaysAWhiteOverlay) {
    auto icon = Picture(30, 30, [](int, int) { return 0xFF000000u; }); // black
    state.inFrame = true;
    settings.glass = false;
    state.blinking = true;
    state.phase = 15; // overlay alpha 120
    Draw(icon.get());
    ARGB p = At(target, 32, 32);
    EXPECT_EQ(Alpha(p), 255);
    EXPECT_NEAR(Red(p), 120, 2); // the icon itself is not brightened
    EXPECT_EQ(Red(p), Green(p));
    // Over the plate the overlay shows at most 120 of white.
    ARGB plate = At(target, 14, 30);
    EXPECT_LE(Alpha(plate), 50 + 120);
}

// An item that draws with the link item's look, for the picture below.
namespace {

class clLookItem : public clItem {
public:
    explicit clLookItem(Gdiplus::Image* picture) : m_picture(picture) {}
    clItem* Clone() const override { return new clLookItem(m_picture); }
    void DrawShown(Gdiplus::Graphics& g, const clPointD& c, const clSizeD& size, int alpha,
                   const clLookSettings& look) override {
        DrawItemLook(g, *this, c, size, alpha, m_picture, look);
    }
    // Shows a fixed blink phase without running the blink thread.
    void HoldBlink(int phase) {
        m_blinkRunning = phase > 0;
        m_blinkPhase = phase;
    }

private:
    Gdiplus::Image* m_picture;
};

std::unique_ptr<Gdiplus::Bitmap> SampleIcon() {
    auto b = std::make_unique<Gdiplus::Bitmap>(48, 48, PixelFormat32bppARGB);
    Gdiplus::Graphics g(b.get());
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    g.Clear(Gdiplus::Color(0));
    Gdiplus::LinearGradientBrush disc(Gdiplus::Point(0, 2), Gdiplus::Point(0, 46),
                                      Gdiplus::Color(255, 255, 200, 40), Gdiplus::Color(255, 220, 60, 20));
    g.FillEllipse(&disc, 2, 2, 44, 44);
    Gdiplus::SolidBrush white(Gdiplus::Color(255, 255, 255, 255));
    g.FillRectangle(&white, 17, 17, 14, 14);
    return b;
}

CLSID PngEncoder() {
    UINT count = 0, size = 0;
    Gdiplus::GetImageEncodersSize(&count, &size);
    std::vector<char> buf(size);
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buf.data());
    Gdiplus::GetImageEncoders(count, size, codecs);
    for (UINT i = 0; i < count; ++i)
        if (wcscmp(codecs[i].MimeType, L"image/png") == 0) return codecs[i].Clsid;
    return CLSID();
}

std::string PictureFolder() {
    const char* build = std::getenv("TESSALY_BUILD");
    if (!build || !*build) return OutFolder();
    std::string p = build;
    if (!p.empty() && p[0] == '/') { // a Unix path: Wine shows it on drive Z:
        p = "Z:" + p;
        for (char& c : p)
            if (c == '/') c = '\\';
    }
    return p;
}

} // namespace

TEST(ItemLookPicture, RendersPlainFramedGlassAndBlinkingItems) {
    const clSettings defaults;
    clLookSettings look = ReadLookSettings(defaults);
    auto icon = SampleIcon();

    // Columns: plain, framed, framed with glass, blinking frame, blinking without frame, half alpha.
    const int sizes[] = {24, 48};
    const int columns = 6, cell = 64;
    clBitmap picture;
    picture.Resize(columns * cell, 2 * cell);
    picture.Fill(0xFF5A4632); // an opaque slate so white and faint parts show
    {
        Gdiplus::Graphics g(picture.GetMemoryDC());
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < columns; ++col) {
                clLookItem item(icon.get());
                const int s = sizes[row];
                item.SetSize({double(s + 10), double(s + 10)});
                item.SetPosition({col * cell + cell / 2.0, row * cell + cell / 2.0});
                item.SetInFrame(col == 1 || col == 2 || col == 3);
                look.glass = col == 2 || col == 3;
                if (col == 3 || col == 4) item.HoldBlink(10);
                if (col == 5) item.SetAlpha(128);
                item.Draw(g, look);
                EXPECT_EQ(item.needsRedraw, 0);
                item.HoldBlink(0);
            }
    }
    GdiFlush();

    // The picture is premultiplied, bottom-up: hand GDI+ the top row and a negative stride.
    Gdiplus::Bitmap png(picture.GetWidth(), picture.GetHeight(), -picture.GetStride(), PixelFormat32bppPARGB,
                        picture.GetRow(0));
    CLSID clsid = PngEncoder();
    std::string path = PictureFolder() + "\\item_look.png";
    std::wstring wpath(path.begin(), path.end());
    ASSERT_EQ(png.Save(wpath.c_str(), &clsid, nullptr), Gdiplus::Ok) << path;
    EXPECT_TRUE(PathExists(path));

    // The background stays opaque everywhere; the blinking frame is brighter than the still one.
    // Row 96 crosses the 48-pixel items (58 wide, from x = 3); x = 5 lies on the plate, left of the icon.
    uint8_t* still = picture.GetRow(96) + (1 * cell + 5) * 4;
    uint8_t* blink = picture.GetRow(96) + (3 * cell + 5) * 4;
    EXPECT_EQ(still[3], 255);
    EXPECT_GT(blink[0] + blink[1] + blink[2], still[0] + still[1] + still[2] + 100);
}

// A picture kept for another size is drawn from the size and alpha handed over; the item's own state, which
// the interface thread reads for hit tests, is never borrowed for it.
TEST(ItemLookShown, DrawsTheGivenSizeAndAlphaAndLeavesTheItemAlone) {
    auto icon = Picture(40, 40, [](int, int) { return 0xFF0000FFu; }); // opaque blue
    clLookItem item(icon.get());
    item.SetSize({20, 20});
    item.SetAlpha(255);
    Gdiplus::Bitmap target(64, 64, PixelFormat32bppARGB);
    {
        Gdiplus::Graphics g(&target);
        g.Clear(Gdiplus::Color(0));
        item.DrawShown(g, {32, 32}, {40, 40}, 128, clLookSettings());
    }
    EXPECT_NEAR(Alpha(At(target, 13, 13)), 128, 1);
    EXPECT_NEAR(Alpha(At(target, 50, 50)), 128, 1);
    EXPECT_EQ(Alpha(At(target, 10, 32)), 0);
    EXPECT_EQ(item.GetSize().width, 20);
    EXPECT_EQ(item.GetAlpha(), 255);
}
