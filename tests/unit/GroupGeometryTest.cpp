/*
 * Unit tests for the pixel geometry of the horizontal line group and the vertical column group.
 * They cover the group size for a given item count and caption, where items are placed, how
 * hovering magnifies and then fades the item under the pointer, how a delimiter widens the
 * spacing, and which item a point hits. Each test builds a fresh group on the fixture's
 * clTestEnvironment, fills it with AppendItems and reads sizes and positions back. Unless a test
 * changes it with env.IconSize, the expected numbers are for the environment's icon size of 24,
 * where a cell is 34 and a magnified cell is 58.
 */
#include "groups/GroupLine.h"
#include "groups/GroupVertical.h"
#include "items/PlainItems.h"
#include "GroupTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Extent across: GetSize returns a rectangle anchored at (0, 0), so this is the group's width.
int Width(const RECT& r) {
    return r.right - r.left;
}
int Height(const RECT& r) {
    return r.bottom - r.top;
}

// Every test gets its own environment, so an icon size set with env.IconSize does not leak into
// other tests.
struct GroupGeometry : testing::Test {
    clTestEnvironment env;
};

// ---- line ----

TEST_F(GroupGeometry, LineMetricsFollowTheIconSize) {
    // Each row gives an icon size and the panel height, cell and magnified size expected for it;
    // the cell is always the icon size plus 10 (24 -> 34).
    struct Case {
        int s, panel, cell, magnified;
    } cases[] = {{16, 22, 26, 44}, {24, 30, 34, 58}, {32, 37, 42, 71}, {48, 51, 58, 99}};
    for (const Case& c : cases) {
        clLineMetrics m = LineMetrics(c.s);
        EXPECT_EQ(m.panelHeight, c.panel) << c.s;
        EXPECT_EQ(m.cell, c.cell) << c.s;
        EXPECT_EQ(m.magnified, c.magnified) << c.s;
    }
}

// The width stays at a 158 minimum up to two items, then grows with the 39-pixel item pitch (3
// items 170, 4 items 209); a name adds a 19-pixel caption band to the height (88 -> 107).
TEST_F(GroupGeometry, LineSizeByItemCountAndName) {
    struct Case {
        int items;
        const char* name;
        int width, height;
    } cases[] = {{0, "", 158, 88}, {0, "Tools", 158, 107}, {2, "", 158, 88},
                 {3, "", 170, 88}, {4, "", 209, 88},       {4, "Tools", 209, 107}};
    for (const Case& c : cases) {
        clGroupLine group{env};
        group.SetName(c.name);
        AppendItems(group, c.items);
        RECT size = group.GetSize();
        EXPECT_EQ(size.left, 0);
        EXPECT_EQ(size.top, 0);
        EXPECT_EQ(Width(size), c.width) << c.items << " " << c.name;
        EXPECT_EQ(Height(size), c.height) << c.items << " " << c.name;
        // Appending resizes the picture with the group.
        if (c.items > 0) {
            EXPECT_EQ(group.GetPicture().GetWidth(), c.width);
            EXPECT_EQ(group.GetPicture().GetHeight(), c.height);
        }
    }
}

// With icon size 24, four 34-pixel cells sit 39 apart, which leaves a 5-pixel gap: the row spans
// 28 .. 179, so RowWidth is 4 * 34 + 3 * 5 = 151.
TEST_F(GroupGeometry, LineFourItemsStandOnThePanel) {
    clGroupLine group{env};
    std::vector<clItem*> items = AppendItems(group, 4);
    RECT panel = group.PanelRect();
    EXPECT_EQ(panel.left, 14);
    EXPECT_EQ(panel.top, 43);
    EXPECT_EQ(panel.right, 194);
    EXPECT_EQ(panel.bottom, 73);
    EXPECT_EQ(group.RowWidth(), 151);
    const double xs[] = {45, 84, 123, 162};
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(items[i]->GetPosition().x, xs[i]) << i;
        EXPECT_DOUBLE_EQ(items[i]->GetPosition().y, 39) << i;
        EXPECT_DOUBLE_EQ(items[i]->GetSize().width, 34) << i;
        EXPECT_DOUBLE_EQ(items[i]->GetSize().height, 34) << i;
    }
}

// The host's stored position moves by half the width change, so the group keeps the same centre on
// screen.
TEST_F(GroupGeometry, AppendingAndRemovingKeepTheGroupCentred) {
    clTestHost host;
    clGroupLine group{env};
    group.SetWindow(&host);
    std::vector<clItem*> items = AppendItems(group, 3);
    EXPECT_EQ(Width(group.GetSize()), 170);
    // The position is set after the first appends, so only the later width changes move it.
    host.stored = POINT{500, 300};

    group.AppendItem(new clTestItem("fourth"));
    EXPECT_EQ(Width(group.GetSize()), 209);
    EXPECT_EQ(host.stored.x, 481); // 39 / 2 truncated
    EXPECT_EQ(host.stored.y, 300);

    // Removal stops and restarts the render thread itself and moves the group back.
    group.RemoveItem(items[0]);
    EXPECT_EQ(host.stops, 1);
    EXPECT_EQ(host.starts, 1);
    EXPECT_EQ(host.stored.x, 500);

    // A name adds the caption band; nothing moves until the next append or removal notes the change.
    group.SetName("Work");
    group.AppendItem(new clTestItem("fifth"));
    // The 19-pixel caption band that the name adds leaves y unchanged; only the 39-pixel widening
    // shows.
    EXPECT_EQ(host.stored.x, 481);
    EXPECT_EQ(host.stored.y, 300);
}

