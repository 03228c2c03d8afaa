// Draws every style of every kind, the built-in ones and those shipped in the styles folder, around a sample
// of plain item squares, and writes one sheet per kind and icon size for a person to look at:
// <build>\sheets\styles_<kind>_<S>.png. The reflection clip of a style shows as a dashed outline.
#include "styles/StyleLibrary.h"
#include "styles/StyleRenderer.h"
#include "items/Bitmap.h"
#include "StyleFixtures.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// One sample group for a kind and an icon size: the picture's size, the rectangle a built-in
// background gets, and the item squares drawn on top of it.
struct Sample {
    int width = 0, height = 0;
    RECT builtInRect = {};             // where the layout puts a code-drawn background
    std::vector<Gdiplus::RectF> items; // back to front
};

// Rounds half up. Half(2.5) is 3 and Half(-2.5) is -2, because floor(-2.0) is -2.
int Half(double v) {
    return static_cast<int>(std::floor(v + 0.5));
}

// The picture of a four-item group without a name, roughly as each layout sizes it.
Sample MakeSample(int kind, int s) {
    Sample sample;
    // c is the item cell, the icon size plus 10. For s = 24 it is 34.
    const int c = s + 10;
    if (kind == kStyleKindLine) {
        const int h = c * 15 / 17, m = Half(c * 1.7);
        const int row = 4 * c + 3 * 5;
        // For s = 24: c = 34, h = 30, m = 58 and row = 151, so the panel is {14, 43, 194, 73}
        // inside a 209 x 88 picture. A row narrower than 100 is widened to 100.
        sample.builtInRect = {m / 4, 3 * m / 4, std::max(row, 100) + m / 4 + m / 2, h + 3 * m / 4};
        sample.width = std::max(row, 100) + 2 * (m / 2);
        sample.height = h + m;
        const RECT& p = sample.builtInRect;
        // Centres the four items in the panel. With the numbers above, (180 - 151) / 2 = 14. Each
        // item's bottom lies 2 pixels above the panel's middle line.
        const int offset = (p.right - p.left - row) / 2;
        for (int i = 0; i < 4; ++i)
            sample.items.push_back(Gdiplus::RectF(static_cast<float>(p.left + offset + i * (c + 5)),
                                                  p.top + (p.bottom - p.top) / 2.0f - c - 2, c, c));
    } else if (kind == kStyleKindCircle) {
        // For s = 24 (c = 34): m = 48, smin = 28, smax = 40 and eh = 50. This gives a 200 x 110
        // picture with the ellipse at {12, 42, 188, 92}.
        const int m = Half(c * 24 / 17.0), smin = Half(c * 14 / 17.0), smax = Half(c * 20 / 17.0);
        const int eh = c * 25 / 17;
        sample.width = Half(c * 100 / 17.0);
        sample.height = m / 4 + eh + m;
        const int bottom = sample.height - m / 4 - m / 8;
        sample.builtInRect = {m / 4, bottom - eh, sample.width - m / 4, bottom};
        const RECT& e = sample.builtInRect;
        const double cx = (e.right - e.left) / 2.0, rx = (e.right - e.left) / 2.0 - smax / 2, ry = eh / 2.0;
        // k shrinks an item linearly with depth. At ry + y = 0 the item is smax, and at ry + y =
        // eh it is smin.
        const double k = double(smax - smin) / eh;
        const double pi = 3.14159265358979;
        // The order 180, 90, 270, 0 goes back, side, side, front, so items are pushed back to
        // front. At 0 degrees y = -ry, so the item is largest and sits lowest. At 180 degrees y =
        // ry and the size drops to smin.
        for (double degrees : {180.0, 90.0, 270.0, 0.0}) {
            const double a = degrees * pi / 180, x = -rx * std::sin(a), y = -ry * std::cos(a);
            const double size = smax - k * std::fabs(ry + y);
            // The item's centre is lifted by half its size plus 3, so its bottom rests 3 pixels
            // above its point on the ellipse.
            const double centreX = e.left + cx + x, centreY = e.top + eh - ry - (y + size / 2 + 3);
            sample.items.push_back(Gdiplus::RectF(static_cast<float>(centreX - size / 2),
                                                  static_cast<float>(centreY - size / 2), size, size));
        }
    } else {
        // For s = 24: m = 58 and column = 151. The picture is 78 wide and max(195, 117) = 195
        // high, and the items start (195 - 151) / 2 = 22 down.
        const int m = Half(c * 1.7);
        const int column = 4 * c + 3 * 5;
        sample.width = m + 20;
        sample.height = std::max(column + (m - c) + 20, 5 + 2 * c + (m - c) + 20);
        sample.builtInRect = {0, 0, sample.width, sample.height};
        const int offset = (sample.height - column) / 2;
        for (int i = 0; i < 4; ++i)
            sample.items.push_back(Gdiplus::RectF(sample.width / 2.0f - c / 2.0f,
                                                  static_cast<float>(offset + i * (c + 5)), c, c));
    }
    return sample;
}

