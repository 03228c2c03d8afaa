/*
 * Renders line, circle and vertical groups filled with generated icons and checks each picture.
 * The checks cover the picture's size, pixels with no alpha, the opacity where an icon and its
 * reflection should be, and white caption text. Each picture is also saved as a PNG, doubled in
 * size over a gradient backdrop. A second fixture checks which rectangle the background takes
 * under different active and own styles, and that built-in global styles ignore the reflection
 * flag. Both fixtures apply every layout kind's stored style first. Tests set the environment's
 * reflection and frame flags before building a group, then fill it, lay it out and call Paint
 * before reading GetPicture.
 */
#include "groups/GroupCircle.h"
#include "groups/GroupLine.h"
#include "groups/GroupVertical.h"
#include "items/PlainItems.h"
#include "styles/StyleLibrary.h"
#include "styles/StyleRenderer.h"
#include "GroupTestSupport.h"
#include "StyleFixtures.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

// The TESSALY_BUILD variable replaces OutFolder only when it is set and not empty. A value
// starting with '/' becomes a Z: path with backslashes, so "/tmp/b" becomes "Z:\tmp\b".
std::string PicturesFolder() {
    std::string root = OutFolder();
    const char* build = std::getenv("TESSALY_BUILD");
    if (build && *build) {
        root = build;
        if (root[0] == '/') { // a Unix path: Wine shows it on drive Z:
            root = "Z:" + root;
            for (char& c : root)
                if (c == '/') c = '\\';
        }
    }
    // This runs on every call and its result is ignored, so an existing pictures folder does not
    // stop the path from being returned.
    CreateDirectoryA((root + "\\pictures").c_str(), nullptr);
    return root + "\\pictures";
}

// A 48 x 48 icon: a shaded disc in the given hue with a white bar, so scaling and mirroring show.
std::unique_ptr<Gdiplus::Bitmap> MakeIcon(Gdiplus::Color colour) {
    // A 32-bit ARGB bitmap cleared to alpha 0, so everything outside the disc stays fully
    // transparent.
    std::unique_ptr<Gdiplus::Bitmap> icon(new Gdiplus::Bitmap(48, 48, PixelFormat32bppARGB));
    Gdiplus::Graphics g(icon.get());
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    g.Clear(Gdiplus::Color(0, 0, 0, 0));
    Gdiplus::GraphicsPath disc;
    disc.AddEllipse(2, 2, 44, 44);
    // The gradient runs from white at (16, 14), up and left of the disc's centre, to the given hue
    // along the whole edge. One surround colour is applied to every boundary point.
    Gdiplus::PathGradientBrush shade(&disc);
    shade.SetCenterColor(Gdiplus::Color(255, 255, 255, 255));
    shade.SetCenterPoint(Gdiplus::PointF(16, 14));
    INT count = 1;
    shade.SetSurroundColors(&colour, &count);
    g.FillPath(&shade, &disc);
    Gdiplus::SolidBrush bar(Gdiplus::Color(230, 255, 255, 255));
    // The bar sits in the lower half, so a vertical mirror or a scaled copy is easy to tell apart
    // from the icon itself.
    g.FillRectangle(&bar, 14, 30, 20, 5);
    return icon;
}

// The program's start-up choice: the stored style of each layout, or the fallback when it is missing.
void ApplyStoredStyles(clIGroupEnvironment& env) {
    // Each layout kind from 0 up to kStyleKindCount gets the style name its settings store,
    // resolved against the environment's style set.
    for (int kind = 0; kind < kStyleKindCount; ++kind)
        env.StyleLibrary().ApplyStyle(kind, env.Settings().GetGroupStyleName(kind), env.Styles());
}

