// The stack window: where members fly out to, where their hints go, the fly-out steps, and real popups of
// link items opened, rearranged, clicked and closed.
#include "GroupTestSupport.h"
#include "ShellTestSupport.h"
#include "StyleFixtures.h"
#include "TestUtil.h"

#include "core/Settings.h"
#include "groups/GroupLine.h"
#include "groups/GroupVertical.h"
#include "items/LinkItem.h"
#include "items/StackItem.h"
#include "items/StackLayout.h"
#include "items/StackPopup.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <gdiplus.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// These let gtest print a RECT in failure messages and compare two with EXPECT_EQ. They sit at
// global scope, beside RECT, so argument-dependent lookup finds them.
inline std::ostream& operator<<(std::ostream& os, const RECT& r) {
    return os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
inline bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

namespace {

// kCell is the size of every member window, and kWork is the work area passed to LayoutStack and
// StackHintPosition in the table-driven cases.
const SIZE kCell = {48, 48};
const RECT kWork = {0, 0, 1920, 1040};

// Cells given by their top-left corners.
std::vector<RECT> Cells(const std::vector<POINT>& corners) {
    std::vector<RECT> cells;
    for (const POINT& p : corners)
        cells.push_back(RECT{p.x, p.y, p.x + kCell.cx, p.y + kCell.cy});
    return cells;
}

// Holds one LayoutStack call and its result. As the table's comments use them, mode 0, 1 and 2 are
// column, row and fan, and orientation 0 and 1 are a line group and a vertical group. direction is
// the side hints go: 0 right, 1 above, 2 below, 3 left. corners are the expected top-left corners
// in member order.
struct LayoutCase {
    const char* name;
    int mode, orientation;
    POINT anchor;
    int count;
    RECT group, work;
    int direction;
    std::vector<POINT> corners;
};

// A line group low on the screen, one close under the top, a vertical group at the left and one at the
// right screen edge.
const RECT kLow = {300, 700, 800, 780};
// kLow's top is 700, so a column above it starts at 700 - 48 = 652 and climbs to 508. kNearTop's
// top of 100 leaves less than the 192 pixels four cells need, so that column opens below its
// bottom at 180.
const RECT kNearTop = {300, 100, 800, 180};
// A column beside kLeftColumn starts at its right edge, 170. Three cells centred on anchor y 500
// span 500 - 72 = 428 to 572.
const RECT kLeftColumn = {100, 300, 170, 700};
// kRightColumn ends at the screen's right edge of 1920, so the column goes left of its left edge:
// 1850 - 48 = 1802.
const RECT kRightColumn = {1850, 300, 1920, 700};

// One case a line: the table reads as the rules it checks.
// clang-format off
const LayoutCase kLayoutCases[] = {
    // Vertical under a line group: above when it fits, below when only that fits, above when neither does.
    {"column above", 0, 0, {500, 740}, 4, kLow, kWork, 0, {{476, 652}, {476, 604}, {476, 556}, {476, 508}}},
    {"column below near the top", 0, 0, {500, 140}, 4, kNearTop, kWork, 0,
     {{476, 180}, {476, 228}, {476, 276}, {476, 324}}},
    {"column above without room either way", 0, 0, {500, 200}, 4, {300, 100, 800, 300}, {0, 0, 1920, 400}, 0,
     {{476, 52}, {476, 4}, {476, -44}, {476, -92}}},
    // Vertical beside a vertical group: right, or left at the right screen edge; kept on the screen.
    {"column right", 0, 1, {135, 500}, 3, kLeftColumn, kWork, 0, {{170, 428}, {170, 476}, {170, 524}}},
    {"column left at the right edge", 0, 1, {1885, 500}, 3, kRightColumn, kWork, 3,
     {{1802, 428}, {1802, 476}, {1802, 524}}},
    {"column pushed down from the top", 0, 1, {135, 30}, 3, kLeftColumn, kWork, 0,
     {{170, 0}, {170, 48}, {170, 96}}},
    {"column: the bottom wins over the top", 0, 1, {135, 50}, 3, kLeftColumn, {0, 0, 1920, 100}, 0,
     {{170, -44}, {170, 4}, {170, 52}}},
    // Horizontal over a line group: above, below near the top, pulled back from either screen side.
    {"row above", 1, 0, {500, 740}, 3, kLow, kWork, 1, {{428, 652}, {476, 652}, {524, 652}}},
    {"row below near the top", 1, 0, {500, 60}, 3, {300, 20, 800, 100}, kWork, 2,
     {{428, 100}, {476, 100}, {524, 100}}},
    {"row pulled in from the right", 1, 0, {1900, 740}, 3, {1700, 700, 1920, 780}, kWork, 1,
     {{1776, 652}, {1824, 652}, {1872, 652}}},
    {"row: the left wins over the right", 1, 0, {50, 740}, 3, kLow, {0, 0, 100, 1040}, 1,
     {{0, 652}, {48, 652}, {96, 652}}},
    // Horizontal beside a vertical group: rightwards, or leftwards from its left edge; the direction stays 1.
    {"row right of a column", 1, 1, {135, 500}, 3, kLeftColumn, kWork, 1,
     {{170, 476}, {218, 476}, {266, 476}}},
    {"row left of a column at the right edge", 1, 1, {1885, 500}, 3, kRightColumn, kWork, 1,
     {{1802, 476}, {1754, 476}, {1706, 476}}},
    // Fan: a parabola bulging away from the group; fewer than 3 members use the row or the column.
    {"fan of one is the row", 2, 0, {500, 740}, 1, kLow, kWork, 1, {{476, 652}}},
    {"fan over a line group", 2, 0, {500, 740}, 5, kLow, kWork, 1,
     {{356, 652}, {416, 629}, {476, 622}, {536, 629}, {596, 652}}},
    {"fan under a line group near the top", 2, 0, {500, 80}, 5, {300, 40, 800, 120}, kWork, 2,
     {{356, 120}, {416, 142}, {476, 150}, {536, 142}, {596, 120}}},
    {"fan of two near the top is the row below", 2, 0, {500, 60}, 2, {300, 20, 800, 100}, kWork, 2,
     {{452, 100}, {500, 100}}},
    {"fan right of a column, first on top", 2, 1, {135, 500}, 5, kLeftColumn, kWork, 0,
     {{170, 356}, {192, 416}, {200, 476}, {192, 536}, {170, 596}}},
    {"fan mirrored left at the right edge", 2, 1, {1885, 500}, 5, kRightColumn, kWork, 3,
     {{1802, 356}, {1780, 416}, {1772, 476}, {1780, 536}, {1802, 596}}},
    {"fan of two beside a column is the column", 2, 1, {135, 500}, 2, kLeftColumn, kWork, 0,
     {{170, 452}, {170, 500}}},
};
// clang-format on

TEST(StackLayout, PlacesMembersByModeOrientationAndRoom) {
    // Traced for the rows. Three cells span 144 pixels, so over kLow they start at 500 - 72 = 428.
    // From anchor 1900 they would pass 1920, so they are pulled in to 1920 - 144 = 1776. In a work
    // area 100 wide neither side fits, and the left edge is kept at 0.
    for (const LayoutCase& c : kLayoutCases) {
        SCOPED_TRACE(c.name);
        const clStackLayoutResult out =
            LayoutStack(c.mode, c.orientation, c.anchor, kCell, c.count, c.group, c.work);
        // Traced for the columns at screen edges. Beside kLeftColumn from anchor y 30 the cells
        // would start at 30 - 72 = -42, so they are pushed down to 0. In a work area 100 high,
        // starting at 50 - 72 = -22 overruns the bottom, and the bottom wins: 100 - 144 = -44.
        EXPECT_EQ(out.direction, c.direction);
        // Traced for the fans. Five cells 60 apart centred on 476 (500 - 24) run from x 356 to
        // 596. The middle cell stands 30 pixels further from the group than the ends: 652 - 30 =
        // 622 above kLow, or 120 + 30 = 150 under a group ending at 120.
        const std::vector<RECT> expected = Cells(c.corners);
        ASSERT_EQ(out.targets.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(out.targets[i], expected[i]) << "member " << i;
    }
}

TEST(StackLayout, FanOfOneUnderALineGroupIsTheHorizontalRow) {
    const clStackLayoutResult fan = LayoutStack(kStackFan, 0, {640, 740}, kCell, 1, kLow, kWork);
    const clStackLayoutResult row = LayoutStack(kStackHorizontal, 0, {640, 740}, kCell, 1, kLow, kWork);
    EXPECT_EQ(fan.direction, row.direction);
    ASSERT_EQ(fan.targets.size(), 1u);
    EXPECT_EQ(fan.targets[0], row.targets[0]);
}

TEST(StackLayout, NoMembersGiveNoCells) {
    EXPECT_TRUE(LayoutStack(kStackFan, 0, {500, 740}, kCell, 0, kLow, kWork).targets.empty());
    // A count of -1 is expected to be handled like zero, giving no cells.
    EXPECT_TRUE(LayoutStack(kStackVertical, 1, {500, 740}, kCell, -1, kLow, kWork).targets.empty());
}

TEST(StackLayout, ShowModeFollowsTheSettingAndFallsBackToVertical) {
    // The first argument is the stack's own mode, where -1 follows the setting, and the second is
    // the setting. An out-of-range value such as 7, 5 or -1 on the side chosen gives 0, the
    // column. An invalid own mode does not fall back to the setting.
    EXPECT_EQ(EffectiveStackShowMode(-1, 2), 2);
    EXPECT_EQ(EffectiveStackShowMode(1, 2), 1);
    EXPECT_EQ(EffectiveStackShowMode(-1, 7), 0);
    EXPECT_EQ(EffectiveStackShowMode(5, 1), 0);
    EXPECT_EQ(EffectiveStackShowMode(-1, -1), 0);
    // The collapsed cell is kCell centred on the anchor: 500 - 24 = 476 and 140 - 24 = 116.
    EXPECT_EQ(CollapsedStackCell({500, 140}, kCell), (RECT{476, 116, 524, 164}));
}

// Holds one StackHintPosition call: the direction as in the layout table, the member window's
// screen rectangle, the hint's size, the gap between them, and the hint's expected top-left
// corner.
struct HintCase {
    const char* name;
    int direction;
    RECT member;
    SIZE hint;
    int gap;
    POINT expected;
};

// Traced: right is the member's right edge plus the gap, 148 + 5 = 153. Left is 100 - 5 - 60 = 35,
// but at x 20 that would be -45, so the hint flips to 68 + 5 = 73. Above centres on x 124, so 124
// - 30 = 94 at y 200 - 5 - 20 = 175. A hint 61 wide gives 124 - 61 / 2 = 94. Near the top, 10 - 25
// is negative, so the hint goes below at 58 + 5 = 63.
const HintCase kHintCases[] = {
    {"right", 0, {100, 200, 148, 248}, {60, 20}, 5, {153, 216}},
    {"right flips left at the screen edge", 0, {1860, 200, 1908, 248}, {60, 20}, 5, {1795, 216}},
    {"left", 3, {100, 200, 148, 248}, {60, 20}, 5, {35, 216}},
    {"left flips right at the screen edge", 3, {20, 200, 68, 248}, {60, 20}, 5, {73, 216}},
    {"above, centring truncates toward zero", 1, {100, 200, 148, 248}, {61, 20}, 5, {94, 175}},
    {"above, pulled in from the right", 1, {1880, 200, 1928, 248}, {60, 20}, 5, {1860, 175}},
    {"above, pulled in from the left", 1, {0, 200, 48, 248}, {60, 20}, 5, {0, 175}},
    {"above goes below at the top", 1, {100, 10, 148, 58}, {60, 20}, 5, {94, 63}},
    {"below", 2, {100, 200, 148, 248}, {60, 20}, 5, {94, 253}},
    {"below goes above at the bottom", 2, {100, 990, 148, 1038}, {60, 20}, 5, {94, 965}},
    {"text with shadow touches the window", 0, {100, 200, 148, 248}, {60, 20}, 0, {148, 216}},
    {"a tall hint centred beside the window", 0, {100, 200, 148, 248}, {60, 51}, 5, {153, 201}},
};

TEST(StackLayout, HintPositionsBesideMemberWindows) {
    // More traces. Pulled in from the right, 1904 - 30 + 60 passes 1920, so the hint ends there at
    // 1860. Below a member at y 990 the hint would end at 1038 + 5 + 20 = 1063, past 1040, so it
    // goes above at 990 - 25 = 965.
    for (const HintCase& c : kHintCases) {
        SCOPED_TRACE(c.name);
        const POINT p = StackHintPosition(c.direction, c.member, c.hint, c.gap, kWork);
        EXPECT_EQ(p.x, c.expected.x);
        EXPECT_EQ(p.y, c.expected.y);
    }
    // The gap is 0 for argument 0, the text-with-shadow hint type the hover test sets, and 5 for 1
    // and 2.
    EXPECT_EQ(StackHintGap(0), 0);
    EXPECT_EQ(StackHintGap(1), 5);
    EXPECT_EQ(StackHintGap(2), 5);
}

TEST(StackLayout, AnimationStepsReachTheTargetsAndFade) {
    // Each step lies a ninth further along, truncated toward zero. At step 1 x is 100 * 1 / 9 =
    // 11.1, giving 11, and y falls by 10 a step. Going back, 100 * 8 / 9 = 88.9 gives 88.
    const RECT from = {0, 100, 48, 148}, to = {100, 10, 148, 58};
    const POINT expected[] = {{0, 100}, {11, 90}, {22, 80}, {33, 70}, {44, 60},
                              {55, 50}, {66, 40}, {77, 30}, {88, 20}, {100, 10}};
    for (int s = 0; s < kStackAnimationSteps; ++s) {
        const POINT p = StackAnimationPoint(from, to, s);
        EXPECT_EQ(p.x, expected[s].x) << "step " << s;
        EXPECT_EQ(p.y, expected[s].y) << "step " << s;
    }
    // Back the other way truncates toward zero too.
    EXPECT_EQ(StackAnimationPoint(to, from, 1).x, 88);

    // Alpha falls by 37 a step from 255, reaching 255 - 6 * 37 = 33, and is held at 0 from step 7
    // on, where 255 - 7 * 37 would be negative.
    const int alphas[] = {255, 218, 181, 144, 107, 70, 33, 0, 0, 0};
    for (int s = 0; s < kStackAnimationSteps; ++s)
        EXPECT_EQ(StackAnimationAlpha(s), alphas[s]) << "step " << s;
}

// ---------------------------------------------------------------------------------------------------------
// Real popups

// A plain popup window standing in for a group window, so the popup finds a screen rectangle.
class clWindowHost : public clTestHost {
public:
    // Created without WS_VISIBLE, the window never shows but still has r as its screen rectangle.
    explicit clWindowHost(const RECT& r) {
        wnd = CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP, r.left, r.top, r.right - r.left,
                              r.bottom - r.top, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    }
    ~clWindowHost() override { DestroyWindow(wnd); }
    HWND GetHandle() const override { return wnd; }
    HWND wnd;
};

// Returns an empty string if GetWindowsDirectoryA fails, because the buffer starts zeroed.
std::string WindowsFolder() {
    char buffer[MAX_PATH] = {};
    GetWindowsDirectoryA(buffer, MAX_PATH);
    return buffer;
}

// Link items with real pictures whose paths are then cleared, so a click launches nothing.
std::vector<clLinkItem*> MakeMembers(int count) {
    // The first target is the Windows folder itself, so the members mix a folder and programs. The
    // index wraps every five members.
    const std::string windir = WindowsFolder();
    const std::string targets[] = {windir, windir + "\\notepad.exe", windir + "\\regedit.exe",
                                   windir + "\\system32\\cmd.exe", windir + "\\winhlp32.exe"};
    std::vector<clLinkItem*> members;
    for (int i = 0; i < count; ++i) {
        clLinkItem* item = CreateLinkItem(targets[i % 5]);
        // The plain link item keeps every member present even when CreateLinkItem gives null for a
        // target.
        if (!item) item = new clLinkItem(targets[i % 5]);
        item->SetCaption("Member " + std::to_string(i));
        item->SetPath(std::string());
        members.push_back(item);
    }
    return members;
}

std::vector<RECT> WindowRects(const clStackPopup& popup) {
    std::vector<RECT> rects;
    for (clStackItemWnd* wnd : popup.GetWindows())
        rects.push_back(wnd->GetScreenRect());
    return rects;
}

std::vector<HWND> Handles(const clStackPopup& popup) {
    std::vector<HWND> handles;
    for (clStackItemWnd* wnd : popup.GetWindows())
        handles.push_back(wnd->GetSafeHwnd());
    return handles;
}

void ExpectAllGone(const std::vector<HWND>& handles) {
    for (HWND h : handles)
        EXPECT_FALSE(IsWindow(h));
}

// Each test fills the stack with MakeMembers, hands it to the popup and opens it at (600, 500)
// with no group, so the layout works around the collapsed cell within StackWorkArea.
struct StackPopupTest : testing::Test {
    clSettings settings;
    std::unique_ptr<clStackItem> stack{new clStackItem()};
    std::vector<clLinkItem*> members;
    clStackPopup popup{settings};
    const POINT anchor = {600, 500};

    void Fill(int count, int mode) {
        members = MakeMembers(count);
        for (clLinkItem* m : members)
            stack->AddItem(m);
        stack->SetShowMode(mode);
        // Hints are off, so hovering only glows unless a test turns them back on.
        settings.set_show_hint(0);
    }
    // Where count members of a stack without a group go.
    std::vector<RECT> Expected(int mode, int count) const {
        // Orientation 0, with the collapsed cell as the group rectangle, is expected to match what
        // the popup computes when its stack has no group window.
        return LayoutStack(mode, 0, anchor, kCell, count, CollapsedStackCell(anchor, kCell), StackWorkArea())
            .targets;
    }
};

TEST_F(StackPopupTest, OpensAtTheTargetsRearrangesOnRemoveAndClosesWhenEmpty) {
    Fill(3, kStackFan);
    popup.SetStack(stack.get());
    popup.Open(anchor, kCell);
    ASSERT_TRUE(popup.IsOpen());
    EXPECT_EQ(popup.GetLayoutState().mode, kStackFan);
    EXPECT_EQ(popup.GetLayoutState().orientation, 0);
    ASSERT_EQ(popup.GetWindows().size(), 3u);
    const std::vector<RECT> targets = Expected(kStackFan, 3);
    const std::vector<RECT> rects = WindowRects(popup);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(rects[i], targets[i]) << "member " << i;
        EXPECT_TRUE(IsWindowVisible(popup.GetWindows()[i]->GetSafeHwnd()));
        EXPECT_EQ(popup.GetWindows()[i]->GetItem(), members[i]);
        // Opening is expected to put every member into a frame.
        EXPECT_TRUE(members[i]->IsInFrame());
    }

    const HWND middle = popup.GetWindows()[1]->GetSafeHwnd();
    // Removing the middle member destroys its window, takes it out of the stack, and lays the
    // other two out again as a fan of two.
    popup.RemoveItem(members[1]);
    EXPECT_FALSE(IsWindow(middle));
    ASSERT_EQ(popup.GetWindows().size(), 2u);
    EXPECT_EQ(popup.GetWindows()[0]->GetItem(), members[0]);
    EXPECT_EQ(popup.GetWindows()[1]->GetItem(), members[2]);
    const std::vector<RECT> two = Expected(kStackFan, 2);
    EXPECT_EQ(WindowRects(popup)[0], two[0]);
    EXPECT_EQ(WindowRects(popup)[1], two[1]);
    EXPECT_EQ(stack->GetItems(), (std::vector<clLinkItem*>{members[0], members[2]}));
    EXPECT_EQ(popup.GetMembers(), (std::vector<clLinkItem*>{members[0], members[2]}));
    EXPECT_TRUE(popup.IsOpen());

    // The handles are taken before the last removals because closing empties GetWindows.
    std::vector<HWND> rest = Handles(popup);
    popup.RemoveItem(members[0]);
    EXPECT_TRUE(popup.IsOpen());
    popup.RemoveItem(members[2]);
    EXPECT_FALSE(popup.IsOpen());
    EXPECT_TRUE(popup.GetWindows().empty());
    EXPECT_TRUE(stack->GetItems().empty());
    ExpectAllGone(rest);
}

TEST_F(StackPopupTest, CloseDestroysEveryWindow) {
    Fill(3, kStackVertical);
    popup.SetStack(stack.get());
    popup.Open(anchor, kCell);
    const std::vector<HWND> handles = Handles(popup);
    ASSERT_EQ(handles.size(), 3u);
    popup.Close();
    EXPECT_FALSE(popup.IsOpen());
    EXPECT_TRUE(popup.GetWindows().empty());
    ExpectAllGone(handles);
    // The members stay with the stack, and it opens again.
    EXPECT_EQ(stack->GetItems().size(), 3u);
    // Reopening builds new windows from the members the stack still holds.
    popup.Open(anchor, kCell);
    EXPECT_EQ(popup.GetWindows().size(), 3u);
}

TEST_F(StackPopupTest, NothingHappensForEmptyStacksOrWhenClosed) {
    popup.Open(anchor, kCell); // no stack at all
    EXPECT_FALSE(popup.IsOpen());
    popup.SetStack(stack.get());
    popup.Open(anchor, kCell); // no members
    EXPECT_FALSE(popup.IsOpen());
    EXPECT_TRUE(popup.GetWindows().empty());

    Fill(2, kStackHorizontal);
    popup.SetStack(stack.get());
    popup.RemoveItem(members[0]); // only an open popup removes
    EXPECT_EQ(stack->GetItems().size(), 2u);
    popup.Close();
    EXPECT_FALSE(popup.IsOpen());
}

TEST_F(StackPopupTest, ShowModeFollowsTheSettingForStacksThatDoNot) {
    // kFollowSetting on the stack defers to the stack show mode in the settings, which is set to
    // horizontal here.
    Fill(3, clStackItem::kFollowSetting);
    settings.set_stack_show_mode(kStackHorizontal);
    popup.SetStack(stack.get());
    popup.Open(anchor, kCell);
    EXPECT_EQ(popup.GetLayoutState().mode, kStackHorizontal);
    EXPECT_EQ(WindowRects(popup), Expected(kStackHorizontal, 3));
}

TEST_F(StackPopupTest, AnotherStackClosesTheOpenOneFirst) {
    Fill(3, kStackFan);
    popup.SetStack(stack.get());
    popup.Open(anchor, kCell);
    const std::vector<HWND> first = Handles(popup);

    clStackItem other;
    for (clLinkItem* m : MakeMembers(2))
        other.AddItem(m);
    // Setting another stack closes the open popup and destroys its windows without opening the new
    // stack; that takes a separate Open.
    popup.SetStack(&other);
    EXPECT_FALSE(popup.IsOpen());
    ExpectAllGone(first);
    popup.Open(anchor, kCell);
    ASSERT_EQ(popup.GetWindows().size(), 2u);
    EXPECT_EQ(popup.GetWindows()[0]->GetItem(), other.GetItems()[0]);
    popup.Close();
}

TEST_F(StackPopupTest, ClickInsideAMemberClosesFromItsOwnHandler) {
    Fill(3, kStackFan);
    popup.SetStack(stack.get());
    popup.Open(anchor, kCell);
    const std::vector<HWND> handles = Handles(popup);
    // The button-up handler closes the popup, which destroys this very window; it must survive until the
    // handler is done.
    SendMessageA(handles[1], WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    // The release is 3 and 2 pixels from the press, well within click distance, so it counts as a
    // click on this member.
    SendMessageA(handles[1], WM_LBUTTONUP, 0, MAKELPARAM(13, 12));
    EXPECT_FALSE(popup.IsOpen());
    EXPECT_TRUE(popup.GetWindows().empty());
    ExpectAllGone(handles);
    EXPECT_FALSE(members[1]->IsBlinking());
}

TEST_F(StackPopupTest, DragOrReleaseElsewhereDoesNotLaunch) {
    Fill(3, kStackFan);
    popup.SetStack(stack.get());
    popup.Open(anchor, kCell);
    const HWND first = popup.GetWindows()[0]->GetSafeHwnd();
    const HWND second = popup.GetWindows()[1]->GetSafeHwnd();

    // Moved 8 pixels with the button down: a drag, the release launches nothing.
    SendMessageA(first, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    SendMessageA(first, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(18, 10));
    // While the button is down the member holds the mouse capture, and the release is expected to
    // give it up.
    EXPECT_EQ(GetCapture(), first);
    SendMessageA(first, WM_LBUTTONUP, 0, MAKELPARAM(18, 10));
    EXPECT_TRUE(popup.IsOpen());
    EXPECT_NE(GetCapture(), first);

    // Seven pixels is still a click, but not when the button went down in another member.
    SendMessageA(second, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    EXPECT_TRUE(popup.IsOpen());
    // A move of 7 pixels each way is still a click. Only the 8-pixel move above counted as a drag,
    // so this release closes the popup.
    SendMessageA(first, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    SendMessageA(first, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(17, 17));
    SendMessageA(first, WM_LBUTTONUP, 0, MAKELPARAM(17, 17));
    EXPECT_FALSE(popup.IsOpen());
}

TEST_F(StackPopupTest, RemoveItemCommandRemovesTheMemberAndAsksForASave) {
    Fill(3, kStackVertical);
    int saves = 0;
    // The callback counts saves, so a single removal is expected to ask for exactly one.
    popup.SetNeedsSaveCallback([&saves] { ++saves; });
    popup.SetStack(stack.get());
    popup.Open(anchor, kCell);
    popup.GetWindows()[2]->RunMenuCommand(ID_STACK_REMOVE_ITEM);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(stack->GetItems(), (std::vector<clLinkItem*>{members[0], members[1]}));
    EXPECT_EQ(WindowRects(popup), Expected(kStackVertical, 2));
    EXPECT_EQ(stack->GetItems().size(), 2u);
}

TEST(StackItemMenu, OffersPropertiesAndRemove) {
    HMENU greyed = BuildStackItemMenu(false);
    EXPECT_TRUE(GetMenuState(greyed, 0, MF_BYPOSITION) & MF_GRAYED)
        << "no dialog at hand, no Item Properties";
    DestroyMenu(greyed);
    HMENU menu = BuildStackItemMenu(true);
    ASSERT_EQ(GetMenuItemCount(menu), 3);
    char text[64] = {};
    GetMenuStringA(menu, 0, text, sizeof(text), MF_BYPOSITION);
    EXPECT_STREQ(text, "Item Properties");
    EXPECT_EQ(GetMenuItemID(menu, 0), static_cast<UINT>(ID_STACK_ITEM_PROPERTIES));
    EXPECT_FALSE(GetMenuState(menu, 0, MF_BYPOSITION) & MF_GRAYED);
    // Position 1 is the separator, which puts Remove Item at position 2.
    EXPECT_TRUE(GetMenuState(menu, 1, MF_BYPOSITION) & MF_SEPARATOR);
    GetMenuStringA(menu, 2, text, sizeof(text), MF_BYPOSITION);
    EXPECT_STREQ(text, "Remove Item");
    EXPECT_EQ(GetMenuItemID(menu, 2), static_cast<UINT>(ID_STACK_REMOVE_ITEM));
    EXPECT_FALSE(GetMenuState(menu, 2, MF_BYPOSITION) & MF_GRAYED);
    DestroyMenu(menu);
}

TEST_F(StackPopupTest, ClicksOutsideCloseButNotOverMembersOrTheStack) {
    Fill(3, kStackFan);
    popup.SetStack(stack.get());
    popup.Open(anchor, kCell);
    const RECT member = popup.GetWindows()[2]->GetScreenRect();
    // A point 5 pixels inside the third member's window keeps the popup open, and so does the
    // anchor, which lies in the collapsed stack cell. A point 300 pixels away on both axes closes
    // it.
    popup.CloseIfOutside({member.left + 5, member.top + 5});
    EXPECT_TRUE(popup.IsOpen());
    popup.CloseIfOutside(anchor); // over the stack itself
    EXPECT_TRUE(popup.IsOpen());
    popup.CloseIfOutside({anchor.x + 300, anchor.y + 300});
    EXPECT_FALSE(popup.IsOpen());
}

// Light pixels around the member's frame: the glow.
int GlowAlpha(const clStackItemWnd& wnd) {
    // Pixel (3, 24) lies near the left edge, halfway down. The hover test expects its alpha to be
    // 0 before hovering and above 100 after.
    return Alpha(ReadPixel(wnd.GetSurface(), 3, 24));
}

TEST_F(StackPopupTest, HoverGlowsAndShowsTheHintBesideTheMember) {
    Fill(3, kStackFan);
    popup.SetStack(stack.get());
    popup.Open(anchor, kCell);
    clStackItemWnd* wnd = popup.GetWindows()[0];
    EXPECT_EQ(GlowAlpha(*wnd), 0);

    // Hints off: the glow comes, no hint.
    SendMessageA(wnd->GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(20, 20));
    EXPECT_TRUE(wnd->IsHovered());
    EXPECT_GT(GlowAlpha(*wnd), 100);
    EXPECT_FALSE(wnd->GetHint().IsShown());

    // Hints on with text and shadow: the hint touches the member on the layout's side.
    settings.set_show_hint(1);
    settings.set_item_hint_type(0);
    clStackItemWnd* other = popup.GetWindows()[1];
    SendMessageA(other->GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(20, 20));
    ASSERT_TRUE(other->GetHint().IsShown());
    EXPECT_EQ(other->GetHint().GetHintText(), "Member 1");
    RECT hint;
    // The hint window itself is measured, so the check holds whatever size its text gives it.
    GetWindowRect(other->GetHint().GetSafeHwnd(), &hint);
    const SIZE size = {hint.right - hint.left, hint.bottom - hint.top};
    const POINT expected =
        StackHintPosition(popup.GetLayoutState().direction, other->GetScreenRect(), size, 0, StackWorkArea());
    EXPECT_EQ(hint.left, expected.x);
    EXPECT_EQ(hint.top, expected.y);
    popup.Close();
}

// A stack shown from real groups: the group window's rectangle and orientation decide.
struct StackInGroup : testing::Test {
    clTestEnvironment env;

    // Builds a stack inside a real group whose window is a clWindowHost at windowRect, and opens a
    // popup at the stack's screen position. The result is compared with LayoutStack fed that
    // group's orientation and window rectangle.
    void OpenAndCheck(clGroup& group, const RECT& windowRect, int mode, int count, int direction) {
        clWindowHost host(windowRect);
        group.SetWindow(&host);
        auto* stack = new clStackItem();
        for (clLinkItem* m : MakeMembers(count))
            stack->AddItem(m);
        stack->SetShowMode(mode);
        group.AppendItem(stack);
        // Without its own size, the stack is set to 34 x 34 at (30, 40) in the window, so the
        // anchor is the window's corner plus that offset.
        stack->SetHasOwnSize(false);
        stack->SetSize({34, 34});
        stack->SetPosition({30, 40});
        const POINT anchor = {windowRect.left + 30, windowRect.top + 40};

        clStackPopup popup(env.Settings());
        popup.SetStack(stack);
        popup.Open(anchor, kCell);
        const clStackLayoutResult layout =
            LayoutStack(mode, group.GetOrientation(), anchor, kCell, count, windowRect, StackWorkArea());
        EXPECT_EQ(popup.GetLayoutState().orientation, group.GetOrientation());
        EXPECT_EQ(layout.direction, direction);
        EXPECT_EQ(popup.GetLayoutState().direction, direction);
        EXPECT_EQ(WindowRects(popup), layout.targets);

        // The stack's own rectangle keeps the popup open; the group window elsewhere does not.
        popup.CloseIfOutside(anchor);
        EXPECT_TRUE(popup.IsOpen());
        // Two pixels inside the window's bottom-right corner lies in the group but away from the
        // stack and its members, so the popup closes.
        popup.CloseIfOutside({windowRect.right - 2, windowRect.bottom - 2});
        EXPECT_FALSE(popup.IsOpen());
        // The group's window pointer is cleared before host is destroyed at the end of the
        // function.
        group.SetWindow(nullptr);
    }
};

TEST_F(StackInGroup, LineGroupOpensOverItsWindow) {
    clGroupLine group{env};
    // The window spans y 500 to 580 with room above, so the fan opens above and hints go above
    // too.
    OpenAndCheck(group, RECT{400, 500, 900, 580}, kStackFan, 4, kStackHintAbove);
}

TEST_F(StackInGroup, VerticalGroupAtTheRightEdgeOpensToTheLeft) {
    const RECT work = StackWorkArea();
    clGroupVertical group{env};
    // A vertical group 70 wide, flush with the work area's right edge, makes the column open to
    // the left, with hints on the left.
    OpenAndCheck(group, RECT{work.right - 70, 200, work.right, 500}, kStackVertical, 3, kStackHintLeft);
}

// The member windows' pictures composed at their places over a desktop-like backdrop, one of them hovered.
TEST_F(StackPopupTest, FanPicture) {
    Fill(5, kStackFan);
    settings.set_show_hint(0);
    popup.SetStack(stack.get());
    popup.Open(anchor, kCell);
    ASSERT_EQ(popup.GetWindows().size(), 5u);
    clStackItemWnd* hovered = popup.GetWindows()[3];
    SendMessageA(hovered->GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(20, 20));

    // The sheet covers the collapsed cell and every member window with 24 pixels of margin, drawn
    // at twice the size.
    const RECT stackCell = CollapsedStackCell(anchor, kCell);
    RECT all = stackCell;
    for (clStackItemWnd* wnd : popup.GetWindows()) {
        const RECT r = wnd->GetScreenRect();
        UnionRect(&all, &all, &r);
    }
    InflateRect(&all, 24, 24);
    const int scale = 2;
    Gdiplus::Bitmap sheet(scale * (all.right - all.left), scale * (all.bottom - all.top),
                          PixelFormat32bppARGB);
    {
        Gdiplus::Graphics g(&sheet);
        Gdiplus::LinearGradientBrush sky(Gdiplus::Point(0, 0), Gdiplus::Point(0, sheet.GetHeight()),
                                         Gdiplus::Color(255, 58, 96, 140), Gdiplus::Color(255, 24, 40, 64));
        g.FillRectangle(&sky, 0, 0, sheet.GetWidth(), sheet.GetHeight());
        // Where the stack sits in its group.
        Gdiplus::SolidBrush slot(Gdiplus::Color(90, 255, 255, 255));
        g.FillRectangle(&slot,
                        Gdiplus::Rect(scale * (stackCell.left - all.left), scale * (stackCell.top - all.top),
                                      scale * kCell.cx, scale * kCell.cy));
        // Nearest-neighbour sampling with a half-pixel offset keeps each screen pixel a sharp 2 x
        // 2 block.
        g.SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
        g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
        for (clStackItemWnd* wnd : popup.GetWindows()) {
            const clBitmap& surface = wnd->GetSurface();
            const RECT r = wnd->GetScreenRect();
            // Wraps the surface's pixels in a GDI+ bitmap read as premultiplied ARGB. The negative
            // stride steps from the row GetRow(0) returns to lower addresses for each following
            // row.
            Gdiplus::Bitmap view(surface.GetWidth(), surface.GetHeight(), -surface.GetStride(),
                                 PixelFormat32bppPARGB, surface.GetRow(0));
            g.DrawImage(&view,
                        Gdiplus::Rect(scale * (r.left - all.left), scale * (r.top - all.top),
                                      scale * surface.GetWidth(), scale * surface.GetHeight()),
                        0, 0, surface.GetWidth(), surface.GetHeight(), Gdiplus::UnitPixel);
        }
    }
    // Saved under the pictures subfolder for a person to look at. Only the save itself and the
    // hovered member's glow are checked.
    const std::string path = InspectionPictureFolder() + "\\stack_fan.png";
    EXPECT_TRUE(SavePng(sheet, path)) << path;
    EXPECT_GT(GlowAlpha(*hovered), 100);
    popup.Close();
}

} // namespace
