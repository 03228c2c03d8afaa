/*
 * Tests the language manager: how the bytes of a language file become a key-to-text table,
 * selecting a language by name, translating with fallbacks, notifying registered listeners in
 * order, listing the language files in a folder, and listeners and managers being destroyed in
 * either order. Parsing cases run as a value-parameterized suite, one test per entry of
 * kParseCases. One test loads every language file shipped in the output folder and checks it
 * against the full list of texts the program shows.
 */
#include "core/Languages.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

using Table = std::map<std::string, std::string>;

struct ParseCase {
    const char* name;
    std::string bytes;
    Table expected;
};

// Lines end at "\r\n". A bare "\n" stays inside the value, and a second '=' is dropped, so
// "Exit=Be=enden" stores "Beenden". A line with no '=' maps its whole text to an empty value, and
// a blank CRLF line stores the pair "" to "".
const ParseCase kParseCases[] = {
    {"plain lines", "Settings=Einstellungen\r\nExit=Beenden\r\n",
     {{"Settings", "Einstellungen"}, {"Exit", "Beenden"}}},
    {"second equals sign is dropped", "Exit=Be=enden\r\n", {{"Exit", "Beenden"}}},
    {"unix line ends store nothing", "Settings=Einstellungen\nExit=Beenden\n", {}},
    {"unix line ends without a final one run into one entry", "Settings=Einstellungen\nExit=Beenden",
     {{"Settings", "Einstellungen\nExitBeenden"}}},
    {"line without equals maps to empty", "Help\r\nExit=Beenden\r\n", {{"Help", ""}, {"Exit", "Beenden"}}},
    {"no final line end still stores", "Settings=Einstellungen\r\nExit=Beenden", {{"Settings", "Einstellungen"}, {"Exit", "Beenden"}}},
    {"empty file", "", {}},
    {"later value replaces earlier", "Exit=A\r\nExit=B\r\n", {{"Exit", "B"}}},
    {"keys keep blanks and case", " exit =x\r\n", {{" exit ", "x"}}},
    {"blank line stores an empty pair", "A=1\r\n\r\nB=2\r\n", {{"", ""}, {"A", "1"}, {"B", "2"}}},
    {"final byte a line end stores nothing more", "A=1\r\nB", {{"A", "1"}}},
};

class LanguageParse : public testing::TestWithParam<ParseCase> {};

// Appends its id to a shared log on each notification, so tests can check both how often and in
// what order listeners were called.
class CountingListener : public clILanguageChangeNotify {
public:
    explicit CountingListener(std::vector<int>* log, int id) : m_log(log), m_id(id) {}
    void OnLanguageChanged() override { m_log->push_back(m_id); }

private:
    std::vector<int>* m_log;
    int m_id;
};

}  // namespace

TEST_P(LanguageParse, BuildsTable) {
    Table table;
    ParseLanguageBytes(GetParam().bytes, table);
    EXPECT_EQ(table, GetParam().expected) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Cases, LanguageParse, testing::ValuesIn(kParseCases));

// Selecting "german" finds German.txt. The current name keeps the caller's case. A key mapped to
// an empty value translates to "", and an unknown key translates to itself. A duplicate
// AddListener is ignored and listeners are called in the order they were added. Selecting the same
// name in another case sends no notification.
TEST(Languages, SelectLoadsTranslatesAndNotifiesInOrder) {
    TempDir dir;
    WriteFileBytes(dir.File("German.txt"), "Settings=Einstellungen\r\nHelp\r\n");
    clLanguageManager m(dir.Path());
    std::vector<int> log;
    CountingListener first(&log, 1), second(&log, 2);
    m.AddListener(&first);
    m.AddListener(&second);
    m.AddListener(&first);  // no duplicates

    m.SelectLanguage("german");
    EXPECT_EQ(m.GetCurrentLanguage(), "german") << "keeps the caller's letter case";
    EXPECT_EQ(m.Translate("Settings"), "Einstellungen");
    EXPECT_EQ(m.Translate("Help"), "");
    EXPECT_EQ(m.Translate("Exit"), "Exit");
    EXPECT_EQ(log, (std::vector<int>{1, 2}));

    m.SelectLanguage("GERMAN");
    EXPECT_EQ(log.size(), 2u) << "the same language in another case does nothing";
    EXPECT_EQ(m.GetCurrentLanguage(), "german");
}

