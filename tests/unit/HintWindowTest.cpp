// The hint window: its size and pointer rules, the three looks read back pixel by pixel, the show and hide
// cycle of the live window, and a sheet of every look for a person to look at: <build>\sheets\hints.png.
#include "items/HintWindow.h"
#include "items/Bitmap.h"
#include "core/Settings.h"
#include "StyleFixtures.h"
#include "ShellTestSupport.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// A pixel with the alpha taken out, so light and dark compare whatever the coverage.
struct Rgba {
    int r, g, b, a;
};

// Undoes premultiplication by scaling each channel by 255 / alpha with integer division, so red
// 100 at alpha 128 comes back as 199. A fully clear pixel returns all zeros instead of dividing by
// zero.
Rgba Straight(const clBitmap& b, int x, int y) {
    const uint32_t p = ReadPixel(b, x, y);
    const int a = Alpha(p);
    if (a == 0) return {0, 0, 0, 0};
    return {Red(p) * 255 / a, Green(p) * 255 / a, Blue(p) * 255 / a, a};
}

// A plain average of the three channels with no weighting, so pure yellow (255, 255, 0) gives 170.
int Luma(const Rgba& p) {
    return (p.r + p.g + p.b) / 3;
}

// Polls until the condition holds and returns false once limitMs have passed. Between polls it
// pumps messages, so the hint window's own messages run on this thread. The tick difference is
// unsigned, so it stays right when the tick counter wraps.
bool Eventually(const std::function<bool()>& condition, int limitMs = 10000) {
    const DWORD start = GetTickCount();
    while (!condition()) {
        if (GetTickCount() - start > static_cast<DWORD>(limitMs)) return false;
        PumpMessages();
        Sleep(5);
    }
    return true;
}

// Polls for a while; false as soon as the condition fails once.
bool Throughout(const std::function<bool()>& condition, int periodMs) {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < static_cast<DWORD>(periodMs)) {
        if (!condition()) return false;
        PumpMessages();
        Sleep(2);
    }
    // One last check after the period, so a failure in the final interval is not missed.
    return condition();
}

RECT WindowRect(HWND wnd) {
    RECT r = {};
    // Gives the window's screen coordinates, or an all-zero rectangle if the call fails.
    GetWindowRect(wnd, &r);
    return r;
}

// A memory DC for measuring, as the window has one.
class MeasureDC {
public:
    // Makes a memory DC compatible with the screen. The screen DC is released at once, and only
    // the memory DC lives on until the object deletes it.
    MeasureDC() {
        HDC screen = GetDC(nullptr);
        m_dc = CreateCompatibleDC(screen);
        ReleaseDC(nullptr, screen);
    }
    ~MeasureDC() { DeleteDC(m_dc); }
    // Converts implicitly, so the object can be passed straight to MeasureHint.
    operator HDC() const { return m_dc; }

private:
    HDC m_dc;
};

// An empty rectangle. With no width, no note pointer is chosen, as the no-width case of
// HintNotePointer shows.
const RECT kNoItem = {0, 0, 0, 0};

} // namespace

TEST(HintRules, FadeTableRisesBySeventeenAndEndsOpaque) {
    const auto table = HintFadeTable();
    ASSERT_EQ(table.size(), 15u);
    // Entries 0 to 13 follow i * 17, so step 13 is 221. The last step jumps to 255 instead of 238
    // and ends fully opaque.
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(table[i], i * 17) << i;
    EXPECT_EQ(table[14], 255);
    EXPECT_EQ(kHintFadeStepMs, 13);
}

TEST(HintRules, MarginsPerLook) {
    struct Case {
        int type, w, h;
        SIZE expected;
    } cases[] = {
        {0, 50, 18, {58, 26}},  {1, 50, 16, {62, 26}}, {2, 50, 16, {72, 31}},
        {2, 4, 16, {36, 31}}, // a note never gets narrower than 36
        {2, 14, 16, {36, 31}},  {2, 15, 16, {37, 31}}, {0, 4, 18, {12, 26}},
        {1, 4, 16, {16, 26}},   {7, 50, 18, {58, 26}}, // an unknown look is drawn with the shadow and
                                                       // measured like it
        {-1, 50, 18, {58, 26}},
    };
    // Each look adds its own margins to a text of w by h: the shadow adds 8 by 8, the frame 12 by
    // 10, and the note 22 by 15 with a floor of 36 wide, so 14 + 22 = 36 and 15 + 22 = 37. Types 7
    // and -1 come out like the shadow.
    for (const Case& c : cases) {
        const SIZE s = HintSizeForText(c.type, c.w, c.h);
        EXPECT_EQ(s.cx, c.expected.cx) << c.type << " " << c.w;
        EXPECT_EQ(s.cy, c.expected.cy) << c.type << " " << c.w;
    }
}

