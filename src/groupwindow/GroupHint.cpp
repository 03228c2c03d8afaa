#include "groupwindow/GroupHint.h"
#include "groups/Group.h"
#include "core/DpiScale.h"

clGroupHintPlace PlaceGroupHint(int placement, const clPointD& itemCentre, double itemHeight, const clSizeD& cell,
                                const RECT& window, SIZE hint, const RECT& workArea, unsigned dpi) {
    clGroupHintPlace place;
    const int gap = ScaleLength(5, dpi), below = ScaleLength(8, dpi);
    const int windowWidth = window.right - window.left;
    place.itemRect = {window.left + static_cast<int>(itemCentre.x - cell.width / 2),
                      window.top + static_cast<int>(itemCentre.y - cell.height / 2),
                      window.left + static_cast<int>(itemCentre.x + cell.width / 2),
                      window.top + static_cast<int>(itemCentre.y + cell.height / 2)};
    int x = 0, y = 0;
    switch (placement) {
    case kHintAboveItem:
        x = window.left + static_cast<int>(itemCentre.x) - hint.cx / 2;
        y = window.top + static_cast<int>(itemCentre.y - itemHeight / 2 - gap) - hint.cy;
        // No room above the screen's top: below the item's magnified cell instead.
        if (y < 0) y = place.itemRect.bottom + below;
        break;
    case kHintBelowWindow:
        x = window.left + (windowWidth - hint.cx) / 2;
        y = window.bottom;
        break;
    case kHintAboveGroup:
        x = window.left + (windowWidth - hint.cx) / 2;
        y = window.top - hint.cy;
        if (y < 0) {
            // Below the ring, the note's pointer could only aim at the ring's middle: leave it off.
            y = window.bottom;
            place.pointerAllowed = 0;
        }
        break;
    default: // beside a vertical group, on the side with room
        x = window.right + gap;
        y = window.top + static_cast<int>(itemCentre.y) - hint.cy / 2;
        if (x + hint.cx > workArea.right) x = window.left - hint.cx - gap;
        break;
    }
    if (x + hint.cx > workArea.right)
        x = workArea.right - hint.cx;
    else if (x < workArea.left)
        x = workArea.left;
    place.position = {x, y};
    return place;
}
