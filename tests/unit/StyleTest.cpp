/*
 * Tests the style layer piece by piece: number parsing and scaling by icon size, the reflection
 * clip parser and where it places its figure, reading style.ini, the library that lists built-in
 * and folder styles per kind, the renderer that holds one active style per kind and draws it, and
 * the nine-slice split of a background picture. A style goes from style.ini through
 * clGroupStyle::Load into clStyleLibrary, and ApplyStyle makes it active in clStyleRenderer. The
 * renderer calls its switch hook before and after swapping the active record. Most tests build
 * throwaway folders in a TempDir; one test reads the style folders shipped beside the program.
 */
#include "styles/GroupStyle.h"
#include "styles/StyleLibrary.h"
#include "styles/StyleRenderer.h"
#include "items/Bitmap.h"
#include "StyleFixtures.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <vector>

namespace {

// Names of a kind's styles in library order. The list is empty for a kind that StylesOfKind
// rejects, because StylesOfKind clears the list first.
std::vector<std::string> Names(const clStyleLibrary& library, int kind) {
    std::vector<const clGroupStyle*> styles;
    library.StylesOfKind(kind, styles);
    std::vector<std::string> names;
    for (const clGroupStyle* s : styles)
        names.push_back(s->name);
    return names;
}

// Converted to pairs so gtest can compare and print whole point lists.
std::vector<std::pair<LONG, LONG>> Pairs(const std::vector<POINT>& points) {
    std::vector<std::pair<LONG, LONG>> pairs;
    for (const POINT& p : points)
        pairs.push_back({p.x, p.y});
    return pairs;
}

// A 100 x 50 rectangle at the origin that clip figures are placed on. A negative clip coordinate
// counts back from its right or bottom edge.
const RECT kReference = {0, 0, 100, 50};

} // namespace

// ---- numbers and scaling ----

TEST(StyleNumbers, ParsesLikeTheProfileReaderExpects) {
    struct Case {
        const char* text;
        int32_t expected;
    } cases[] = {{"12", 12}, {"  12", 12},  {"+7", 7},  {"-3px", -3}, {"abc", 0},
                 {"", 0},    {"12 34", 12}, {"- 5", 0}, {"\t-8", -8}, {"0x10", 0}};
    // The cases show the reading rules. Leading blanks and one sign are skipped, and digits are
    // read up to the first other character. Text with no digit right after the sign reads 0. So "-
    // 5" is 0, "-3px" is -3, "12 34" is 12, and "0x10" stops at the x.
    for (const Case& c : cases)
        EXPECT_EQ(ParseStyleInt(c.text), c.expected) << "'" << c.text << "'";
}

TEST(StyleNumbers, OffsetsScaleWithTheIconSizeHalfUp) {
    struct Case {
        int32_t value;
        int iconSize;
        int expected;
    } cases[] = {{10, 16, 8},  {10, 24, 10}, {10, 48, 17}, {-3, 16, -2},
                 {-3, 24, -3}, {-3, 48, -5}, {0, 48, 0}};
    for (const Case& c : cases) {
        // At icon size 24 values pass unchanged. At 48 they grow about 1.7 times (10 → 17, -3 →
        // -5), and at 16 they shrink to about three quarters (10 → 8), each rounded half up.
        EXPECT_EQ(ScaleReferencePixels(c.value, c.iconSize), c.expected) << c.value << " at " << c.iconSize;
        // The frame moves inwards by the scaled amount on every side (outwards for negative values).
        clGroupStyle style;
        style.leftOffset = style.topOffset = style.rightOffset = style.bottomOffset = c.value;
        // With value 10 at size 48, the frame {100, 200, 300, 260} becomes {117, 217, 283, 243}.
        RECT frame = StyleFrameRect(RECT{100, 200, 300, 260}, style, c.iconSize);
        EXPECT_EQ(frame.left, 100 + c.expected);
        EXPECT_EQ(frame.top, 200 + c.expected);
        EXPECT_EQ(frame.right, 300 - c.expected);
        EXPECT_EQ(frame.bottom, 260 - c.expected);
    }
}

// ---- reflection clip ----

struct ClipCase {
    const char* name;
    const char* text;
    int iconSize;
    int32_t kind;
    // Placed points in the order the text gives them. The same points, as a set, are compared with
    // the path's corners.
    std::vector<std::pair<LONG, LONG>> points; // placed on kReference, polyline only
    RECT ellipse;                              // placed on kReference, ellipse only
};

// gtest calls this to print a failing parameter as its clip text and icon size instead of raw
// bytes.
void PrintTo(const ClipCase& c, std::ostream* os) {
    *os << '"' << c.text << "\" at " << c.iconSize;
}

class StyleClip : public testing::TestWithParam<ClipCase> {};