TEST(HintRules, PointerDirectionFromTheItemCentre) {
    // A 60 x 20 hint has its centre at (30, 10); each item is a 10 x 10 square around (30 + dx, 10 + dy).
    struct Case {
        int dx, dy, expected;
    } cases[] = {
        {0, 30, kHintPointerBelow},    {200, 30, kHintPointerBelow}, // clearly below wins over sideways
        {-200, 21, kHintPointerBelow}, {30, 30, kHintPointerBelow},  // even when exactly diagonal
        {40, 20, kHintPointerRight},   {5, 20, kHintPointerBelow},   {-40, 0, kHintPointerLeft},
        {40, 0, kHintPointerRight},    {0, -30, kHintPointerAbove},  {100, -30, kHintPointerRight},
        {-100, -99, kHintPointerLeft}, {3, -4, kHintPointerAbove},   {10, 10, kHintPointerNone},
        {-10, 10, kHintPointerNone},   {-25, -25, kHintPointerNone}, {0, 0, kHintPointerNone},
        {20, -20, kHintPointerNone},
    };
    for (const Case& c : cases) {
        // Each item is 10 by 10 around (30 + dx, 10 + dy), so every case moves only the item's
        // centre relative to the hint's centre.
        const RECT item = {25 + c.dx, 5 + c.dy, 35 + c.dx, 15 + c.dy};
        EXPECT_EQ(HintPointerDirection({60, 20}, item), c.expected) << c.dx << ", " << c.dy;
    }
    // Centres are halved with integer division: an 11-wide item at 25 has its centre at 30.
    EXPECT_EQ(HintPointerDirection({61, 21}, {25, 10, 36, 11}), kHintPointerNone);
    // Moved one pixel right, the item's centre is (26 + 37) / 2 = 31, one to the right of the
    // hint's 30, and the pointer turns right. At 25 it matched (30, 10) exactly and got no
    // pointer.
    EXPECT_EQ(HintPointerDirection({61, 21}, {26, 10, 37, 11}), kHintPointerRight);
}

TEST(HintRules, NotePointerNeedsAnItemPermissionAndPointerMode) {
    const RECT below = {25, 40, 35, 50};
    // The third argument is the permission and the fourth the pointer mode. Either one at 0
    // suppresses the pointer.
    EXPECT_EQ(HintNotePointer({60, 20}, below, 1, 1), kHintPointerBelow);
    EXPECT_EQ(HintNotePointer({60, 20}, below, 0, 1), kHintPointerNone);
    EXPECT_EQ(HintNotePointer({60, 20}, below, 1, 0), kHintPointerNone);
    EXPECT_EQ(HintNotePointer({60, 20}, {30, 40, 30, 50}, 1, 1), kHintPointerNone); // no width
}

TEST(HintRules, TopAndBottomPointerStayClearOfTheCorners) {
    // Widths run from 36 to 140 in steps of 13, and centres run from far left to far right. The
    // body ends two pixels short of the width, and the pointer must stay 14 from either end. At
    // width 36 the body ends at 34, so the pointer can only sit between 14 and 20. Centres inside
    // that range pass through unchanged.
    for (int width = 36; width <= 140; width += 13)
        for (int centre = -300; centre <= 400; centre += 7) {
            const int right = width - 2;
            const int px = HintPointerX(centre, 0, right, width);
            EXPECT_GE(px, 14) << width << " " << centre;
            EXPECT_LE(px, right - 14) << width << " " << centre;
            if (centre >= 14 && centre <= right - 14) {
                EXPECT_EQ(px, centre);
            }
        }
    // A body too narrow for both corners would push the pointer off the picture: it goes to the middle.
    EXPECT_EQ(HintPointerX(50, 0, 8, 10), 5);
    // With the body ending at 8, the limits 14 and 8 - 14 cross, so the result is half of width 10
    // on whichever side the centre lies.
    EXPECT_EQ(HintPointerX(-50, 0, 8, 10), 5);
}

