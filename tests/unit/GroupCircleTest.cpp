/*
 * Tests the circle group: how its metrics scale with the icon size, where items sit on the ellipse
 * and how large they are, hover magnification, hit testing, where the placeholder lands, and the
 * wheel-driven turn of the item list. Each test builds a clGroupCircle on the fixture's
 * clTestEnvironment, appends clTestItem objects through AppendNamed, and reads back positions,
 * sizes and captions. The turning tests call OnWheel on a second thread while the main thread
 * paints or holds the host's paint lock, because OnWheel returns only after its animation and the
 * list change have finished.
 */
#include "groups/GroupCircle.h"
#include "GroupTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// Groups read the environment they are built on. A later env.IconSize call changes an existing
// group's size, as the end of SizeAndEllipseWithAndWithoutName shows.
struct GroupCircle : testing::Test {
    clTestEnvironment env;
};

// Lists captions in the group's order and writes "P" for the placeholder, so a test can compare
// whole orders at once.
std::vector<std::string> Captions(clGroup& g) {
    std::vector<std::string> out;
    for (clItem* item : g.GetItems())
        out.push_back(g.FindPlaceholder() == item ? "P" : item->GetCaption());
    return out;
}

// Returns the new items in the order they were appended, so tests can inspect each one's position
// and size after the group lays them out.
std::vector<clItem*> AppendNamed(clGroup& g, const std::vector<std::string>& names) {
    std::vector<clItem*> items;
    for (const std::string& n : names) {
        items.push_back(new clTestItem(n));
        g.AppendItem(items.back());
    }
    return items;
}

TEST_F(GroupCircle, MetricsFollowTheIconSize) {
    struct Case {
        // s is the icon size given to CircleMetrics. The other fields are the expected results,
        // for example 200 wide with items 28..40 and 48 magnified for s = 24.
        int s, width, ellipse, smallest, largest, magnified;
    } cases[] = {{16, 153, 38, 21, 31, 37},
                 {24, 200, 50, 28, 40, 48},
                 {32, 247, 61, 35, 49, 59},
                 {48, 341, 85, 48, 68, 82}};
    for (const Case& c : cases) {
        clCircleMetrics m = CircleMetrics(c.s);
        EXPECT_EQ(m.width, c.width) << c.s;
        EXPECT_EQ(m.ellipseHeight, c.ellipse) << c.s;
        EXPECT_EQ(m.smallestSize, c.smallest) << c.s;
        EXPECT_EQ(m.largestSize, c.largest) << c.s;
        EXPECT_EQ(m.magnifiedSize, c.magnified) << c.s;
    }
}

TEST_F(GroupCircle, SizeAndEllipseWithAndWithoutName) {
    clGroupCircle group{env};
    AppendNamed(group, {"a", "b", "c", "d", "e", "f", "g"});
    // These values match the 24 row of the metrics table. The height is 12 + 50 + 48 = 110: the
    // side margin, then the ellipse height, then the magnified size.
    RECT size = group.GetSize();
    EXPECT_EQ(size.right, 200);
    EXPECT_EQ(size.bottom, 110);
    RECT e = group.EllipseRect();
    // The ellipse is inset by 12 on both sides (12..188 of 200). Its bottom sits 110 - 12 - 6 = 92
    // and its top 50 above that.
    EXPECT_EQ(e.left, 12);
    EXPECT_EQ(e.top, 42);
    EXPECT_EQ(e.right, 188);
    EXPECT_EQ(e.bottom, 92);
    // The name adds 19 rows to the height (129), but the ellipse rectangle stays at 42..92.
    group.SetName("Ring");
    EXPECT_EQ(group.GetSize().bottom, 129);
    RECT named = group.EllipseRect();
    EXPECT_EQ(named.top, 42);
    EXPECT_EQ(named.bottom, 92);
    // The picture takes its size when the window sizes the group.
    group.OnResize(RECT{0, 0, 10, 10});
    // The picture takes the group's own 200 x 129, not the 10 x 10 rectangle passed to OnResize.
    EXPECT_EQ(group.GetPicture().GetWidth(), 200);
    EXPECT_EQ(group.GetPicture().GetHeight(), 129);

    env.IconSize(32);
    // The existing group now reports the 32 row's width, so it does not keep the size it computed
    // before.
    EXPECT_EQ(group.GetSize().right, 247);
}

struct Placed {
    double x, y, size;
};

