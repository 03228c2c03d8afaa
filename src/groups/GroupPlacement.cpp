#include "groups/GroupPlacement.h"
#include "groups/Group.h"

namespace {

int Width(const RECT& r) {
    return r.right - r.left;
}
int Height(const RECT& r) {
    return r.bottom - r.top;
}

} // namespace

void PlaceForCurrentDisplays(clGroup& group, clIGroupHost& window) {
    const clMonitorArrangement monitors = CurrentArrangement();
    if (monitors.empty()) return;
    // Read without the paint lock: this runs on the user-interface thread, the only one that changes
    // what the size depends on, and a caller may hold the lock already.
    const RECT r = group.GetSize();
    const SIZE size = {Width(r), Height(r)};
    const clPlacement placement = PlaceGroup(group.Places(), monitors, size, window.GetStoredPosition());
    if (placement.usedUnarranged) group.Places().ForgetUnarranged();
    group.Places().placedFor = ArrangementKey(monitors);
    const POINT at = placement.at;
    window.SetPosition({at.x, at.y, at.x + size.cx, at.y + size.cy}, true);
}

void RememberCurrentPlace(clGroup& group, clIGroupHost& window) {
    HWND handle = window.GetHandle();
    RECT r;
    if (!handle || !GetWindowRect(handle, &r)) return;
    const clMonitorArrangement monitors = CurrentArrangement();
    if (monitors.empty()) return;
    const std::string key = ArrangementKey(monitors);
    clGroupPlaces& places = group.Places();
    if (!places.placedFor.empty() && places.placedFor != key) return;
    places.Remember(PlaceOf(monitors, r));
    places.placedFor = key;
}