TEST(HintRules, NoteTextOriginFollowsThePointer) {
    struct Case {
        int direction;
        POINT origin;
    } cases[] = {{kHintPointerNone, {9, 4}},
                 {kHintPointerBelow, {9, 4}},
                 {kHintPointerAbove, {9, 9}},
                 {kHintPointerLeft, {11, 4}},
                 {kHintPointerRight, {6, 4}}};
    for (const Case& c : cases) {
        // Compared with no pointer at (9, 4), a pointer above pushes the text down 5, one on the
        // left moves it right 2, and one on the right moves it left 3. A pointer below leaves the
        // text where it is.
        const POINT p = HintNoteTextOrigin(c.direction);
        EXPECT_EQ(p.x, c.origin.x) << c.direction;
        EXPECT_EQ(p.y, c.origin.y) << c.direction;
    }
}

TEST(HintMeasure, OneLetterNoteIsThirtySixWide) {
    clHintFonts fonts;
    MeasureDC dc;
    for (const char* letter : {"i", "a", "."}) {
        // 36 is the note's floor, 22 of margin plus up to 14 of text, and these single letters
        // stay within it. The height only has to exceed the 15 of margin.
        const SIZE s = MeasureHint(dc, fonts, letter, kHintTextNote);
        EXPECT_EQ(s.cx, 36) << letter;
        EXPECT_GT(s.cy, 15) << letter;
    }
}

TEST(HintMeasure, LongerTextIsWiderAndEmptyTextIsOnlyMargins) {
    clHintFonts fonts;
    MeasureDC dc;
    for (int type : {0, 1, 2}) {
        const SIZE shortText = MeasureHint(dc, fonts, "Mail", type);
        const SIZE longText = MeasureHint(dc, fonts, "Mail and calendar", type);
        // The height depends only on the font and the look, so adding words changes only the
        // width. Empty text measures exactly the margins that HintSizeForText gives.
        EXPECT_GT(longText.cx, shortText.cx + 40) << type;
        EXPECT_EQ(longText.cy, shortText.cy) << type;
        const SIZE margins = HintSizeForText(type, 0, 0);
        const SIZE empty = MeasureHint(dc, fonts, "", type);
        EXPECT_EQ(empty.cx, margins.cx) << type;
        EXPECT_EQ(empty.cy, margins.cy) << type;
    }
    // The shadowed text is bold and larger than the framed one.
    EXPECT_GT(MeasureHint(dc, fonts, "Mail and calendar", 0).cx - 8,
              MeasureHint(dc, fonts, "Mail and calendar", 1).cx - 12);
}

// Each test draws into the one surface. DrawHint sizes it to the measured hint, as the first look
// test checks.
class HintLook : public ::testing::Test {
protected:
    clHintFonts fonts;
    clBitmap surface;
};

TEST_F(HintLook, ShadowIsWhiteTextOverADarkHaloWithoutPanel) {
    DrawHint(surface, fonts, "Hello World", kHintTextWithShadow, kNoItem, 1, 1);
    const int w = surface.GetWidth(), h = surface.GetHeight();
    MeasureDC dc;
    const SIZE expected = MeasureHint(dc, fonts, "Hello World", kHintTextWithShadow);
    ASSERT_EQ(w, expected.cx);
    ASSERT_EQ(h, expected.cy);

    int white = 0, halo = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // White counts the fully covered light pixels of the strokes, and halo counts the
            // partly covered dark pixels of the shadow.
            const Rgba p = Straight(surface, x, y);
            if (p.a >= 250 && Luma(p) >= 240) ++white;
            if (p.a >= 40 && Luma(p) <= 40) ++halo;
        }
    EXPECT_GT(white, 20);
    EXPECT_GT(halo, 2 * white); // the blurred shadow spreads well beyond the strokes
    // No panel: the top rows and the corners stay clear.
    for (int x = 0; x < w; ++x) {
        EXPECT_LT(Straight(surface, x, 0).a, 16) << x;
        EXPECT_LT(Straight(surface, x, 1).a, 16) << x;
    }
    EXPECT_EQ(Straight(surface, w - 1, h - 1).a, 0);
    EXPECT_EQ(Straight(surface, 0, h - 1).a, 0);
}