// Checks the parser, the two placement functions and BuildReflectionClip against the same expected
// figure, so all three paths agree.
TEST_P(StyleClip, ParsesAndPlacesTheFigure) {
    const ClipCase& c = GetParam();
    clClipFigure figure = ParseClipText(c.text);
    ASSERT_EQ(figure.kind, c.kind);
    // The scale for the icon size. At 24 it leaves reference pixels as they are, and at 48 it
    // turns -1 into -1.7.
    const double scale = ReferenceScale(c.iconSize);
    if (c.kind == kClipPolyline) {
        EXPECT_EQ(Pairs(PlaceClipPoints(figure.points, kReference, scale)), c.points);
    }
    if (c.kind == kClipEllipse) {
        RECT r = PlaceClipEllipse(figure.insets, kReference, scale);
        EXPECT_EQ(r.left, c.ellipse.left);
        EXPECT_EQ(r.top, c.ellipse.top);
        EXPECT_EQ(r.right, c.ellipse.right);
        EXPECT_EQ(r.bottom, c.ellipse.bottom);
    }

    // The record gives the same answer through the path it builds.
    clGroupStyle style;
    style.clipText = c.text;
    Gdiplus::GraphicsPath path;
    // BuildReflectionClip returns whether it built a figure. Either way it leaves its parse in
    // clipKind and sets clipParsed to 1.
    EXPECT_EQ(style.BuildReflectionClip(path, kReference, scale), c.kind != kClipNone);
    EXPECT_EQ(style.clipKind, c.kind);
    EXPECT_EQ(style.clipParsed, 1);
    if (c.kind == kClipPolyline) {
        Gdiplus::PathData data;
        path.GetPathData(&data);
        // Compared as a set of corners, so the point order and any repeated closing point in the
        // path do not matter.
        std::set<std::pair<LONG, LONG>> corners;
        for (INT i = 0; i < data.Count; ++i)
            corners.insert({static_cast<LONG>(data.Points[i].X), static_cast<LONG>(data.Points[i].Y)});
        const std::set<std::pair<LONG, LONG>> expected(c.points.begin(), c.points.end());
        EXPECT_EQ(corners, expected);
    }
    if (c.kind == kClipEllipse) {
        Gdiplus::RectF bounds;
        path.GetBounds(&bounds);
        EXPECT_NEAR(bounds.X, c.ellipse.left, 0.01);
        EXPECT_NEAR(bounds.GetRight(), c.ellipse.right, 0.01);
    }
    // A rejected clip leaves both the path and the stored points empty.
    if (c.kind == kClipNone) {
        EXPECT_EQ(path.GetPointCount(), 0);
        EXPECT_TRUE(style.clipPoints.empty());
    }
}

// The cases fix the parsing rules. Polyline numbers pair up as x,y and need at least six; an odd
// trailing x gets y = 0. Blanks inside a number are dropped ("1 0" is 10). Empty pieces read 0.
// The keyword may stand anywhere, needs no blank after it, and its own piece reads 0. An ellipse
// takes left, top, right and bottom insets, needs four numbers, and ignores extras. Ellipse wins
// over polyline. Keywords are case-sensitive. At 48 the inset 20 scales to 34, so the bottom is 50
// - 34 = 16.
INSTANTIATE_TEST_SUITE_P(
    Style, StyleClip,
    testing::Values(
        ClipCase{"triangle_at_24",
                 "polyline 0,0, -1,0, -1,-1",
                 24,
                 kClipPolyline,
                 {{0, 0}, {99, 0}, {99, 49}},
                 {}},
        // -1.7 rounds half up to -2.
        ClipCase{"triangle_at_48",
                 "polyline 0,0, -1,0, -1,-1",
                 48,
                 kClipPolyline,
                 {{0, 0}, {98, 0}, {98, 48}},
                 {}},
        ClipCase{"five_integers_invalid", "polyline 1,2,3,4,5", 24, kClipNone, {}, {}},
        ClipCase{"seven_integers_end_at_y0",
                 "polyline 1,2,3,4,5,6,7",
                 24,
                 kClipPolyline,
                 {{1, 2}, {3, 4}, {5, 6}, {7, 0}},
                 {}},
        ClipCase{"blanks_ignored_inside_numbers",
                 "polyline 1 0,2, 3,4,5,6",
                 24,
                 kClipPolyline,
                 {{10, 2}, {3, 4}, {5, 6}},
                 {}},
        ClipCase{
            "empty_pieces_read_as_zero", "polyline5,,5,,5,", 24, kClipPolyline, {{5, 0}, {5, 0}, {5, 0}}, {}},
        ClipCase{"keyword_in_the_middle",
                 "6,7, polyline ,8,9,10",
                 24,
                 kClipPolyline,
                 {{6, 7}, {0, 8}, {9, 10}},
                 {}},
        ClipCase{"ellipse_without_comma_invalid", "ellipse 5", 24, kClipNone, {}, {}},
        ClipCase{"ellipse_extra_integers_ignored", "ellipse 2,2,2,2,9", 24, kClipEllipse, {}, {2, 2, 98, 48}},
        ClipCase{"ellipse_scaled_at_48", "ellipse 10, 3, 0, 20", 48, kClipEllipse, {}, {17, 5, 100, 16}},
        ClipCase{"ellipse_three_integers_invalid", "ellipse 1,2,3", 24, kClipNone, {}, {}},
        ClipCase{"ellipse_wins_over_polyline",
                 "ellipse 1,1,1,1, polyline 0,0,5,0,5,5",
                 24,
                 kClipEllipse,
                 {},
                 {1, 1, 99, 49}},
        ClipCase{"no_keyword", "1,2,3,4,5,6", 24, kClipNone, {}, {}},
        ClipCase{"keyword_is_case_sensitive", "Polyline 1,2,3,4,5,6", 24, kClipNone, {}, {}},
        ClipCase{"empty", "", 24, kClipNone, {}, {}}),
    [](const testing::TestParamInfo<ClipCase>& info) { return std::string(info.param.name); });