// The picture's pixels as a GDI+ bitmap over the same memory (top row first, so the stride is negative).
std::unique_ptr<Gdiplus::Bitmap> View(const clBitmap& b) {
    // GDI+ uses the given memory in place without copying it, so b must outlive the returned
    // bitmap and keep its size. The pixels are read as premultiplied, which is how ReadPixel
    // describes them.
    return std::unique_ptr<Gdiplus::Bitmap>(
        new Gdiplus::Bitmap(b.GetWidth(), b.GetHeight(), -b.GetStride(), PixelFormat32bppPARGB, b.GetRow(0)));
}

std::string BuildFolder() {
    // Sheets go under TESSALY_BUILD when it is set and not empty. Otherwise they go under
    // OutFolder().
    const char* env = std::getenv("TESSALY_BUILD");
    if (!env || !*env) return OutFolder();
    std::string path = env;
    // ctest hands over the Unix path; Wine shows the Unix root as drive Z:.
    if (path[0] == '/') path = "Z:" + path;
    // For example, /tmp/build becomes Z:\tmp\build.
    for (char& ch : path)
        if (ch == '/') ch = '\\';
    return path;
}

// Draws one style around the sample into the group picture; returns how many pixels the background covers.
int DrawGroup(clStyleRenderer& renderer, int kind, int s, const clGroupStyle& style, const Sample& sample,
              clBitmap& picture) {
    // Fill(0) clears the picture to transparent, so the count below sees only what the background
    // drew.
    picture.Resize(sample.width, sample.height);
    picture.Fill(0);
    renderer.SetActiveStyle(kind, style);
    RECT rect = {0, 0, sample.width, sample.height};
    // A built-in background gets the layout's panel rectangle, while an image style fills the
    // whole picture. Internal line panels start at y = 5 instead of at the layout's top.
    if (renderer.IsActiveBuiltIn(kind)) {
        rect = sample.builtInRect;
        if (kind == kStyleKindLine && style.name.compare(0, 8, "Internal") == 0) rect.top = 5;
    }
    {
        // Scoped so this Graphics is destroyed, and its drawing flushed into the picture, before
        // the pixels are read back.
        Gdiplus::Graphics g(picture.GetMemoryDC());
        renderer.DrawActiveBackground(g, rect, kind, s);
    }
    int covered = 0;
    // Only pixels with alpha above 8 count, so faint pixels do not inflate the coverage.
    for (int y = 0; y < picture.GetHeight(); ++y)
        for (int x = 0; x < picture.GetWidth(); ++x)
            covered += Alpha(ReadPixel(picture, x, y)) > 8;

    Gdiplus::Graphics g(picture.GetMemoryDC());
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    Gdiplus::SolidBrush itemBrush(Gdiplus::Color(230, 200, 205, 215));
    Gdiplus::Pen itemPen(Gdiplus::Color(255, 90, 100, 120), 1);
    for (const Gdiplus::RectF& item : sample.items) {
        g.FillRectangle(&itemBrush, item);
        g.DrawRectangle(&itemPen, item);
    }
    // Works on a copy because BuildReflectionClip records its parse in the style. The renderer's
    // own active record is left as it is.
    clGroupStyle active = *renderer.ActiveStyle(kind);
    Gdiplus::GraphicsPath clip;
    // The outline is drawn only for image styles of the non-vertical kinds. The clip is placed on
    // the whole picture at the scale for icon size s.
    if (kind != kStyleKindVertical && !active.builtIn &&
        active.BuildReflectionClip(clip, RECT{0, 0, sample.width, sample.height}, ReferenceScale(s))) {
        Gdiplus::Pen clipPen(Gdiplus::Color(255, 0, 230, 255), 1);
        clipPen.SetDashStyle(Gdiplus::DashStyleDash);
        g.DrawPath(&clipPen, &clip);
    }
    return covered;
}

} // namespace

