// Files in the files folder that no item points at (a crash between a drop's move and the next save, an
// older crash, a file copied in by hand) come back as items of a group named "Recovered".
#pragma once
#include "core/MoveJournal.h"

#include <windows.h>
#include <string>
#include <vector>

class clGroupWindow;

// Every path the groups' link items and stack members point at.
std::vector<std::string> ItemPathsOf(const std::vector<clGroupWindow*>& windows);

// Gives every stray file of filesFolder an item in the "Recovered" group (made, shown and rendering when
// needed), its source path from the journal where known (else the desktop, where removing it sends it).
// Returns the number of files recovered.
int RecoverStrayFiles(const std::string& filesFolder, const std::string& desktopFolder,
                      const clMoveJournal& journal, HWND desktopOwner);
