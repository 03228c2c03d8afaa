// The work folders made at start.
#pragma once
#include <string>

// Creates the work root, groups and files folders where missing; returns true on a first start
// (no work root existed before).
bool PrepareWorkFolder(const std::string& workRoot, const std::string& groupsFolder,
                       const std::string& filesFolder);
