// Which item class stands behind each stored record.
#include "store/ItemRecords.h"
#include "items/LinkItem.h"
#include "items/PlainItems.h"
#include "items/StackItem.h"

namespace {

// Picks the factory by targetKind. Any value other than kSpecialFolder or kIdList, kPath or an
// unknown number alike, makes a path item from link.path. Empty sourcePath and caption leave the
// values the factory gave. The icon source is applied only when the record both has one and names
// a path, so an index with an empty path is dropped.
clLinkItem* CreateLinkFromRecord(const clLinkRecord& link) {
    clLinkItem* item = nullptr;
    switch (link.targetKind) {
    case clLinkRecord::kSpecialFolder:
        item = CreateSpecialFolderItem(link.specialFolder);
        break;
    case clLinkRecord::kIdList:
        item = CreateIdListItem(link.idList); // the recycle bin's list gives a recycle bin item
        break;
    default:
        item = CreateLinkItem(link.path);
        break;
    }
    // A factory that cannot make the item gives null, and the caller gets null with nothing
    // applied.
    if (!item) return nullptr;
    if (!link.sourcePath.empty()) item->SetSourcePath(link.sourcePath);
    if (!link.caption.empty()) item->SetCaption(link.caption);
    if (link.hasIconSource && !link.iconPath.empty()) {
        clIconSource source;
        source.source = link.iconPath;
        source.iconIndex = link.iconIndex;
        item->SetIconSource(source);
    }
    return item;
}

clLinkRecord DescribeLink(const clLinkItem& item) {
    clLinkRecord link;
    link.path = item.GetPath();
    link.sourcePath = item.GetSourcePath();
    link.caption = item.GetCaption();
    link.targetKind = item.GetTargetKind();
    link.specialFolder = item.GetSpecialFolder();
    link.idList = item.GetIdList();
    const clIconSource source = item.GetIconSource();
    // The flag follows IsEmpty, but the path and index are copied either way, so a record may
    // carry an index while the flag is false.
    link.hasIconSource = !source.IsEmpty();
    link.iconPath = source.source;
    link.iconIndex = source.iconIndex;
    return link;
}

} // namespace

// Stacks take the caption only when it is not empty, but always take showMode, so a stored -1
// keeps following the global mode. Members are made in stored order through the same link path as
// top-level links.
clItem* CreateItemFromRecord(const clItemRecord& record) {
    switch (record.kind) {
    case clItemRecord::kDelimiter:
        return new clDelimiterItem();
    case clItemRecord::kLink:
        return CreateLinkFromRecord(record.link);
    case clItemRecord::kStack: {
        auto* stack = new clStackItem();
        if (!record.stack.caption.empty()) stack->SetCaption(record.stack.caption);
        stack->SetShowMode(record.stack.showMode);
        for (const clLinkRecord& member : record.stack.members)
            stack->AddItem(CreateLinkFromRecord(member));
        return stack;
    }
    case clItemRecord::kSkip:
    case clItemRecord::kBare:
        break;
    }
    return nullptr;
}

// The order matters when an item answers to more than one test. A link is recorded as a link even
// if it is also a delimiter, and anything unrecognised becomes kBare, which CreateItemFromRecord
// turns into null.
clItemRecord DescribeItem(const clItem& item) {
    clItemRecord record;
    if (const auto* link = AsLink(&item)) {
        record.kind = clItemRecord::kLink;
        record.link = DescribeLink(*link);
    } else if (const auto* stack = AsStack(&item)) {
        record.kind = clItemRecord::kStack;
        record.stack.caption = stack->GetCaption();
        record.stack.showMode = stack->GetShowMode();
        for (const clLinkItem* member : stack->GetItems())
            record.stack.members.push_back(DescribeLink(*member));
    } else if (item.IsDelimiter())
        record.kind = clItemRecord::kDelimiter;
    else
        record.kind = clItemRecord::kBare;
    return record;
}
