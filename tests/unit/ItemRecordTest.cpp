/*
 * Tests for item records: how they are written as XML under an <items> element, down to exact
 * element and attribute order, how they are read back, and how the reader treats odd or foreign
 * markup. The helpers build a link record for a chosen target kind, write one record into a fresh
 * <items> element and print it, parse text back into a document and find its <items> child, and
 * compare every link field. Records are written with WriteItemRecord, parsed with ParseXmlText and
 * read with ReadItemList. The file also checks LeadingInt and the conversion between items and
 * records (DescribeItem, CreateItemFromRecord).
 */
#include "store/ItemRecords.h"
#include "store/StoreXml.h"
#include "items/PlainItems.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// One item of two bytes ("ab") and the terminator.
const char* kList = "040061620000";

// Builds an id list from hex text so that records carry a list whose ToHex form the tests can
// compare.
clIdList ListFromHex(const std::string& hex) {
    clIdList list;
    list.FromHex(hex);
    return list;
}

// The <items> element of a parsed fragment.
struct Parsed {
    // items points into doc, so it is valid only while this Parsed lives and doc is unchanged.
    TiXmlDocument doc;
    const TiXmlElement* items = nullptr;
};

// Returns void because gtest's ASSERT macros only work in functions returning void; a failed
// ASSERT returns from this helper, not from the calling test.
void ParseItems(const std::string& xml, Parsed& parsed) {
    ASSERT_TRUE(ParseXmlText(xml, parsed.doc)) << xml;
    parsed.items = parsed.doc.FirstChildElement("items");
    ASSERT_NE(parsed.items, nullptr);
}

// A fresh standalone <items> element holds only this record, so the printed text can be compared
// whole.
std::string WriteOne(const clItemRecord& record) {
    TiXmlElement items("items");
    WriteItemRecord(items, record);
    return PrintXml(items);
}

// Every kind gets the same path, source path and caption. The special folder id and the id list
// are set only for their own kind, so other kinds keep the defaults and the writer emits no
// special_folder or idl element for them, as the kPath case in LinkRecordsPerTargetKind expects.
clItemRecord LinkRecord(int targetKind) {
    clItemRecord r;
    r.kind = clItemRecord::kLink;
    r.link.path = "C:\\Data\\notes.txt";
    r.link.sourcePath = "C:\\Users\\me\\Desktop\\notes.txt";
    r.link.caption = "Notes";
    r.link.targetKind = targetKind;
    if (targetKind == clLinkRecord::kSpecialFolder) r.link.specialFolder = 17;
    if (targetKind == clLinkRecord::kIdList) r.link.idList = ListFromHex(kList);
    return r;
}

// The id lists are compared through their hex text. EXPECT rather than ASSERT lets every differing
// field be reported in one run.
void ExpectSameLink(const clLinkRecord& a, const clLinkRecord& b) {
    EXPECT_EQ(a.path, b.path);
    EXPECT_EQ(a.sourcePath, b.sourcePath);
    EXPECT_EQ(a.caption, b.caption);
    EXPECT_EQ(a.targetKind, b.targetKind);
    EXPECT_EQ(a.specialFolder, b.specialFolder);
    EXPECT_EQ(a.idList.ToHex(), b.idList.ToHex());
    EXPECT_EQ(a.hasIconSource, b.hasIconSource);
    EXPECT_EQ(a.iconPath, b.iconPath);
    EXPECT_EQ(a.iconIndex, b.iconIndex);
}

} // namespace

// ---- writing: exact elements, attributes and their order ----

