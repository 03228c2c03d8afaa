// Where dropped items meet stack items. Stacks are not part of the program yet, so no stack takes an item
// and the drop discards it; the stack items fill this in with their own add (which never takes the same
// target twice).
#include "groups/GroupDropTarget.h"

bool AddDroppedItemToStack(clItem* stack, clItem* item) {
    (void)stack;
    (void)item;
    return false;
}
