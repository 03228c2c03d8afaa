/*
 * Lays items out on a perspective ellipse and turns it one place per wheel notch. Metrics come
 * from the icon size and DPI and are refreshed by each size query, so Layout, painting and hit
 * tests share current values. OnWheel holds m_turnMutex for the whole turn and starts a thread
 * that runs RunTurn. That thread steps m_step and wakes the render thread, and Paint lays items
 * out again at that step. The list rotates only at the end, under the paint lock.
 */
#include "groups/GroupCircle.h"
#include "core/ThreadGuard.h"
#include "core/DpiScale.h"
#include "groups/GroupEnvironment.h"

#include "items/Drawing.h"
#include "items/PlainItems.h"
#include "styles/StyleRenderer.h"

#include <algorithm>
#include <cmath>
#include <system_error>

namespace {

// Rounds half up, e.g. N(2.5) = 3 and N(-2.5) = -2.
int N(double v) {
    return static_cast<int>(std::floor(v + 0.5));
}

} // namespace

// For S = 24, x = 34, which gives width 200, ellipse height 50, smallest 28, largest 40 and
// magnified 48.
clCircleMetrics CircleMetrics(int s) {
    const double x = s + 10;
    clCircleMetrics m;
    m.width = N(x * 5.882352941176471);
    m.ellipseHeight = static_cast<int>(std::floor(x * 1.4705882352941178));
    m.smallestSize = N(x * 0.8235294117647058);
    m.largestSize = N(x * 1.1764705882352942);
    m.magnifiedSize = N(x * 1.411764705882353);
    return m;
}

clCircleMetrics CircleMetricsAt(int iconSize96, unsigned dpi) {
    auto scale = [dpi](int length) { return ScaleLength(length, dpi); };
    const clCircleMetrics m = CircleMetrics(iconSize96);
    return {scale(m.width), scale(m.ellipseHeight), scale(m.smallestSize), scale(m.largestSize),
            scale(m.magnifiedSize)};
}

// At S = 24 this is 40 * 48 / 28 + 1, about 69.6. A zero smallest size falls back to the magnified
// size instead of dividing by zero.
double CircleLargestItemSize(const clCircleMetrics& m) {
    // Magnified sizes are rounded to whole pixels, so one more covers the rounding.
    return m.smallestSize > 0 ? double(m.largestSize) * m.magnifiedSize / m.smallestSize + 1
                              : m.magnifiedSize;
}

clGroupCircle::clGroupCircle(clIGroupEnvironment& environment) : clGroup(environment) {
    RefreshMetrics();
}

clGroupCircle::~clGroupCircle() {
    // A turn still running (only possible when another thread turns the group) ends before the group goes.
    std::lock_guard<std::mutex> turn(m_turnMutex);
    m_rotating = 0;
    if (m_rotationThread.joinable()) m_rotationThread.join();
}

void clGroupCircle::RefreshMetrics() {
    m_metrics = CircleMetricsAt(GetIconSize(), m_dpi);
}

const clCircleMetrics& clGroupCircle::Metrics() {
    RefreshMetrics();
    return m_metrics;
}

RECT clGroupCircle::GetSize() {
    RefreshMetrics();
    const int m = m_metrics.magnifiedSize;
    // At S = 24 (m = 48) the height is 12 + 50 + 48 = 110, plus the caption band.
    return RECT{0, 0, m_metrics.width, m / 4 + m_metrics.ellipseHeight + m + CaptionBand()};
}

RECT clGroupCircle::EllipseRect() {
    const RECT size = GetSize();
    const int m = m_metrics.magnifiedSize;
    RECT e;
    e.left = m / 4;
    e.right = m_metrics.width - m / 4;
    e.bottom = size.bottom - m / 4 - m / 8;
    // The caption band is first part of size.bottom and then subtracted, so at S = 24 the ellipse
    // spans y 42 to 92 with or without a name.
    e.top = e.bottom - m_metrics.ellipseHeight;
    e.top -= CaptionBand();
    e.bottom -= CaptionBand();
    return e;
}