TEST(ItemRecordWrite, LinkRecordsPerTargetKind) {
    struct Case {
        int targetKind;
        bool icon;
        const char* expected;
    };
    // Fixed order: path, source_path, caption, then special_folder or idl for the matching kind,
    // then icon_source when the record has one. For a kPath link with no icon source only the
    // first three are written.
    const Case cases[] = {
        {clLinkRecord::kPath, false,
         "<items>\n"
         "    <item type=\"link\">\n"
         "        <path>C:\\Data\\notes.txt</path>\n"
         "        <source_path>C:\\Users\\me\\Desktop\\notes.txt</source_path>\n"
         "        <caption>Notes</caption>\n"
         "    </item>\n"
         "</items>\n"},
        {clLinkRecord::kSpecialFolder, true,
         "<items>\n"
         "    <item type=\"link\">\n"
         "        <path>C:\\Data\\notes.txt</path>\n"
         "        <source_path>C:\\Users\\me\\Desktop\\notes.txt</source_path>\n"
         "        <caption>Notes</caption>\n"
         "        <special_folder id=\"17\" />\n"
         "        <icon_source source=\"C:\\app.exe\" icon_index=\"-1\" />\n"
         "    </item>\n"
         "</items>\n"},
        {clLinkRecord::kIdList, true,
         "<items>\n"
         "    <item type=\"link\">\n"
         "        <path>C:\\Data\\notes.txt</path>\n"
         "        <source_path>C:\\Users\\me\\Desktop\\notes.txt</source_path>\n"
         "        <caption>Notes</caption>\n"
         "        <idl idl=\"040061620000\" />\n"
         "        <icon_source source=\"C:\\app.exe\" icon_index=\"-1\" />\n"
         "    </item>\n"
         "</items>\n"},
    };
    for (const Case& c : cases) {
        // Adds the target kind to any failure message, because all three cases run inside one
        // test.
        SCOPED_TRACE(c.targetKind);
        clItemRecord r = LinkRecord(c.targetKind);
        if (c.icon) {
            r.link.hasIconSource = true;
            r.link.iconPath = "C:\\app.exe";
            r.link.iconIndex = -1;
        }
        EXPECT_EQ(WriteOne(r), c.expected);
    }
}

// A record with empty strings still writes path, source_path and caption, as self-closing
// elements. An kIdList target whose list is empty still writes idl with an empty attribute, and a
// default icon index is written as "0".
TEST(ItemRecordWrite, EmptyStringsGiveEmptyElementsAndEmptyListAnEmptyValue) {
    clItemRecord r;
    r.kind = clItemRecord::kLink;
    r.link.targetKind = clLinkRecord::kIdList;
    r.link.hasIconSource = true; // a special folder icon source is never empty but has no path
    EXPECT_EQ(WriteOne(r), "<items>\n"
                           "    <item type=\"link\">\n"
                           "        <path />\n"
                           "        <source_path />\n"
                           "        <caption />\n"
                           "        <idl idl=\"\" />\n"
                           "        <icon_source source=\"\" icon_index=\"0\" />\n"
                           "    </item>\n"
                           "</items>\n");
}

// A stack writes its caption, then layout holding showMode, which defaults to -1 (first stack). It
// writes a nested <items> only when it has members, which is why the second stack has none. A
// delimiter gets only its type attribute, and a bare record gets an <item> with no type at all.
TEST(ItemRecordWrite, StacksDelimitersAndBareItems) {
    clItemRecord stack;
    stack.kind = clItemRecord::kStack;
    stack.stack.caption = "Tools";
    stack.stack.members.push_back(LinkRecord(clLinkRecord::kPath).link);
    // With the source path cleared, the member still writes <source_path />, the same rule as for
    // top-level links.
    stack.stack.members.back().sourcePath.clear();

    clItemRecord empty;
    empty.kind = clItemRecord::kStack;
    empty.stack.showMode = 2;

    clItemRecord delimiter, bare;
    delimiter.kind = clItemRecord::kDelimiter;
    bare.kind = clItemRecord::kBare;

    TiXmlElement items("items");
    // All four records are appended in turn to one element, so the expected text also fixes their
    // order and indentation.
    for (const clItemRecord* r : {&stack, &empty, &delimiter, &bare})
        WriteItemRecord(items, *r);
    EXPECT_EQ(PrintXml(items), "<items>\n"
                               "    <item type=\"stack\">\n"
                               "        <caption>Tools</caption>\n"
                               "        <layout>-1</layout>\n"
                               "        <items>\n"
                               "            <item type=\"link\">\n"
                               "                <path>C:\\Data\\notes.txt</path>\n"
                               "                <source_path />\n"
                               "                <caption>Notes</caption>\n"
                               "            </item>\n"
                               "        </items>\n"
                               "    </item>\n"
                               "    <item type=\"stack\">\n"
                               "        <caption />\n"
                               "        <layout>2</layout>\n"
                               "    </item>\n"
                               "    <item type=\"delimiter\" />\n"
                               "    <item />\n"
                               "</items>\n");
}