// Items are square, so the expected size is checked against both the width and the height.
void ExpectPlaced(const std::vector<clItem*>& items, const std::vector<Placed>& expected) {
    ASSERT_EQ(items.size(), expected.size());
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_NEAR(items[i]->GetPosition().x, expected[i].x, 1e-9) << i;
        EXPECT_NEAR(items[i]->GetPosition().y, expected[i].y, 1e-9) << i;
        EXPECT_NEAR(items[i]->GetSize().width, expected[i].size, 1e-9) << i;
        EXPECT_NEAR(items[i]->GetSize().height, expected[i].size, 1e-9) << i;
    }
}

TEST_F(GroupCircle, PlacesItemsOnTheEllipse) {
    {
        clGroupCircle group{env};
        // A lone item stands at the front, at the ellipse's horizontal centre (100), with the
        // largest size.
        ExpectPlaced(AppendNamed(group, {"front"}), {{100, 69, 40}});
    }
    {
        clGroupCircle group{env};
        // The side items sit 68 either side of the centre with size 34, midway between 28 and 40.
        // The back item gets the smallest size.
        ExpectPlaced(AppendNamed(group, {"a", "b", "c", "d"}),
                     {{100, 69, 40}, {32, 47, 34}, {100, 25, 28}, {168, 47, 34}});
    }
    {
        // Six items: beside the front 40 - 0.24 * 12.5 = 37, opposite the front 28.
        clGroupCircle group{env};
        std::vector<clItem*> items = AppendNamed(group, {"a", "b", "c", "d", "e", "f"});
        // The sizes mirror around index 3, the item directly opposite the front.
        const double sizes[] = {40, 37, 31, 28, 31, 37};
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(items[i]->GetSize().width, sizes[i], 1e-9) << i;
        EXPECT_NEAR(items[3]->GetPosition().x, 100, 1e-9);
        EXPECT_LT(items[1]->GetPosition().x, 100); // clockwise on the screen: left first
        EXPECT_GT(items[5]->GetPosition().x, 100);
    }
    {
        // A named group keeps its items where they were: the ellipse moves with the band.
        clGroupCircle group{env};
        group.SetName("Ring");
        ExpectPlaced(AppendNamed(group, {"a", "b", "c", "d"}),
                     {{100, 69, 40}, {32, 47, 34}, {100, 25, 28}, {168, 47, 34}});
    }
}

TEST_F(GroupCircle, IconSize32) {
    env.IconSize(32);
    clGroupCircle group{env};
    std::vector<clItem*> items = AppendNamed(group, {"a", "b", "c", "d"});
    // W 247, E_h 61, s 35..49, m 59: E = (14, ..., 233, ...), height 14 + 61 + 59 = 134.
    RECT size = group.GetSize();
    EXPECT_EQ(size.right, 247);
    EXPECT_EQ(size.bottom, 134);
    RECT e = group.EllipseRect();
    EXPECT_EQ(e.left, 14);
    EXPECT_EQ(e.right, 233);
    // The bottom margin is half the side margin: 134 - 14 - 7 = 113.
    EXPECT_EQ(e.bottom, 134 - 14 - 7);
    EXPECT_EQ(e.top, e.bottom - 61);
    EXPECT_NEAR(items[0]->GetSize().width, 49, 1e-9);
    EXPECT_NEAR(items[2]->GetSize().width, 35, 1e-9);
    EXPECT_NEAR(items[0]->GetPosition().x, 14 + 109.5, 1e-9);
}

TEST_F(GroupCircle, HoverMagnifiesWithoutDeadZone) {
    clGroupCircle group{env};
    std::vector<clItem*> items = AppendNamed(group, {"a", "b", "c", "d"});
    // The lowered alpha shows that hovering also raises the item to full opacity.
    items[0]->SetAlpha(40);
    group.OnHover(0, {100, 69});
    // 40 * 48 / 28 = 68.57: rounded half up 69, made even 68.
    EXPECT_DOUBLE_EQ(items[0]->GetSize().width, 68);
    EXPECT_EQ(items[0]->GetAlpha(), 255);
    // The back item keeps its size while the front one is magnified.
    EXPECT_DOUBLE_EQ(items[2]->GetSize().width, 28);
    // At 14 of R = 28 from the centre: 68.57 + (40 - 68.57) / 2 = 54.29 -> 54.
    group.OnHover(0, {100 + 14, 69});
    EXPECT_DOUBLE_EQ(items[0]->GetSize().width, 54);
    group.OnMouseLeave();
    // Leaving the group drops the magnification back to the resting size.
    EXPECT_DOUBLE_EQ(items[0]->GetSize().width, 40);
}