// Each test gets a fresh environment with the stored styles applied, plus six differently coloured
// icons. The icons are owned here and outlive every item that points at them.
struct GroupPictures : testing::Test {
    clTestEnvironment env;
    std::vector<std::unique_ptr<Gdiplus::Bitmap>> icons;
    GroupPictures() {
        ApplyStoredStyles(env);
        // Six hues, so groups of up to six items show six different icons.
        const Gdiplus::Color hues[] = {Gdiplus::Color(255, 40, 110, 220), Gdiplus::Color(255, 220, 70, 50),
                                       Gdiplus::Color(255, 60, 170, 80),  Gdiplus::Color(255, 230, 170, 30),
                                       Gdiplus::Color(255, 150, 70, 200), Gdiplus::Color(255, 30, 160, 170)};
        for (const Gdiplus::Color& hue : hues)
            icons.push_back(MakeIcon(hue));
    }

    // When delimiterAt matches an index, a delimiter is appended just before that item. For
    // example, count 5 and delimiterAt 2 give item, item, delimiter, item, item, item; the default
    // -1 never matches. Icons repeat every six items. The 1 x 1 OnResize lets the group lay out as
    // it does when its window is resized.
    void Fill(clGroup& group, int count, int delimiterAt = -1) {
        for (int i = 0; i < count; ++i) {
            if (i == delimiterAt) group.AppendItem(new clDelimiterItem());
            group.AppendItem(new clTestItem("item", icons[i % icons.size()].get()));
        }
        group.OnResize(RECT{0, 0, 1, 1});
    }
};

// The group picture over a desktop-like backdrop, so its transparent and white parts show.
void SaveOnBackdrop(const clBitmap& picture, const std::string& name) {
    const int w = picture.GetWidth(), h = picture.GetHeight();
    // The sheet is twice the picture plus a 20 px margin on each side. A 100 x 50 picture gives a
    // 240 x 140 sheet, with the picture drawn 200 x 100 at (20, 20).
    Gdiplus::Bitmap sheet(2 * (w + 20), 2 * (h + 20), PixelFormat32bppARGB);
    {
        Gdiplus::Graphics g(&sheet);
        Gdiplus::LinearGradientBrush sky(Gdiplus::Point(0, 0), Gdiplus::Point(0, sheet.GetHeight()),
                                         Gdiplus::Color(255, 58, 96, 140), Gdiplus::Color(255, 24, 40, 64));
        g.FillRectangle(&sky, 0, 0, sheet.GetWidth(), sheet.GetHeight());
        // Wraps the picture's pixel memory as premultiplied ARGB. With a negative stride, row 0 is
        // the top row and each later row lies one stride lower in memory.
        Gdiplus::Bitmap view(w, h, -picture.GetStride(), PixelFormat32bppPARGB, picture.GetRow(0));
        // Nearest-neighbour sampling with a half-pixel offset turns each source pixel into a sharp
        // 2 x 2 block, so alpha edges are not blurred.
        g.SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
        g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
        g.DrawImage(&view, Gdiplus::Rect(20, 20, 2 * w, 2 * h), 0, 0, w, h, Gdiplus::UnitPixel);
    }
    const std::string path = PicturesFolder() + "\\" + name + ".png";
    EXPECT_TRUE(SavePng(sheet, path)) << path;
}

// Every pixel keeps at least the alpha-1 fill, so the whole window rectangle takes the mouse.
void ExpectNoHoles(const clBitmap& picture) {
    // Counts the pixels whose alpha is exactly 0; a single one fails the test.
    int holes = 0;
    for (int y = 0; y < picture.GetHeight(); ++y)
        for (int x = 0; x < picture.GetWidth(); ++x)
            if (Alpha(ReadPixel(picture, x, y)) == 0) ++holes;
    EXPECT_EQ(holes, 0);
}

// Scans the half-open rectangle [left, right) x [top, bottom), clipped to the picture. A rectangle
// wholly outside the picture yields 0.
int MaxAlphaIn(const clBitmap& picture, int left, int top, int right, int bottom) {
    int best = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, picture.GetHeight()); ++y)
        for (int x = std::max(left, 0); x < std::min(right, picture.GetWidth()); ++x)
            best = std::max(best, Alpha(ReadPixel(picture, x, y)));
    return best;
}

