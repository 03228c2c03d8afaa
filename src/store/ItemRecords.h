// The item records of groups.txt: what one <item> element holds, read into plain structs and written
// back from them, so that the XML side does not depend on the item classes.
#pragma once
#include "items/IdList.h"

#include <string>
#include <vector>

class TiXmlElement;
class TiXmlNode;
class clItem;

// A link item (the recycle bin item included), as stored.
struct clLinkRecord {
    enum TargetKind : int { kPath = 0, kSpecialFolder = 1, kIdList = 2 };

    std::string path;
    // Empty: the item keeps what its construction gave it (no source path, the target's caption).
    std::string sourcePath;
    std::string caption;
    int targetKind = kPath;
    int specialFolder = 0;
    clIdList idList;
    // Written when the item's icon source is not empty; on reading, applied only when iconPath is not empty.
    bool hasIconSource = false;
    std::string iconPath;
    int iconIndex = 0;
};

// A stack and its members.
struct clStackRecord {
    std::string caption;
    // -1 follows the global stack show mode.
    int showMode = -1;
    std::vector<clLinkRecord> members;
};

struct clItemRecord {
    enum Kind {
        kSkip, // read: nothing to make (unknown type, link without path)
        kLink,
        kStack,
        kDelimiter,
        kBare, // written as an <item> without type (placeholder, clock); never read back
    };
    Kind kind = kSkip;
    clLinkRecord link;
    clStackRecord stack;
};

// The record of an object found at another place: its path and, for a record kept by identifier list,
// the list made from that path (a path record when the shell cannot name it there).
void RepointLinkRecord(clLinkRecord& link, const std::string& path);

// Appends one <item> element for the record to parent (an <items> element).
void WriteItemRecord(TiXmlNode& parent, const clItemRecord& record);
// Reads one element that stands in an <items> list; the element's name is not examined, only its type.
clItemRecord ReadItemRecord(const TiXmlElement& element);
// Reads the link record held by element; false when it has no <path> (such a record makes no item).
bool ReadLinkRecord(const TiXmlElement& element, clLinkRecord& record);

// Reads every record of an <items> element: its first <item> child and every following sibling element of
// any name. Skipped records are left out.
std::vector<clItemRecord> ReadItemList(const TiXmlElement& items);

// The bridge between records and item objects; the only place that knows the item classes behind the
// stored types.
//
// The item the record describes, or null when no item can be made from it (kSkip, kBare, and kinds
// whose item class is not available). The caller owns the result.
clItem* CreateItemFromRecord(const clItemRecord& record);
// The record an item is written as: tested in the order link, stack, delimiter; any other item gives kBare.
clItemRecord DescribeItem(const clItem& item);
