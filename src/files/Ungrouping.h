// Taking items out of a group with their files: a file a drop moved into the files folder goes back where
// it came from before its item goes, and the removal is recorded for undo. Groups ask their environment for
// it; clUngroupingEnvironment is the answer every environment of the program gives.
#pragma once
#include "groups/GroupEnvironment.h"

class clGroup;
class clItem;
class clRemovalHistory;
struct clUngroupTarget;

// Sends the item's file (a stack's: its members' files) back, then takes the item out of the group; 1 when
// it left. A file that cannot go back keeps its item (a stack keeps just the members whose files stayed)
// and the answer is 0. With a history, what went is recorded there.
int UngroupItemFrom(clGroup& group, clItem* item, const clUngroupTarget& target, clRemovalHistory* history);
// Every item of the group the same way, as one step of the history; the number of items kept.
int UngroupAllItemsFrom(clGroup& group, const clUngroupTarget& target, clRemovalHistory* history);

// The environment's ungrouping, with the history it gives in RemovalHistory().
class clUngroupingEnvironment : public clIGroupEnvironment {
public:
    int UngroupItem(clGroup& group, clItem* item, const clUngroupTarget& target) override;
    int UngroupAllItems(clGroup& group, const clUngroupTarget& target) override;
    void GroupGoes(const clGroup* group) override;
};