TEST_F(HintLook, FrameIsALightPanelWithDarkText) {
    DrawHint(surface, fonts, "Hello World", kHintTextInFrame, kNoItem, 1, 1);
    const int w = surface.GetWidth(), h = surface.GetHeight();
    // Right of the text, inside the panel.
    const Rgba panel = Straight(surface, w - 5, h / 2);
    EXPECT_GE(panel.a, 180);
    EXPECT_GE(Luma(panel), 170);
    // The darkest well-covered pixel inside a 5-pixel inset, 7 on the right, must be dark text.
    // The alpha floor leaves out the semi-transparent edge pixels.
    int darkest = 255;
    for (int y = 5; y < h - 5; ++y)
        for (int x = 5; x < w - 7; ++x) {
            const Rgba p = Straight(surface, x, y);
            if (p.a >= 200) darkest = std::min(darkest, Luma(p));
        }
    EXPECT_LE(darkest, 90);
    // The panel's rounded corner leaves the very corner clear.
    EXPECT_LT(Straight(surface, 0, 0).a, 60);
}

TEST_F(HintLook, NoteIsADarkBubbleWithLightText) {
    DrawHint(surface, fonts, "Hello World", kHintTextNote, kNoItem, 1, 1);
    const int w = surface.GetWidth(), h = surface.GetHeight();
    // The test takes the body to end 7 rows above the bottom. The three samples are the left and
    // right edges at mid-height and the bottom middle.
    const int bodyBottom = h - 7;
    for (POINT at : {POINT{4, bodyBottom / 2}, POINT{w - 6, bodyBottom / 2}, POINT{w / 2, bodyBottom - 2}}) {
        const Rgba p = Straight(surface, at.x, at.y);
        EXPECT_GE(p.a, 180) << at.x << "," << at.y;
        EXPECT_LE(Luma(p), 110) << at.x << "," << at.y;
    }
    int light = 0;
    // Light pixels are looked for from x 9, where note text starts when there is no pointer.
    for (int y = 4; y < bodyBottom; ++y)
        for (int x = 9; x < w - 9; ++x)
            if (Luma(Straight(surface, x, y)) >= 200) ++light;
    EXPECT_GT(light, 20);
    // Without a pointer, the strip under the body stays clear.
    for (int x = 0; x < w; ++x)
        EXPECT_EQ(Straight(surface, x, h - 3).a, 0) << x;
}

namespace {

std::vector<uint32_t> Pixels(const clBitmap& b) {
    // Collects the pixels row by row into one vector, so two drawings can be compared whole with
    // ==.
    std::vector<uint32_t> pixels;
    for (int y = 0; y < b.GetHeight(); ++y)
        for (int x = 0; x < b.GetWidth(); ++x)
            pixels.push_back(ReadPixel(b, x, y));
    return pixels;
}

} // namespace

