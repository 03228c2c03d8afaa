// Sending everything the program keeps in its files folder back to the desktop: on the user's word from
// the tray, and without a question before the program is removed.
#pragma once
#include "core/MoveJournal.h"

#include <string>
#include <vector>

class clGroup;

struct clReturnReport {
    int moved = 0;  // entries of the files folder that reached the desktop
    int failed = 0; // entries that are still in the files folder
    // Groups holding an item that now names a new place; their store must be written.
    std::vector<clGroup*> changedGroups;
};

// Moves every file and folder directly inside filesFolder back to the folder it came from (the source an
// item or else the journal records for it; the desktop when that is unknown or gone) under a free name
// (never over anything there), then points each link item of the groups (stack members too) that named a
// moved entry, or something inside a moved folder, at its new place, as not moved by a drop. Entries no
// item names go too: nothing is left behind. shellFlags are added to the shell's move.
clReturnReport ReturnAllFiles(const std::vector<clGroup*>& groups, const std::string& filesFolder,
                              const std::string& desktopFolder, unsigned shellFlags,
                              const std::vector<clJournalEntry>& journal = {});

// What a return of the files of a store that no running program holds came to.
struct clStoreReturn {
    clReturnReport report;
    bool storeRead = false;    // the store was absent or read; false: it exists but could not be read
    bool storeWritten = false; // the store now names the new places (false when nothing changed)
};

// The same for the store at storePath while no program runs: reads it, returns the files and writes it
// back when an item changed. A store that cannot be read is left exactly as it is, yet its files still
// go back. The journal beside the store tells where files came from.
clStoreReturn ReturnFilesOfStore(const std::string& storePath, const std::string& filesFolder,
                                 const std::string& desktopFolder, unsigned shellFlags);

// The shell flags for a move nobody watches: no progress, no questions, no error boxes.
unsigned QuietMoveFlags();