TEST(StyleClipRecord, AFailedParseIsNotRetriedUntilReset) {
    clGroupStyle style;
    // Two points are too few for a polyline, so this parse fails.
    style.clipText = "polyline 1,2";
    Gdiplus::GraphicsPath path;
    EXPECT_FALSE(style.BuildReflectionClip(path, kReference, 1.0));
    style.clipText = "polyline 1,2,3,4,5,6";
    // The failed parse is remembered in the record. The corrected text is not read because
    // clipParsed is already set.
    EXPECT_FALSE(style.BuildReflectionClip(path, kReference, 1.0));
    // ResetClip clears the parse state, so the next build reads clipText afresh. Scale 1.0 places
    // the points unscaled.
    style.ResetClip();
    EXPECT_TRUE(style.BuildReflectionClip(path, kReference, 1.0));
    // "polyline 1,2,3,4,5,6" gives three points.
    EXPECT_EQ(style.clipPoints.size(), 3u);
}

TEST(StyleClipRecord, CopiesCarryTheParsedFigure) {
    clGroupStyle style;
    style.name = "A";
    style.clipText = "ellipse 1,2,3,4";
    style.EnsureClipParsed();
    // The copy keeps clipKind, clipInsets and clipParsed. BuildReflectionClip therefore uses the
    // stored ellipse and never reads the changed text.
    clGroupStyle copy = style;
    copy.clipText = "garbage";
    Gdiplus::GraphicsPath path;
    EXPECT_TRUE(copy.BuildReflectionClip(path, kReference, 1.0));
    EXPECT_EQ(copy.clipKind, kClipEllipse);
    EXPECT_EQ(copy.clipInsets[3], 4);
    // == holds even though clipText differs, so the comparison leaves clipText out.
    EXPECT_TRUE(copy == style);
}

// ---- style.ini ----

TEST(StyleLoad, ReadsEveryKey) {
    TempDir dir;
    // The ini uses \r\n line ends and spreads keys over five sections: [StyleGroup] holds group,
    // [background] holds the picture and the frame numbers, [separator] a second picture,
    // [reflection] the clip, and [Name] the caption offset.
    std::string folder =
        MakeStyleFolder(dir.Path(), "line", "Full",
                        "[StyleGroup]\r\ngroup=7\r\n"
                        "[background]\r\nimage=bg.png\r\nleft_offset=-3\r\ntop_offset=4\r\n"
                        "right_offset=5\r\nbottom_offset=6x\r\nleft_width=11\r\ntop_height=12\r\n"
                        "right_width=13\r\nbottom_height=14\r\n"
                        "[separator]\r\nimage=sep.png\r\n"
                        "[reflection]\r\nclip_path=ellipse 1,2,3,4\r\n"
                        "[Name]\r\nbottom_offset=21\r\n");
    clGroupStyle style;
    ASSERT_TRUE(style.Load(folder));
    EXPECT_EQ(style.groupNumber, 7);
    // Picture keys come back joined to the folder path, which already ends in a backslash.
    EXPECT_EQ(style.backgroundImagePath, folder + "bg.png");
    EXPECT_EQ(style.separatorImagePath, folder + "sep.png");
    EXPECT_EQ(style.leftOffset, -3);
    EXPECT_EQ(style.topOffset, 4);
    EXPECT_EQ(style.rightOffset, 5);
    // "6x" reads as 6 under the ParseStyleInt rules.
    EXPECT_EQ(style.bottomOffset, 6);
    EXPECT_EQ(style.leftWidth, 11);
    EXPECT_EQ(style.topHeight, 12);
    EXPECT_EQ(style.rightWidth, 13);
    EXPECT_EQ(style.bottomHeight, 14);
    // A non-empty clip_path turns hasReflectionClip on. The text is kept but not parsed, so
    // clipParsed stays 0 until the clip is first used.
    EXPECT_EQ(style.hasReflectionClip, 1);
    EXPECT_EQ(style.clipText, "ellipse 1,2,3,4");
    EXPECT_EQ(style.clipParsed, 0);
    EXPECT_EQ(style.captionBottomOffset, 21);
    EXPECT_EQ(style.CaptionBottomOffset(), 21);
    // Load leaves the name, the built-in flag and the clip kind to the caller.
    EXPECT_EQ(style.name, "");
    EXPECT_EQ(style.builtIn, 0);
    EXPECT_EQ(style.clipKind, kClipNone);
}

TEST(StyleLoad, KeysAndSectionsIgnoreCase) {
    // Section and key names match in any case. This differs from the clip keywords, which are
    // case-sensitive.
    TempDir dir;
    std::string folder =
        MakeStyleFolder(dir.Path(), "line", "Case", "[BACKGROUND]\r\nImage=bg.png\r\nLEFT_OFFSET=9\r\n");
    clGroupStyle style;
    ASSERT_TRUE(style.Load(folder));
    EXPECT_EQ(style.leftOffset, 9);
}

