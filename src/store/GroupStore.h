// groups.txt as a whole: the container around the groups (a version element, then one group element per
// group), its text and its file. What each group writes inside its data element is clGroup's
// SaveToElement and LoadFromElement.
#pragma once
#include <tinyxml.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class clGroup;
class clIGroupEnvironment;
class clItem;
struct clItemRecord;

// The version this program writes; any other version text selects the older text form on reading.
extern const char kGroupStoreVersion[];

// Fills doc (emptied first) with the version element and one group element per group, in order.
void BuildStoreDocument(TiXmlDocument& doc, const std::vector<clGroup*>& groups);

// An empty group of the named type ("group_line", "group_circle", "group_vertical", any letter case) in the
// environment; null for a name no layout has.
std::unique_ptr<clGroup> CreateGroup(const std::string& typeName, clIGroupEnvironment& environment);

// Makes an empty group of the named type, or returns null for a name it does not know. The caller keeps
// ownership of what it makes.
using clGroupMaker = std::function<clGroup*(const std::string& typeName)>;

// Walks the container: every element from the first <group> on (whatever its name) that has a <data>
// child with content is handed to makeGroup by its type attribute, and a group made for it reads its
// content. In the older text form a group whose text is nested too deep to parse is left out. Returns how
// many groups were read.
int ReadStoreDocument(TiXmlDocument& doc, const clGroupMaker& makeGroup);
// The same with the groups' items made from their records by makeItem instead of as the program makes them
// (null: the record is left out).
using clItemMaker = std::function<clItem*(const clItemRecord&)>;
int ReadStoreDocument(TiXmlDocument& doc, const clGroupMaker& makeGroup, const clItemMaker& makeItem);

// The id of the newest move journal entry when the store was written, kept as an attribute of the version
// element (which older versions skip): the moves after it are the ones the store's items do not know of.
// 0 for a store without it.
void SetStoreJournalMark(TiXmlDocument& doc, uint64_t lastJournalId);
uint64_t StoreJournalMark(const TiXmlDocument& doc);
// The same read from a store's text; 0 when it cannot be read.
uint64_t StoreJournalMarkOfText(const std::string& text);

// The document as it is stored (TinyXML's printed layout with CR LF line ends), and back. The file itself
// is written and read whole by the group list.
std::string StoreDocumentToText(const TiXmlDocument& doc);
// False when the text is not well-formed XML or is nested deeper than any store can be (the document is
// then not to be used). The version element records the code page the text was written in; a store
// without it was written in the system's legacy code page. Text in another code page than the process's
// own is converted, so the next save writes it in the process's code page.
bool StoreDocumentFromText(const std::string& text, TiXmlDocument& doc);
// The same with the code pages given.
bool StoreDocumentFromText(const std::string& text, TiXmlDocument& doc, unsigned legacyCodePage,
                           unsigned processCodePage);