TEST_F(HintLook, NotePointerAimsAtTheItem) {
    DrawHint(surface, fonts, "Hello World", kHintTextNote, kNoItem, 1, 1);
    const std::vector<uint32_t> plain = Pixels(surface);
    const int w = surface.GetWidth(), h = surface.GetHeight();
    const int m = (h - 7) / 2; // the body's middle for the side pointers
    // Items placed so each direction comes out; inside lies in the pointer, beside it next to the pointer
    // where the plain bubble would have its body or nothing.
    struct Case {
        RECT item;
        int direction;
        POINT inside, beside;
    } cases[] = {
        {{20, h + 30, 40, h + 50}, kHintPointerBelow, {30, h - 5}, {40, h - 5}},
        {{w - 40, -60, w - 20, -40}, kHintPointerAbove, {w - 30, 3}, {w - 45, 2}},
        {{-80, 0, -60, h - 7}, kHintPointerLeft, {2, m}, {1, m + 5}},
        {{w + 60, 0, w + 80, h - 7}, kHintPointerRight, {w - 5, m}, {w - 4, m + 5}},
        // Far to the left, the bottom pointer stops at the corner, 14 from the left end.
        {{-300, h + 30, -280, h + 50}, kHintPointerBelow, {14, h - 5}, {4, h - 5}},
    };
    for (const Case& c : cases) {
        // Confirms that the item really gives the intended direction before drawing, so a failure
        // below is about the drawing, not the choice of direction.
        ASSERT_EQ(HintNotePointer({w, h}, c.item, 1, 1), c.direction);
        DrawHint(surface, fonts, "Hello World", kHintTextNote, c.item, 1, 1);
        // The pointer pixel must be covered and its neighbour clear. In the last case the pointer
        // stops at x 14, the corner limit that HintPointerX keeps, so x 4 beside it is empty.
        EXPECT_GT(Straight(surface, c.inside.x, c.inside.y).a, 100) << c.direction;
        EXPECT_EQ(Straight(surface, c.beside.x, c.beside.y).a, 0) << c.direction;
        EXPECT_NE(Pixels(surface), plain) << c.direction;
        // The same request without permission, or with pointer mode off, draws the plain bubble.
        DrawHint(surface, fonts, "Hello World", kHintTextNote, c.item, 0, 1);
        EXPECT_EQ(Pixels(surface), plain) << c.direction;
        DrawHint(surface, fonts, "Hello World", kHintTextNote, c.item, 1, 0);
        EXPECT_EQ(Pixels(surface), plain) << c.direction;
    }
}

TEST_F(HintLook, EmptyTextIsAClearPictureOfTheMarginSize) {
    for (int type : {0, 1, 2}) {
        // A premultiplied pixel with zero coverage is zero in every channel, so a clear picture
        // reads back as all zeros.
        DrawHint(surface, fonts, "", type, kNoItem, 1, 1);
        const SIZE margins = HintSizeForText(type, 0, 0);
        ASSERT_EQ(surface.GetWidth(), margins.cx);
        ASSERT_EQ(surface.GetHeight(), margins.cy);
        for (int y = 0; y < margins.cy; ++y)
            for (int x = 0; x < margins.cx; ++x)
                ASSERT_EQ(ReadPixel(surface, x, y), 0u) << type;
    }
}

class HintWindowLive : public ::testing::Test {
protected:
    // The ASSERT in SetUp stops the test when the window cannot be created.
    void SetUp() override { ASSERT_TRUE(hint.Create()); }

    clHintRequest Request(int x, int y, int delay) const {
        clHintRequest r;
        r.x = x;
        r.y = y;
        r.delay = delay;
        // The item lies 10 to 50 to the right of the hint's top-left corner and 60 to 100 below
        // it.
        r.itemRect = {x + 10, y + 60, x + 50, y + 100};
        return r;
    }
    // Step 14 is the fade table's last index, whose alpha is 255. Faded is the starting state of
    // step 0 and alpha 0.
    bool Opaque() const { return hint.GetStep() == 14 && hint.GetAlpha() == 255; }
    bool Faded() const { return hint.GetStep() == 0 && hint.GetAlpha() == 0; }

    clHintWindow hint;
};

TEST_F(HintWindowLive, CreatedAsANonActivatingTopmostLayeredToolWindow) {
    // The window must not take focus, must be layered for per-pixel alpha, must stay out of the
    // taskbar as a tool window and must stay above other windows. It is unowned and hidden until
    // shown.
    const LONG_PTR ex = GetWindowLongPtrA(hint, GWL_EXSTYLE);
    for (LONG_PTR flag : {LONG_PTR(WS_EX_NOACTIVATE), LONG_PTR(WS_EX_LAYERED), LONG_PTR(WS_EX_TOOLWINDOW),
                          LONG_PTR(WS_EX_TOPMOST)})
        EXPECT_TRUE(ex & flag) << flag;
    EXPECT_EQ(GetParent(hint), nullptr);
    EXPECT_FALSE(IsWindowVisible(hint));
    EXPECT_EQ(hint.GetStep(), 0);
    EXPECT_FALSE(hint.IsShown());
}