TEST(StyleSheet, DrawsEveryStyleOfEveryKind) {
    // A failed CreateDirectoryA is not checked. If the folder cannot be made, the ASSERT on
    // SavePng below reports it.
    const std::string sheets = BuildFolder() + "\\sheets";
    CreateDirectoryA(sheets.c_str(), nullptr);
    clStyleLibrary library(OutFolder() + "\\styles");
    library.Load();
    // The renderer reads its stand pictures from OutFolder, so built-in stand figures draw with
    // the shipped art.
    clStyleRenderer renderer(OutFolder());

    for (int kind = 0; kind < kStyleKindCount; ++kind) {
        std::vector<const clGroupStyle*> styles;
        library.StylesOfKind(kind, styles);
        for (int s : {24, 48}) {
            const Sample sample = MakeSample(kind, s);
            // Vertical samples are narrow (78 pixels wide at s = 24), so their sheets use 8
            // columns where the others use 4.
            const int columns = kind == kStyleKindVertical ? 8 : 4;
            // The extra 24 pixels across and 40 down leave a margin around each picture and room
            // for its name underneath.
            const int cellW = sample.width + 24, cellH = sample.height + 40;
            // Rounds up. For example, 5 styles in 4 columns take 2 rows.
            const int rows = (static_cast<int>(styles.size()) + columns - 1) / columns;
            // The extra 16 pixels are an 8-pixel border around the grid.
            Gdiplus::Bitmap sheet(columns * cellW + 16, rows * cellH + 16, PixelFormat32bppARGB);
            Gdiplus::Graphics out(&sheet);
            // A desktop-like backdrop: a dark blue-green gradient that shows white and dark skins alike.
            Gdiplus::LinearGradientBrush backdrop(Gdiplus::Point(0, 0), Gdiplus::Point(0, sheet.GetHeight()),
                                                  Gdiplus::Color(255, 40, 70, 110),
                                                  Gdiplus::Color(255, 90, 130, 120));
            out.FillRectangle(&backdrop, 0, 0, sheet.GetWidth(), sheet.GetHeight());
            Gdiplus::FontFamily family(L"Arial");
            Gdiplus::Font font(&family, 11, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
            Gdiplus::SolidBrush text(Gdiplus::Color(255, 255, 255, 255));
            Gdiplus::Pen cellPen(Gdiplus::Color(60, 255, 255, 255), 1);

            for (size_t i = 0; i < styles.size(); ++i) {
                const clGroupStyle& style = *styles[i];
                SCOPED_TRACE(std::string(StyleKindFolder(kind)) + " " + style.name + " at " +
                             std::to_string(s));
                clBitmap picture;
                int covered = DrawGroup(renderer, kind, s, style, sample, picture);
                // At least a twentieth of the picture must be covered. For the 209 x 88 line
                // sample at 24, that means more than 919 pixels.
                EXPECT_GT(covered, sample.width * sample.height / 20) << "background hardly visible";

                // Cells start 8 pixels in from the sheet's edge. The picture sits 12 pixels right
                // and 8 pixels down inside its cell, with the faint cell outline 1 pixel around
                // it.
                const int x = 8 + static_cast<int>(i % columns) * cellW + 12;
                const int y = 8 + static_cast<int>(i / columns) * cellH + 8;
                out.DrawRectangle(&cellPen, x - 1, y - 1, sample.width + 1, sample.height + 1);
                auto view = View(picture);
                out.DrawImage(view.get(), x, y, sample.width, sample.height);
                std::wstring name(style.name.begin(), style.name.end());
                if (style.builtIn) name += L" (built in)";
                out.DrawString(name.c_str(), -1, &font,
                               Gdiplus::PointF(static_cast<float>(x), y + sample.height + 6.0f), &text);
            }
            const std::string file =
                sheets + "\\styles_" + StyleKindFolder(kind) + "_" + std::to_string(s) + ".png";
            // ASSERT ends the test at the first sheet that cannot be saved, so no later sheet is
            // attempted.
            ASSERT_TRUE(SavePng(sheet, file)) << file;
            EXPECT_TRUE(PathExists(file));
        }
    }
}
