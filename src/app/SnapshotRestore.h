// Restoring the groups from a snapshot of the store, and pointing items at files that moved while their
// store did not know it.
#pragma once
#include "core/MoveJournal.h"

#include <windows.h>
#include <cstdint>
#include <string>
#include <vector>

class clItem;

// Points every link (and stack member) whose file is gone from the files folder at where the journal's
// moves after afterId (the journal mark of the store the items were read from) took it, when it is still
// there; returns the number of items changed.
int RepointMovedItems(const std::vector<clItem*>& items, const std::string& filesFolder,
                      const std::vector<clJournalEntry>& journal, uint64_t afterId = 0);

// Points every link whose file is missing from another copy's files folder (a "groups\files" folder of a
// work folder that moved, such as a portable folder on another drive letter) at the file of the same
// name in this files folder, when it is there; returns the number of items changed.
int RepointIntoFilesFolder(const std::vector<clItem*>& items, const std::string& filesFolder);

// Replaces every group by the snapshot's, after keeping the current store as a snapshot of its own.
// False, with nothing changed, when the snapshot cannot be read or the current store cannot be kept.
// The caller saves afterwards.
bool RestoreGroupsFromSnapshot(const std::string& snapshotPath, const std::string& storePath,
                               const std::string& backupsFolder, const std::string& filesFolder,
                               const clMoveJournal& journal, HWND desktopOwner);
