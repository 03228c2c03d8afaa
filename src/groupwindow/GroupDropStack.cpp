// Where dropped items meet stack items.
#include "groupwindow/GroupDropTarget.h"
#include "items/LinkItem.h"
#include "items/StackItem.h"

bool AddDroppedItemToStack(clItem* stack, clItem* item) {
    auto* target = AsStack(stack);
    auto* link = AsLink(item);
    // Anything other than a link dropped onto a stack is refused, so the caller keeps the item and
    // deletes it.
    if (!target || !link) return false;
    target->AddItem(link);
    return true;
}