TEST(StyleLoad, OnlyAnImageLeavesEveryNumberAtZero) {
    TempDir dir;
    std::string folder = MakeStyleFolder(dir.Path(), "line", "Bare", "[background]\r\nimage=bg.png\r\n");
    clGroupStyle style;
    ASSERT_TRUE(style.Load(folder));
    for (int32_t v : {style.groupNumber, style.leftOffset, style.topOffset, style.rightOffset,
                      style.bottomOffset, style.leftWidth, style.topHeight, style.rightWidth,
                      style.bottomHeight, style.hasReflectionClip, style.captionBottomOffset})
        EXPECT_EQ(v, 0);
    EXPECT_EQ(style.separatorImagePath, "");
    // The frame is the layout's rectangle and the centre piece takes the whole image but its last column.
    const RECT rect = {3, 4, 83, 44};
    // Zero offsets leave the frame equal to the layout rectangle even at size 48.
    RECT frame = StyleFrameRect(rect, style, 48);
    EXPECT_TRUE(EqualRect(&frame, &rect));
    // With zero borders, piece 0 (the centre) covers the whole frame. It reads only 11 of the
    // picture's 12 columns, the same one-column shortfall seen in PiecesMapBordersOneToOne, but
    // all 10 rows.
    auto pieces = NineSlicePieces(frame, style, 12, 10);
    EXPECT_TRUE(EqualRect(&pieces[0].dest, &rect));
    EXPECT_EQ(pieces[0].srcX, 0);
    EXPECT_EQ(pieces[0].srcY, 0);
    EXPECT_EQ(pieces[0].srcWidth, 11);
    EXPECT_EQ(pieces[0].srcHeight, 10);
}

TEST(StyleLoad, MissingOrEmptyValuesKeepWhatTheRecordHeld) {
    TempDir dir;
    // left_offset= and clip_path= are present but empty, and top_height is absent. Every value set
    // on the record beforehand has to survive the load.
    std::string folder =
        MakeStyleFolder(dir.Path(), "line", "Keep",
                        "[background]\r\nimage=bg.png\r\nleft_offset=\r\n[reflection]\r\nclip_path=\r\n");
    clGroupStyle style;
    style.leftOffset = 4;
    style.topHeight = 6;
    style.clipText = "ellipse 1,1,1,1";
    style.hasReflectionClip = 1;
    style.clipParsed = 1;
    style.clipPoints.push_back(POINT{1, 1});
    ASSERT_TRUE(style.Load(folder));
    EXPECT_EQ(style.leftOffset, 4);
    EXPECT_EQ(style.topHeight, 6);
    EXPECT_EQ(style.clipText, "ellipse 1,1,1,1");
    EXPECT_EQ(style.hasReflectionClip, 1);
    // The clip is parsed afresh after a load.
    EXPECT_EQ(style.clipParsed, 0);
    // The stored points are dropped together with the parse flag, so the next build starts from
    // clipText.
    EXPECT_TRUE(style.clipPoints.empty());
}

TEST(StyleLoad, FailsWithoutUsableFiles) {
    TempDir dir;
    struct Case {
        const char* name;
        const char* ini;   // nullptr: no style.ini
        const char* image; // picture file written beside it
    } cases[] = {
        {"NoIni", nullptr, "bg.png"},
        {"NoImageKey", "[background]\r\nleft_offset=3\r\n", "bg.png"},
        {"MissingImage", "[background]\r\nimage=gone.png\r\n[reflection]\r\nclip_path=ellipse 1,1,1,1\r\n",
         "bg.png"},
        {"ImageIsAFolder", "[background]\r\nimage=sub\r\n", ""},
    };
    for (const Case& c : cases) {
        std::string folder = MakeStyleFolder(dir.Path(), "line", c.name, c.ini ? c.ini : "", c.image);
        // sub is made in every case folder, so the ImageIsAFolder case names a folder where a
        // picture is expected.
        CreateDirectoryA((folder + "sub").c_str(), nullptr);
        // MakeStyleFolder always writes style.ini, so the NoIni case deletes it afterwards.
        if (!c.ini) DeleteFileA((folder + "style.ini").c_str());
        clGroupStyle style;
        style.groupNumber = 99;
        EXPECT_FALSE(style.Load(folder)) << c.name;
        // A failed load does not leave a reflection clip on, even in MissingImage, whose ini names
        // a clip.
        EXPECT_EQ(style.hasReflectionClip, 0) << c.name;
        // Only a missing ini is shown to leave the record's fields untouched. For the other cases
        // the test does not check groupNumber.
        if (!c.ini) {
            EXPECT_EQ(style.groupNumber, 99);
        }
    }
}

TEST(StyleLoad, CaptionOffsetOfBuiltInsIsTen) {
    clGroupStyle style;
    style.captionBottomOffset = 30;
    style.builtIn = 1;
    // captionBottomOffset holds 30, yet a built-in answers 10.
    EXPECT_EQ(style.CaptionBottomOffset(), 10);
}

// ---- the library ----

