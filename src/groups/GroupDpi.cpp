#include "groups/GroupDpi.h"
#include "core/DpiScale.h"
#include "groups/GroupPaint.h"

clLayoutMeasures LayoutMeasures(int iconSize96, unsigned dpi) {
    // Each layout scales its own measures from their 96-DPI values rather than from a scaled icon size:
    // the layouts' fixed margins must grow with the icons.
    clLayoutMeasures m;
    m.iconSize = ScaleLength(iconSize96, dpi);
    m.captionBand = ScaleLength(kCaptionBand, dpi);
    m.minimumRowWidth = LineMinimumRowWidthAt(dpi);
    m.line = LineMetricsAt(iconSize96, dpi);
    m.vertical = VerticalMetricsAt(iconSize96, dpi);
    m.circle = CircleMetricsAt(iconSize96, dpi);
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
