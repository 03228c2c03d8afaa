// Where the members of an opened stack go on the screen, where their hints go, and how they fly out
// and back. Plain computations: the stack window feeds them the group window's rectangle, the work area
// and its own state.
#pragma once
#include <windows.h>
#include <vector>

// Show modes of a stack; a stack that follows the setting resolves to one of these before the layout.
enum : int { kStackVertical = 0, kStackHorizontal = 1, kStackFan = 2 };

// Where the member cells lie relative to the group, which also says where their hints go.
enum : int {
    kStackHintRight = 0, // hints to the right of a member window
    kStackHintAbove = 1,
    kStackHintBelow = 2,
    kStackHintLeft = 3,
};

struct clStackLayoutState {
    int mode = 0;        // 0..2
    int direction = 0;   // 0..3
    int orientation = 0; // 0 for line and circle groups, 1 for vertical groups
};

struct clStackLayoutResult {
    std::vector<RECT> targets; // one cell per member, in member order
    int direction = 0;
};

// The show mode a stack opens with: its own mode, or the setting when it follows the setting (-1); a value
// outside 0..2 becomes vertical.
int EffectiveStackShowMode(int stackMode, int settingMode);

// The cell centred on the anchor, from which the members fly out.
RECT CollapsedStackCell(POINT anchor, SIZE cell);

// The cells for count members of an opened stack, for show mode mode and orientation orientation, around
// the anchor (the stack's centre on the screen), beside the group window's rectangle group and kept within
// the work area where the mode says so. An empty result for count < 1.
clStackLayoutResult LayoutStack(int mode, int orientation, POINT anchor, SIZE cell, int count,
                                const RECT& group, const RECT& work);

// Moves the cells down so the first one's top is within the work area, or up so the last one's bottom is
// (the bottom wins).
void FitStackCellsVertically(std::vector<RECT>& cells, const RECT& work);
// Moves the cells right so the first one's left is within the work area, or left so the last one's right is
// (the left wins).
void FitStackCellsHorizontally(std::vector<RECT>& cells, const RECT& work);

// Top-left corner of a hint of size hint next to the member window rect, for the layout's direction, with
// the gap between them, moved back onto the work area where it would leave it.
POINT StackHintPosition(int direction, const RECT& rect, SIZE hint, int gap, const RECT& work);
// The gap between a member window and its hint: hints of type 0 (text with shadow) touch the window.
int StackHintGap(int hintType);

// The fly-out and fly-back take this many steps, this far apart.
constexpr int kStackAnimationSteps = 10;
constexpr int kStackAnimationStepMs = 10;
// Top-left corner of a window at animation step 0..9 on its way from from to to; step 9 reaches to.
POINT StackAnimationPoint(const RECT& from, const RECT& to, int step);
// The alpha of a fading window at animation step 0..9: 255 falling by 37 a step, never below 0.
int StackAnimationAlpha(int step);
