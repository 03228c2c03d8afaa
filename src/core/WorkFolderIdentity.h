// Telling folders apart as the file system does: the same folder written in another letter case, with
// forward slashes, a trailing backslash or a short (8.3) name is one folder. Each work folder has its own
// running program, named after its folder, and the program folder decides whether a portable copy may
// keep its work folder beside itself.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The folder as a key for comparisons: full path (relative parts and "." / ".." resolved), long names
// where the folder or one of its parents exists, backslashes, no trailing backslash, upper case. Empty
// for an empty path.
std::wstring FolderKey(const std::string& path);

// True when path names folder itself or anything below it.
bool IsSameOrInsideFolder(const std::string& path, const std::string& folder);

// A hash of the work folder's key; the same for every spelling of the same folder.
uint64_t WorkFolderHash(const std::string& workFolder);

// The name of the mutex that the program running on this work folder holds.
std::string InstanceMutexName(const std::string& workFolder);

// The folders Windows hands out for temporary files of this user: GetTempPath's folder and the folders
// that %TEMP% and %TMP% name (those that are set).
std::vector<std::string> TemporaryFolders();

// True when the program folder lies in (or is) one of the temporary folders: an archive viewer's
// unpacked copy that is removed when the viewer closes, so nothing may be kept beside it.
bool IsTemporaryProgramFolder(const std::string& programFolder, const std::vector<std::string>& tempFolders);

// True when a new file can be made (and removed again) in the folder; for a folder that does not exist
// yet, in the nearest folder above it that does, where it would be made.
bool FolderTakesNewFiles(const std::string& folder);