TEST(StyleLibrary, BuiltInsComeFirstThenTheLoadableFolders) {
    TempDir dir;
    const std::string styles = dir.File("styles");
    const std::string ok = "[background]\r\nimage=bg.png\r\n";
    MakeStyleFolder(styles, "line", "Beta", ok);
    MakeStyleFolder(styles, "line", "Alpha", ok);
    // The fixture writes bg.png but the ini names missing.png, so NoImage fails to load and is
    // left out of the list.
    MakeStyleFolder(styles, "line", "NoImage", "[background]\r\nimage=missing.png\r\n");
    MakeStyleFolder(styles, "line", "NoIni", ok);
    DeleteFileA((styles + "\\line\\NoIni\\style.ini").c_str());
    // A loose file beside the style folders is not a style.
    WriteFileBytes(styles + "\\line\\loose.ini", ok);
    // A folder may reuse a built-in's name. It is listed after the two vertical built-ins, which
    // gives two entries called Internal1.
    MakeStyleFolder(styles, "vertical", "Internal1", ok);
    // other is not a kind folder, so Stray is never read.
    MakeStyleFolder(styles, "other", "Stray", ok);

    clStyleLibrary library(styles);
    library.Load();
    std::vector<std::string> line = Names(library, kStyleKindLine);
    // Three built-ins plus Alpha and Beta. NoImage, NoIni and loose.ini are dropped.
    ASSERT_EQ(line.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(line.begin(), line.begin() + 3),
              (std::vector<std::string>{"Circle Stand", "Internal1", "Internal2"}));
    // Folder styles are compared as a set, so the test does not fix their order among themselves.
    EXPECT_EQ(std::set<std::string>(line.begin() + 3, line.end()), (std::set<std::string>{"Alpha", "Beta"}));
    EXPECT_EQ(Names(library, kStyleKindCircle), (std::vector<std::string>{"Circle Stand"}));
    EXPECT_EQ(Names(library, kStyleKindVertical),
              (std::vector<std::string>{"Internal1", "Internal2", "Internal1"}));

    // A folder style takes its folder's name; built-ins carry their fixed numbers.
    clGroupStyle alpha;
    ASSERT_TRUE(library.FindStyle(kStyleKindLine, "Alpha", alpha));
    EXPECT_EQ(alpha.name, "Alpha");
    EXPECT_EQ(alpha.builtIn, 0);
    EXPECT_EQ(alpha.backgroundImagePath, styles + "\\line\\Alpha\\bg.png");

    // A lookup by a name a folder shares with a built-in finds the built-in.
    clGroupStyle internal1;
    ASSERT_TRUE(library.FindStyle(kStyleKindVertical, "Internal1", internal1));
    EXPECT_EQ(internal1.builtIn, 1);
    // 5 is the built-in's own offset. The folder's ini sets no offset at all.
    EXPECT_EQ(internal1.leftOffset, 5);

    // Loading again starts from scratch.
    library.Load();
    // Still 5 and not 7, so nothing is added twice.
    EXPECT_EQ(Names(library, kStyleKindLine).size(), 5u);
}

TEST(StyleLibrary, BuiltInsHaveTheirNumbers) {
    struct Case {
        int kind;
        const char* name;
        int32_t group, offset;
    } cases[] = {{kStyleKindLine, "Circle Stand", -1, 0},  {kStyleKindLine, "Internal1", -2, 0},
                 {kStyleKindLine, "Internal2", -3, 0},     {kStyleKindCircle, "Circle Stand", -1, 0},
                 {kStyleKindVertical, "Internal1", -1, 5}, {kStyleKindVertical, "Internal2", -2, 4}};
    // A folder that does not exist leaves only the built-ins.
    clStyleLibrary library("Z:\\no\\such\\folder");
    library.Load();
    for (const Case& c : cases) {
        clGroupStyle style;
        ASSERT_TRUE(library.FindStyle(c.kind, c.name, style));
        EXPECT_EQ(style.name, c.name);
        EXPECT_EQ(style.groupNumber, c.group) << c.name;
        EXPECT_EQ(style.leftOffset, c.offset);
        EXPECT_EQ(style.bottomOffset, c.offset);
        EXPECT_EQ(style.builtIn, 1);
        EXPECT_EQ(style.backgroundImagePath, "");
        EXPECT_EQ(style.CaptionBottomOffset(), 10);
    }
    EXPECT_EQ(Names(library, kStyleKindLine).size(), 3u);
    // The fallback is a blank built-in with no name and zero offsets. It is what an unknown name
    // activates below.
    EXPECT_EQ(library.Fallback().name, "");
    EXPECT_EQ(library.Fallback().builtIn, 1);
    EXPECT_EQ(library.Fallback().leftOffset, 0);
}

TEST(StyleLibrary, NameLookupIsCaseSensitiveAndFallsBack) {
    TempDir dir;
    const std::string styles = dir.File("styles");
    MakeStyleFolder(styles, "line", "Theme1", "[background]\r\nimage=bg.png\r\n");
    clStyleLibrary library(styles);
    library.Load();
    clStyleRenderer renderer(dir.Path());

    clGroupStyle out;
    out.name = "before";
    // FindStyle still returns true for "theme1" but leaves out unchanged. Names match exactly,
    // case included, so nothing was copied.
    EXPECT_TRUE(library.FindStyle(kStyleKindLine, "theme1", out));
    EXPECT_EQ(out.name, "before");

    ASSERT_TRUE(library.ApplyStyle(kStyleKindLine, "Theme1", renderer));
    EXPECT_EQ(renderer.ActiveStyle(kStyleKindLine)->name, "Theme1");
    EXPECT_EQ(renderer.IsActiveBuiltIn(kStyleKindLine), 0);
    EXPECT_NE(renderer.ActiveImage(kStyleKindLine), nullptr);

    // An unknown name activates the blank built-in fallback, which has no picture.
    ASSERT_TRUE(library.ApplyStyle(kStyleKindLine, "theme1", renderer));
    EXPECT_EQ(renderer.ActiveStyle(kStyleKindLine)->name, "");
    EXPECT_EQ(renderer.IsActiveBuiltIn(kStyleKindLine), 1);
    EXPECT_EQ(renderer.ActiveImage(kStyleKindLine), nullptr);
}

