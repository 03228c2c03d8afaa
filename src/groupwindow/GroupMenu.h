// The commands of the group window's context menu (inserting items, stacks, delimiters and shell folders,
// aligning, removing, ungrouping and deleting, and the recycle bin's own commands on the recycle bin item),
// and the rules they follow that need no window.
#pragma once
#include <windows.h>

enum : UINT {
    ID_GROUP_INSERT_ITEM = 1,
    ID_GROUP_INSERT_STACK = 2,
    ID_GROUP_INSERT_DELIMITER = 3,
    ID_GROUP_REMOVE_ITEM = 4,
    ID_GROUP_UNGROUP_ALL = 5,
    ID_GROUP_DELETE = 6,
    ID_GROUP_ITEM_PROPERTIES = 7,
    ID_GROUP_GROUP_PROPERTIES = 8,
    ID_GROUP_INSERT_COMPUTER = 9, // 9 to 14: the special folders of SpecialFolderForCommand
    ID_GROUP_INSERT_INTERNET = 14,
    ID_GROUP_INSERT_RECYCLE_BIN = 15,
    ID_GROUP_ALIGN_HORIZONTAL = 16,
    ID_GROUP_ALIGN_VERTICAL = 17,
    ID_GROUP_FIRST_SHELL_COMMAND = 18, // the recycle bin's own commands from here on
};

// The CSIDL inserted by the commands 9 to 14; -1 for other commands.
int SpecialFolderForCommand(UINT id);

// The window rectangle moved so that its centre lies at half the work area's width (horizontal) or
// height (vertical), measured from the screen's edge.
RECT AlignedRect(const RECT& window, const RECT& workArea, bool horizontal);
