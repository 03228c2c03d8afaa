// Folders only their user may open. A folder made with the default rights inherits those of its parent:
// beside a portable copy on a shared drive or in a folder everyone may write to, others could read the
// groups and files kept there or put files in their place.
#pragma once
#include <string>

// Creates the folder with an access list that lets only the current user in and does not inherit from
// the parent; true when the folder exists afterwards (an existing folder is left as it is).
bool CreatePrivateFolder(const std::string& path);
// The access list text (SDDL) that CreatePrivateFolder gives a folder of the user with the SID text sid.
std::string PrivateFolderSddl(const std::string& sid);