TEST(StyleLibrary, UnknownKindsChangeNothing) {
    TempDir dir;
    clStyleLibrary library(dir.Path());
    library.Load();
    clStyleRenderer renderer(dir.Path());
    // The list starts with two entries, which shows that StylesOfKind empties it even when it
    // fails.
    std::vector<const clGroupStyle*> list(2, nullptr);
    clGroupStyle out;
    out.name = "kept";
    // The kinds are 0 to 2, so -1, 3 and 100 all lie outside them.
    for (int kind : {-1, 3, 100}) {
        EXPECT_FALSE(library.StylesOfKind(kind, list));
        EXPECT_TRUE(list.empty());
        EXPECT_FALSE(library.FindStyle(kind, "Internal1", out));
        EXPECT_EQ(out.name, "kept");
        EXPECT_FALSE(library.ApplyStyle(kind, "Internal1", renderer));
        EXPECT_EQ(renderer.ActiveStyle(kind), nullptr);
        EXPECT_EQ(renderer.IsActiveBuiltIn(kind), 0);
        EXPECT_EQ(renderer.ActiveHasReflectionClip(kind), 0);
        EXPECT_EQ(BuiltInStyles(kind).size(), 0u);
        EXPECT_EQ(BuiltInFigure(kind, "Internal1"), -1);
    }
}

// Every style folder shipped beside the program loads; the default names resolve once their art is there.
TEST(StyleLibrary, EveryDeliveredFolderLoads) {
    const std::string styles = OutFolder() + "\\styles";
    clStyleLibrary library(styles);
    library.Load();
    clStyleRenderer renderer(OutFolder());
    for (int kind = 0; kind < kStyleKindCount; ++kind) {
        std::vector<std::string> listed = Names(library, kind);
        const std::string kindFolder = styles + "\\" + StyleKindFolder(kind) + "\\";
        WIN32_FIND_DATAA found;
        HANDLE find = FindFirstFileA((kindFolder + "*").c_str(), &found);
        // A kind with no folder shipped is skipped.
        if (find == INVALID_HANDLE_VALUE) continue;
        do {
            std::string entry = found.cFileName;
            // Only subfolders are styles. "." and ".." are the folder itself and its parent.
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || entry == "." || entry == "..")
                continue;
            SCOPED_TRACE(kindFolder + entry);
            EXPECT_NE(std::find(listed.begin(), listed.end(), entry), listed.end()) << "not listed";
            clGroupStyle style;
            // A folder named like a built-in resolves to the built-in, as
            // BuiltInsComeFirstThenTheLoadableFolders shows, and has no picture of its own to
            // check.
            if (!library.FindStyle(kind, entry, style) || style.builtIn) continue;
            // The picture decodes, and its borders fit inside it.
            renderer.SetActiveStyle(kind, style);
            Gdiplus::Image* image = renderer.ActiveImage(kind);
            ASSERT_NE(image, nullptr) << "picture does not decode";
            // The centre reads width - left - right - 1 columns, so a strict less-than keeps that
            // count from going negative. The centre uses the full height between the top and
            // bottom borders, so equality is allowed there.
            EXPECT_LT(style.leftWidth + style.rightWidth, static_cast<int>(image->GetWidth()));
            EXPECT_LE(style.topHeight + style.bottomHeight, static_cast<int>(image->GetHeight()));
            // A clip_path that does not parse shows up in the active record as kClipNone.
            if (style.hasReflectionClip) {
                EXPECT_NE(renderer.ActiveStyle(kind)->clipKind, kClipNone) << "bad clip";
            }
        } while (FindNextFileA(find, &found));
        FindClose(find);
    }
    // Each default is checked only when its folder has been shipped.
    const struct {
        int kind;
        const char* name;
    } defaults[] = {{kStyleKindLine, "Theme11"}, {kStyleKindCircle, "Theme6"}};
    for (const auto& d : defaults) {
        if (!PathExists(styles + "\\" + StyleKindFolder(d.kind) + "\\" + d.name)) continue;
        clGroupStyle style;
        // The return value is not checked. A failed lookup leaves the name empty, which the next
        // line then catches.
        library.FindStyle(d.kind, d.name, style);
        EXPECT_EQ(style.name, d.name);
    }
}

// ---- the renderer ----

namespace {

// Records the line kind's active name at each hook call, which shows whether the swap happened
// before or after that call.
class RecordingHook : public clIStyleSwitchHook {
public:
    explicit RecordingHook(clStyleRenderer& r) : renderer(r) {}
    void StopAllRendering() override {
        calls.push_back("stop:" + renderer.ActiveStyle(kStyleKindLine)->name);
    }
    void RepaintAllAndStartRendering() override {
        calls.push_back("start:" + renderer.ActiveStyle(kStyleKindLine)->name);
    }
    clStyleRenderer& renderer;
    std::vector<std::string> calls;
};

} // namespace

TEST(StyleRenderer, StartsWithBlankBuiltInsAndTheStandPictures) {
    TempDir dir;
    // The renderer reads stand_line.png for the line kind and stand_circle.png for the circle kind
    // from the folder it is given. The vertical kind has no stand picture.
    ASSERT_TRUE(WriteSolidPng(dir.File("stand_line.png"), 20, 6, 0x80FFFFFF));
    ASSERT_TRUE(WriteSolidPng(dir.File("stand_circle.png"), 30, 8, 0x80FFFFFF));
    clStyleRenderer renderer(dir.Path());
    for (int kind = 0; kind < kStyleKindCount; ++kind) {
        EXPECT_EQ(renderer.ActiveStyle(kind)->name, "");
        EXPECT_EQ(renderer.IsActiveBuiltIn(kind), 1);
    }
    ASSERT_NE(renderer.ActiveImage(kStyleKindLine), nullptr);
    EXPECT_EQ(renderer.ActiveImage(kStyleKindLine)->GetWidth(), 20u);
    ASSERT_NE(renderer.ActiveImage(kStyleKindCircle), nullptr);
    EXPECT_EQ(renderer.ActiveImage(kStyleKindCircle)->GetWidth(), 30u);
    EXPECT_EQ(renderer.ActiveImage(kStyleKindVertical), nullptr);

    // A folder without those files leaves the line kind with no image.
    clStyleRenderer bare(dir.File("nothing"));
    EXPECT_EQ(bare.ActiveImage(kStyleKindLine), nullptr);
}

