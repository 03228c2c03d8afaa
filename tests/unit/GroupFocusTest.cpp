#include "groupwindow/GroupAccessible.h"
#include "groups/GroupCircle.h"
#include "groups/GroupLine.h"
#include "groupwindow/GroupFocus.h"
#include "groupwindow/GroupKeyboard.h"
#include "groupwindow/GroupWindow.h"
#include "items/HighContrast.h"
#include "GroupTestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <oleacc.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct MoveCase {
    clFocusLayout layout;
    int count;
    int current;
    UINT key;
    int expected;
};

TEST(GroupFocus, KeysMoveTheFocusAlongEachLayout) {
    using L = clFocusLayout;
    const MoveCase cases[] = {
        // A row walks with Left and Right and stops at its ends; Up and Down are not its keys.
        {L::kRow, 5, 2, VK_RIGHT, 3},
        {L::kRow, 5, 2, VK_LEFT, 1},
        {L::kRow, 5, 4, VK_RIGHT, 4},
        {L::kRow, 5, 0, VK_LEFT, 0},
        {L::kRow, 5, 2, VK_UP, -1},
        {L::kRow, 5, 2, VK_DOWN, -1},
        // A ring's ends meet.
        {L::kRing, 5, 4, VK_RIGHT, 0},
        {L::kRing, 5, 0, VK_LEFT, 4},
        {L::kRing, 5, 1, VK_RIGHT, 2},
        {L::kRing, 5, 1, VK_DOWN, -1},
        // A column walks with Up and Down only.
        {L::kColumn, 4, 1, VK_DOWN, 2},
        {L::kColumn, 4, 1, VK_UP, 0},
        {L::kColumn, 4, 3, VK_DOWN, 3},
        {L::kColumn, 4, 1, VK_RIGHT, -1},
        {L::kColumn, 4, 1, VK_LEFT, -1},
        // Home and End in every layout.
        {L::kRow, 5, 2, VK_HOME, 0},
        {L::kRing, 5, 2, VK_END, 4},
        {L::kColumn, 4, 2, VK_END, 3},
        // Nothing focused yet: forward lands on the first, backward on the last.
        {L::kRow, 3, -1, VK_RIGHT, 0},
        {L::kRow, 3, -1, VK_LEFT, 2},
        {L::kColumn, 3, -1, VK_DOWN, 0},
        // A focus past the end (the item went) starts again.
        {L::kRing, 3, 7, VK_RIGHT, 0},
        // An empty walk focuses nothing; other keys are not moves.
        {L::kRow, 0, -1, VK_RIGHT, -1},
        {L::kRow, 0, -1, VK_HOME, -1},
        {L::kRow, 3, 1, 'A', -1},
        // One item: every move stays on it.
        {L::kRing, 1, 0, VK_RIGHT, 0},
        {L::kRow, 1, 0, VK_LEFT, 0},
    };
    for (const MoveCase& c : cases)
        EXPECT_EQ(c.expected, MoveFocus(c.layout, c.count, c.current, c.key))
            << "layout " << int(c.layout) << " count " << c.count << " from " << c.current << " key "
            << c.key;
}

TEST(GroupFocus, GroupKindsAndStackModesWalkTheirOwnWay) {
    EXPECT_EQ(clFocusLayout::kRow, FocusLayoutOfGroup(0));
    EXPECT_EQ(clFocusLayout::kRing, FocusLayoutOfGroup(1));
    EXPECT_EQ(clFocusLayout::kColumn, FocusLayoutOfGroup(2));
    EXPECT_EQ(clFocusLayout::kColumn, FocusLayoutOfStack(0));
    EXPECT_EQ(clFocusLayout::kRow, FocusLayoutOfStack(1));
    EXPECT_EQ(clFocusLayout::kColumn, FocusLayoutOfStack(2));
}

