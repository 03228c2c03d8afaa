// The layouts' measures at a DPI: every length the three layouts are built from, taken at 96 DPI for
// the icon size and scaled, so a group at 192 DPI is the 96-DPI group at twice the size.
#pragma once
#include "groups/GroupCircle.h"
#include "groups/GroupLine.h"
#include "groups/GroupVertical.h"

struct clLayoutMeasures {
    int iconSize;
    int captionBand;
    int minimumRowWidth;
    clLineMetrics line;
    clVerticalMetrics vertical;
    clCircleMetrics circle;
};

// The measures of the layouts for an icon size in 96-DPI units, at dpi.
clLayoutMeasures LayoutMeasures(int iconSize96, unsigned dpi);
