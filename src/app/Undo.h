// Undo of removals in the running program: the history its groups record into, the tray menu's entry
// and the undo itself on the program's group list.
#pragma once
#include "files/RemovalHistory.h"
#include "files/RemovalUndo.h"

#include <windows.h>
#include <string>
#include <vector>

// The tray command that undoes the newest removal; Ctrl+Z in a group window asks for it too.
enum : UINT { ID_TRAY_UNDO = 32802 };

// The entry's text, e.g. Undo Remove Item "Notepad", translated, with & doubled for a menu.
std::string UndoMenuText(const clRemovalStep& step);
// Puts "Undo ..." and a separator first in menu when there is something to undo.
void AppendUndoEntry(HMENU menu, const clRemovalHistory& history);

// Undoes the newest step on the program's group list: its items go back into their group (a new line
// group when that group is gone), a deleted group comes back at its place in the list. Files come back
// as BringBackFiles says; the names of those that are gone are added to missing. False when there was
// nothing to undo.
bool UndoNewestRemoval(clRemovalHistory& history, const clUndoFiles& files, HWND desktopOwner,
                       std::vector<std::string>& missing);
// What the user is told about files that could not come back (translated; empty when none).
std::string MissingFilesMessage(const std::vector<std::string>& missing);

// The tray command: undoes the newest step with the program's files folder, and tells the user once
// about files that are gone, or that the step could not be undone. True when something was undone (the
// store then needs a save).
bool UndoAndTell(clRemovalHistory& history, HWND owner, HWND desktopOwner, const std::string& filesFolder);