// Selecting a language with no file sets "english" and leaves keys untranslated, but still
// notifies, giving two calls in all, one for german and one for french.
TEST(Languages, MissingFileFallsBackToEnglishAndStillNotifies) {
    TempDir dir;
    WriteFileBytes(dir.File("german.txt"), "Settings=Einstellungen\r\n");
    clLanguageManager m(dir.Path());
    std::vector<int> log;
    CountingListener l(&log, 1);
    m.AddListener(&l);
    m.SelectLanguage("german");
    DeleteFileA(dir.File("german.txt").c_str());

    m.SelectLanguage("french");
    EXPECT_EQ(m.GetCurrentLanguage(), "english");
    EXPECT_EQ(m.Translate("Settings"), "Settings");
    EXPECT_EQ(log.size(), 2u);
}

// Only files ending in .txt are listed, by title without the extension, and a folder named like
// one is skipped. An empty file loads, while an empty path fails.
TEST(Languages, ListsFileTitlesAndSkipsFolders) {
    TempDir dir;
    WriteFileBytes(dir.File("german.txt"), "");
    WriteFileBytes(dir.File("readme.md"), "");
    CreateDirectoryA(dir.File("folder.txt").c_str(), nullptr);
    clLanguageManager m(dir.Path());
    std::vector<std::string> titles;
    m.ListLanguages(titles);
    EXPECT_EQ(titles, (std::vector<std::string>{"german"}));
    EXPECT_TRUE(m.LoadLanguageFile(dir.File("german.txt"))) << "an empty file loads";
    EXPECT_FALSE(m.LoadLanguageFile(""));
}

// Every delivered language translates every text the program shows.
TEST(Languages, DeliveredFilesTranslateEveryKey) {
    const char* keys[] = {
        "About", "Add Circle Align Group", "Add Line Align Group", "Add Vertical Align Group", "Align Group",
        "Align Horizontal", "Align Vertical", "Back Color", "Back Contour Color", "Blink On Item Start", "Build",
        "Cancel", "Caption", "Circle Group Style", "Colors", "Delete Group",
        "Do you really want exit from Tessaly?", "Do you really want to delete a group?",
        "Do you really want to remove an item?", "Do you really want to ungroup all items?",
        "Double Click Start", "Exit", "Fan", "From Global Settings", "General", "Glass Item Look",
        "Group Properties", "Group Style", "Groups", "Help", "Hint", "Horizontal", "Icon", "Icon In Frame",
        "Insert", "Insert Delimiter", "Insert Item", "Insert Stack", "Item Color", "Item Contour Color",
        "Item Frame", "Item Icon Size", "Item Properties", "Item Reflection", "Language", "Line Group Style",
        "Link", "Lock Position", "Minimize All Windows", "Name", "Ok", "Reflection", "Remove Delimiter",
        "Remove Item", "Remove Item From Source", "Remove Item On Drop Out", "Reset Icon",
        "Run Tessaly At Startup", "Select Icon", "Settings", "Show Hint", "Show Item Frame",
        "Show Item Reflection", "Show Mode", "Show Work Folder", "Stacks", "Style", "Text In Frame", "Text Note",
        "Text With Shadow", "Ungroup All Items", "Use Global Settings", "Version", "Vertical",
        "Vertical Group Style",
    };
    // Reads the languages folder next to the built program and expects at least three files, each
    // holding a non-empty text for every key.
    clLanguageManager m(OutFolder() + "\\languages");
    std::vector<std::string> titles;
    m.ListLanguages(titles);
    ASSERT_GE(titles.size(), 3u);
    for (const std::string& title : titles) {
        ASSERT_TRUE(m.LoadLanguageFile(OutFolder() + "\\languages\\" + title + ".txt")) << title;
        for (const char* key : keys) {
            auto it = m.Table().find(key);
            ASSERT_NE(it, m.Table().end()) << title << " lacks " << key;
            EXPECT_FALSE(it->second.empty()) << title << ": " << key;
        }
    }
}

// Listeners leave their manager when they go, and a manager that goes first leaves its listeners safe.
TEST(Languages, ListenersAndManagersMayGoInEitherOrder) {
    // kept is added twice but notified once. gone is destroyed before the selection and must not
    // be called, so the log holds only 1. Then early is deleted while outlives is still
    // registered, and outlives is destroyed later, at the end of the test.
    TempDir dir;
    WriteFileBytes(dir.File("german.txt"), "Exit=Beenden\r\n");
    std::vector<int> log;
    clLanguageManager m(dir.Path());
    CountingListener kept(&log, 1);
    m.AddListener(&kept);
    m.AddListener(&kept);
    {
        CountingListener gone(&log, 2);
        m.AddListener(&gone);
    }
    m.SelectLanguage("german");
    EXPECT_EQ(log, (std::vector<int>{1})) << "registered once; the one gone is not called";

    auto* early = new clLanguageManager(dir.Path());
    CountingListener outlives(&log, 3);
    early->AddListener(&outlives);
    delete early; // outlives' destructor must not reach the deleted manager
}