void clGroupCircle::Layout(const clPointD* point) {
    // EllipseRect goes through GetSize, which refreshes m_metrics before the reads below.
    const RECT e = EllipseRect();
    const int n = GetItemCount();
    const int sMax = m_metrics.largestSize, sMin = m_metrics.smallestSize, eh = m_metrics.ellipseHeight;
    const double c = (e.right - e.left) / 2.0;
    // Centres stay half the largest item inside the ellipse's sides.
    const double rx = (e.right - e.left) / 2.0 - sMax / 2;
    const double ry = eh / 2.0;
    // The size falls linearly from s_max where ry + y = 0 to s_min where it equals eh; at S = 24,
    // k = 0.24, so 40 down to 28.
    const double k = double(sMax - sMin) / eh;
    if (n > 0) {
        const double delta = (360.0 / n) * 0.017453292519943295;
        double offset = 0;
        // The offset grows by delta / 14 per step, so step 14 reaches almost a full place.
        // RotateList then finishes the move with the offset reset to 0.
        if (m_rotating) offset = (m_direction == 0 ? -1 : 1) * (delta / 14) * m_step;
        double a = 4.71238898038469 + offset;
        for (const std::unique_ptr<clItem>& item : m_items) {
            const double x = rx * std::cos(a), y = ry * std::sin(a);
            const double size = sMax - k * std::fabs(ry + y);
            item->SetPosition({e.left + c + x, e.top + (e.bottom - e.top) - ry - (y + size / 2 + Scaled(3))});
            item->SetSize({size, size});
            a -= delta;
        }
    }
    if (!point) return;
    const double radius = 0.7 * sMax;
    for (clItem* item : BackToFront()) {
        // Items outside the radius keep their ellipse size; every item's alpha is reset.
        item->SetAlpha(255);
        const clPointD pos = item->GetPosition();
        const double d = std::hypot(pos.x - point->x, pos.y - point->y);
        const double s = item->GetSize().width;
        if (d < radius) {
            const double v = MagnifiedSize(s, d, m_metrics.magnifiedSize, sMin, radius);
            item->SetSize({v, v});
        }
    }
}

double clGroupCircle::LargestItemSize() {
    RefreshMetrics();
    return CircleLargestItemSize(m_metrics);
}

clSizeD clGroupCircle::GetMagnifiedCellSize() {
    RefreshMetrics();
    return {double(m_metrics.magnifiedSize), double(m_metrics.magnifiedSize)};
}

std::vector<clItem*> clGroupCircle::BackToFront() const {
    std::vector<clItem*> sorted = GetItems();
    std::stable_sort(sorted.begin(), sorted.end(), [](clItem* a, clItem* b) {
        const clPointD pa = a->GetPosition(), pb = b->GetPosition();
        if (pa.y != pb.y) return pa.y < pb.y;
        return pa.x < pb.x;
    });
    return sorted;
}

clItem* clGroupCircle::ItemAt(const clPointD& p) {
    const std::vector<clItem*> order = BackToFront();
    clItem* best = nullptr;
    double bestDistance = 10000.0;
    // Goes front to back, keeping the item whose centre is nearest p among those whose box holds
    // it. On equal distance the front one stays, because the comparison is strict.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        if (!BoxContains(*it, p)) continue;
        const clPointD c = (*it)->GetPosition();
        const double d = std::hypot(c.x - p.x, c.y - p.y);
        if (d < bestDistance) {
            bestDistance = d;
            best = *it;
        }
    }
    return best;
}

int clGroupCircle::StackMoveRule(const clPointD& p, clItem* target, int a, int b) {
    if (a < 0 || b < 0 || a == b) return 0;
    const clPointD c = target->GetPosition();
    // Passes the target (1) only when the pointer is within a tenth of the target's width of its
    // centre; elsewhere a drop goes into the stack.
    return std::hypot(p.x - c.x, p.y - c.y) <= target->GetSize().width / 10 ? 1 : 0;
}

