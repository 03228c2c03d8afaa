#include "items/StackLayout.h"

namespace {

RECT CellAt(int left, int top, SIZE cell) {
    return RECT{left, top, left + cell.cx, top + cell.cy};
}

void MoveCells(std::vector<RECT>& cells, int dx, int dy) {
    for (RECT& r : cells)
        OffsetRect(&r, dx, dy);
}

bool AnyTopAbove(const std::vector<RECT>& cells, int limit) {
    for (const RECT& r : cells)
        if (r.top < limit) return true;
    return false;
}

bool AnyRightBeyond(const std::vector<RECT>& cells, int limit) {
    for (const RECT& r : cells)
        if (r.right > limit) return true;
    return false;
}

// A column stacked away from the group's top or bottom edge, without fitting: a line or circle group has the
// whole screen height beside its edge and the column stays attached to it.
clStackLayoutResult VerticalBesideEdge(POINT a, SIZE cell, int n, const RECT& g, const RECT& w) {
    clStackLayoutResult out;
    out.direction = kStackHintRight;
    const int total = cell.cy * n;
    const bool below = !(g.top - total >= w.top) && g.bottom + total <= w.bottom;
    for (int i = 0; i < n; ++i) {
        const int top = below ? g.bottom + cell.cy * i : g.top - cell.cy - cell.cy * i;
        out.targets.push_back(CellAt(a.x - cell.cx / 2, top, cell));
    }
    return out;
}

// A column beside a vertical group: to its right, or to its left when the right has no room.
clStackLayoutResult ColumnBesideGroup(POINT a, SIZE cell, int n, const RECT& g, const RECT& w) {
    clStackLayoutResult out;
    out.direction = kStackHintRight;
    int left = g.right;
    if (left + cell.cx > w.right) {
        out.direction = kStackHintLeft;
        left = g.left - cell.cx;
    }
    for (int i = 0; i < n; ++i)
        out.targets.push_back(CellAt(left, a.y - (cell.cy * n) / 2 + cell.cy * i, cell));
    FitStackCellsVertically(out.targets, w);
    return out;
}

// A row above a line or circle group, or below it when the row would leave the work area at the top.
clStackLayoutResult RowAboveOrBelow(POINT a, SIZE cell, int n, const RECT& g, const RECT& w) {
    clStackLayoutResult out;
    out.direction = kStackHintAbove;
    std::vector<int> lefts;
    for (int i = 0; i < n; ++i)
        lefts.push_back(static_cast<int>(a.x - cell.cx * n / 2.0 + cell.cx * i));
    for (int left : lefts)
        out.targets.push_back(CellAt(left, g.top - cell.cy, cell));
    FitStackCellsHorizontally(out.targets, w);
    if (!out.targets.empty() && out.targets[0].top < w.top) {
        out.direction = kStackHintBelow;
        out.targets.clear();
        for (int left : lefts)
            out.targets.push_back(CellAt(left, g.bottom, cell));
        FitStackCellsHorizontally(out.targets, w);
    }
    return out;
}

// A row beside a vertical group: to its right, or leftwards from its left edge when the right has no room.
clStackLayoutResult RowBesideGroup(POINT a, SIZE cell, int n, const RECT& g, const RECT& w) {
    clStackLayoutResult out;
    out.direction = kStackHintAbove;
    const int top = a.y - cell.cy / 2;
    for (int i = 0; i < n; ++i)
        out.targets.push_back(CellAt(g.right + cell.cx * i, top, cell));
    if (out.targets.back().right > w.right) {
        out.targets.clear();
        for (int i = 0; i < n; ++i)
            out.targets.push_back(CellAt(g.left - cell.cx - cell.cx * i, top, cell));
    }
    FitStackCellsVertically(out.targets, w);
    return out;
}

// The arc's geometry: t runs from -half to +half in n steps; lift is 0 at both ends and depth in the middle.
struct Arc {
    double half, depth, step;
    explicit Arc(SIZE cell, int n) : half((cell.cx * n) / 2.0), depth(half / 4), step(2 * half / (n - 1)) {}
    double T(int i) const { return -half + step * i; }
    double Lift(double t) const { return depth - depth * t * t / (half * half); }
};

// An arc bulging upwards over a line or circle group, or downwards under it when it would leave the work
// area at the top.
clStackLayoutResult FanOverGroup(POINT a, SIZE cell, int n, const RECT& g, const RECT& w) {
    if (n < 3) return RowAboveOrBelow(a, cell, n, g, w);
    clStackLayoutResult out;
    out.direction = kStackHintAbove;
    const Arc arc(cell, n);
    for (int i = 0; i < n; ++i) {
        const double t = arc.T(i);
        const int left = static_cast<int>(t - cell.cx / 2 + a.x);
        const int top = static_cast<int>(g.top - cell.cy - arc.Lift(t));
        out.targets.push_back(CellAt(left, top, cell));
    }
    FitStackCellsHorizontally(out.targets, w);
    if (AnyTopAbove(out.targets, w.top)) {
        out.direction = kStackHintBelow;
        out.targets.clear();
        for (int i = 0; i < n; ++i) {
            const double t = arc.T(i);
            const int left = static_cast<int>(t - cell.cx / 2 + a.x);
            const int top = static_cast<int>(g.bottom + arc.Lift(t));
            out.targets.push_back(CellAt(left, top, cell));
        }
        FitStackCellsHorizontally(out.targets, w);
    }
    return out;
}

// An arc bulging rightwards beside a vertical group, mirrored to its left side when the right has no room.
// The first member is the top-most.
clStackLayoutResult FanBesideGroup(POINT a, SIZE cell, int n, const RECT& g, const RECT& w) {
    if (n < 3) return ColumnBesideGroup(a, cell, n, g, w);
    clStackLayoutResult out;
    out.direction = kStackHintRight;
    out.targets.resize(n);
    const Arc arc(cell, n);
    for (int i = 0; i < n; ++i) {
        const double t = arc.T(i);
        const int left = static_cast<int>(arc.Lift(t) + g.right);
        const int top = static_cast<int>(a.y - cell.cy / 2 - t);
        out.targets[n - 1 - i] = CellAt(left, top, cell);
    }
    FitStackCellsVertically(out.targets, w);
    if (AnyRightBeyond(out.targets, w.right)) {
        out.direction = kStackHintLeft;
        for (RECT& r : out.targets) {
            const int right = g.left + g.right - r.left;
            r.left = right - cell.cx;
            r.right = right;
        }
        FitStackCellsVertically(out.targets, w);
    }
    return out;
}

} // namespace