TEST(GroupFocus, RingTurnsTheShorterWayToTheFront) {
    const int cases[][3] = {
        // index, count, turns
        {0, 6, 0},  {1, 6, 1}, {3, 6, 3}, {4, 6, -2}, {5, 6, -1}, {2, 5, 2},
        {3, 5, -2}, {0, 1, 0}, {0, 0, 0}, {-1, 4, 0}, {9, 4, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c[2], RingTurnsToFront(c[0], c[1])) << c[0] << " of " << c[1];
}

TEST(GroupFocus, TheNearestGroupAndTheNextOne) {
    const std::vector<RECT> windows = {{0, 0, 100, 50}, {300, 0, 400, 50}, {0, 300, 100, 350}};
    EXPECT_EQ(0, NearestWindow(windows, {50, 20}));  // inside
    EXPECT_EQ(1, NearestWindow(windows, {399, 49})); // inside at the last pixel
    EXPECT_EQ(1, NearestWindow(windows, {250, 10})); // 50 from the second, 150 from the first
    EXPECT_EQ(2, NearestWindow(windows, {50, 200})); // 100 above the third, 150 below the first
    EXPECT_EQ(-1, NearestWindow({}, {0, 0}));
    EXPECT_EQ(1, NextGroup(3, 0, 1));
    EXPECT_EQ(0, NextGroup(3, 2, 1));
    EXPECT_EQ(2, NextGroup(3, 0, -1));
    EXPECT_EQ(0, NextGroup(3, -1, 1));
    EXPECT_EQ(2, NextGroup(3, -1, -1));
    EXPECT_EQ(-1, NextGroup(0, 0, 1));
}

TEST(GroupFocus, HighContrastRingTakesTheSystemColours) {
    const clFocusRingColors hc = FocusRingColors(true, RGB(10, 20, 30), RGB(200, 210, 220));
    EXPECT_EQ(Gdiplus::Color(255, 10, 20, 30).GetValue(), hc.outer.GetValue());
    EXPECT_EQ(Gdiplus::Color(255, 200, 210, 220).GetValue(), hc.inner.GetValue());
    // Otherwise a dark ring with a light one inside, the same whatever the system's colours are.
    const clFocusRingColors a = FocusRingColors(false, RGB(10, 20, 30), RGB(200, 210, 220));
    const clFocusRingColors b = FocusRingColors(false, RGB(0, 0, 255), RGB(255, 255, 0));
    EXPECT_EQ(a.outer.GetValue(), b.outer.GetValue());
    EXPECT_LT(a.outer.GetR() + a.outer.GetG() + a.outer.GetB(), 100);
    EXPECT_GT(a.inner.GetR() + a.inner.GetG() + a.inner.GetB(), 600);
}

// A source with fixed children that records the actions asked of it.
class FakeSource : public clIAccessibleSource {
public:
    HWND AccessibleWindow() const override { return GetDesktopWindow(); }
    std::string AccessibleName() const override { return "Tools"; }
    std::vector<clAccessibleEntry> AccessibleEntries() const override { return entries; }
    bool AccessibleDoDefault(int index) override {
        launched.push_back(index);
        return true;
    }
    bool AccessibleFocus(int index) override {
        focused.push_back(index);
        return true;
    }
    std::vector<clAccessibleEntry> entries;
    std::vector<int> launched, focused;
};

VARIANT Id(long id) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

std::string Text(BSTR b) {
    std::string s;
    for (const wchar_t* p = b; p && *p; ++p)
        s += static_cast<char>(*p);
    SysFreeString(b);
    return s;
}

TEST(GroupAccessible, AnswersForTheListAndEachItemUntilDisconnected) {
    FakeSource source;
    source.entries = {{"Notepad", "C:\\windows\\notepad.exe", {10, 20, 58, 68}, false},
                      {"Tools", "", {60, 20, 108, 68}, true}};
    auto* acc = new clGroupAccessible(&source);

    long count = 0;
    ASSERT_EQ(S_OK, acc->get_accChildCount(&count));
    EXPECT_EQ(2, count);
    BSTR b = nullptr;
    ASSERT_EQ(S_OK, acc->get_accName(Id(CHILDID_SELF), &b));
    EXPECT_EQ("Tools", Text(b));
    ASSERT_EQ(S_OK, acc->get_accName(Id(1), &b));
    EXPECT_EQ("Notepad", Text(b));
    ASSERT_EQ(S_OK, acc->get_accDescription(Id(1), &b));
    EXPECT_EQ("C:\\windows\\notepad.exe", Text(b));
    EXPECT_EQ(S_FALSE, acc->get_accDescription(Id(2), &b)); // a stack has no target
    ASSERT_EQ(S_OK, acc->get_accDefaultAction(Id(2), &b));
    EXPECT_EQ("Open", Text(b));

    VARIANT v;
    ASSERT_EQ(S_OK, acc->get_accRole(Id(CHILDID_SELF), &v));
    EXPECT_EQ(ROLE_SYSTEM_LIST, v.lVal);
    ASSERT_EQ(S_OK, acc->get_accRole(Id(2), &v));
    EXPECT_EQ(ROLE_SYSTEM_LISTITEM, v.lVal);
    ASSERT_EQ(S_OK, acc->get_accState(Id(1), &v));
    EXPECT_FALSE(v.lVal & STATE_SYSTEM_FOCUSED);
    ASSERT_EQ(S_OK, acc->get_accState(Id(2), &v));
    EXPECT_TRUE(v.lVal & STATE_SYSTEM_FOCUSED);

    long x, y, w, h;
    ASSERT_EQ(S_OK, acc->accLocation(&x, &y, &w, &h, Id(2)));
    EXPECT_EQ(60, x);
    EXPECT_EQ(20, y);
    EXPECT_EQ(48, w);
    EXPECT_EQ(48, h);
    ASSERT_EQ(S_OK, acc->accHitTest(70, 30, &v));
    EXPECT_EQ(2, v.lVal);
    ASSERT_EQ(S_OK, acc->accNavigate(NAVDIR_NEXT, Id(1), &v));
    EXPECT_EQ(2, v.lVal);
    EXPECT_EQ(S_FALSE, acc->accNavigate(NAVDIR_NEXT, Id(2), &v));
    ASSERT_EQ(S_OK, acc->accNavigate(NAVDIR_LASTCHILD, Id(CHILDID_SELF), &v));
    EXPECT_EQ(2, v.lVal);

    EXPECT_EQ(S_OK, acc->accDoDefaultAction(Id(2)));
    EXPECT_EQ(S_OK, acc->accSelect(SELFLAG_TAKEFOCUS, Id(1)));
    EXPECT_EQ(std::vector<int>{1}, source.launched);
    EXPECT_EQ(std::vector<int>{0}, source.focused);

    // Children that are not there, and ids of another type.
    EXPECT_EQ(E_INVALIDARG, acc->get_accName(Id(3), &b));
    EXPECT_EQ(E_INVALIDARG, acc->accDoDefaultAction(Id(-1)));
    VARIANT text;
    VariantInit(&text);
    text.vt = VT_BSTR;
    text.bstrVal = nullptr;
    EXPECT_EQ(E_INVALIDARG, acc->get_accRole(text, &v));
    EXPECT_EQ(std::vector<int>{1}, source.launched);

    acc->Disconnect();
    EXPECT_EQ(CO_E_OBJNOTCONNECTED, acc->get_accChildCount(&count));
    EXPECT_EQ(CO_E_OBJNOTCONNECTED, acc->get_accName(Id(1), &b));
    EXPECT_EQ(CO_E_OBJNOTCONNECTED, acc->accDoDefaultAction(Id(1)));
    EXPECT_EQ(CO_E_OBJNOTCONNECTED, acc->accLocation(&x, &y, &w, &h, Id(CHILDID_SELF)));
    EXPECT_EQ(std::vector<int>{1}, source.launched);
    acc->Release();
}

TEST(GroupAccessible, UnnamedGroupsAreCalledByTheirKind) {
    EXPECT_EQ("Line group", AccessibleGroupName("", 0));
    EXPECT_EQ("Circle group", AccessibleGroupName("", 1));
    EXPECT_EQ("Column group", AccessibleGroupName("", 2));
    EXPECT_EQ("Games", AccessibleGroupName("Games", 1));
}

// A real group window with a group of its own, in an environment of its own.
struct TestWindow {
    explicit TestWindow(bool circle) : window(new clGroupWindow(env)) {
        window->SetGroup(circle ? static_cast<clGroup*>(new clGroupCircle(env)) : new clGroupLine(env));
        window->Create(nullptr);
    }
    clTestEnvironment env;
    std::unique_ptr<clGroupWindow> window;
};

// The accessible object a window hands out, read as a client in this process reads it.
IAccessible* ObjectOf(HWND hwnd) {
    IAccessible* acc = nullptr;
    const LRESULT r = SendMessageA(hwnd, WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT));
    if (r <= 0) return nullptr;
    if (FAILED(ObjectFromLresult(r, __uuidof(IAccessible), 0, reinterpret_cast<void**>(&acc))))
        return nullptr;
    return acc;
}