void clGroupCircle::OnWheel(int delta) {
    std::lock_guard<std::mutex> turn(m_turnMutex);
    // Only the low 16 bits count, so a wheel delta packed with other bits still gives its sign.
    m_direction = static_cast<int16_t>(delta) >= 0 ? 1 : 0;
    m_step = 0;
    m_rotating = 1;
    try {
        // The user-interface thread waits for m_rotating to fall, also when the turn failed.
        m_rotationThread = std::thread([this] {
            // A failed turn body clears m_rotating so the wait loop below ends.
            if (GuardThreadBody("turn", [this] { RunTurn(); }) != 0) m_rotating = 0;
        });
    } catch (const std::system_error&) {
        m_rotating = 0;
        return;
    }
    while (m_rotating) {
        // Messages other threads send to this thread's windows (the render thread moving or updating the
        // group window) are answered while waiting, so such a thread never waits on a blocked turn.
        MSG msg;
        PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        Sleep(1);
    }
    m_rotationThread.join();
}

void clGroupCircle::RunTurn() {
    for (int step = 0; step < kTurnSteps; ++step) {
        if (!m_rotating) break;
        m_step = step;
        // Each step wakes the render thread, whose Paint lays items out at this step; a whole turn
        // takes about 15 * 10 ms.
        SetModified();
        Sleep(kTurnStepMs);
    }
    {
        // The list turns, the animation offset goes back to 0 and the items take their places in one step
        // under the paint lock, so no frame shows the old list without its offset.
        clPaintLockHold hold(GetPaintLock());
        RotateList();
        m_step = 0;
        m_rotating = 0;
        clPointD p;
        if (CursorWindowPoint(p))
            Layout(&p);
        else
            Layout(nullptr);
        SetModified();
    }
    HWND wnd = m_window ? m_window->GetHandle() : nullptr;
    clPointD p;
    // A move is posted only when the cursor rests over an item, so hover magnification follows the
    // item that turned under it.
    if (wnd && IsWindowVisible(wnd) && CursorWindowPoint(p) && ItemAt(p)) {
        POINT cursor;
        GetCursorPos(&cursor);
        ScreenToClient(wnd, &cursor);
        PostMessageA(wnd, WM_MOUSEMOVE, 0, MAKELPARAM(cursor.x, cursor.y));
    }
}

void clGroupCircle::RotateList() {
    if (m_items.size() < 2) return;
    // Direction 0 (negative wheel) moves the last item to the front, otherwise the first goes to
    // the end; fewer than two items leave the list unchanged.
    if (m_direction == 0)
        std::rotate(m_items.begin(), m_items.end() - 1, m_items.end());
    else
        std::rotate(m_items.begin(), m_items.begin() + 1, m_items.end());
}

bool clGroupCircle::CursorWindowPoint(clPointD& p) const {
    HWND wnd = m_window ? m_window->GetHandle() : nullptr;
    if (!wnd) return false;
    POINT cursor;
    RECT r;
    if (!GetCursorPos(&cursor) || !GetWindowRect(wnd, &r)) return false;
    // Relative to the window's outer top-left, not its client area.
    p = {double(cursor.x - r.left), double(cursor.y - r.top)};
    return true;
}

void clGroupCircle::GetBackgroundRects(RECT& image, RECT& builtIn) {
    image = WindowOrPictureRect();
    image.bottom -= CaptionBand();
    builtIn = EllipseRect();
}

void clGroupCircle::ShowReflection(clItem* item) {
    const clPointD c = item->GetPosition();
    const clSizeD size = item->GetSize();
    const double w = size.width, h = size.height;
    // Starts one pixel below the item's box, left-aligned with it, one pixel larger each way.
    m_sprites.DrawReflection(item, clItemSprites::kReflectFull, N(c.x - w / 2), N(c.y + h / 2 + 1), N(w + 1),
                             N(h + 1));
}

void clGroupCircle::Paint() {
    if (m_rotating) {
        clPointD p;
        if (CursorWindowPoint(p))
            Layout(&p);
        else
            Layout(nullptr);
    }
    PaintItems(BackToFront(), LargestItemSize(), kStyleKindCircle, CaptionUse::kShown);
    // During a turn the group stays modified, so the render thread keeps painting each step.
    if (!m_rotating) m_modified = 0;
}