TEST_F(GroupCircle, HitTestTakesTheNearestAndOnTiesTheFrontMost) {
    clGroupCircle group{env};
    std::vector<clItem*> items = AppendNamed(group, {"front", "left", "back", "right"});
    EXPECT_EQ(group.ItemAt({100, 69}), items[0]);
    EXPECT_EQ(group.ItemAt({32, 47}), items[1]);
    // Above every item's box nothing is hit.
    EXPECT_EQ(group.ItemAt({100, 2}), nullptr);
    // Magnified, the front item (68: 66 .. 134, 35 .. 103) reaches over the back one (86 .. 114, 11 .. 39):
    // in the overlap the nearer centre wins.
    group.OnHover(0, {100, 69});
    // At y 37 the back centre (25) is 12 away and the front centre (69) is 32 away, so the back
    // item wins.
    EXPECT_EQ(group.ItemAt({100, 37}), items[2]);
    // The back box ends at 39, so only the front box holds y 45.
    EXPECT_EQ(group.ItemAt({100, 45}), items[0]);

    // Two boxes equally near the point: the front-most (lower) one.
    items[1]->SetPosition({50, 50});
    items[1]->SetSize({40, 40});
    items[3]->SetPosition({50, 60});
    items[3]->SetSize({40, 40});
    items[0]->SetPosition({150, 100});
    items[2]->SetPosition({150, 10});
    // At y 55 both centres are 5 away, and the tie goes to items[3], the lower box. At y 54
    // items[1] is nearer (4 against 6).
    EXPECT_EQ(group.ItemAt({50, 55}), items[3]);
    EXPECT_EQ(group.ItemAt({50, 54}), items[1]);
}

TEST_F(GroupCircle, PlaceholderEntersAStackOnlyAwayFromItsCentre) {
    struct Case {
        double dx;
        bool passes;
    } cases[] = {{0, true}, {3.5, true}, {-4, true}, {4.5, false}, {-9, false}};
    for (const Case& c : cases) {
        clGroupCircle group{env};
        group.AppendItem(new clTestStack("S"));
        AppendNamed(group, {"A", "B"});
        group.EnsurePlaceholder();
        // The layout runs before the front item's position is read, so the placeholder is moved
        // relative to a placed item.
        group.Relayout();
        const clPointD s = group.GetItem(0)->GetPosition(); // the front item, 40 wide: 4 pixels
        group.MovePlaceholder({s.x + c.dx, s.y});
        const std::vector<std::string> passed = {"P", "S", "A", "B"}, stayed = {"S", "A", "B", "P"};
        EXPECT_EQ(Captions(group), c.passes ? passed : stayed) << c.dx;
    }
}

// ---- turning ----

TEST_F(GroupCircle, TurnsOnePlacePerWheelNotch) {
    clGroupCircle group{env};
    AppendNamed(group, {"a", "b", "c", "d"});
    // One notch moves the first item to the end. When OnWheel returns the animation is over and
    // the step is back to 0.
    group.OnWheel(120);
    EXPECT_EQ(Captions(group), (std::vector<std::string>{"b", "c", "d", "a"}));
    EXPECT_FALSE(group.IsRotating());
    EXPECT_EQ(group.GetStep(), 0);
    // The items stand where a fresh layout of the turned list puts them.
    EXPECT_NEAR(group.GetItem(0)->GetPosition().x, 100, 1e-9);
    EXPECT_NEAR(group.GetItem(0)->GetPosition().y, 69, 1e-9);
    EXPECT_NEAR(group.GetItem(0)->GetSize().width, 40, 1e-9);

    group.OnWheel(-120);
    EXPECT_EQ(Captions(group), (std::vector<std::string>{"a", "b", "c", "d"}));
    // Each negative notch moves the last item to the front.
    group.OnWheel(-120);
    EXPECT_EQ(Captions(group), (std::vector<std::string>{"d", "a", "b", "c"}));
    // Only the low 16 bits count: 0xFF88 is -120; 0 turns like a positive delta.
    group.OnWheel(0x10000 - 120);
    EXPECT_EQ(Captions(group), (std::vector<std::string>{"c", "d", "a", "b"}));
    group.OnWheel(0);
    EXPECT_EQ(Captions(group), (std::vector<std::string>{"d", "a", "b", "c"}));
}

