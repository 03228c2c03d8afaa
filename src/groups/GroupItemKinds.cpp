// The one place where groups and ungrouping meet the link and stack item classes.
#include "groups/GroupItemKinds.h"
#include "items/Item.h"
#include "items/LinkItem.h"
#include "items/StackItem.h"

// Both outputs are cleared for anything that is not a link, so one pair of strings can be reused
// across items, as LinksOf does.
bool GetLinkPaths(const clItem* item, std::string& path, std::string& sourcePath) {
    const auto* link = AsLink(item);
    path = link ? link->GetPath() : std::string();
    sourcePath = link ? link->GetSourcePath() : std::string();
    return link != nullptr;
}

void SetLinkPaths(clItem* item, const std::string& path, const std::string& sourcePath) {
    if (auto* link = AsLink(item)) {
        link->Repoint(path);
        link->SetSourcePath(sourcePath);
    }
}

// The stack's link pointers are widened to clItem*; the stack keeps owning them.
std::vector<clItem*> GetStackMembers(const clItem* item) {
    const auto* stack = AsStack(item);
    if (!stack) return {};
    const std::vector<clLinkItem*> members = stack->GetItems();
    return std::vector<clItem*>(members.begin(), members.end());
}

void DeleteStackMember(clItem* stack, clItem* member) {
    auto* owner = AsStack(stack);
    auto* link = AsLink(member);
    if (owner && link) owner->DeleteMember(link);
}

// Each item is tested as a link, then its stack members follow it, each tested the same way, so
// the result keeps the order item, then its members.
std::vector<clItem*> LinksOf(const std::vector<clItem*>& items) {
    std::vector<clItem*> links;
    std::string path, source;
    for (clItem* item : items) {
        if (GetLinkPaths(item, path, source)) links.push_back(item);
        for (clItem* member : GetStackMembers(item))
            if (GetLinkPaths(member, path, source)) links.push_back(member);
    }
    return links;
}
