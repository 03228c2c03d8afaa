// Where a group window puts the hint of the item under the pointer.
#pragma once
#include "items/Item.h"

#include <windows.h>

struct clGroupHintPlace {
    POINT position = {0, 0}; // the hint window's top-left corner, screen coordinates
    RECT itemRect = {0, 0, 0, 0}; // the magnified cell around the item, screen coordinates
    int pointerAllowed = 1;
};

// The hint's place for a hint of size hint next to the item centred on itemCentre (window coordinates)
// with the given height, in a group whose window covers window (screen) and whose magnified cell is cell;
// placement is the group's hint placement. The hint is kept inside the work area horizontally.
// The gaps between hint and item or group are 96-DPI units, scaled to dpi.
clGroupHintPlace PlaceGroupHint(int placement, const clPointD& itemCentre, double itemHeight, const clSizeD& cell,
                                const RECT& window, SIZE hint, const RECT& workArea, unsigned dpi = 96);
