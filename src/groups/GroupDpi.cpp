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