// ---- reading ----

TEST(ItemRecordRead, WrittenRecordsReadBack) {
    // Writes records of every kind (three links, a stack holding three links, a delimiter), prints
    // them, parses the text and checks that ReadItemList returns the same records field by field.
    clItemRecord stack;
    stack.kind = clItemRecord::kStack;
    stack.stack.caption = "Stack";
    stack.stack.showMode = 1;
    for (int kind : {clLinkRecord::kPath, clLinkRecord::kSpecialFolder, clLinkRecord::kIdList})
        stack.stack.members.push_back(LinkRecord(kind).link);
    clItemRecord withIcon = LinkRecord(clLinkRecord::kSpecialFolder);
    withIcon.link.hasIconSource = true;
    // The space in the icon path checks that the attribute value is read back without being split
    // or trimmed.
    withIcon.link.iconPath = "D:\\pics\\a b.png";
    withIcon.link.iconIndex = 3;

    std::vector<clItemRecord> written = {LinkRecord(clLinkRecord::kPath), withIcon,
                                         LinkRecord(clLinkRecord::kIdList), stack};
    written.push_back(clItemRecord());
    written.back().kind = clItemRecord::kDelimiter;
    TiXmlElement items("items");
    for (const clItemRecord& r : written)
        WriteItemRecord(items, r);

    Parsed parsed;
    // Printing with "\r\n" line ends checks that CRLF between elements does not change what is
    // read.
    ParseItems(PrintXml(items, "\r\n"), parsed);
    std::vector<clItemRecord> read = ReadItemList(*parsed.items);
    ASSERT_EQ(read.size(), written.size());
    for (size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(i);
        // Fields a kind does not use are compared too. They hold defaults on both sides, so the
        // reader must leave them untouched for that kind.
        ASSERT_EQ(read[i].kind, written[i].kind);
        ExpectSameLink(read[i].link, written[i].link);
        EXPECT_EQ(read[i].stack.caption, written[i].stack.caption);
        EXPECT_EQ(read[i].stack.showMode, written[i].stack.showMode);
        ASSERT_EQ(read[i].stack.members.size(), written[i].stack.members.size());
        for (size_t m = 0; m < read[i].stack.members.size(); ++m)
            ExpectSameLink(read[i].stack.members[m], written[i].stack.members[m]);
    }
}

// Each text passes through path, caption and icon path. The texts cover XML special characters,
// double, leading and trailing spaces, control characters, bytes above 0x7F, and text that already
// looks like entities, which must come back as written rather than be decoded a second time.
TEST(ItemRecordRead, TextsComeBackByteForByte) {
    const std::string texts[] = {
        "a & b < c > d \"e\" 'f'", "  two  spaces  and trailing ",     "line\nbreak\ttab\r",
        "caf\xe9 \x80\xff",        "&amp; already escaped &#x41; &lt",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        clItemRecord r = LinkRecord(clLinkRecord::kPath);
        r.link.path = text;
        r.link.caption = text;
        r.link.hasIconSource = true;
        r.link.iconPath = text;
        Parsed parsed;
        ParseItems(WriteOne(r), parsed);
        std::vector<clItemRecord> read = ReadItemList(*parsed.items);
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(read[0].link.path, text);
        EXPECT_EQ(read[0].link.caption, text);
        EXPECT_EQ(read[0].link.iconPath, text);
    }
    // The white-space mode is TinyXML's process-wide default again.
    EXPECT_TRUE(TiXmlBase::IsWhiteSpaceCondensed());
}

