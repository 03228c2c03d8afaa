// The one place where ungrouping meets the link and stack item classes. Stacks are not part of the
// program yet, so no item reports stack members.
#include "groups/GroupFiles.h"
#include "items/Item.h"
#include "items/LinkItem.h"

bool GetLinkPaths(const clItem* item, std::string& path, std::string& sourcePath) {
    const auto* link = dynamic_cast<const clLinkItem*>(item);
    path = link ? link->GetPath() : std::string();
    sourcePath = link ? link->GetSourcePath() : std::string();
    return link != nullptr;
}

void SetLinkPaths(clItem* item, const std::string& path, const std::string& sourcePath) {
    if (auto* link = dynamic_cast<clLinkItem*>(item)) {
        link->SetPath(path);
        link->SetSourcePath(sourcePath);
    }
}

std::vector<clItem*> GetStackMembers(const clItem* item) {
    (void)item;
    return {};
}
