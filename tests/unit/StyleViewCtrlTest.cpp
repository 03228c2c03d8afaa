/*
 * Unit tests for the style picker's layout, hit-test and scroll helpers, its style ordering, and
 * the two window controls that show styles. The free functions are checked against worked numbers.
 * The controls run as real windows inside hidden popup parents and are driven with SendMessageA.
 * They report back by posting messages, which the tests count with PeekMessageA. The single-style
 * preview draws from the shared test gallery, so its styles come from the shared test environment.
 */
#include "dialogs/SelectGroupStyleDlg.h"
#include "styles/GroupStyle.h"
#include "dialogs/StyleGallery.h"
#include "StyleTestSupport.h"
#include "dialogs/StyleViewCtrl.h"

#include "StyleFixtures.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// RECT has no equality operator, so the checks compare all four edges here.
bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// With default metrics the numbers show a 15 margin, a 15 gap between cells and 25 more between
// sections. Cells step by 50 + 15 = 65, and the content size is the last cell's right or bottom
// plus the margin: 195 + 15 = 210 and 65 + 15 = 80.
TEST(StyleCellLayout, RowsWrapBeforeTheRightMarginAndSectionsAddTheirGap) {
    const clStyleListMetrics m;
    SIZE content;
    std::vector<RECT> cells = LayoutStyleCells({3}, 300, SIZE{50, 50}, m, &content);
    ASSERT_EQ(3u, cells.size());
    EXPECT_TRUE(SameRect(RECT{15, 15, 65, 65}, cells[0]));
    EXPECT_TRUE(SameRect(RECT{80, 15, 130, 65}, cells[1]));
    EXPECT_TRUE(SameRect(RECT{145, 15, 195, 65}, cells[2]));
    EXPECT_EQ(210, content.cx);
    EXPECT_EQ(80, content.cy);

    // x + width must stay strictly left of the right margin: 145 + 50 < 200 - 15 fails, so a new row.
    cells = LayoutStyleCells({3}, 200, SIZE{50, 50}, m, &content);
    // The third cell starts the second row at 65 + 15 = 80, back at the left margin.
    EXPECT_TRUE(SameRect(RECT{15, 80, 65, 130}, cells[2]));

    // Too narrow for even one cell: the first row stays empty and every cell gets its own row.
    cells = LayoutStyleCells({2, 1}, 80, SIZE{50, 50}, m, &content);
    ASSERT_EQ(3u, cells.size());
    // At width 80 the first cell would end at 65, which is not left of 80 − 15, so row one stays
    // empty and the first cell starts at 80.
    EXPECT_EQ(80, cells[0].top);
    EXPECT_EQ(145, cells[1].top);
    // After a section: last bottom + vertical gap + section gap, then again a row of its own.
    EXPECT_EQ(195 + 15 + 25 + 65, cells[2].top);
    EXPECT_EQ(15, cells[2].left);
    EXPECT_EQ(cells[2].bottom + 15, content.cy);

    // Here both cells of each section fit on one row, and the second section starts at 15 + 40 +
    // 15 + 25 = 95 with no empty row.
    cells = LayoutStyleCells({2, 2}, 400, SIZE{60, 40}, m, &content);
    EXPECT_EQ(15, cells[1].top);
    EXPECT_EQ(15 + 40 + 15 + 25, cells[2].top);
    EXPECT_EQ(15, cells[2].left);
}

