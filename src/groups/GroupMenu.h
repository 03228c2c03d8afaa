// The group window's context menu: inserting, removing and aligning, ungrouping and deleting.
#pragma once
#include <windows.h>

class clGroupWindow;

enum : UINT {
    ID_GROUP_INSERT_DELIMITER = 3,
    ID_GROUP_REMOVE_ITEM = 4,
    ID_GROUP_UNGROUP_ALL = 5,
    ID_GROUP_DELETE = 6,
    ID_GROUP_ALIGN_HORIZONTAL = 16,
    ID_GROUP_ALIGN_VERTICAL = 17,
};

// Shows the menu at the window point p and runs the chosen command.
void RunGroupContextMenu(clGroupWindow& window, POINT p);

// The window rectangle moved so that its centre lies at half the work area's width (horizontal) or
// height (vertical), measured from the screen's edge.
RECT AlignedRect(const RECT& window, const RECT& workArea, bool horizontal);