// The records are taken in order: type "Link" is skipped, since the match is case-sensitive; an
// item with no type is skipped; a link with no path element is skipped; type "clock" is skipped;
// the delimiter is kept; <other> is kept, because element names after the first <item> are not
// checked; and <path /> is kept with an empty path. That gives 3 records.
TEST(ItemRecordRead, TypesAndSkippedRecords) {
    Parsed parsed;
    ParseItems("<items>"
               "<item type=\"Link\"><path>capital</path></item>"
               "<item><path>no type</path></item>"
               "<item type=\"link\"><caption>no path</caption></item>"
               "<item type=\"clock\" />"
               "<item type=\"delimiter\" />"
               "<other type=\"link\"><path>foreign element</path></other>"
               "<item type=\"link\"><path /></item>"
               "</items>",
               parsed);
    std::vector<clItemRecord> read = ReadItemList(*parsed.items);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0].kind, clItemRecord::kDelimiter);
    EXPECT_EQ(read[1].kind, clItemRecord::kLink);
    EXPECT_EQ(read[1].link.path, "foreign element");
    EXPECT_EQ(read[2].kind, clItemRecord::kLink); // an empty path still makes an item
    EXPECT_EQ(read[2].link.path, "");
}

// Reading begins at the first <item> child and then takes every following sibling element whatever
// its name. Here head is skipped, and item and tail are read, giving 2.
TEST(ItemRecordRead, ListStartsAtTheFirstItemElement) {
    Parsed parsed;
    ParseItems(
        "<items><head type=\"delimiter\" /><item type=\"delimiter\" /><tail type=\"delimiter\" /></items>",
        parsed);
    EXPECT_EQ(ReadItemList(*parsed.items).size(), 2u);
}

// The hex in idl is read into a list whose ToHex is lower case. A value of odd length, a missing
// attribute or non-hex characters leave the list empty, but the target kind stays kIdList. A
// special folder id is read as a leading decimal number, so "0x11" gives 0 and " 36abc" gives 36.
// With no idl or special_folder the kind is kPath.
TEST(ItemRecordRead, LinkDetails) {
    struct Case {
        const char* children;
        int targetKind;
        const char* idl;
        int specialFolder;
    };
    const Case cases[] = {
        {"<path>p</path><idl idl=\"0400ABCD0000\" />", clLinkRecord::kIdList, "0400abcd0000", 0},
        {"<path>p</path><idl idl=\"0400abcd000\" />", clLinkRecord::kIdList, "", 0}, // odd length
        {"<path>p</path><idl />", clLinkRecord::kIdList, "", 0},
        {"<path>p</path><idl idl=\"zz00\" />", clLinkRecord::kIdList, "", 0},
        {"<path>p</path><special_folder id=\"0x11\" />", clLinkRecord::kSpecialFolder, "", 0},
        {"<path>p</path><special_folder id=\" 36abc\" />", clLinkRecord::kSpecialFolder, "", 36},
        {"<path>p</path><special_folder />", clLinkRecord::kSpecialFolder, "", 0},
        // the special folder wins over a list, whatever the order
        {"<path>p</path><idl idl=\"040061620000\" /><special_folder id=\"5\" />",
         clLinkRecord::kSpecialFolder, "", 5},
        {"<path>p</path>", clLinkRecord::kPath, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.children);
        Parsed parsed;
        // Each case's child elements are wrapped in one link item inside <items>, so exactly one
        // record is expected.
        ParseItems(std::string("<items><item type=\"link\">") + c.children + "</item></items>", parsed);
        std::vector<clItemRecord> read = ReadItemList(*parsed.items);
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(read[0].link.targetKind, c.targetKind);
        EXPECT_EQ(read[0].link.idList.ToHex(), c.idl);
        EXPECT_EQ(read[0].link.specialFolder, c.specialFolder);
    }
}

// An icon_source element with no attributes still sets hasIconSource, with an empty path and index
// 0. "12junk" reads as 12. A caption holding only a comment and an empty source_path both read as
// empty strings.
TEST(ItemRecordRead, IconSourceAndOptionalTexts) {
    Parsed parsed;
    ParseItems("<items>"
               "<item type=\"link\"><path>a</path><icon_source /></item>"
               "<item type=\"link\"><path>b</path><icon_source source=\"x.ico\" icon_index=\"12junk\" />"
               "<caption><!-- not text --></caption><source_path></source_path></item>"
               "</items>",
               parsed);
    std::vector<clItemRecord> read = ReadItemList(*parsed.items);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_TRUE(read[0].link.hasIconSource);
    EXPECT_EQ(read[0].link.iconPath, "");
    EXPECT_EQ(read[0].link.iconIndex, 0);
    EXPECT_EQ(read[1].link.iconPath, "x.ico");
    EXPECT_EQ(read[1].link.iconIndex, 12);
    EXPECT_EQ(read[1].link.caption, "");
    EXPECT_EQ(read[1].link.sourcePath, "");
}