TEST(StyleCellLayout, HitTestIncludesLeftAndTopOnly) {
    const std::vector<RECT> cells = {{15, 15, 65, 65}, {80, 15, 130, 65}};
    // Cells are half-open: a point on the left or top edge is inside, one on the right or bottom
    // edge (65) is not, and x = 70 falls in the gap and gives −1.
    const struct {
        POINT p;
        int cell;
    } cases[] = {{{15, 15}, 0}, {{64, 64}, 0}, {{65, 30}, -1}, {{30, 65}, -1}, {{70, 30}, -1}, {{80, 15}, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(c.cell, CellAt(cells, c.p)) << c.p.x << "," << c.p.y;
}

TEST(ScrollRules, SizesGetDefaultsAndRequestsMoveAsTheBarsDo) {
    // Zero page and line sizes default to a tenth: the page is 1000/10 = 100 and 400/10 = 40, and
    // the line is a tenth of that page, 10 and 4.
    clScrollSizes s = NormaliseScrollSizes({1000, 400}, {0, 0}, {0, 0});
    EXPECT_EQ(100, s.page.cx);
    EXPECT_EQ(40, s.page.cy);
    EXPECT_EQ(10, s.line.cx);
    EXPECT_EQ(4, s.line.cy);
    // A negative total width becomes 0, and a negative page or line width becomes 1, while a given
    // page height of 7 is kept.
    s = NormaliseScrollSizes({-5, 20}, {-1, 7}, {-3, 0});
    EXPECT_EQ(0, s.total.cx);
    EXPECT_EQ(1, s.page.cx);
    EXPECT_EQ(1, s.line.cx);
    EXPECT_EQ(7, s.page.cy);
    EXPECT_EQ(0, s.line.cy); // a tenth of 7

    const struct {
        int request, expected;
    } cases[] = {{SB_LINEUP, 95},     {SB_LINEDOWN, 105}, {SB_PAGEUP, 60},         {SB_PAGEDOWN, 140},
                 {SB_THUMBTRACK, 33}, {SB_TOP, 0},        {SB_BOTTOM, 0x7FFFFFFF}, {SB_THUMBPOSITION, 100},
                 {SB_ENDSCROLL, 100}, {0xFF, 100}};
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, ScrollRequestTarget(c.request, 100, 5, 40, 33)) << c.request;

    const RECT client = {0, 0, 200, 100};
    const struct {
        SIZE total;
        bool h, v;
    } bars[] = {{{150, 80}, false, false},
                {{300, 80}, true, false},
                {{150, 300}, false, true},
                // Each bar alone fits; the room the other takes makes both necessary.
                {{190, 95}, false, false},
                {{190, 200}, true, true},
                {{300, 95}, true, true}};
    // The client is 200 by 100 and the bars are 17 thick. For 190 by 200 the vertical bar leaves
    // 183 of width, under 190, so the horizontal bar follows. For 300 by 95 the horizontal bar
    // leaves 83 of height, under 95.
    for (const auto& b : bars) {
        const auto needed = ScrollBarsNeeded(b.total, client, 17, 17);
        EXPECT_EQ(b.h, needed.first) << b.total.cx << "x" << b.total.cy;
        EXPECT_EQ(b.v, needed.second) << b.total.cx << "x" << b.total.cy;
    }
    EXPECT_EQ(300 - (100 - 425), CentredScrollPos(300, 400, 50, 200));
}

TEST(ScrollRules, PreviewPaddingKeepsTheControlsAspect) {
    // A 2:1 control and a composite 50 high: exactly the cell width of 100, no extra.
    EXPECT_EQ(0, PreviewSidePadding(200, 100, SIZE{100, 30}));
    // The padding moves by a quarter of the first argument's difference from 200. So 400 gives 50,
    // 100 gives −25 (padding can be negative), and 211 gives 2.75, which rounds up to 3.
    EXPECT_EQ(50, PreviewSidePadding(400, 100, SIZE{100, 30}));
    EXPECT_EQ(-25, PreviewSidePadding(100, 100, SIZE{100, 30}));
    EXPECT_EQ(3, PreviewSidePadding(211, 100, SIZE{100, 30})); // 2.75 rounds up
}

// Sets only the name and group number; everything else keeps clGroupStyle's defaults.
clGroupStyle Style(const std::string& name, int number) {
    clGroupStyle s;
    s.name = name;
    s.groupNumber = number;
    return s;
}

TEST(PickerOrder, BuiltInsStayFirstThenPositiveNumbersAscendingThenTheRest) {
    // Numbers −1 and −2 lead in input order, then 1 and 3 ascending, then 0, 0 and −4 in input
    // order. So −4 is not ranked with −1 and −2 even though it is negative.
    const std::vector<clGroupStyle> all = {Style("A", -1),    Style("B", -2),  Style("three", 3),
                                           Style("zero", 0),  Style("one", 1), Style("none", 0),
                                           Style("minus", -4)};
    std::vector<const clGroupStyle*> in;
    for (const auto& s : all)
        in.push_back(&s);
    std::vector<std::string> names;
    for (const clGroupStyle* s : PickerStyleOrder(in))
        names.push_back(s->name);
    EXPECT_EQ((std::vector<std::string>{"A", "B", "one", "three", "zero", "none", "minus"}), names);
}

// A real list view in a plain parent window.
class StyleListViewTest : public ::testing::Test {
protected:
    // The parent is never shown; messages go straight to the view. Thirty cells in a 300 by 200
    // view are what the scroll test expects to need a vertical bar.
    void SetUp() override {
        parent = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(view.Create(parent, 0));
        MoveWindow(view, 0, 0, 300, 200, TRUE);
        std::vector<clStyleSection> sections(1);
        for (int i = 0; i < 30; ++i)
            sections[0].push_back(clStyleCell{"S" + std::to_string(i), nullptr});
        view.SetSections(sections);
        view.AddListener(parent, WM_APP + 1);
        view.AddListener(parent, WM_APP + 2); // same window: ignored
        view.notifyWindow = parent;
        view.doubleClickMessage = WM_APP + 3;
    }
    void TearDown() override {
        view.DestroyWindow();
        DestroyWindow(parent);
    }
    // Counts and removes every posted message of one id from the parent's queue, so each later
    // check starts from zero.
    int Posted(UINT message) {
        int n = 0;
        MSG msg;
        while (PeekMessageA(&msg, parent, message, message, PM_REMOVE))
            ++n;
        return n;
    }

    HWND parent = nullptr;
    clGroupStylesViewCtrl view;
};

TEST_F(StyleListViewTest, ClicksSelectCellsAndTellListenersOnlyOfChanges) {
    // The point 20,20 lies in the first cell. The change is posted once to the first listener, and
    // the second registration for the same window added nothing.
    SendMessageA(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
    EXPECT_EQ("S0", view.SelectedStyle());
    EXPECT_EQ(1, Posted(WM_APP + 1));
    EXPECT_EQ(0, Posted(WM_APP + 2));
    // Selecting the style that is already selected is no change, so nothing is posted.
    view.SelectStyle("S0");
    EXPECT_EQ(0, Posted(WM_APP + 1));
    // Between cells nothing changes; a double click there still reaches the owner.
    SendMessageA(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(70, 20));
    EXPECT_EQ("S0", view.SelectedStyle());
    // The double click goes to notifyWindow as doubleClickMessage, not as a selection change.
    SendMessageA(view, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(70, 20));
    EXPECT_EQ(1, Posted(WM_APP + 3));
    EXPECT_EQ(0, Posted(WM_APP + 1));
}

TEST_F(StyleListViewTest, ScrollsByRequestsAndCentresAStyle) {
    ASSERT_TRUE(view.HasVerticalBar());
    EXPECT_FALSE(view.HasHorizontalBar());
    view.HandleScroll(SB_LINEDOWN * 256 + 0xFF, 0);
    const int line = view.ScrollPos(SB_VERT);
    EXPECT_GT(line, 0);
    // Neither a thumb position nor an end-scroll request moves the view, so the line-down position
    // stays.
    view.HandleScroll(SB_THUMBPOSITION * 256 + 0xFF, 0);
    view.HandleScroll(SB_ENDSCROLL * 256 + 0xFF, 0);
    EXPECT_EQ(line, view.ScrollPos(SB_VERT));
    view.HandleScroll(SB_BOTTOM * 256 + 0xFF, 0);
    const int bottom = view.ScrollPos(SB_VERT);
    EXPECT_GT(bottom, line);
    // The click point is a content point once the view has scrolled.
    const RECT last = view.Layout().back().first;
    // Layout rectangles are in content coordinates, so subtracting the scroll position gives the
    // client y of the last cell.
    SendMessageA(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(last.left + 2, last.top - bottom + 2));
    EXPECT_EQ("S29", view.SelectedStyle());
    view.HandleScroll(SB_TOP * 256 + 0xFF, 0);
    EXPECT_EQ(0, view.ScrollPos(SB_VERT));

    // Centring puts the cell's middle at half the client height, so the expected position is that
    // middle minus half the client's bottom.
    const RECT r = view.Layout()[8].first;
    view.ScrollToStyle("S8");
    RECT client;
    GetClientRect(view, &client);
    EXPECT_EQ(r.top + (r.bottom - r.top) / 2 - client.bottom / 2, view.ScrollPos(SB_VERT));
}

TEST_F(StyleListViewTest, DrawsTheSelectionFrameAndCellPicturesOverTheGradient) {
    // Only S1 gets a picture. Compose renders into the back buffer, which is then read directly.
    clStylePreview preview;
    preview.picture.Resize(50, 50);
    preview.picture.Fill(0xFF0000FF); // opaque red
    view.SetPreview("S1", &preview);
    view.SelectStyle("S0");
    view.Compose();
    const clBitmap& b = view.BackBuffer();
    const RECT c0 = view.Layout()[0].first, c1 = view.Layout()[1].first;
    // Ten pixels in from the cell's corner lands on the picture, so its red covers the gradient.
    const uint32_t red = ReadPixel(b, c1.left + 10, c1.top + 10);
    EXPECT_EQ(255, Red(red));
    EXPECT_EQ(0, Green(red));
    // The selection frame shows lighter than the gradient around the selected cell only.
    const uint32_t framed = ReadPixel(b, c0.left + 10, c0.top + 10);
    // Cell 2 in the same row has neither a picture nor the selection, so it gives the plain
    // gradient. Equal red and blue in the framed pixel show the lighter tint is even across those
    // channels.
    const uint32_t plain = ReadPixel(b, view.Layout()[2].first.left + 10, c0.top + 10);
    EXPECT_GT(Red(framed), Red(plain) + 10);
    EXPECT_EQ(Red(framed), Blue(framed));
}

TEST(SingleStylePreview, ShowsTheStyleFramedInWhiteAndAsksItsOwnerOnAClick) {
    HWND parent = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
    // Built over the shared gallery, so the names it can show come from the shared test
    // environment.
    CGroupStyleViewCtrl control(SharedTestGallery());
    ASSERT_TRUE(control.Create(parent));
    MoveWindow(control, 0, 0, 240, 120, TRUE);
    control.notifyWindow = parent;
    control.clickMessage = WM_APP + 7;

    control.ShowStyle(0, "");
    const clBitmap& b = control.BackBuffer();
    ASSERT_EQ(240, b.GetWidth());
    EXPECT_NE(0xFFFFFFu, ReadPixel(b, 0, 0) & 0xFFFFFF); // an empty name draws nothing

    // The picture for an unknown name is kept as the baseline that Internal2's panel is measured
    // against.
    control.ShowStyle(0, "No Such Style");
    std::vector<uint32_t> itemsOnly;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 240; ++x)
            itemsOnly.push_back(ReadPixel(b, x, y));
    control.ShowStyle(0, "Internal2");
    EXPECT_EQ("Internal2", control.StyleName());
    // White at two opposite corners is the frame.
    EXPECT_EQ(0xFFFFFFu, ReadPixel(b, 0, 0) & 0xFFFFFF);
    EXPECT_EQ(0xFFFFFFu, ReadPixel(b, 239, 119) & 0xFFFFFF);
    // The style's dark panel behind the items changes a good part of the picture.
    int changed = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 240; ++x)
            changed += ReadPixel(b, x, y) != itemsOnly[y * 240 + x];
    // A tenth of 240 × 120 = 28,800 pixels is 2,880.
    EXPECT_GT(changed, 240 * 120 / 10);

    // A press followed by a release posts one clickMessage to notifyWindow.
    SendMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    SendMessageA(control, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    SendMessageA(control, WM_LBUTTONUP, 0, MAKELPARAM(10, 10)); // no press before it: nothing
    MSG msg;
    int clicks = 0;
    while (PeekMessageA(&msg, parent, WM_APP + 7, WM_APP + 7, PM_REMOVE))
        ++clicks;
    EXPECT_EQ(1, clicks);
    // With no fixture here, the test destroys the control and then its parent itself.
    control.DestroyWindow();
    DestroyWindow(parent);
}

} // namespace
