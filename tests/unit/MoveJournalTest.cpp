/*
 * Checks the move journal, which keeps text lines for moves into and out of a files folder and
 * done marks that close them. ParseJournal, FindStrayFiles and JournalTargetOf work on text or
 * entry lists without a journal file. clMoveJournal writes a file that survives reopening and
 * numbers new entries on from the last id. It compacts on open and records only moves that cross
 * the files folder's boundary. ListFolder's order and its result for a missing folder are checked
 * as well.
 */
#include "core/MoveJournal.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

// Each line is kind, id, source and destination, split by tabs. Lines without an id or source,
// done marks for unknown ids and the line cut short at the end are dropped. That leaves entries 1
// and 2, with 1 marked done.
TEST(MoveJournal, ParsesMovesAndDoneMarksAndSkipsCutOrDamagedLines) {
    const std::string text =
        JournalMoveLine(clJournalEntry::kIn, 1, "C:\\Desk\\a.txt", "C:\\files\\a.txt") +
        JournalMoveLine(clJournalEntry::kOut, 2, "C:\\files\\b.txt", "C:\\Desk\\b (2).txt") +
        JournalDoneLine(1) +
        "garbage line\n"
        "in\tx\tC:\\a\tC:\\b\n"             // no id
        "in\t3\t\tC:\\files\\c\n"           // no source
        "done\t99\n"                        // an id never recorded
        "in\t4\tC:\\Desk\\cut.txt\tC:\\fi"; // cut in the middle by a crash
    const std::vector<clJournalEntry> entries = ParseJournal(text);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].kind, clJournalEntry::kIn);
    EXPECT_TRUE(entries[0].done);
    EXPECT_EQ(entries[0].from, "C:\\Desk\\a.txt");
    EXPECT_EQ(entries[1].kind, clJournalEntry::kOut);
    EXPECT_FALSE(entries[1].done);
    EXPECT_EQ(entries[1].to, "C:\\Desk\\b (2).txt");
    // Empty text gives no entries, not one empty entry.
    EXPECT_TRUE(ParseJournal("").empty());
    // CR LF line ends, as an editor may leave them, read the same.
    EXPECT_EQ(ParseJournal("in\t5\tC:\\a\tC:\\b\r\n").size(), 1u);
}

TEST(MoveJournal, StrayFilesAreThoseNoItemPointsAtWithTheirSourceWhereKnown) {
    const std::vector<clJournalEntry> entries = ParseJournal(
        JournalMoveLine(clJournalEntry::kIn, 1, "C:\\Desk\\old.txt", "C:\\files\\a.txt") +
        JournalMoveLine(clJournalEntry::kOut, 2, "C:\\files\\a.txt", "C:\\Desk\\old.txt") +
        JournalMoveLine(clJournalEntry::kIn, 3, "C:\\Desk\\new.txt", "C:\\files\\a.txt") + // the name again
        JournalMoveLine(clJournalEntry::kIn, 4, "C:\\Desk\\done.txt", "C:\\files\\done.txt") +
        JournalDoneLine(4));
    const std::vector<std::string> inFolder = {"C:\\files\\a.txt", "C:\\files\\done.txt",
                                               "C:\\files\\hand.txt", "C:\\files\\Kept.txt"};
    const std::vector<std::string> itemPaths = {"C:\\FILES\\kept.txt", "C:\\Desk\\other.txt",
                                                "C:\\files\\missing.txt"};
    const std::vector<clStrayFile> stray = FindStrayFiles(inFolder, itemPaths, entries);
    ASSERT_EQ(stray.size(), 3u);
    EXPECT_EQ(stray[0].path, "C:\\files\\a.txt");
    EXPECT_EQ(stray[0].sourcePath, "C:\\Desk\\new.txt") << "the newest move into that name counts";
    EXPECT_EQ(stray[1].sourcePath, "C:\\Desk\\done.txt")
        << "a done entry whose item is gone is still a stray";
    EXPECT_EQ(stray[2].path, "C:\\files\\hand.txt");
    EXPECT_EQ(stray[2].sourcePath, "") << "a file copied in by hand has no known source";

    // JournalTargetOf gives where the move out of a path went, ignoring case; done.txt was only
    // ever moved in, so it gives empty text.
    EXPECT_EQ(JournalTargetOf(entries, "C:\\FILES\\A.TXT"), "C:\\Desk\\old.txt");
    EXPECT_EQ(JournalTargetOf(entries, "C:\\files\\done.txt"), "");
}