TEST(GroupAccessible, AGroupWindowListsItsItemsFollowsTheKeyboardAndLetsGoWhenItGoes) {
    TestWindow test(false);
    std::unique_ptr<clGroupWindow>& window = test.window;
    ASSERT_TRUE(window->GetSafeHwnd());
    clGroup* group = window->GetGroup();
    group->AppendItem(new clTestItem("First"));
    group->AppendItem(new clTestItem("Second"));
    group->AppendItem(new clTestItem("Third"));
    group->Relayout();
    const HWND hwnd = window->GetSafeHwnd();

    IAccessible* acc = ObjectOf(hwnd);
    ASSERT_NE(nullptr, acc);
    long count = 0;
    ASSERT_EQ(S_OK, acc->get_accChildCount(&count));
    EXPECT_EQ(3, count);
    BSTR b = nullptr;
    ASSERT_EQ(S_OK, acc->get_accName(Id(CHILDID_SELF), &b));
    EXPECT_EQ("Line group", Text(b));
    ASSERT_EQ(S_OK, acc->get_accName(Id(3), &b));
    EXPECT_EQ("Third", Text(b));
    // Each item's place on the screen: the window's corner plus the item's rectangle in it.
    RECT wr;
    GetWindowRect(hwnd, &wr);
    const RECT item = group->GetItems()[1]->GetRect();
    long x, y, w, h;
    ASSERT_EQ(S_OK, acc->accLocation(&x, &y, &w, &h, Id(2)));
    EXPECT_EQ(wr.left + item.left, x);
    EXPECT_EQ(wr.top + item.top, y);
    EXPECT_EQ(item.right - item.left, w);

    // The keyboard's focus is what the reader sees focused; Home and End reach the ends.
    window->GetKeyboard().TakeFocus(nullptr);
    auto focusedChild = [&] {
        for (long i = 1; i <= 3; ++i) {
            VARIANT v;
            if (acc->get_accState(Id(i), &v) == S_OK && (v.lVal & STATE_SYSTEM_FOCUSED)) return i;
        }
        return 0L;
    };
    EXPECT_EQ(1, focusedChild());
    SendMessageA(hwnd, WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(2, focusedChild());
    SendMessageA(hwnd, WM_KEYDOWN, VK_END, 0);
    EXPECT_EQ(3, focusedChild());
    SendMessageA(hwnd, WM_KEYDOWN, VK_UP, 0); // not a key of a row
    EXPECT_EQ(3, focusedChild());
    SendMessageA(hwnd, WM_KEYDOWN, VK_HOME, 0);
    EXPECT_EQ(1, focusedChild());

    window.reset();
    EXPECT_EQ(CO_E_OBJNOTCONNECTED, acc->get_accChildCount(&count));
    EXPECT_EQ(CO_E_OBJNOTCONNECTED, acc->get_accName(Id(1), &b));
    acc->Release();
}

TEST(GroupKeyboard, TheRingTurnsTheFocusedItemToItsFront) {
    TestWindow test(true);
    std::unique_ptr<clGroupWindow>& window = test.window;
    ASSERT_TRUE(window->GetSafeHwnd());
    clGroup* group = window->GetGroup();
    for (const char* name : {"A", "B", "C", "D", "E"})
        group->AppendItem(new clTestItem(name));
    group->Relayout();
    const HWND hwnd = window->GetSafeHwnd();
    window->GetKeyboard().TakeFocus(nullptr);
    EXPECT_EQ("A", group->GetItems()[0]->GetCaption());
    const struct {
        UINT key;
        const char* front;
    } steps[] = {
        // The list turns with the ring, so End is the item just behind the front one.
        {VK_RIGHT, "B"}, {VK_RIGHT, "C"}, {VK_LEFT, "B"}, {VK_END, "A"}, {VK_LEFT, "E"}, {VK_RIGHT, "A"},
    };
    for (const auto& step : steps) {
        SendMessageA(hwnd, WM_KEYDOWN, step.key, 0);
        EXPECT_EQ(step.front, group->GetItems()[0]->GetCaption()) << "after key " << step.key;
    }
    // The ring keeps its order while it turns.
    std::string order;
    for (clItem* item : group->GetItems())
        order += item->GetCaption();
    EXPECT_EQ("ABCDE", order);
}

TEST(GroupKeyboard, TheFocusedItemIsRingedOnlyWhileTheKeyboardIsHere) {
    TestWindow test(false);
    std::unique_ptr<clGroupWindow>& window = test.window;
    ASSERT_TRUE(window->GetSafeHwnd());
    clGroup* group = window->GetGroup();
    AppendItems(*group, 3);
    group->Relayout();
    for (int i = 0; i < 5 && group->NeedsRepaint(); ++i)
        group->Paint();
    clBitmap& picture = group->GetPicture();
    clGroupKeyboard& keyboard = window->GetKeyboard();
    EXPECT_EQ(picture.GetMemoryDC(), keyboard.Compose(picture));

    keyboard.TakeFocus(nullptr);
    SendMessageA(window->GetSafeHwnd(), WM_KEYDOWN, VK_RIGHT, 0);
    group->Paint();
    const HDC shown = keyboard.Compose(picture);
    ASSERT_NE(picture.GetMemoryDC(), shown);
    // The ring runs just outside the second item: opaque there, where the group's own picture is not.
    const RECT r = group->GetItems()[1]->GetRect();
    const int x = (r.left + r.right) / 2, y = r.top - 3;
    BITMAP info = {};
    GetObject(GetCurrentObject(shown, OBJ_BITMAP), sizeof(info), &info);
    ASSERT_NE(nullptr, info.bmBits);
    const int row = info.bmHeight > 0 ? info.bmHeight - 1 - y : y; // bottom-up sections count from below
    const auto* ringed = static_cast<const uint8_t*>(info.bmBits) + row * info.bmWidthBytes + x * 4;
    EXPECT_GT(ringed[3], 150) << "no ring above the focused item";
    // Nothing changes in the group's own picture, which the next paint builds on.
    const uint8_t* own = picture.GetRow(y) + x * 4;
    EXPECT_NE(own[3], ringed[3]);

    SendMessageA(window->GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(picture.GetMemoryDC(), keyboard.Compose(picture));
}

} // namespace