// Pixels brighter than the threshold in all three colours (the caption's white text).
int WhitePixelsIn(const clBitmap& picture, int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, picture.GetHeight()); ++y)
        for (int x = std::max(left, 0); x < std::min(right, picture.GetWidth()); ++x) {
            uint32_t p = ReadPixel(picture, x, y);
            // All four channels are checked, so nearly transparent light pixels do not count as
            // caption text.
            if (Alpha(p) > 200 && Red(p) > 220 && Green(p) > 220 && Blue(p) > 220) ++n;
        }
    return n;
}

// The picture must start at the origin and match GetSize exactly: its width equals size.right and
// its height equals size.bottom.
void ExpectPictureSize(clGroup& group) {
    RECT size = group.GetSize();
    EXPECT_EQ(group.GetPicture().GetWidth(), size.right);
    EXPECT_EQ(group.GetPicture().GetHeight(), size.bottom);
}

// Three line variants: named with reflection, unnamed and plain, and named with frame and hover.
TEST_F(GroupPictures, Line) {
    struct Variant {
        const char* file;
        const char* name;
        int reflection, frame;
        bool hover;
    } variants[] = {{"group_line", "Work", 1, 0, false},
                    {"group_line_plain", "", 0, 0, false},
                    {"group_line_frame_hover", "Work", 1, 1, true}};
    for (const Variant& v : variants) {
        env.Reflection(v.reflection);
        env.Frame(v.frame);
        clGroupLine group{env};
        group.SetName(v.name);
        // Five icons with a delimiter ahead of the third, so separators appear in the panel.
        Fill(group, 5, 2);
        if (v.hover) {
            // Hovers 3 px right of the second item's position, so the picture is painted in its
            // hover state.
            const clPointD c = group.GetItem(1)->GetPosition();
            group.OnHover(0, {c.x + 3, c.y});
        }
        group.Paint();
        ExpectPictureSize(group);
        const clBitmap& picture = group.GetPicture();
        ExpectNoHoles(picture);
        SaveOnBackdrop(picture, v.file);

        // The first item's icon is drawn where it stands.
        const clPointD c = group.GetItem(0)->GetPosition();
        // Within 4 px of the first item's position, at least one pixel must be fully opaque.
        EXPECT_EQ(MaxAlphaIn(picture, int(c.x) - 4, int(c.y) - 4, int(c.x) + 4, int(c.y) + 4), 255) << v.file;
        // Its reflection lies just under it, on the lower half of the panel.
        const int below = MaxAlphaIn(picture, int(c.x) - 4, int(c.y) + 19, int(c.x) + 4, int(c.y) + 23);
        // The reflection is checked only when the active line style clips a reflection. Otherwise
        // no reflection is expected.
        if (v.reflection && env.Styles().ActiveHasReflectionClip(kStyleKindLine)) {
            EXPECT_GT(below, 60) << v.file;
        }
        // The caption is white text centred in the bottom band.
        const int w = picture.GetWidth(), h = picture.GetHeight();
        // A 60 px wide strip centred across the bottom kCaptionBand rows.
        const int white = WhitePixelsIn(picture, w / 2 - 30, h - kCaptionBand, w / 2 + 30, h);
        if (*v.name) {
            EXPECT_GT(white, 20) << v.file;
        } else {
            // Without a name only the picture height is checked.
            EXPECT_EQ(h, 88);
        }
    }
}

// Circle variants use 6, 4 and 5 items, so the ring is checked with different counts.
TEST_F(GroupPictures, Circle) {
    struct Variant {
        const char* file;
        const char* name;
        int reflection, frame, items;
    } variants[] = {{"group_circle", "Ring", 1, 0, 6},
                    {"group_circle_plain", "", 0, 0, 4},
                    {"group_circle_frame", "Ring", 1, 1, 5}};
    for (const Variant& v : variants) {
        env.Reflection(v.reflection);
        env.Frame(v.frame);
        clGroupCircle group{env};
        group.SetName(v.name);
        Fill(group, v.items);
        group.Paint();
        ExpectPictureSize(group);
        const clBitmap& picture = group.GetPicture();
        ExpectNoHoles(picture);
        SaveOnBackdrop(picture, v.file);

        // The front item stands at (100, 69).
        EXPECT_EQ(MaxAlphaIn(picture, 96, 65, 104, 73), 255) << v.file;
        // Same reflection rule as in the line test, here for the circle kind.
        if (v.reflection && env.Styles().ActiveHasReflectionClip(kStyleKindCircle)) {
            EXPECT_GT(MaxAlphaIn(picture, 96, 91, 104, 95), 40) << v.file;
        }
        const int w = picture.GetWidth(), h = picture.GetHeight();
        if (*v.name) {
            EXPECT_GT(WhitePixelsIn(picture, w / 2 - 30, h - kCaptionBand, w / 2 + 30, h), 20) << v.file;
        }
    }
}

