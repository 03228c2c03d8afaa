// Undoing a removal: the items (or the whole group) made again from what was recorded, with the files
// that went to the desktop along with them moved back into the files folder.
#pragma once
#include "store/GroupStore.h"
#include "files/RemovalHistory.h"

#include <string>
#include <vector>

class clGroup;

// Where files are brought back to: the files folder, and the FOF_ flags for the shell's move (0 keeps
// its normal progress and error UI).
struct clUndoFiles {
    std::string filesFolder;
    unsigned shellFlags = 0;
};

// A link whose file went to the desktop with it (a move in went) gets that file back: when the file is
// still there, it moves into files again (under a free name) and the link points at it there, keeping
// where it first came from; when it cannot move, the link points at it on the desktop, as never moved.
// When it is gone, its name is added to missing and the link points at where it went. Links whose file
// did not move stay as they are.
void BringBackLinkFile(clLinkRecord& link, const clFileMoves& went, const clUndoFiles& files,
                       std::vector<std::string>& missing);
// The same for a link or for every member of a stack.
void BringBackFiles(clItemRecord& record, const clFileMoves& went, const clUndoFiles& files,
                    std::vector<std::string>& missing);

// Makes the step's items again and puts them back into group, the last removed first, each at its place:
// a stack member into the stack that stands at its index (or, with no stack there any more, into the
// group at that place). Their files come back as BringBackFiles says.
void PutBackItems(clGroup& group, const clRemovalStep& step, const clUndoFiles& files,
                  std::vector<std::string>& missing);

// A store document holding the group alone, as text.
std::string GroupStoreText(clGroup& group);
// Makes the group of a whole-group step through makeGroup, its items' files brought back; the group
// made, or null when the step's text holds none.
clGroup* ReadRemovedGroup(const clRemovalStep& step, const clGroupMaker& makeGroup, const clUndoFiles& files,
                          std::vector<std::string>& missing);