// A stack with no layout element gets showMode -1, an empty layout gives 0, and " 2 " gives 2.
// Members are read from the first <item> in the nested list onward, so x is skipped and y is
// taken. The delimiter, the nested stack and the link with no path do not become members, which
// leaves "one" and "two".
TEST(ItemRecordRead, Stacks) {
    Parsed parsed;
    ParseItems("<items>"
               "<item type=\"stack\" />"
               "<item type=\"stack\"><layout /></item>"
               "<item type=\"stack\"><caption>S</caption><layout> 2 </layout><items>"
               "<x type=\"link\"><path>before the first item: not read</path></x>"
               "<item type=\"link\"><path>one</path></item>"
               "<item type=\"delimiter\" />"
               "<item type=\"stack\"><caption>nested</caption></item>"
               "<item type=\"link\"><caption>no path</caption></item>"
               "<y type=\"link\"><path>two</path></y>"
               "</items></item>"
               "</items>",
               parsed);
    std::vector<clItemRecord> read = ReadItemList(*parsed.items);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0].kind, clItemRecord::kStack);
    EXPECT_EQ(read[0].stack.showMode, -1);
    EXPECT_TRUE(read[0].stack.members.empty());
    EXPECT_EQ(read[1].stack.showMode, 0); // present without text
    EXPECT_EQ(read[2].stack.caption, "S");
    EXPECT_EQ(read[2].stack.showMode, 2);
    ASSERT_EQ(read[2].stack.members.size(), 2u);
    EXPECT_EQ(read[2].stack.members[0].path, "one");
    EXPECT_EQ(read[2].stack.members[1].path, "two");
}

// LeadingInt reads an optional run of blanks, an optional sign and decimal digits, and stops at
// the first other character. Null and empty text give 0, "0x1F" stops after the 0, "3.9" gives 3,
// and values out of range clamp to INT_MAX or INT_MIN.
TEST(StoreXml, LeadingIntReadsLikeTheCLibrary) {
    struct Case {
        const char* text;
        int value;
    };
    const Case cases[] = {{nullptr, 0},
                          {"", 0},
                          {"42", 42},
                          {"  -7", -7},
                          {"+5x", 5},
                          {"x5", 0},
                          {"0x1F", 0},
                          {"3.9", 3},
                          {"99999999999", INT_MAX},
                          {"-99999999999", INT_MIN}};
    for (const Case& c : cases)
        EXPECT_EQ(LeadingInt(c.text), c.value) << (c.text ? c.text : "null");
}

// ---- records and items ----

TEST(StoredItems, DelimiterRoundTripsAndOtherKindsAreBare) {
    // Only a delimiter maps to kDelimiter; the placeholder and the clock both map to kBare.
    // CreateItemFromRecord gives back a delimiter item for a delimiter record, which the test owns
    // through unique_ptr, and null for a default record or a bare one.
    clDelimiterItem delimiter;
    clEmptyItem placeholder;
    clClockItem clock;
    EXPECT_EQ(DescribeItem(delimiter).kind, clItemRecord::kDelimiter);
    EXPECT_EQ(DescribeItem(placeholder).kind, clItemRecord::kBare);
    EXPECT_EQ(DescribeItem(clock).kind, clItemRecord::kBare);

    std::unique_ptr<clItem> made(CreateItemFromRecord(DescribeItem(delimiter)));
    EXPECT_NE(dynamic_cast<clDelimiterItem*>(made.get()), nullptr);
    EXPECT_EQ(CreateItemFromRecord(clItemRecord()), nullptr);
    clItemRecord bare;
    bare.kind = clItemRecord::kBare;
    EXPECT_EQ(CreateItemFromRecord(bare), nullptr);
}
