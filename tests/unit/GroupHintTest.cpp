/*
 * Table tests for PlaceGroupHint, which takes a placement kind, the item centre inside the group
 * window, the item height, the magnified cell size, the window rectangle, the hint size and the
 * work area. It returns the hint position, whether a pointer may be drawn, and the item's
 * magnified cell in screen coordinates. The cases show the rules: a hint is placed above the item
 * or group, below the window, or beside a column. It flips to the other side when it would leave
 * the work area at the top or right, and it is clamped horizontally to the screen.
 */
#include "groups/Group.h"
#include "groupwindow/GroupHint.h"

#include <gtest/gtest.h>

namespace {

// One placement scenario: a label for failure output, the placement kind, the window, the item
// centre relative to the window, the expected top-left of the hint and the expected pointer flag.
struct HintCase {
    const char* name;
    int placement;
    RECT window;
    clPointD centre;
    POINT expected;
    int pointerAllowed;
};

} // namespace

// A 60 x 20 hint for an item 40 high centred at centre, magnified cell 50 x 50, work area 1000 x 700.
TEST(GroupHint, Placements) {
    // Work area 1000 x 700; the hint is 60 x 20, the item 40 high and the magnified cell 50 x 50
    // in every case.
    const RECT work = {0, 0, 1000, 700};
    // Worked examples: above the item, x = 100 + 50 - 30 = 120 and y = 300 + 40 - 20 - 5 - 20 =
    // 295; at the top that y would be -5, so the hint goes below the cell at 40 + 25 + 8 = 73;
    // beside a column, x = 160 + 5 and y = 300 + 100 - 10; at the right edge, x = 940 - 5 - 60 =
    // 875.
    const HintCase cases[] = {
        {"line: above the item", kHintAboveItem, {100, 300, 400, 380}, {50, 40}, {100 + 50 - 30, 300 + 40 - 20 - 5 - 20}, 1},
        {"line at the top: below the cell", kHintAboveItem, {100, 0, 400, 80}, {50, 40}, {120, 0 + 40 + 25 + 8}, 1},
        {"line at the left: kept on the screen", kHintAboveItem, {-10, 300, 290, 380}, {10, 40}, {0, 295}, 1},
        {"line at the right: kept on the screen", kHintAboveItem, {900, 300, 1200, 380}, {90, 40}, {940, 295}, 1},
        {"below the window", kHintBelowWindow, {100, 300, 400, 380}, {50, 40}, {220, 380}, 1},
        {"ring: above the group", kHintAboveGroup, {100, 300, 400, 380}, {50, 40}, {220, 280}, 1},
        {"ring at the top: below, no pointer", kHintAboveGroup, {100, 10, 400, 90}, {50, 40}, {220, 90}, 0},
        {"column: to the right", kHintBesideGroup, {100, 300, 160, 600}, {30, 100}, {165, 390}, 1},
        {"column at the right edge: to the left", kHintBesideGroup, {940, 300, 1000, 600}, {30, 100}, {875, 390}, 1},
    };
    for (const HintCase& c : cases) {
        // Only the placement, centre and window vary between cases; the item height, cell, hint
        // size and work area are fixed.
        const clGroupHintPlace place = PlaceGroupHint(c.placement, c.centre, 40, {50, 50}, c.window, {60, 20}, work);
        EXPECT_EQ(place.position.x, c.expected.x) << c.name;
        EXPECT_EQ(place.position.y, c.expected.y) << c.name;
        EXPECT_EQ(place.pointerAllowed, c.pointerAllowed) << c.name;
    }
}

// The 51 x 49 cell is centred on the item: left 100 + 50.5 - 25.5 = 125, top 300 + 40.5 - 24.5 =
// 316, right 100 + 50.5 + 25.5 = 176, bottom 300 + 40.5 + 24.5 = 365.
TEST(GroupHint, ItemRectangleIsTheMagnifiedCellOnTheScreen) {
    const clGroupHintPlace place =
        PlaceGroupHint(kHintAboveItem, {50.5, 40.5}, 40, {51, 49}, {100, 300, 400, 380}, {60, 20}, {0, 0, 1000, 700});
    EXPECT_EQ(place.itemRect.left, 100 + 25);
    EXPECT_EQ(place.itemRect.top, 300 + 16);
    EXPECT_EQ(place.itemRect.right, 100 + 76);
    EXPECT_EQ(place.itemRect.bottom, 300 + 65);
}
