// Where the keyboard focus goes inside a group or an opened stack, and which group the focus goes to
// next: the rules alone, on indexes and rectangles, so they hold the same for every window.
#pragma once
#include <windows.h>
#include <vector>

// How the entries of a walk lie: in a row, on a ring (whose ends meet) or in a column.
enum class clFocusLayout { kRow, kRing, kColumn };

// The layout of a group kind (0 line, 1 circle, 2 column; others walk as a row).
clFocusLayout FocusLayoutOfGroup(int layoutIndex);
// The layout of an opened stack's members by the direction they spread out in (0 vertical, 1 horizontal,
// 2 fan, which is read as a column).
clFocusLayout FocusLayoutOfStack(int showMode);

// The entry a key moves the focus to among count entries, from current (-1: none yet). Left/Right walk a
// row or ring, Up/Down a column; a ring wraps around, the others stop at their ends; Home and End go to
// the first and last. -1 when the key is not a move in this layout or there is nothing to focus.
int MoveFocus(clFocusLayout layout, int count, int current, UINT key);

// Turns a ring of count items needs to bring the item at index to the front (index 0), the shorter way:
// positive turns move the first item to the end, negative ones the last item to the front.
int RingTurnsToFront(int index, int count);

// The group window nearest to point among windows (screen rectangles): one containing it wins, then
// the least distance to a rectangle's edge; -1 for no windows.
int NearestWindow(const std::vector<RECT>& windows, POINT point);
// The group after (step 1) or before (step -1) current among count, wrapping around.
int NextGroup(int count, int current, int step);