TEST_F(GroupCircle, TurningOneItemOrNoneChangesNothing) {
    clGroupCircle empty{env};
    // An empty group ignores the wheel instead of failing.
    empty.OnWheel(120);
    EXPECT_EQ(empty.GetItemCount(), 0);
    clGroupCircle group{env};
    std::vector<clItem*> items = AppendNamed(group, {"only"});
    group.OnWheel(120);
    ExpectPlaced(items, {{100, 69, 40}});
}

TEST_F(GroupCircle, TheAnimationStepsWhileTheTurnRuns) {
    clTestHost host;
    clGroupCircle group{env};
    // The host supplies the lock that paints take and that the turn waits on.
    group.SetWindow(&host);
    std::vector<clItem*> items = AppendNamed(group, {"a", "b", "c", "d"});
    group.Paint();
    std::atomic<int> highestStep{0};
    std::atomic<bool> sawMovement{false};
    // OnWheel blocks until its animation ends, so it runs on its own thread while this one paints.
    std::thread turner([&] { group.OnWheel(120); });
    // Paint as the render thread would while the carousel turns.
    while (!group.IsRotating())
        Sleep(0);
    for (;;) {
        host.lock.Lock();
        // The turn ends under the paint lock; look under it too, or the last paint could follow the end.
        if (!group.IsRotating()) {
            host.lock.Unlock();
            break;
        }
        group.Paint();
        // More than 5 distinct steps must be seen, so the turn advanced across several paints
        // rather than jumping.
        highestStep = std::max(highestStep.load(), group.GetStep());
        const double x = items[0]->GetPosition().x;
        if (x > 100.5) sawMovement = true; // the front item travels to the right (the last place)
        host.lock.Unlock();
        // The sleep falls outside the lock so the turning thread can take it between paints.
        Sleep(1);
    }
    turner.join();
    // The painting during the turn did not clear modified; the end of the turn asks for one more picture.
    EXPECT_EQ(group.IsModified(), 1);
    EXPECT_GT(highestStep, 5);
    EXPECT_TRUE(sawMovement);
    EXPECT_EQ(Captions(group), (std::vector<std::string>{"b", "c", "d", "a"}));
}

TEST_F(GroupCircle, ASecondTurnWaitsForTheFirst) {
    clGroupCircle group{env};
    AppendNamed(group, {"a", "b", "c", "d", "e"});
    std::thread first([&] { group.OnWheel(120); });
    while (!group.IsRotating())
        Sleep(0);
    // This call comes while the first turn is running. The final order shows both notches applied,
    // one after the other.
    group.OnWheel(120);
    first.join();
    EXPECT_EQ(Captions(group), (std::vector<std::string>{"c", "d", "e", "a", "b"}));
}

TEST_F(GroupCircle, TheListTurnsUnderThePaintLock) {
    clTestHost host;
    clGroupCircle group{env};
    group.SetWindow(&host);
    AppendNamed(group, {"a", "b", "c"});
    // Holding the paint lock here keeps the turn from changing the list.
    host.lock.Lock();
    std::atomic<bool> done{false};
    std::thread turner([&] {
        group.OnWheel(-120);
        done = true;
    });
    Sleep(300); // well past the 150 ms animation
    // Long after the animation time, OnWheel has still not returned and the order is untouched.
    EXPECT_FALSE(done);
    EXPECT_EQ(Captions(group), (std::vector<std::string>{"a", "b", "c"}));
    host.lock.Unlock();
    turner.join();
    // Once the lock is released, the negative notch moves "c" to the front.
    EXPECT_EQ(Captions(group), (std::vector<std::string>{"c", "a", "b"}));
}

TEST_F(GroupCircle, LayoutConstants) {
    clGroupCircle group{env};
    EXPECT_EQ(group.GetTypeName(), "group_circle");
    EXPECT_EQ(group.GetLayoutIndex(), 1);
    EXPECT_EQ(group.GetOrientation(), 0);
    EXPECT_EQ(group.GetHintPlacement(), 2);
    // The magnified cell matches the magnifiedSize of the default icon size's metrics row (48).
    EXPECT_DOUBLE_EQ(group.GetMagnifiedCellSize().width, 48);
}

} // namespace
