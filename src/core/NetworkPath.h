// Whether a path or a file:// address leads to another machine. Reading such a path makes Windows log on
// to that machine with the user's credentials and can wait for a long time, so Tessaly never reads one on
// its own (icons, pictures, shortcut targets); only opening an item on a click goes there.
#pragma once
#include <windows.h>
#include <functional>
#include <string>

// The drive type of a root such as "K:\\" (GetDriveTypeA's answer).
using clDriveTypeFn = std::function<UINT(const std::string& root)>;

// True for UNC and device paths (\\server\share, //server/share, \\?\UNC\..., \\.\...), file://host/
// addresses with a host other than localhost, and paths on a drive whose type is DRIVE_REMOTE.
bool IsNetworkPathWith(const std::string& path, const clDriveTypeFn& driveType);
bool IsNetworkPath(const std::string& path);
