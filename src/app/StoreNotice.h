// Telling the user, once and in plain words, when the group store could not be read at start.
#pragma once
#include "app/GroupList.h"

#include <windows.h>
#include <string>

// The message for a store that was kept aside or is held by another program; empty when all is well.
std::string StoreNoticeText(const clStoreLoad& load, const std::string& storePath);
// Shows that message (if any) in a message box owned by owner.
void TellAboutStore(HWND owner, const clStoreLoad& load, const std::string& storePath);