int EffectiveStackShowMode(int stackMode, int settingMode) {
    const int mode = stackMode == -1 ? settingMode : stackMode;
    return mode >= kStackVertical && mode <= kStackFan ? mode : kStackVertical;
}

RECT CollapsedStackCell(POINT anchor, SIZE cell) {
    return RECT{anchor.x - cell.cx / 2, anchor.y - cell.cy / 2, anchor.x + cell.cx / 2,
                anchor.y + cell.cy / 2};
}

clStackLayoutResult LayoutStack(int mode, int orientation, POINT anchor, SIZE cell, int count,
                                const RECT& group, const RECT& work) {
    if (count < 1) return clStackLayoutResult();
    const bool besideGroup = orientation == 1;
    switch (mode) {
    case kStackHorizontal:
        return besideGroup ? RowBesideGroup(anchor, cell, count, group, work)
                           : RowAboveOrBelow(anchor, cell, count, group, work);
    case kStackFan:
        return besideGroup ? FanBesideGroup(anchor, cell, count, group, work)
                           : FanOverGroup(anchor, cell, count, group, work);
    default:
        return besideGroup ? ColumnBesideGroup(anchor, cell, count, group, work)
                           : VerticalBesideEdge(anchor, cell, count, group, work);
    }
}

void FitStackCellsVertically(std::vector<RECT>& cells, const RECT& work) {
    if (cells.empty()) return;
    int shift = 0;
    if (cells.front().top < work.top) shift = work.top - cells.front().top;
    if (cells.back().bottom > work.bottom) shift = work.bottom - cells.back().bottom;
    MoveCells(cells, 0, shift);
}

void FitStackCellsHorizontally(std::vector<RECT>& cells, const RECT& work) {
    if (cells.empty()) return;
    int shift = 0;
    if (cells.back().right > work.right) shift = work.right - cells.back().right;
    if (cells.front().left < work.left) shift = work.left - cells.front().left;
    MoveCells(cells, shift, 0);
}

POINT StackHintPosition(int direction, const RECT& r, SIZE hint, int gap, const RECT& work) {
    const int width = r.right - r.left, height = r.bottom - r.top;
    POINT p = {0, 0};
    switch (direction) {
    case kStackHintRight:
        p = {r.right + gap, r.top + (height - hint.cy) / 2 + 2};
        if (p.x + hint.cx > work.right) p.x = r.left - hint.cx - gap;
        break;
    case kStackHintLeft:
        p = {r.left - hint.cx - gap, r.top + (height - hint.cy) / 2 + 2};
        if (p.x < work.left) p.x = r.right + gap;
        break;
    case kStackHintAbove:
    case kStackHintBelow:
        p.x = r.left + (width - hint.cx) / 2;
        if (p.x + hint.cx > work.right) p.x = work.right - hint.cx;
        if (p.x < work.left) p.x = work.left;
        if (direction == kStackHintAbove) {
            p.y = r.top - hint.cy - gap;
            if (p.y < work.top) p.y = r.bottom + gap;
        } else {
            p.y = r.bottom + gap;
            if (p.y + hint.cy > work.bottom) p.y = r.top - hint.cy - gap;
        }
        break;
    default:
        break;
    }
    return p;
}

int StackHintGap(int hintType) {
    return hintType == 0 ? 0 : 5;
}

POINT StackAnimationPoint(const RECT& from, const RECT& to, int step) {
    const int last = kStackAnimationSteps - 1;
    return POINT{static_cast<LONG>(from.left + (to.left - from.left) / static_cast<double>(last) * step),
                 static_cast<LONG>(from.top + (to.top - from.top) / static_cast<double>(last) * step)};
}

int StackAnimationAlpha(int step) {
    const int alpha = 255 - 37 * step;
    return alpha > 0 ? alpha : 0;
}
