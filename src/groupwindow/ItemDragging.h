// What a group window asks of the program's one item drag: to start it from the item pressed there,
// and which item it carries. The window needs nothing of how the drag follows the pointer or drops.
#pragma once

class clIGroupEnvironment;
class clItem;

class clIItemDrag {
public:
    virtual ~clIItemDrag() = default;
    // Called by the group window that saw the drag start, with its render thread stopped.
    virtual void StartDrag(clItem* item) = 0;
    // The item being dragged; null when no drag runs.
    virtual clItem* GetDraggedItem() const = 0;
};

// The environment's item drag.
clIItemDrag& ItemDragOf(clIGroupEnvironment& environment);