TEST(StyleRenderer, SwitchingStopsRenderingAroundTheChange) {
    TempDir dir;
    const std::string styles = dir.File("styles");
    MakeStyleFolder(styles, "line", "Clip",
                    "[background]\r\nimage=bg.png\r\n[reflection]\r\nclip_path=ellipse 1,1,1,1\r\n");
    MakeStyleFolder(styles, "vertical", "Clip",
                    "[background]\r\nimage=bg.png\r\n[reflection]\r\nclip_path=ellipse 1,1,1,1\r\n");
    clStyleLibrary library(styles);
    library.Load();
    clStyleRenderer renderer(dir.Path());
    RecordingHook hook(renderer);
    renderer.SetStyleSwitchHook(&hook);

    ASSERT_TRUE(library.ApplyStyle(kStyleKindLine, "Clip", renderer));
    // stop sees the old blank name and start sees the new one, so the record is swapped between
    // the two calls.
    EXPECT_EQ(hook.calls, (std::vector<std::string>{"stop:", "start:Clip"}));
    EXPECT_EQ(renderer.ActiveHasReflectionClip(kStyleKindLine), 1);
    // The active record arrives parsed, so render threads only read it.
    EXPECT_EQ(renderer.ActiveStyle(kStyleKindLine)->clipParsed, 1);
    EXPECT_EQ(renderer.ActiveStyle(kStyleKindLine)->clipKind, kClipEllipse);

    ASSERT_TRUE(library.ApplyStyle(kStyleKindVertical, "Clip", renderer));
    // The vertical kind never reports a reflection clip, even with clip_path set.
    EXPECT_EQ(renderer.ActiveHasReflectionClip(kStyleKindVertical), 0);

    hook.calls.clear();
    // Kind 7 is not a kind, so the switch is refused without calling the hook.
    renderer.SetActiveStyle(7, clGroupStyle());
    EXPECT_TRUE(hook.calls.empty());
    // With no hook set, the switch still happens.
    renderer.SetStyleSwitchHook(nullptr);
    library.ApplyStyle(kStyleKindLine, "Internal2", renderer);
    EXPECT_TRUE(hook.calls.empty());
    EXPECT_EQ(renderer.ActiveStyle(kStyleKindLine)->name, "Internal2");
}

TEST(StyleRenderer, AnUndecodablePictureLeavesTheKindWithoutImage) {
    TempDir dir;
    const std::string styles = dir.File("styles");
    // An empty image name means the fixture writes no picture, so the test writes its own bytes
    // that are not a picture.
    std::string folder = MakeStyleFolder(styles, "circle", "Broken", "[background]\r\nimage=bg.png\r\n", "");
    WriteFileBytes(folder + "bg.png", "not a picture");
    clStyleLibrary library(styles);
    library.Load();
    // Load accepts a file that does not decode, so Broken is listed beside Circle Stand.
    EXPECT_EQ(Names(library, kStyleKindCircle).size(), 2u);
    clStyleRenderer renderer(dir.Path());
    ASSERT_TRUE(library.ApplyStyle(kStyleKindCircle, "Broken", renderer));
    EXPECT_EQ(renderer.ActiveImage(kStyleKindCircle), nullptr);
    EXPECT_EQ(renderer.IsActiveBuiltIn(kStyleKindCircle), 0);

    clBitmap picture;
    picture.Resize(40, 20);
    picture.Fill(0);
    {
        Gdiplus::Graphics g(picture.GetMemoryDC());
        renderer.DrawActiveBackground(g, RECT{0, 0, 40, 20}, kStyleKindCircle, 24);
    }
    // An image style without a decoded image draws nothing, so every pixel stays 0.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(ReadPixel(picture, x, y), 0u);
}

TEST(StyleRenderer, BuiltInFiguresFollowTheName) {
    struct Case {
        int kind;
        const char* name;
        int figure;
    } cases[] = {{kStyleKindLine, "Circle Stand", kBuiltInStandEllipse},
                 {kStyleKindLine, "Internal1", kBuiltInLightPanel},
                 {kStyleKindLine, "Internal2", kBuiltInDarkPanel},
                 {kStyleKindLine, "", kBuiltInStandEllipse},
                 {kStyleKindCircle, "Internal2", kBuiltInStandEllipse},
                 {kStyleKindCircle, "", kBuiltInStandEllipse},
                 {kStyleKindVertical, "Internal2", kBuiltInDarkPanel},
                 {kStyleKindVertical, "Internal1", kBuiltInLightPanel},
                 {kStyleKindVertical, "", kBuiltInLightPanel}};
    // An empty or unknown name falls back to each kind's default: the stand ellipse for line, the
    // light panel for vertical. A circle style gets the ellipse whatever its name.
    for (const Case& c : cases)
        EXPECT_EQ(BuiltInFigure(c.kind, c.name), c.figure) << c.kind << " " << c.name;
}

