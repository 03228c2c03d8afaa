// Restoring the groups from a snapshot of the store.
#pragma once
#include "core/MoveJournal.h"

#include <windows.h>
#include <string>
#include <vector>

class clItem;

// Points every link (and stack member) whose file is gone from the files folder at where the journal
// says it went, when it is still there; returns the number of items changed.
int RepointMovedItems(const std::vector<clItem*>& items, const std::string& filesFolder,
                      const std::vector<clJournalEntry>& journal);

// Replaces every group by the snapshot's, after keeping the current store as a snapshot of its own.
// False, with nothing changed, when the snapshot cannot be read. The caller saves afterwards.
bool RestoreGroupsFromSnapshot(const std::string& snapshotPath, const std::string& storePath,
                               const std::string& backupsFolder, const std::string& filesFolder,
                               const clMoveJournal& journal, HWND desktopOwner);
