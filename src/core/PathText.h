// Comparing Windows paths: by what they name, not by how they are spelled. Letter case, slash kind,
// doubled separators, "." and ".." parts and the trailing dots and spaces Windows drops from a name all
// come out the same way, so a path edited to "files\..\" never counts as something inside files.
#pragma once
#include <string>

// The path as Windows resolves it (the rules of GetFullPathNameW for an absolute path): forward slashes
// made backslashes, repeated separators joined, "." parts dropped, ".." parts taking the part before them
// away (never the drive or the server and share), trailing dots and spaces cut from every part, and no
// trailing backslash except on a drive's root ("C:\"). Relative paths keep their leading "..".
std::string NormalisedPath(std::string path);
// The same object, compared without case after normalising both.
bool SamePath(const std::string& a, const std::string& b);
// path lies somewhere below folder (not folder itself).
bool LiesInFolder(const std::string& path, const std::string& folder);
// path names something directly inside folder.
bool LiesDirectlyIn(const std::string& path, const std::string& folder);
// The last part of a path.
std::string LastPathPart(const std::string& path);
// The folder holding path; empty for a root or a bare name.
std::string ParentFolder(const std::string& path);
// A name Windows keeps as it is given: not empty, not "." or "..", and not ending in a dot or a space
// (such a name would be cut and then name another object).
bool NameSurvivesWindows(const std::string& name);