// Layout with a pointer position magnifies the item nearest the pointer, fading it back as the
// pointer moves off its centre; OnMouseLeave restores all sizes.
TEST_F(GroupGeometry, LineMagnificationAtTheCentreAndFading) {
    clGroupLine group{env};
    std::vector<clItem*> items = AppendItems(group, 4);
    // The exact centre of item 1 as placed in LineFourItemsStandOnThePanel.
    clPointD centre = {84, 39};
    group.Layout(&centre);
    EXPECT_DOUBLE_EQ(items[1]->GetSize().width, 58);
    EXPECT_DOUBLE_EQ(items[1]->GetSize().height, 58);
    // Neighbours 39 pixels away have d = 32, beyond 0.7 cells.
    EXPECT_DOUBLE_EQ(items[0]->GetSize().width, 34);
    EXPECT_DOUBLE_EQ(items[2]->GetSize().width, 34);
    // Positions stay as placed.
    EXPECT_DOUBLE_EQ(items[1]->GetPosition().x, 84);

    // Half way through the fade (d = 11.9 beyond the 7-pixel dead zone): 58 + (34 - 58) / 2 = 46.
    clPointD half = {84 + 7 + 11.9, 39};
    group.Layout(&half);
    EXPECT_DOUBLE_EQ(items[1]->GetSize().width, 46);

    // Inside the dead zone the item is at full size.
    clPointD dead = {84 + 5, 39 + 4};
    group.Layout(&dead);
    EXPECT_DOUBLE_EQ(items[1]->GetSize().width, 58);

    // Leaving undoes it.
    group.OnMouseLeave();
    EXPECT_DOUBLE_EQ(items[1]->GetSize().width, 34);
}

// Sweeps the pointer over both kinds for several icon sizes, odd ones included, and requires that
// any magnified size is even and, in the line, square.
TEST_F(GroupGeometry, MagnifiedSizesAreAlwaysEven) {
    for (int s : {16, 24, 25, 33, 48}) {
        env.IconSize(s);
        clGroupLine line{env};
        clGroupVertical column{env};
        std::vector<clItem*> rowItems = AppendItems(line, 5);
        std::vector<clItem*> columnItems = AppendItems(column, 5);
        // The 1.3 step gives fractional pointer positions, so fractional fade values are reached.
        for (double x = 0; x < Width(line.GetSize()); x += 1.3) {
            clPointD p = {x, 30};
            line.Layout(&p);
            for (clItem* item : rowItems) {
                const double w = item->GetSize().width;
                // The unmagnified cell s + 10 is skipped because it can be odd (35 at icon size
                // 25).
                if (w == s + 10) continue; // untouched
                EXPECT_EQ(std::fmod(w, 2.0), 0.0) << "S " << s << " x " << x << " w " << w;
                EXPECT_EQ(w, item->GetSize().height);
            }
        }
        for (double y = 0; y < Height(column.GetSize()); y += 1.3) {
            clPointD p = {35, y};
            column.Layout(&p);
            for (clItem* item : columnItems) {
                const double w = item->GetSize().width;
                if (w == s + 10) continue;
                EXPECT_EQ(std::fmod(w, 2.0), 0.0) << "S " << s << " y " << y << " w " << w;
            }
        }
    }
}

// The edge-to-edge gap around a delimiter is s / 2 + 10 with integer division: 22 at 24, 26 at 32,
// and 22 again at 25.
TEST_F(GroupGeometry, DelimiterLeavesAGapOfHalfTheIconSize) {
    for (int s : {24, 32, 25}) {
        env.IconSize(s);
        clGroupLine line{env};
        clItem* a = new clTestItem("a");
        line.AppendItem(a);
        line.AppendItem(new clDelimiterItem());
        clItem* b = new clTestItem("b");
        line.AppendItem(b);
        const double gap =
            (b->GetPosition().x - b->GetSize().width / 2) - (a->GetPosition().x + a->GetSize().width / 2);
        EXPECT_DOUBLE_EQ(gap, s / 2 + 10) << s;
        // Two cells plus the delimiter gap, e.g. 2 * 34 + 22 = 90 at icon size 24.
        EXPECT_EQ(line.RowWidth(), 2 * (s + 10) + s / 2 + 10);

        clGroupVertical column{env};
        clItem* c = new clTestItem("c");
        column.AppendItem(c);
        column.AppendItem(new clDelimiterItem());
        clItem* d = new clTestItem("d");
        column.AppendItem(d);
        const double vgap =
            (d->GetPosition().y - d->GetSize().height / 2) - (c->GetPosition().y + c->GetSize().height / 2);
        EXPECT_DOUBLE_EQ(vgap, s / 2 + 10) << s;
        // In the column the delimiter only adds vertical space; both items keep the same x.
        EXPECT_DOUBLE_EQ(c->GetPosition().x, d->GetPosition().x);
    }
}