// The vertical layout is expected to ignore both the name and the reflection flag. Each variant is
// painted twice and compared pixel by pixel.
TEST_F(GroupPictures, Vertical) {
    struct Variant {
        const char* file;
        int frame;
    } variants[] = {{"group_vertical", 0}, {"group_vertical_frame", 1}};
    for (const Variant& v : variants) {
        env.Frame(v.frame);
        env.Reflection(1);
        clGroupVertical group{env};
        group.SetName("never drawn");
        Fill(group, 4, 2);
        // The hover point is the first item's exact position, reused below for the bare group so
        // both are painted in the same state.
        const clPointD c = group.GetItem(0)->GetPosition();
        group.OnHover(0, c);
        group.Paint();
        ExpectPictureSize(group);
        const clBitmap& picture = group.GetPicture();
        ExpectNoHoles(picture);
        SaveOnBackdrop(picture, v.file);
        EXPECT_EQ(MaxAlphaIn(picture, int(c.x) - 4, int(c.y) - 4, int(c.x) + 4, int(c.y) + 4), 255);

        // Neither the name nor the reflection setting shows: the same group without both paints the same.
        env.Reflection(0);
        clGroupVertical bare{env};
        Fill(bare, 4, 2);
        bare.OnHover(0, c);
        bare.Paint();
        // ASSERT stops the test before the pixel loop if the heights differ, so the loop never
        // reads past the bare picture.
        ASSERT_EQ(bare.GetPicture().GetHeight(), picture.GetHeight());
        int differing = 0;
        for (int y = 0; y < picture.GetHeight(); ++y)
            for (int x = 0; x < picture.GetWidth(); ++x)
                if (ReadPixel(picture, x, y) != ReadPixel(bare.GetPicture(), x, y)) ++differing;
        EXPECT_EQ(differing, 0) << v.file;
    }
}

// Builds one group per built-in style of every kind: kind 0 is a line, 1 a circle, 2 a vertical.
// Style mode 0 makes the group draw with its own style. Vertical groups get an empty name.
TEST_F(GroupPictures, BuiltInAndOwnStyles) {
    // Built-in panels of every layout, drawn as the group's own style.
    for (int kind = 0; kind < kStyleKindCount; ++kind) {
        for (const clGroupStyle& style : BuiltInStyles(kind)) {
            std::unique_ptr<clGroup> group;
            if (kind == 0) group.reset(new clGroupLine(env));
            if (kind == 1) group.reset(new clGroupCircle(env));
            if (kind == 2) group.reset(new clGroupVertical(env));
            group->SetStyle(style);
            group->SetStyleMode(0);
            group->SetName(kind == 2 ? "" : "Own");
            Fill(*group, 4);
            group->Paint();
            ExpectNoHoles(group->GetPicture());
            // Spaces in style names become underscores, so a style "Circle Stand" is saved as
            // "..._own_Circle_Stand".
            std::string file = std::string("group_") + StyleKindFolder(kind) + "_own_" + style.name;
            for (char& ch : file)
                if (ch == ' ') ch = '_';
            SaveOnBackdrop(group->GetPicture(), file);
        }
    }
}

// ---- which rectangle the background takes ----

struct GroupBackground : testing::Test {
    clTestEnvironment env;
    // Each test starts from the stored styles, then changes the active style itself.
    GroupBackground() { ApplyStoredStyles(env); }

