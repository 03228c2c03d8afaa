#include "groups/GroupDpi.h"
#include "core/DpiScale.h"
#include "groups/GroupPaint.h"

namespace {

// A line group's row is never narrower than this (its default in clGroupLine).
constexpr int kLineMinimumRowWidth = 100;

} // namespace

clLayoutMeasures LayoutMeasures(int iconSize96, unsigned dpi) {
    // Each measure is scaled from its 96-DPI value rather than computed from a scaled icon size: the
    // layouts' fixed margins must grow with the icons.
    auto scale = [dpi](int length) { return ScaleLength(length, dpi); };
    const clLineMetrics line = LineMetrics(iconSize96);
    const clVerticalMetrics vertical = VerticalMetrics(iconSize96);
    const clCircleMetrics circle = CircleMetrics(iconSize96);
    clLayoutMeasures m;
    m.iconSize = scale(iconSize96);
    m.captionBand = scale(kCaptionBand);
    m.minimumRowWidth = scale(kLineMinimumRowWidth);
    m.line = {scale(line.panelHeight), scale(line.cell), scale(line.magnified)};
    m.vertical = {scale(vertical.cell), scale(vertical.magnified)};
    m.circle = {scale(circle.width), scale(circle.ellipseHeight), scale(circle.smallestSize),
                scale(circle.largestSize), scale(circle.magnifiedSize)};
    return m;
}

POINT DpiChangedPosition(const clMonitorArrangement& monitors, const RECT& suggested, SIZE size) {
    const POINT at = {suggested.left, suggested.top};
    if (monitors.empty()) return at;
    // The suggestion is sized for the old layout scaled by the system; the monitor is chosen by where the
    // group really will stand.
    const RECT landing = {at.x, at.y, at.x + size.cx, at.y + size.cy};
    return KeepInside(monitors[NearestMonitor(monitors, landing)].work, size, at);
}

unsigned DpiOfChange(WPARAM wParam) {
    const unsigned dpi = HIWORD(wParam);
    return dpi ? dpi : kBaseDpi;
}