// ItemAt tests the current item boxes, which are open at their edges, and a magnified box wins
// over a neighbour it overlaps; IsBackgroundAt returns 1 off the items and 0 on one.
TEST_F(GroupGeometry, LineHitTestPrefersTheMagnifiedItem) {
    clGroupLine group{env};
    std::vector<clItem*> items = AppendItems(group, 4);
    // (60, 39) lies inside item 0's own box (28 .. 62).
    EXPECT_EQ(group.ItemAt({60, 39}), items[0]);
    EXPECT_EQ(group.ItemAt({84, 39}), items[1]);
    // Between two items and above the row: no item.
    EXPECT_EQ(group.ItemAt({64.5, 39}), nullptr);
    EXPECT_EQ(group.ItemAt({84, 5}), nullptr);
    EXPECT_EQ(group.IsBackgroundAt({84, 5}), 1);
    EXPECT_EQ(group.IsBackgroundAt({84, 39}), 0);
    // Box edges do not count.
    EXPECT_EQ(group.ItemAt({28, 39}), nullptr);

    // Magnified around item 1 (58 wide: 55 .. 113), it covers item 0's right edge and wins there.
    clPointD hover = {84, 39};
    group.OnHover(0, hover);
    EXPECT_EQ(group.ItemAt({60, 39}), items[1]);
    EXPECT_EQ(group.ItemAt({40, 39}), items[0]);
}

// ---- vertical ----

TEST_F(GroupGeometry, VerticalSizeByItemCount) {
    // The column is always 78 wide; its height is 117 up to two items, then grows by 39 per item
    // (156, 195).
    struct Case {
        int items, height;
    } cases[] = {{0, 117}, {1, 117}, {2, 117}, {3, 156}, {4, 195}};
    for (const Case& c : cases) {
        clGroupVertical group{env};
        // A name is set, but unlike the line no 19-pixel caption band appears in the expected
        // heights.
        group.SetName("never drawn");
        AppendItems(group, c.items);
        RECT size = group.GetSize();
        EXPECT_EQ(Width(size), 78) << c.items;
        EXPECT_EQ(Height(size), c.height) << c.items;
        EXPECT_EQ(group.GetPicture().GetWidth(), 78);
        EXPECT_EQ(group.GetPicture().GetHeight(), c.height);
    }
}

// Items are stacked at x 39 with the same 39-pixel pitch as the line, so the column length matches
// the line's row width of 151.
TEST_F(GroupGeometry, VerticalFourItemsInTheColumn) {
    clGroupVertical group{env};
    std::vector<clItem*> items = AppendItems(group, 4);
    EXPECT_EQ(group.ColumnLength(), 151);
    const double ys[] = {39, 78, 117, 156};
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(items[i]->GetPosition().x, 39) << i;
        EXPECT_DOUBLE_EQ(items[i]->GetPosition().y, ys[i]) << i;
    }
    EXPECT_DOUBLE_EQ(group.GetMagnifiedCellSize().width, 58);

    clPointD hover = {39, 78};
    group.OnHover(0, hover);
    EXPECT_DOUBLE_EQ(items[1]->GetSize().height, 58);
    EXPECT_DOUBLE_EQ(items[0]->GetSize().height, 34);
    // Item 1 now reaches up to 49, over item 0's lower edge (56).
    EXPECT_EQ(group.ItemAt({39, 53}), items[1]);
    EXPECT_EQ(group.ItemAt({39, 30}), items[0]);
    // x = 2 lies left of the column's boxes (22 .. 56).
    EXPECT_EQ(group.ItemAt({2, 78}), nullptr);
}

// Fixed per-kind values: type name, layout index, orientation and hint placement, followed by the
// picture sizes at construction.
TEST_F(GroupGeometry, LayoutConstantsOfTheKinds) {
    clGroupLine line{env};
    clGroupVertical column{env};
    EXPECT_EQ(line.GetTypeName(), "group_line");
    EXPECT_EQ(line.GetLayoutIndex(), 0);
    EXPECT_EQ(line.GetOrientation(), 0);
    EXPECT_EQ(line.GetHintPlacement(), 0);
    EXPECT_EQ(column.GetTypeName(), "group_vertical");
    EXPECT_EQ(column.GetLayoutIndex(), 2);
    EXPECT_EQ(column.GetOrientation(), 1);
    EXPECT_EQ(column.GetHintPlacement(), 3);
    // The first picture sizes come with construction.
    EXPECT_EQ(line.GetPicture().GetWidth(), 158);
    EXPECT_EQ(line.GetPicture().GetHeight(), 88);
    EXPECT_EQ(column.GetPicture().GetWidth(), 78);
    EXPECT_EQ(column.GetPicture().GetHeight(), 117);
}

} // namespace
