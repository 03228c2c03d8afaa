/*
 * Unit tests for how text is decoded and re-encoded. IsValidUtf8 classifies byte strings as UTF-8
 * or not. TextInProcessCodePage turns file bytes into the process code page, and clLanguageManager
 * must give the same translations from a Windows-1252 file and from a UTF-8 file. The store tests
 * run a store text through StoreDocumentFromText and ReadStoreDocument into clGroupLine objects
 * held by ReadGroups, then check the decoded names and paths. They then rebuild the store with
 * BuildStoreDocument and StoreDocumentToText and read it once more. The table cases pass the
 * legacy and process code pages in, so the results do not depend on the machine's settings, except
 * where a test asserts that the process runs in UTF-8.
 */
#include "core/CodePages.h"
#include "core/Languages.h"
#include "groups/GroupLine.h"
#include "store/GroupStore.h"
#include "items/LinkItem.h"
#include "GroupTestSupport.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// One IsValidUtf8 case: a label printed on failure, the bytes under test, and whether they must
// count as well-formed UTF-8.
struct Utf8Case {
    const char* name;
    std::string bytes;
    bool valid;
};

// The invalid rows each break UTF-8 in a different way: legacy single-byte text, a truncated
// sequence, overlong forms, an encoded surrogate, a value beyond the last code point and a stray
// continuation byte. So each rejection rule of the validator has a row of its own.
const Utf8Case kUtf8Cases[] = {
    {"plain ASCII", "Settings=Einstellungen\r\n", true},
    {"e acute in UTF-8", "Caf\xC3\xA9", true},
    {"Japanese", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", true},
    {"an emoji outside the basic plane", "\xF0\x9F\x98\x80", true},
    {"e acute in Windows-1252", "Caf\xE9", false},
    {"German in Windows-1252", "Gr\xFC\xDF Gott", false},
    {"a sequence cut at the end", "\xE6\x97", false},
    {"an overlong slash", "\xC0\xAF", false},
    {"an overlong three-byte form", "\xE0\x80\xAF", false},
    {"an encoded surrogate", "\xED\xA0\x80", false},
    {"past the last code point", "\xF4\x90\x80\x80", false},
    {"a lone continuation byte", "a\x80", false},
};

TEST(CodePages, RecognisesWellFormedUtf8) {
    // EXPECT rather than ASSERT, so every row runs, and each failure is labelled with the case
    // name.
    for (const Utf8Case& c : kUtf8Cases)
        EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.name;
}

// One TextInProcessCodePage case: the file bytes, the system's legacy code page, the process code
// page, and the bytes the text must come out as.
struct ProcessTextCase {
    const char* name;
    std::string bytes;
    unsigned legacy, process;
    std::string expected;
};

// Bytes that are valid UTF-8 stay UTF-8 in a UTF-8 process and are converted down to the legacy
// page in a process that runs on that page. Bytes that are not UTF-8 are taken as the legacy page.
// Pure ASCII passes through unchanged whatever the pages.
const ProcessTextCase kProcessTextCases[] = {
    {"a shipped Windows-1252 file in a UTF-8 process", "Quitter=Fen\xEAtre\r\n", 1252, kUtf8CodePage,
     "Quitter=Fen\xC3\xAAtre\r\n"},
    {"a UTF-8 file in a UTF-8 process", "Quitter=Fen\xC3\xAAtre\r\n", 1252, kUtf8CodePage,
     "Quitter=Fen\xC3\xAAtre\r\n"},
    {"a UTF-8 file on older Windows", "Quitter=Fen\xC3\xAAtre\r\n", 1252, 1252, "Quitter=Fen\xEAtre\r\n"},
    {"a Windows-1252 file on older Windows", "Quitter=Fen\xEAtre\r\n", 1252, 1252, "Quitter=Fen\xEAtre\r\n"},
    {"a Shift-JIS file in a UTF-8 process", "Exit=\x8F\x49\x97\xB9", 932, kUtf8CodePage,
     "Exit=\xE7\xB5\x82\xE4\xBA\x86"},
    {"ASCII everywhere", "Exit=Exit", 1250, kUtf8CodePage, "Exit=Exit"},
};

TEST(CodePages, FileTextComesInTheProcessCodePage) {
    for (const ProcessTextCase& c : kProcessTextCases)
        EXPECT_EQ(TextInProcessCodePage(c.bytes, c.legacy, c.process), c.expected) << c.name;
}

TEST(CodePages, LanguageFilesInEitherEncodingGiveTheSameTexts) {
    // A translation as shipped (Windows-1252) and the same saved as UTF-8 by a newer editor.
    TempDir dir;
    // Both files hold the same two entries and differ only in how the one non-ASCII character is
    // encoded, so any difference in Translate output comes from decoding.
    WriteFileBytes(dir.File("legacy.txt"), "Exit=Beenden\r\nAdd Item=Hinzuf\xFCgen\r\n");
    WriteFileBytes(dir.File("utf8.txt"), "Exit=Beenden\r\nAdd Item=Hinzuf\xC3\xBCgen\r\n");
    // The expected texts are UTF-8, which only matches when the process code page is UTF-8, so the
    // test stops here otherwise.
    ASSERT_EQ(ProcessCodePage(), kUtf8CodePage) << "the test program runs with the product's manifest";
    for (const char* file : {"legacy.txt", "utf8.txt"}) {
        // A fresh manager for each file, so texts loaded from the first file cannot answer for the
        // second.
        clLanguageManager languages(dir.Path());
        ASSERT_TRUE(languages.LoadLanguageFile(dir.File(file))) << file;
        EXPECT_EQ(languages.Translate("Add Item"), "Hinzuf\xC3\xBCgen") << file;
        EXPECT_EQ(languages.Translate("Exit"), "Beenden") << file;
    }
}

// Line groups made from a store, kept for the test.
struct ReadGroups {
    clTestEnvironment env;
    std::vector<std::unique_ptr<clGroupLine>> groups;
    // Builds the factory handed to ReadStoreDocument. Whatever string it gets, it builds a
    // clGroupLine on env, keeps ownership in groups and returns a raw pointer. The lambda captures
    // this, so the ReadGroups object must outlive every use of the maker.
    clGroupMaker Maker() {
        return [this](const std::string&) -> clGroup* {
            groups.emplace_back(new clGroupLine(env));
            return groups.back().get();
        };
    }
    // A non-owning list of the groups in creation order, the form BuildStoreDocument takes.
    std::vector<clGroup*> All() const {
        std::vector<clGroup*> all;
        for (const auto& g : groups)
            all.push_back(g.get());
        return all;
    }
};

// A store as an older version wrote it on a Western system: no code page recorded, text in Windows-1252.
const char kLegacyStore[] =
    "<version>2.00</version>\r\n"
    "<group type=\"group_line\">\r\n"
    "    <data>\r\n"
    "        <name name=\"Caf\xE9 &amp; Co\" />\r\n"
    "        <pos x=\"10\" y=\"20\" />\r\n"
    "        <items>\r\n"
    "            <item type=\"link\">\r\n"
    "                <path>C:\\Users\\Zo\xE9\\Caf\xE9.txt</path>\r\n"
    "                <source_path>C:\\Users\\Zo\xE9\\Desktop\\Caf\xE9.txt</source_path>\r\n"
    "                <caption>Caf\xE9</caption>\r\n"
    "            </item>\r\n"
    "        </items>\r\n"
    "    </data>\r\n"
    "</group>\r\n";

// Returns null when the group has no items or its first item is not a clLinkItem; callers assert
// against null before using the result.
clLinkItem* FirstLink(const clGroup& group) {
    return group.GetItems().empty() ? nullptr : dynamic_cast<clLinkItem*>(group.GetItems().front());
}

TEST(StoreEncoding, LegacyStoreReadsBackRightAndIsRewrittenAsUtf8) {
    TiXmlDocument doc;
    // Legacy page 1252 and a UTF-8 process: the version element records no code page, so the text
    // must be taken as 1252 and converted.
    ASSERT_TRUE(StoreDocumentFromText(kLegacyStore, doc, 1252, kUtf8CodePage));
    ReadGroups read;
    ASSERT_EQ(ReadStoreDocument(doc, read.Maker()), 1);
    clLinkItem* link = FirstLink(*read.groups[0]);
    ASSERT_NE(link, nullptr);
    // The entity is resolved and the name arrives in UTF-8.
    EXPECT_EQ(read.groups[0]->GetName(), "Caf\xC3\xA9 & Co");
    EXPECT_EQ(link->GetCaption(), "Caf\xC3\xA9");
    EXPECT_EQ(link->GetPath(), "C:\\Users\\Zo\xC3\xA9\\Caf\xC3\xA9.txt");
    EXPECT_EQ(link->GetSourcePath(), "C:\\Users\\Zo\xC3\xA9\\Desktop\\Caf\xC3\xA9.txt");

    // What the next save writes: the code page recorded, every text in UTF-8 and nothing left in 1252.
    TiXmlDocument out;
    BuildStoreDocument(out, read.All());
    const std::string rewritten = StoreDocumentToText(out);
    ASSERT_EQ(ProcessCodePage(), kUtf8CodePage) << "the test program runs with the product's manifest";
    // rfind with start position 0 only matches at the very beginning, so this checks that the text
    // opens with the version element, which now records code page 65001.
    EXPECT_EQ(rewritten.rfind("<version codepage=\"65001\">2.00</version>\r\n", 0), 0u) << rewritten;
    EXPECT_TRUE(IsValidUtf8(rewritten)) << rewritten;
    EXPECT_NE(rewritten.find("<caption>Caf\xC3\xA9</caption>"), std::string::npos) << rewritten;
    EXPECT_NE(rewritten.find("<path>C:\\Users\\Zo\xC3\xA9\\Caf\xC3\xA9.txt</path>"), std::string::npos);

    // Read again, it is taken as it is: converted once, never twice.
    TiXmlDocument again;
    // The same 1252 legacy page is passed again. The recorded code page must win; otherwise the
    // UTF-8 bytes would be taken as 1252 and converted a second time.
    ASSERT_TRUE(StoreDocumentFromText(rewritten, again, 1252, kUtf8CodePage));
    ReadGroups reread;
    ASSERT_EQ(ReadStoreDocument(again, reread.Maker()), 1);
    ASSERT_NE(FirstLink(*reread.groups[0]), nullptr);
    EXPECT_EQ(FirstLink(*reread.groups[0])->GetCaption(), "Caf\xC3\xA9");
    // link still points into read.groups, which is alive, so the first read's path serves as the
    // reference.
    EXPECT_EQ(FirstLink(*reread.groups[0])->GetPath(), link->GetPath());
}

// One recorded-page case. The version element decides whether a code page is recorded, groupName
// is the raw stored bytes, and the two pages describe the system reading the store.
struct RecordedCase {
    const char* name;
    std::string version;   // the version element as stored
    std::string groupName; // the name attribute's bytes as stored
    unsigned legacy, process;
    std::string expected;
};

// A codepage attribute wins over the system's legacy page, and no attribute means the legacy page.
// A code page unknown here leaves the bytes untouched. The result always lands in the process
// page, so a UTF-8 store read by a 1252 process comes out in 1252.
const RecordedCase kRecordedCases[] = {
    {"legacy store on older Windows", "<version>2.00</version>", "Caf\xE9", 1252, 1252, "Caf\xE9"},
    {"legacy Central European store", "<version>2.00</version>", "Gda\xF1sk \xB9", 1250, kUtf8CodePage,
     "Gda\xC5\x84sk \xC4\x85"},
    {"legacy Japanese store", "<version>2.00</version>", "\x93\xFA\x96\x7B", 932, kUtf8CodePage,
     "\xE6\x97\xA5\xE6\x9C\xAC"},
    {"UTF-8 store", "<version codepage=\"65001\">2.00</version>", "Caf\xC3\xA9", 1252, kUtf8CodePage,
     "Caf\xC3\xA9"},
    {"UTF-8 store taken back to older Windows", "<version codepage=\"65001\">2.00</version>", "Caf\xC3\xA9",
     1252, 1252, "Caf\xE9"},
    {"a store recorded in 1252 on a system whose legacy page is another",
     "<version codepage=\"1252\">2.00</version>", "Caf\xE9", 932, kUtf8CodePage, "Caf\xC3\xA9"},
    {"a code page unknown here leaves the text as it is", "<version codepage=\"99999\">2.00</version>",
     "Caf\xC3\xA9", 1252, kUtf8CodePage, "Caf\xC3\xA9"},
    {"the older text form converts too", "<version>1.00</version>", "Caf\xE9", 1252, kUtf8CodePage,
     "Caf\xC3\xA9"},
};

TEST(StoreEncoding, ConvertsFromTheRecordedOrLegacyCodePage) {
    for (const RecordedCase& c : kRecordedCases) {
        // Version 1.00 selects the older text form, in which the data element holds the name
        // element as escaped text instead of as a child element.
        const bool textForm = c.version.find("1.00") != std::string::npos;
        const std::string inner = "<name name=\"" + c.groupName + "\" />";
        std::string escaped;
        // Only <, > and " are replaced; none of the case names contain &.
        for (char ch : inner)
            escaped += ch == '<'   ? std::string("&lt;")
                       : ch == '>' ? std::string("&gt;")
                       : ch == '"' ? std::string("&quot;")
                                   : std::string(1, ch);
        const std::string text = c.version + "<group type=\"group_line\"><data>" +
                                 (textForm ? escaped : inner) + "</data></group>";
        TiXmlDocument doc;
        // Each row passes its own legacy and process pages, so rows do not depend on one another
        // or on the machine.
        ASSERT_TRUE(StoreDocumentFromText(text, doc, c.legacy, c.process)) << c.name;
        ReadGroups read;
        ASSERT_EQ(ReadStoreDocument(doc, read.Maker()), 1) << c.name;
        EXPECT_EQ(read.groups[0]->GetName(), c.expected) << c.name;
    }
}

} // namespace
