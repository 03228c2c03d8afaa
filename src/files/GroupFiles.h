// Returning files that a drop moved into the program's files folder.
#pragma once
#include "groups/GroupItemKinds.h"

#include <string>
#include <vector>

class clItem;
struct clUngroupTarget;

// The name under which a file or folder called name can go into folder without replacing anything there:
// name itself when it is free, else "base (2).ext", "base (3).ext", ... (a folder or a name without an
// extension gets the number at its end).
std::string FreeNameInFolder(const std::string& folder, const std::string& name, bool isFolder);

// Moves the file or folder at path into folder through the shell's move operation, under a free name, so
// nothing already in folder is ever replaced. shellFlags are FOF_ flags added to the operation (0 keeps the
// shell's progress, confirmation and error UI). Paths of 260 characters or more are refused. Returns true
// when the object arrived; newPath then names it.
bool MoveIntoFolder(const std::string& path, const std::string& folder, unsigned shellFlags,
                    std::string& newPath);

// Whether the item is a link whose file a drop moved into filesFolder: it points directly into that
// folder, at something that exists, and remembers another place it came from.
bool HoldsFileInFolder(const clItem* item, const std::string& filesFolder);

// Where a file kept in the files folder goes back to: the folder it came from (the folder of
// sourcePath) while that folder exists on a local disk, otherwise the desktop.
std::string ReturnFolderFor(const std::string& sourcePath, const std::string& desktopFolder);

// Sends the file of an item that holds one in the files folder back to the folder it came from (see
// ReturnFolderFor) under a free name, and points the item at it there (as never moved). True when the item
// holds no file in the files folder any more, whether it was returned now or never moved; false when the move
// failed or was cancelled, and then the item still points at its file in files.
bool ReturnMovedFile(clItem* item, const clUngroupTarget& target);
