/*
 * Focus rules worked out only from indexes, key codes and rectangles, with no shared state. Layout
 * codes become a walk layout, MoveFocus turns a key into a new index (wrapping only on a ring),
 * RingTurnsToFront picks the shorter rotation, NearestWindow picks a rectangle by distance, and
 * NextGroup cycles through groups.
 */
#include "groupwindow/GroupFocus.h"

#include <algorithm>
#include <cmath>

clFocusLayout FocusLayoutOfGroup(int layoutIndex) {
    switch (layoutIndex) {
    case 1:
        return clFocusLayout::kRing;
    case 2:
        return clFocusLayout::kColumn;
    }
    return clFocusLayout::kRow;
}

clFocusLayout FocusLayoutOfStack(int showMode) {
    // Every show mode other than 1 walks as a column.
    return showMode == 1 ? clFocusLayout::kRow : clFocusLayout::kColumn;
}

int MoveFocus(clFocusLayout layout, int count, int current, UINT key) {
    if (count <= 0) return -1;
    if (key == VK_HOME) return 0;
    if (key == VK_END) return count - 1;
    const bool column = layout == clFocusLayout::kColumn;
    int step = 0;
    if (key == (column ? VK_UP : VK_LEFT)) step = -1;
    if (key == (column ? VK_DOWN : VK_RIGHT)) step = 1;
    if (step == 0) return -1;
    // The first move into a walk with no focus yet lands on its first entry (its last going back).
    if (current < 0 || current >= count) return step > 0 ? 0 : count - 1;
    const int next = current + step;
    // Adding count first keeps going back from 0 positive: with count 5, current 0 and step -1,
    // (-1 + 5) % 5 gives 4.
    if (layout == clFocusLayout::kRing) return (next + count) % count;
    return std::max(0, std::min(count - 1, next));
}

int RingTurnsToFront(int index, int count) {
    if (count <= 0 || index <= 0 || index >= count) return 0;
    // The halfway item turns forward: count 5 gives 2 for index 2 and -2 for index 3, and count 4
    // gives 2 for index 2.
    return index <= count / 2 ? index : index - count;
}

int NearestWindow(const std::vector<RECT>& windows, POINT point) {
    int best = -1;
    double bestDistance = 0;
    for (size_t i = 0; i < windows.size(); ++i) {
        const RECT& r = windows[i];
        // Right and bottom edges are exclusive, so a point on r.right is 1 away; a point inside is
        // 0, and the strict comparison below keeps the first of equally near windows.
        const double dx = point.x < r.left     ? r.left - point.x
                          : point.x >= r.right ? point.x - r.right + 1
                                               : 0;
        const double dy = point.y < r.top       ? r.top - point.y
                          : point.y >= r.bottom ? point.y - r.bottom + 1
                                                : 0;
        const double d = std::hypot(dx, dy);
        if (best < 0 || d < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = d;
        }
    }
    return best;
}

int NextGroup(int count, int current, int step) {
    if (count <= 0) return -1;
    if (current < 0 || current >= count) return step >= 0 ? 0 : count - 1;
    // C++ % keeps the sign of a negative dividend, so count is added and the result taken modulo
    // again: count 3, current 0, step -1 gives (-1 + 3) % 3 = 2.
    return ((current + step) % count + count) % count;
}