TEST_F(HintWindowLive, FullFadeInReachesTheLastStepAndFadesOutAgain) {
    hint.SetText("Documents");
    const SIZE size = hint.Measure(kHintTextNote);
    // With delay 0 the window appears at once at the request's x and y, with the size Measure
    // returned. The fade then runs on messages, which Eventually pumps.
    hint.ShowAt(Request(120, 80, 0));
    EXPECT_TRUE(hint.IsShown());
    EXPECT_TRUE(IsWindowVisible(hint));
    const RECT r = WindowRect(hint);
    EXPECT_EQ(r.left, 120);
    EXPECT_EQ(r.top, 80);
    EXPECT_EQ(r.right - r.left, size.cx);
    EXPECT_EQ(r.bottom - r.top, size.cy);
    ASSERT_TRUE(Eventually([&] { return Opaque(); }));

    // Hide clears IsShown at once, while the fade-out is still running.
    hint.Hide();
    EXPECT_FALSE(hint.IsShown());
    ASSERT_TRUE(Eventually([&] { return Faded(); }));
    // A second Hide has nothing to do.
    hint.Hide();
    EXPECT_TRUE(Faded());
}

TEST_F(HintWindowLive, HideDuringTheDelayKeepsTheHintInvisible) {
    hint.SetText("Documents");
    // Hide comes within the 300 ms delay. Watching for 700 ms, well past the delay, shows that the
    // fade-in never started.
    hint.ShowAt(Request(120, 80, 300));
    hint.Hide();
    EXPECT_FALSE(hint.IsShown());
    EXPECT_TRUE(Throughout([&] { return hint.GetStep() == 0 && hint.GetAlpha() == 0; }, 700));
}

TEST_F(HintWindowLive, TheDelayIsWaitedBeforeTheFadeIn) {
    hint.SetText("Documents");
    // A delay of a minute: for 300 ms the hint must stay at step 0 with alpha 0.
    hint.ShowAt(Request(120, 80, 60000));
    EXPECT_TRUE(Throughout([&] { return hint.GetStep() == 0 && hint.GetAlpha() == 0; }, 300));
    // Hide ends the wait; so does the window's end, which this test reaches right after.
    hint.Hide();
    EXPECT_TRUE(Eventually([&] { return Faded(); }));
}

TEST_F(HintWindowLive, SameTextShowsOnceNewTextMovesAndRedraws) {
    hint.SetText("Documents");
    hint.ShowAt(Request(120, 80, 0));
    ASSERT_TRUE(Eventually([&] { return Opaque(); }));
    const int firstWidth = hint.GetSurface().GetWidth();

    // Already up for this text: a second request neither moves nor redraws it.
    hint.SetText("Documents");
    hint.ShowAt(Request(300, 200, 0));
    EXPECT_EQ(WindowRect(hint).left, 120);
    EXPECT_EQ(WindowRect(hint).top, 80);
    EXPECT_TRUE(hint.IsShown());

    // New text drops the shown state, so the next ShowAt moves the window and redraws the surface
    // at the new width.
    hint.SetText("Documents and pictures");
    EXPECT_FALSE(hint.IsShown());
    const SIZE size = hint.Measure(kHintTextNote);
    hint.ShowAt(Request(300, 200, 0));
    const RECT r = WindowRect(hint);
    EXPECT_EQ(r.left, 300);
    EXPECT_EQ(r.top, 200);
    EXPECT_EQ(r.right - r.left, size.cx);
    EXPECT_EQ(hint.GetSurface().GetWidth(), size.cx);
    EXPECT_GT(size.cx, firstWidth + 40);
    EXPECT_TRUE(Eventually([&] { return Opaque(); }));
}

TEST_F(HintWindowLive, ShowDuringFadeOutResumesWithoutTheDelay) {
    hint.SetText("Documents");
    hint.ShowAt(Request(120, 80, 0));
    ASSERT_TRUE(Eventually([&] { return Opaque(); }));
    hint.Hide();
    // Hide starts the fade-out, and ShowAt follows straight away with a long delay.
    hint.ShowAt(Request(120, 80, 60000));
    // ShowAt has ended the fade-out; a hint it caught before the end comes back at once. One that had
    // already faded waits the whole delay, which says nothing here.
    if (hint.GetStep() == 0) GTEST_SKIP() << "the fade-out ended before ShowAt";
    EXPECT_TRUE(Eventually([&] { return Opaque(); }));
}