// Entry 1 stays open across a reopen, so the next id is 2. MarkAllDone closes both, and a third
// opening sees nothing open.
TEST(MoveJournal, RecordsSurviveAReopenAndDoneMarksCloseThem) {
    TempDir dir;
    const std::string path = dir.File("journal.txt");
    {
        clMoveJournal journal(path, "C:\\files");
        EXPECT_EQ(journal.Record(clJournalEntry::kIn, "C:\\Desk\\a.txt", "C:\\files\\a.txt"), 1u);
        EXPECT_TRUE(journal.HasOpenEntries());
    }
    {
        // A restart after a crash: the entry is still open, and new ids go on after it.
        clMoveJournal journal(path, "C:\\files");
        EXPECT_TRUE(journal.HasOpenEntries());
        EXPECT_EQ(journal.Record(clJournalEntry::kOut, "C:\\files\\b.txt", "C:\\Desk\\b.txt"), 2u);
        journal.MarkAllDone();
        EXPECT_FALSE(journal.HasOpenEntries());
        const std::vector<clJournalEntry> entries = journal.Read();
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_TRUE(entries[0].done && entries[1].done);
    }
    clMoveJournal reopened(path, "C:\\files");
    EXPECT_FALSE(reopened.HasOpenEntries());
}

// Compacting with a limit of 3 keeps the three newest entries, 9 to 11, plus every older open one,
// 1. Done entries 2 to 8 are dropped.
TEST(MoveJournal, CompactingKeepsTheNewestAndEveryOpenEntry) {
    TempDir dir;
    const std::string path = dir.File("journal.txt");
    clMoveJournal journal(path, "C:\\files");
    for (int i = 1; i <= 11; ++i)
        journal.Record(clJournalEntry::kIn, "C:\\Desk\\" + std::to_string(i),
                       "C:\\files\\" + std::to_string(i));
    // Entries 2 to 10 were saved; 1 (an older crash) and 11 are still open.
    std::string done;
    for (int i = 2; i <= 10; ++i)
        done += JournalDoneLine(i);
    // Done marks are appended straight to the file, as if each move had been saved.
    WriteFileBytes(path, ReadFileBytes(path) + done);
    // The next start keeps three.
    const clMoveJournal reopened(path, "C:\\files", 3);
    std::vector<uint64_t> ids;
    for (const clJournalEntry& e : reopened.Read())
        ids.push_back(e.id);
    EXPECT_EQ(ids, (std::vector<uint64_t>{1, 9, 10, 11}));
}

// Entries come back sorted by name with the full path, files and folders alike. a.txt comes first
// though b.txt was written first. A missing folder gives an empty list.
TEST(MoveJournal, ListsTheObjectsOfAFolder) {
    TempDir dir;
    WriteFileBytes(dir.File("b.txt"), "b");
    WriteFileBytes(dir.File("a.txt"), "a");
    CreateDirectoryA(dir.File("folder").c_str(), nullptr);
    const std::vector<std::string> listed = ListFolder(dir.Path());
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0], dir.File("a.txt"));
    EXPECT_EQ(listed[2], dir.File("folder"));
    EXPECT_TRUE(ListFolder(dir.File("none")).empty());
}

// Only moves with one end inside the files folder are kept, compared ignoring case. files2 shares
// the prefix but is another folder, and a move between two outside folders is ignored.
TEST(MoveJournal, RecordsOnlyMovesIntoAndOutOfTheFilesFolder) {
    TempDir dir;
    clMoveJournal journal(dir.File("journal.txt"), "C:\\work\\files");
    journal.RecordMove("C:\\Desk\\a.txt", "C:\\Work\\Files\\a.txt");
    journal.RecordMove("C:\\work\\files\\b.txt", "C:\\Desk\\b.txt");
    journal.RecordMove("C:\\Desk\\c.txt", "C:\\work\\files2\\c.txt"); // a look-alike folder
    journal.RecordMove("C:\\Desk\\d.txt", "C:\\Other\\d.txt");
    const std::vector<clJournalEntry> entries = journal.Read();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].kind, clJournalEntry::kIn);
    EXPECT_EQ(entries[1].kind, clJournalEntry::kOut);
}