    // Exact, case-sensitive name match. A missing style records a failure but returns a default
    // style, so the test goes on and reports its other checks.
    static clGroupStyle BuiltIn(int kind, const std::string& name) {
        for (const clGroupStyle& style : BuiltInStyles(kind))
            if (style.name == name) return style;
        ADD_FAILURE() << name;
        return clGroupStyle();
    }
};

TEST_F(GroupBackground, LinePanelOrWholeWindowByStyle) {
    clGroupLine group{env};
    AppendItems(group, 4);
    group.SetName("Named");
    group.OnResize(RECT{0, 0, 1, 1});     // as the window does when the render thread resizes it
    const RECT panel = group.PanelRect(); // (14, 43, 194, 73)

    // With this style the background is exactly the panel rectangle.
    env.Styles().SetActiveStyle(kStyleKindLine, BuiltIn(kStyleKindLine, "Circle Stand"));
    RECT r = group.BackgroundRect();
    EXPECT_EQ(r.left, panel.left);
    EXPECT_EQ(r.top, panel.top);
    EXPECT_EQ(r.right, panel.right);
    EXPECT_EQ(r.bottom, panel.bottom);

    // The "Internal" panels reach up to 5.
    env.Styles().SetActiveStyle(kStyleKindLine, BuiltIn(kStyleKindLine, "Internal1"));
    r = group.BackgroundRect();
    EXPECT_EQ(r.top, 5);
    EXPECT_EQ(r.bottom, panel.bottom);

    // A folder style takes the whole picture less the caption band.
    clGroupStyle folder;
    folder.name = "Theme11";
    env.Styles().SetActiveStyle(kStyleKindLine, folder);
    r = group.BackgroundRect();
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, 209);
    EXPECT_EQ(r.bottom, 107 - kCaptionBand);

    // The own style decides once the group uses it.
    group.SetStyle(BuiltIn(kStyleKindLine, "Internal2"));
    group.SetStyleMode(0);
    r = group.BackgroundRect();
    EXPECT_EQ(r.top, 5);
    EXPECT_EQ(r.right, panel.right);
}

TEST_F(GroupBackground, BuiltInGlobalStylesDrawNoReflections) {
    // Both line and circle get this style as the active global style.
    env.Styles().SetActiveStyle(kStyleKindLine, BuiltIn(kStyleKindLine, "Circle Stand"));
    env.Styles().SetActiveStyle(kStyleKindCircle, BuiltIn(kStyleKindCircle, "Circle Stand"));
    // The icon is declared outside the loop so it outlives every group that draws it.
    auto icon = MakeIcon(Gdiplus::Color(255, 200, 40, 40));
    for (int kind : {kStyleKindLine, kStyleKindCircle}) {
        // The two pictures are kept as pointers into groups that stay alive until the comparison
        // ends. The only difference between them is the reflection flag.
        clBitmap* pictures[2] = {};
        std::unique_ptr<clGroup> groups[2];
        for (int reflection = 0; reflection < 2; ++reflection) {
            env.Reflection(reflection);
            groups[reflection].reset(kind == kStyleKindLine ? static_cast<clGroup*>(new clGroupLine(env))
                                                            : static_cast<clGroup*>(new clGroupCircle(env)));
            for (int i = 0; i < 3; ++i)
                groups[reflection]->AppendItem(new clTestItem("i", icon.get()));
            groups[reflection]->OnResize(RECT{0, 0, 1, 1});
            groups[reflection]->Paint();
            pictures[reflection] = &groups[reflection]->GetPicture();
        }
        int differing = 0;
        // Only the first picture's size is used, so both groups are expected to share the same
        // layout.
        for (int y = 0; y < pictures[0]->GetHeight(); ++y)
            for (int x = 0; x < pictures[0]->GetWidth(); ++x)
                if (ReadPixel(*pictures[0], x, y) != ReadPixel(*pictures[1], x, y)) ++differing;
        EXPECT_EQ(differing, 0) << kind;
    }
}

} // namespace
