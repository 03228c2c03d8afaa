// Small helpers shared by the dialogs.
#pragma once
#include <windows.h>
#include <string>

// Gives a dialog the background of a themed tab page; without themes nothing changes.
void EnableTabPageTexture(HWND dialog);

// The system's open-file dialog for an existing file, starting in folder; filter holds NUL-separated
// description and pattern pairs ending with two NULs. Empty when the user cancels.
std::string AskForExistingFile(HWND owner, const char* filter, const std::string& folder);