// ---- nine-slice ----

TEST(StyleNineSlice, PiecesMapBordersOneToOne) {
    const clGroupStyle style = StyleWithBorders(3, 4, 5, 6);
    // The frame is 100 x 60 and the picture 30 x 40, with borders 3, 4, 5, 6. Across, the
    // destination splits at 13 and 105, and the source right border starts at 30 - 5 = 25. The
    // centre reads 21 columns, one short of 30 - 3 - 5 = 22, but all 40 - 4 - 6 = 30 rows. Pieces
    // run centre, left, right, top, bottom, then the corners.
    auto p = NineSlicePieces(RECT{10, 20, 110, 80}, style, 30, 40);
    struct Expect {
        RECT dest;
        int x, y, w, h;
    } expected[9] = {
        {{13, 24, 105, 74}, 3, 4, 21, 30}, // centre: one source column short
        {{10, 24, 13, 74}, 0, 4, 3, 30},    {{105, 24, 110, 74}, 25, 4, 5, 30},
        {{13, 20, 105, 24}, 3, 0, 21, 4},   {{13, 74, 105, 80}, 3, 34, 21, 6},
        {{10, 20, 13, 24}, 0, 0, 3, 4},     {{105, 20, 110, 24}, 25, 0, 5, 4},
        {{105, 74, 110, 80}, 25, 34, 5, 6}, {{10, 74, 13, 80}, 0, 34, 3, 6},
    };
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(EqualRect(&p[i].dest, &expected[i].dest));
        EXPECT_EQ(p[i].srcX, expected[i].x);
        EXPECT_EQ(p[i].srcY, expected[i].y);
        EXPECT_EQ(p[i].srcWidth, expected[i].w);
        EXPECT_EQ(p[i].srcHeight, expected[i].h);
    }
}

TEST(StyleNineSlice, CornersKeepTheirSizeAndEdgesStretch) {
    const Gdiplus::ARGB red = 0xFFFF0000, green = 0xFF00FF00, blue = 0xFF0000FF;
    // A 16 x 16 picture with 4-pixel borders: red corners, green edges and a blue centre.
    auto image = MakeSlicePicture(16, 16, 4, 4, 4, 4, red, green, blue);
    clGroupStyle style;
    style.leftWidth = style.topHeight = style.rightWidth = style.bottomHeight = 4;
    style.leftOffset = 10; // 17 pixels at icon size 48

    clBitmap picture;
    picture.Resize(100, 60);
    picture.Fill(0);
    {
        Gdiplus::Graphics g(picture.GetMemoryDC());
        // Drawn at 48, where the left offset moves the frame's left side to x = 17.
        clStyleRenderer::DrawImageBackground(g, RECT{0, 0, 100, 60}, image.get(), style, 48);
        // The second call passes no image. The checks below hold only if that call adds nothing to
        // the picture.
        clStyleRenderer::DrawImageBackground(g, RECT{0, 0, 100, 60}, nullptr, style, 48);
    }
    // Opaque and within 40 on each channel of the expected colour, which allows for filtering at
    // the pieces' edges.
    auto isColour = [&](int x, int y, Gdiplus::ARGB c) {
        uint32_t p = ReadPixel(picture, x, y);
        return Alpha(p) == 255 && std::abs(Red(p) - Red(c)) < 40 && std::abs(Green(p) - Green(c)) < 40 &&
               std::abs(Blue(p) - Blue(c)) < 40;
    };
    // Left of the frame stays clear.
    for (int y = 0; y < 60; ++y)
        EXPECT_EQ(Alpha(ReadPixel(picture, 16, y)), 0) << y;
    // Corners: 4 x 4 at every corner of the frame (17, 0, 100, 60), unscaled.
    for (auto corner : {std::pair<int, int>{17, 0}, {96, 0}, {17, 56}, {96, 56}})
        for (int dy = 0; dy < 4; ++dy)
            for (int dx = 0; dx < 4; ++dx)
                EXPECT_TRUE(isColour(corner.first + dx, corner.second + dy, red))
                    << corner.first + dx << "," << corner.second + dy;
    // ... and no larger.
    for (auto beyond :
         {std::pair<int, int>{22, 1}, {17, 5}, {94, 1}, {99, 5}, {22, 58}, {17, 54}, {94, 58}, {99, 54}})
        EXPECT_FALSE(isColour(beyond.first, beyond.second, red)) << beyond.first << "," << beyond.second;
    // Edges: stretched along, 4 pixels across. Points stay two pixels clear of the joins, where the
    // bicubic filter may mix neighbouring pieces.
    for (int x : {24, 40, 60, 93}) {
        // Rows 0, 3, 56 and 59 lie inside the 4-pixel top and bottom edges.
        for (int y : {0, 3, 56, 59})
            EXPECT_TRUE(isColour(x, y, green)) << x << "," << y;
    }
    // Columns 17, 20, 96 and 99 are the outer and inner columns of the left and right edges, at
    // heights between the corners.
    for (int y : {6, 30, 48}) {
        for (int x : {17, 20, 96, 99})
            EXPECT_TRUE(isColour(x, y, green)) << x << "," << y;
    }
    // The centre fills everything between the borders.
    for (int y : {6, 30, 48})
        for (int x : {24, 50, 93})
            EXPECT_TRUE(isColour(x, y, blue)) << x << "," << y;
}