TEST_F(HintWindowLive, ShowingDoesNotTakeTheForegroundAway) {
    // A plain visible window of its own class holds the foreground. The test skips when the
    // desktop will not hand the foreground to it.
    CWnd::RegisterWindowClass("TessalyHintTestFront");
    CWnd front;
    ASSERT_TRUE(front.CreateEx(0, "TessalyHintTestFront", "front", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10,
                               200, 150, nullptr));
    SetForegroundWindow(front);
    PumpMessages();
    if (GetForegroundWindow() != front.GetSafeHwnd()) GTEST_SKIP() << "no foreground window on this display";
    hint.SetText("Documents");
    hint.ShowAt(Request(120, 80, 0));
    PumpMessages();
    // The foreground is checked right after showing and again once the hint is fully faded in,
    // because the fade runs on later messages.
    EXPECT_EQ(GetForegroundWindow(), front.GetSafeHwnd());
    EXPECT_TRUE(Eventually([&] { return Opaque(); }));
    PumpMessages();
    EXPECT_EQ(GetForegroundWindow(), front.GetSafeHwnd());
}

TEST_F(HintWindowLive, EveryLookIsTheOneLastMeasured) {
    MeasureDC dc;
    clHintFonts fonts;
    const char* texts[] = {"Documents", "Pictures", "Music"};
    for (int t : {0, 1, 2}) {
        // For each look, the surface that ShowAt draws must match the size that Measure gave for
        // that look and text.
        hint.SetText(texts[t]);
        const SIZE s = hint.Measure(t);
        const SIZE expected = MeasureHint(dc, fonts, texts[t], t);
        EXPECT_EQ(s.cx, expected.cx) << t;
        EXPECT_EQ(s.cy, expected.cy) << t;
        hint.ShowAt(Request(100, 100, 0));
        EXPECT_EQ(hint.GetSurface().GetWidth(), expected.cx) << t;
        EXPECT_EQ(hint.GetSurface().GetHeight(), expected.cy) << t;
        hint.Hide();
    }
}

TEST_F(HintWindowLive, EmptyTextShowsNothing) {
    hint.SetText("");
    hint.ShowAt(Request(120, 80, 0));
    // Even empty text runs the fade to its last step. The surface stays fully clear and still sets
    // the window's width.
    EXPECT_TRUE(Eventually([&] { return hint.GetStep() == 14; }));
    const clBitmap& s = hint.GetSurface();
    for (int y = 0; y < s.GetHeight(); ++y)
        for (int x = 0; x < s.GetWidth(); ++x)
            ASSERT_EQ(Alpha(ReadPixel(s, x, y)), 0);
    EXPECT_EQ(s.GetWidth(), WindowRect(hint).right - WindowRect(hint).left);
}

namespace {

std::string SheetFolder() {
    return BuildSubfolder("sheets");
}

// Premultiplied source over an opaque sheet.
void Compose(clBitmap& sheet, const clBitmap& hint, int left, int top) {
    for (int y = 0; y < hint.GetHeight(); ++y) {
        const uint8_t* src = hint.GetRow(y);
        if (top + y < 0 || top + y >= sheet.GetHeight()) continue;
        uint8_t* dst = sheet.GetRow(top + y);
        for (int x = 0; x < hint.GetWidth(); ++x) {
            if (left + x < 0 || left + x >= sheet.GetWidth()) continue;
            const uint8_t* s = src + x * 4;
            uint8_t* d = dst + (left + x) * 4;
            for (int ch = 0; ch < 3; ++ch)
                d[ch] = static_cast<uint8_t>(std::min(255, s[ch] + d[ch] * (255 - s[3]) / 255));
            d[3] = 255;
        }
    }
}

// Draws a one-pixel outline of r, clipped to the sheet. The colour's low byte goes to the first
// channel, blue.
void Frame(clBitmap& sheet, const RECT& r, uint32_t bgr) {
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            if (x < 0 || y < 0 || x >= sheet.GetWidth() || y >= sheet.GetHeight()) continue;
            if (y != r.top && y != r.bottom - 1 && x != r.left && x != r.right - 1) continue;
            uint8_t* d = sheet.GetRow(y) + x * 4;
            d[0] = bgr & 255;
            d[1] = (bgr >> 8) & 255;
            d[2] = (bgr >> 16) & 255;
            d[3] = 255;
        }
}

} // namespace

