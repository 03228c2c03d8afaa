// Small look helpers shared by the dialogs.
#pragma once
#include <windows.h>

// Gives a dialog the background of a themed tab page; without themes nothing changes.
void EnableTabPageTexture(HWND dialog);
