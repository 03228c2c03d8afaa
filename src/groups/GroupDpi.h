// The layouts' measures at a DPI, all in one: every length the three layouts are built from, each
// layout's own taken from it (they are scaled where the layouts are), so a group at 192 DPI is the 96-DPI
// group at twice the size. The layouts do not include this; it includes them.
#pragma once
#include "groups/GroupCircle.h"
#include "groups/GroupPlaces.h"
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

// The new DPI a WM_DPICHANGED message carries in its wParam (the vertical one; both are the same).
unsigned DpiOfChange(WPARAM wParam);

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

// Where a group of size (already laid out at its new DPI) goes when the system moves it to a monitor of
// another DPI and suggests a rectangle: the suggested top-left, moved as little as needed to stand wholly
// inside the work area of the monitor the group lands on.
POINT DpiChangedPosition(const clMonitorArrangement& monitors, const RECT& suggested, SIZE size);
