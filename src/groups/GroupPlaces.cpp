/*
 * Decides where a group window goes for a set of monitors and remembers where it stood for each
 * set. ArrangementKey names a monitor set. clGroupPlaces keeps up to kMaxPlaces places, one per
 * key, where the empty key marks a place with no arrangement. PlaceGroup tries four sources in
 * turn: the place known for this key; the empty-key place if it still fits a work area; the latest
 * place for another key, scaled onto the matching or nearest monitor; and finally the current
 * position, pulled into the nearest work area.
 */
#include "groups/GroupPlaces.h"

#include <algorithm>
#include <cmath>

namespace {

int Width(const RECT& r) {
    return r.right - r.left;
}
int Height(const RECT& r) {
    return r.bottom - r.top;
}

RECT RectAt(POINT at, SIZE size) {
    return {at.x, at.y, at.x + size.cx, at.y + size.cy};
}

bool Contains(const RECT& outer, const RECT& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// A width or height of zero or less means no overlap; long long keeps large areas from
// overflowing.
long long OverlapArea(const RECT& a, const RECT& b) {
    const long long w = std::min(a.right, b.right) - std::max(a.left, b.left);
    const long long h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return w > 0 && h > 0 ? w * h : 0;
}

// The squared gap between two rectangles (0 when they touch or overlap).
long long GapSquared(const RECT& a, const RECT& b) {
    // Each axis gap is 0 when the ranges overlap: a at 0..100 and b at 130..200 give dx 30.
    const long long dx = std::max({0L, b.left - a.right, a.left - b.right});
    const long long dy = std::max({0L, b.top - a.bottom, a.top - b.bottom});
    return dx * dx + dy * dy;
}

// The same fraction of the free room along one axis: a group at the right or bottom edge stays there,
// one in the middle stays in the middle.
int SameRelativeOffset(int offset, int oldSpan, int newSpan, int size) {
    // Example: offset 300 on an old span of 1920 for a group 320 wide (room 1600) is fraction
    // 0.1875; on a span of 1280 (room 960) it becomes 180. When either room is zero or less, the
    // offset is 0.
    const int oldRoom = oldSpan - size, newRoom = newSpan - size;
    if (oldRoom <= 0 || newRoom <= 0) return 0;
    const double fraction = std::min(1.0, std::max(0.0, double(offset) / oldRoom));
    return static_cast<int>(std::lround(fraction * newRoom));
}

const clMonitorArea* MonitorWithId(const clMonitorArrangement& monitors, const std::string& id) {
    for (const clMonitorArea& m : monitors)
        if (m.id == id) return &m;
    return nullptr;
}

} // namespace

// Each part is "id@left,top,right,bottom"; sorting keeps the key independent of enumeration order.
// Parts are joined with "|", and an empty list gives an empty key.
std::string ArrangementKey(const clMonitorArrangement& monitors) {
    std::vector<std::string> parts;
    for (const clMonitorArea& m : monitors) {
        const RECT& r = m.monitor;
        parts.push_back(m.id + "@" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
                        std::to_string(r.right) + "," + std::to_string(r.bottom));
    }
    std::sort(parts.begin(), parts.end());
    std::string key;
    for (const std::string& part : parts)
        key += (key.empty() ? "" : "|") + part;
    return key;
}

const clGroupPlace* clGroupPlaces::For(const std::string& arrangement) const {
    for (const clGroupPlace& place : m_places)
        if (place.arrangement == arrangement) return &place;
    return nullptr;
}

// Replacing an entry moves it to the end, so the vector stays in order of last remembering, and
// beyond kMaxPlaces the oldest entry goes.
void clGroupPlaces::Remember(const clGroupPlace& place) {
    m_places.erase(std::remove_if(m_places.begin(), m_places.end(),
                                  [&](const clGroupPlace& p) { return p.arrangement == place.arrangement; }),
                   m_places.end());
    m_places.push_back(place);
    if (m_places.size() > kMaxPlaces) m_places.erase(m_places.begin());
}

// Drops the empty-key place; PlaceForCurrentDisplays calls this after a placement has used it.
void clGroupPlaces::ForgetUnarranged() {
    m_places.erase(std::remove_if(m_places.begin(), m_places.end(),
                                  [](const clGroupPlace& p) { return p.arrangement.empty(); }),
                   m_places.end());
}

// The monitor whose work area overlaps the rectangle most wins; when none overlaps, the one with
// the smallest squared gap wins. bestOverlap starts at -1, so monitor 0 is taken first even
// without overlap, and ties keep the earlier monitor. An empty list returns 0, so callers check
// for that first.
size_t NearestMonitor(const clMonitorArrangement& monitors, const RECT& rect) {
    size_t best = 0;
    long long bestOverlap = -1, bestGap = 0;
    for (size_t i = 0; i < monitors.size(); ++i) {
        const long long overlap = OverlapArea(monitors[i].work, rect);
        const long long gap = GapSquared(monitors[i].work, rect);
        if (overlap > bestOverlap || (overlap == 0 && bestOverlap == 0 && gap < bestGap)) {
            best = i;
            bestOverlap = overlap;
            bestGap = gap;
        }
    }
    return best;
}

// Right and bottom are clamped before left and top, so a window larger than the area is pinned to
// the area's left and top.
POINT KeepInside(const RECT& area, SIZE size, POINT at) {
    POINT p = at;
    if (p.x + size.cx > area.right) p.x = area.right - size.cx;
    if (p.y + size.cy > area.bottom) p.y = area.bottom - size.cy;
    if (p.x < area.left) p.x = area.left;
    if (p.y < area.top) p.y = area.top;
    return p;
}

bool InsideAWorkArea(const clMonitorArrangement& monitors, const RECT& rect) {
    for (const clMonitorArea& m : monitors)
        if (Contains(m.work, rect)) return true;
    return false;
}

// The offset is measured from the nearest monitor's work area; with no monitors it is the absolute
// position, and monitor and work stay default.
clGroupPlace PlaceOf(const clMonitorArrangement& monitors, const RECT& rect) {
    clGroupPlace place;
    place.arrangement = ArrangementKey(monitors);
    if (monitors.empty()) {
        place.offset = {rect.left, rect.top};
        return place;
    }
    const clMonitorArea& m = monitors[NearestMonitor(monitors, rect)];
    place.monitor = m.id;
    place.work = m.work;
    place.offset = {rect.left - m.work.left, rect.top - m.work.top};
    return place;
}

clPlacement PlaceGroup(const clGroupPlaces& places, const clMonitorArrangement& monitors, SIZE size,
                       POINT current) {
    if (monitors.empty()) return {current, false};
    // A known place is used only while its monitor id is still present; its offset is then applied
    // to that monitor's work area and kept inside it.
    if (const clGroupPlace* known = places.For(ArrangementKey(monitors))) {
        if (const clMonitorArea* m = MonitorWithId(monitors, known->monitor)) {
            const POINT at = {m->work.left + known->offset.x, m->work.top + known->offset.y};
            return {KeepInside(m->work, size, at), false};
        }
    }
    if (const clGroupPlace* unarranged = places.For(std::string())) {
        // The empty-key offset is an absolute position and is accepted only when the whole window
        // fits in some work area; the true flag tells the caller to forget that place.
        if (InsideAWorkArea(monitors, RectAt(unarranged->offset, size))) return {unarranged->offset, true};
    }
    // Remember appends, so the last entry with a key is the most recently remembered one.
    const clGroupPlace* latest = nullptr;
    for (const clGroupPlace& place : places.All())
        if (!place.arrangement.empty()) latest = &place;
    if (latest) {
        const POINT was = {latest->work.left + latest->offset.x, latest->work.top + latest->offset.y};
        const clMonitorArea* m = MonitorWithId(monitors, latest->monitor);
        // When the remembered monitor is gone, the old absolute rectangle picks the nearest
        // monitor now.
        if (!m) m = &monitors[NearestMonitor(monitors, RectAt(was, size))];
        const RECT& w = m->work;
        const POINT at = {
            w.left + SameRelativeOffset(latest->offset.x, Width(latest->work), Width(w), size.cx),
            w.top + SameRelativeOffset(latest->offset.y, Height(latest->work), Height(w), size.cy)};
        return {KeepInside(w, size, at), false};
    }
    // With nothing remembered, the current position is kept if the window fits in a work area,
    // otherwise it is clamped into the nearest one.
    const RECT now = RectAt(current, size);
    if (InsideAWorkArea(monitors, now)) return {current, false};
    return {KeepInside(monitors[NearestMonitor(monitors, now)].work, size, current), false};
}

namespace {

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
    auto* monitors = reinterpret_cast<clMonitorArrangement*>(data);
    MONITORINFOEXA info = {};
    info.cbSize = sizeof(info);
    // A monitor whose info cannot be read is skipped; returning TRUE keeps the enumeration going.
    if (!GetMonitorInfoA(monitor, &info)) return TRUE;
    clMonitorArea area;
    // The monitor's device interface names the display itself; the adapter output name changes when
    // the same display is plugged into another port, but serves when there is nothing better.
    DISPLAY_DEVICEA device = {};
    device.cb = sizeof(device);
    if (EnumDisplayDevicesA(info.szDevice, 0, &device, EDD_GET_DEVICE_INTERFACE_NAME) && device.DeviceID[0])
        area.id = device.DeviceID;
    else
        area.id = info.szDevice;
    area.monitor = info.rcMonitor;
    area.work = info.rcWork;
    monitors->push_back(area);
    return TRUE;
}

} // namespace

clMonitorArrangement CurrentArrangement() {
    clMonitorArrangement monitors;
    // Monitors come in the order EnumDisplayMonitors reports them.
    EnumDisplayMonitors(nullptr, nullptr, &AddMonitor, reinterpret_cast<LPARAM>(&monitors));
    return monitors;
}
