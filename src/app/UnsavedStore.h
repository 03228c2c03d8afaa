// Groups that could not be written to the store at Exit wait in a side file for the next start: beside
// the store when its folder takes a new file ("groups.txt.unsaved"), else in the user's own application
// data (a portable copy on a read-only medium). The next start reads the newest of them in place of the
// store and writes them to the store once it can.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

// Where the groups of storePath may wait: beside it, then in fallbackFolder under a name made from the
// store's path (so copies with other work folders never take each other's groups).
std::vector<std::string> UnsavedStorePlaces(const std::string& storePath, const std::string& fallbackFolder);
// Writes text to the first place that takes it; the place written, or empty when none did.
std::string KeepUnsavedStore(const std::string& storePath, const std::string& fallbackFolder,
                             const std::string& text);
// The side file to read at start instead of the store: the newest one that reads as a store, written no
// earlier than the store; empty when there is none. A side file older than the store (the store was
// written by other means since) is not read.
std::string UnsavedStoreToRead(const std::string& storePath, const std::string& fallbackFolder);
// Removes the side files once the store holds the groups again.
void ForgetUnsavedStores(const std::string& storePath, const std::string& fallbackFolder);

// The message telling, once, that the groups cannot be saved and why.
std::string SaveFailureMessage(const std::string& storePath, DWORD error);
