/*
 * Decides from the text alone whether a path leads to another machine, asking a drive-type
 * callback only about a drive letter it finds. IsNetworkPathWith skips leading spaces and quotes,
 * then handles file: addresses, double-slash prefixes and plain drive paths in that order.
 * IsNetworkPath supplies GetDriveTypeA as the callback.
 */
#include "core/NetworkPath.h"

namespace {

bool IsSlash(char c) {
    return c == '\\' || c == '/';
}

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool StartsWithNoCase(const std::string& text, size_t at, const char* prefix) {
    for (size_t i = 0; prefix[i]; ++i) {
        if (at + i >= text.size()) return false;
        char c = text[at + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// Needs a letter and a colon at at; with no callback the drive counts as local. Example: "K:\docs"
// asks about "K:\".
bool DriveIsRemote(const std::string& path, size_t at, const clDriveTypeFn& driveType) {
    if (at + 1 >= path.size() || !IsLetter(path[at]) || path[at + 1] != ':') return false;
    const std::string root = std::string(1, path[at]) + ":\\";
    return driveType && driveType(root) == DRIVE_REMOTE;
}

} // namespace

bool IsNetworkPathWith(const std::string& path, const clDriveTypeFn& driveType) {
    size_t at = 0;
    while (at < path.size() && (path[at] == ' ' || path[at] == '"')) ++at;
    if (StartsWithNoCase(path, at, "file:")) {
        at += 5;
        size_t slashes = 0;
        while (at < path.size() && IsSlash(path[at])) ++at, ++slashes;
        if (slashes == 2) {
            // file://host/...: anything but the local machine's own name for itself is another machine.
            if (StartsWithNoCase(path, at, "localhost") &&
                (at + 9 == path.size() || IsSlash(path[at + 9]))) {
                at += 9;
                while (at < path.size() && IsSlash(path[at])) ++at;
            } else {
                return true;
            }
        } else if (slashes > 3) {
            return true; // file:////server/share
        }
        return DriveIsRemote(path, at, driveType);
    }
    if (at + 1 < path.size() && IsSlash(path[at]) && IsSlash(path[at + 1])) {
        // \\?\C:\... is a long local path; every other double-slash form names a server or a device.
        if (at + 3 < path.size() && path[at + 2] == '?' && IsSlash(path[at + 3]) &&
            !StartsWithNoCase(path, at + 4, "unc"))
            return DriveIsRemote(path, at + 4, driveType) || !(at + 5 < path.size() && path[at + 5] == ':');
        return true;
    }
    return DriveIsRemote(path, at, driveType);
}

bool IsNetworkPath(const std::string& path) {
    return IsNetworkPathWith(path, [](const std::string& root) { return GetDriveTypeA(root.c_str()); });
}
