// The one place where ungrouping meets the link and stack item classes. Those classes are not part of the
// program yet: until they arrive here, no item reports a moved file or stack members.
#include "groups/GroupFiles.h"
#include "items/Item.h"

bool GetLinkPaths(const clItem* item, std::string& path, std::string& sourcePath) {
    (void)item;
    path.clear();
    sourcePath.clear();
    return false;
}

void SetLinkPaths(clItem* item, const std::string& path, const std::string& sourcePath) {
    (void)item;
    (void)path;
    (void)sourcePath;
}

std::vector<clItem*> GetStackMembers(const clItem* item) {
    (void)item;
    return {};
}