TEST(HintSheet, RendersEveryLookOnLightAndDarkBackdrops) {
    clHintFonts fonts;
    clBitmap hint;
    // Two bands: a light desktop and a dark one. Columns: shadow, frame, then the note with no pointer, the
    // pointer below, above, left and right, and the plain bubble of pointer mode 0; each note's item is the
    // outlined square.
    const int cell = 210, rowHeight = 120, columns = 4, rows = 4;
    clBitmap sheet;
    sheet.Resize(columns * cell, rows * rowHeight);
    for (int y = 0; y < sheet.GetHeight(); ++y) {
        const bool dark = y >= 2 * rowHeight;
        for (int x = 0; x < sheet.GetWidth(); ++x) {
            uint8_t* d = sheet.GetRow(y) + x * 4;
            // A checkerboard of 8-pixel squares. Light rows alternate 200 and 230 with red 20
            // lower, and dark rows alternate 40 and 52 with blue 30 higher.
            const int shade = dark ? 40 + (x / 8 + y / 8) % 2 * 12 : 200 + (x / 8 + y / 8) % 2 * 30;
            d[0] = static_cast<uint8_t>(dark ? shade + 30 : shade);
            d[1] = static_cast<uint8_t>(shade);
            d[2] = static_cast<uint8_t>(dark ? shade : shade - 20);
            d[3] = 255;
        }
    }
    struct Sample {
        int type, pointerMode;
        POINT itemOffset; // item centre relative to the hint's top-left corner
        const char* text;
    };
    const std::vector<Sample> samples = {
        {0, 1, {0, 0}, "Text With Shadow"}, {1, 1, {0, 0}, "Text In Frame"},
        {2, 1, {0, 0}, "Note, no item"},    {2, 1, {50, 60}, "Item below"},
        {2, 1, {70, -40}, "Item above"},    {2, 1, {-45, 10}, "Item left"},
        {2, 1, {150, 10}, "Item right"},    {2, 0, {50, 60}, "Pointer mode 0"},
    };
    for (int band = 0; band < 2; ++band)
        for (size_t i = 0; i < samples.size(); ++i) {
            const Sample& s = samples[i];
            // Sample i sits in column i % 4 and row i / 4 of its band, so sample 5 in the dark
            // band goes to column 1, row 3.
            const int col = static_cast<int>(i % columns), row = band * 2 + static_cast<int>(i / columns);
            const int left = col * cell + 60, top = row * rowHeight + 45;
            // A zero offset means no item. Any other offset becomes a 24 by 24 square centred on
            // it, in the hint's coordinates.
            RECT item = kNoItem;
            if (s.itemOffset.x || s.itemOffset.y)
                item = {s.itemOffset.x - 12, s.itemOffset.y - 12, s.itemOffset.x + 12, s.itemOffset.y + 12};
            DrawHint(hint, fonts, s.text, s.type, item, 1, s.pointerMode);
            Compose(sheet, hint, left, top);
            // Outlines only real items, shifted by the hint's place on the sheet.
            if (item.right > item.left)
                Frame(sheet, {left + item.left, top + item.top, left + item.right, top + item.bottom},
                      0x2060E0);
        }
    // Flushes GDI's work on the sheet before GDI+ reads its memory.
    GdiFlush();
    // The GDI+ bitmap wraps the sheet's own premultiplied pixels instead of copying them, starting
    // from row 0 with the stride negated.
    Gdiplus::Bitmap png(sheet.GetWidth(), sheet.GetHeight(), -sheet.GetStride(), PixelFormat32bppPARGB,
                        sheet.GetRow(0));
    const std::string path = SheetFolder() + "\\hints.png";
    ASSERT_TRUE(SavePng(png, path)) << path;
    EXPECT_TRUE(PathExists(path));
}
