// Which item class stands behind each stored record. Link and stack items are not part of the program
// yet: their records are read and written, but make no item until their classes arrive here.
#include "groups/ItemRecords.h"
#include "items/PlainItems.h"

clItem* CreateItemFromRecord(const clItemRecord& record) {
    switch (record.kind) {
    case clItemRecord::kDelimiter:
        return new clDelimiterItem();
    case clItemRecord::kLink:
        // Made from the special folder, the identifier list (the recycle bin's gives a recycle bin item) or
        // the path; then source path and caption when stored, and the icon source when its path is not empty.
        return nullptr;
    case clItemRecord::kStack:
        // Caption and show mode, then one link item per member.
        return nullptr;
    case clItemRecord::kSkip:
    case clItemRecord::kBare:
        break;
    }
    return nullptr;
}

clItemRecord DescribeItem(const clItem& item) {
    clItemRecord record;
    if (dynamic_cast<const clDelimiterItem*>(&item))
        record.kind = clItemRecord::kDelimiter;
    else
        record.kind = clItemRecord::kBare;
    return record;
}
