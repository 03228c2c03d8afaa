/*
 * Turns item records into "item" elements of the group store and back. A link writes its path,
 * source path, caption, at most one of a special folder id or a hex ID list, and an optional icon
 * source. A stack writes its caption, its show mode as decimal text, and its link members in a
 * nested items element. A delimiter is an element with only its type. On reading, a kind is set
 * only for a link with a path element, a stack or a delimiter, and ReadItemList keeps each record
 * whose kind is not kSkip.
 */
#include "store/ItemRecords.h"
#include "store/StoreXml.h"

#include <cstdio>

namespace {

void WriteLinkChildren(TiXmlElement& item, const clLinkRecord& link) {
    AddTextElement(item, "path", link.path);
    AddTextElement(item, "source_path", link.sourcePath);
    AddTextElement(item, "caption", link.caption);
    // A target that is neither a special folder nor an ID list writes neither element, and reading
    // then leaves targetKind as a fresh record has it.
    if (link.targetKind == clLinkRecord::kSpecialFolder) {
        AddElement(item, "special_folder")->SetAttribute("id", link.specialFolder);
    } else if (link.targetKind == clLinkRecord::kIdList) {
        AddElement(item, "idl")->SetAttribute("idl", link.idList.ToHex());
    }
    if (link.hasIconSource) {
        TiXmlElement* icon = AddElement(item, "icon_source");
        icon->SetAttribute("source", link.iconPath);
        icon->SetAttribute("icon_index", link.iconIndex);
    }
}

TiXmlElement* AddItemElement(TiXmlNode& parent, const char* type) {
    TiXmlElement* item = AddElement(parent, "item");
    // A null type, as kBare records use, gives an item element with no type attribute.
    if (type) item->SetAttribute("type", type);
    return item;
}

void WriteStackChildren(TiXmlElement& item, const clStackRecord& stack) {
    AddTextElement(item, "caption", stack.caption);
    char layout[16];
    // A show mode of 2 becomes the text "2", which ReadItemRecord turns back into a number with
    // LeadingInt. Sixteen characters hold any int with its sign.
    std::snprintf(layout, sizeof(layout), "%d", stack.showMode);
    AddTextElement(item, "layout", layout);
    // A stack without members writes no items element, and reading one back gives an empty member
    // list.
    if (stack.members.empty()) return;
    TiXmlElement* items = AddElement(item, "items");
    for (const clLinkRecord& member : stack.members)
        WriteLinkChildren(*AddItemElement(*items, "link"), member);
}

std::string TypeOf(const TiXmlElement& element) {
    return TextAttribute(&element, "type");
}

} // namespace

void RepointLinkRecord(clLinkRecord& link, const std::string& path) {
    link.path = path;
    // Only an ID-list target follows the new path. A special folder keeps its id.
    if (link.targetKind != clLinkRecord::kIdList) return;
    link.idList.FromParsingName(path);
    // When the path yields no ID list, the link falls back to a plain path target, so no empty
    // list is written.
    if (link.idList.IsEmpty()) link.targetKind = clLinkRecord::kPath;
}

void WriteItemRecord(TiXmlNode& parent, const clItemRecord& record) {
    switch (record.kind) {
    case clItemRecord::kLink:
        WriteLinkChildren(*AddItemElement(parent, "link"), record.link);
        break;
    case clItemRecord::kStack:
        WriteStackChildren(*AddItemElement(parent, "stack"), record.stack);
        break;
    case clItemRecord::kDelimiter:
        AddItemElement(parent, "delimiter");
        break;
    case clItemRecord::kBare:
        AddItemElement(parent, nullptr);
        break;
    case clItemRecord::kSkip:
        break;
    }
}

bool ReadLinkRecord(const TiXmlElement& element, clLinkRecord& record) {
    // The record is reset first, so anything missing from the element keeps its default and not
    // what the record held before.
    record = clLinkRecord();
    const TiXmlElement* path = element.FirstChildElement("path");
    if (!path) return false;
    record.path = ElementText(path);
    // The special folder is checked first, so an element with both children reads as a special
    // folder.
    if (const TiXmlElement* folder = element.FirstChildElement("special_folder")) {
        record.targetKind = clLinkRecord::kSpecialFolder;
        record.specialFolder = IntAttribute(folder, "id");
    } else if (const TiXmlElement* idl = element.FirstChildElement("idl")) {
        record.targetKind = clLinkRecord::kIdList;
        record.idList.FromHex(TextAttribute(idl, "idl"));
    }
    record.sourcePath = ElementText(element.FirstChildElement("source_path"));
    record.caption = ElementText(element.FirstChildElement("caption"));
    if (const TiXmlElement* icon = element.FirstChildElement("icon_source")) {
        record.hasIconSource = true;
        record.iconPath = TextAttribute(icon, "source");
        record.iconIndex = IntAttribute(icon, "icon_index");
    }
    return true;
}

clItemRecord ReadItemRecord(const TiXmlElement& element) {
    clItemRecord record;
    const std::string type = TypeOf(element);
    if (type == "link") {
        // A link element without a path leaves the kind unchanged.
        if (ReadLinkRecord(element, record.link)) record.kind = clItemRecord::kLink;
    } else if (type == "stack") {
        record.kind = clItemRecord::kStack;
        clStackRecord& stack = record.stack;
        stack.caption = ElementText(element.FirstChildElement("caption"));
        if (const TiXmlElement* layout = element.FirstChildElement("layout"))
            stack.showMode = LeadingInt(layout->GetText());
        if (const TiXmlElement* items = element.FirstChildElement("items")) {
            for (const TiXmlElement* sub = items->FirstChildElement("item"); sub;
                 sub = sub->NextSiblingElement()) {
                clLinkRecord member;
                if (TypeOf(*sub) == "link" && ReadLinkRecord(*sub, member)) stack.members.push_back(member);
            }
        }
    } else if (type == "delimiter") {
        record.kind = clItemRecord::kDelimiter;
    }
    return record;
}

std::vector<clItemRecord> ReadItemList(const TiXmlElement& items) {
    std::vector<clItemRecord> records;
    for (const TiXmlElement* item = items.FirstChildElement("item"); item;
         item = item->NextSiblingElement()) {
        clItemRecord record = ReadItemRecord(*item);
        if (record.kind != clItemRecord::kSkip) records.push_back(record);
    }
    return records;
}
