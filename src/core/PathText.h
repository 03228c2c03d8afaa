// Comparing Windows paths as text: letter case, slash kind and a trailing backslash aside.
#pragma once
#include <string>

// Forward slashes made backslashes, trailing backslashes dropped.
std::string NormalisedPath(std::string path);
// The same path, compared without case.
bool SamePath(const std::string& a, const std::string& b);
// path lies somewhere below folder.
bool LiesInFolder(const std::string& path, const std::string& folder);
// path names something directly inside folder.
bool LiesDirectlyIn(const std::string& path, const std::string& folder);
// The last part of a path.
std::string LastPathPart(const std::string& path);
