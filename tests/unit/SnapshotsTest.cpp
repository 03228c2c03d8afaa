/*
 * Tests for group store snapshots and for repointing items after a restore. The first tests take
 * snapshots of a store file at fixed times built by At, then list, prune and parse them. The later
 * ones build a move journal with JournalMoveLine and ParseJournal and check how RepointMovedItems
 * and RepointIntoFilesFolder rewrite link items, both plain ones and ones inside a stack.
 */
#include "core/Snapshots.h"
#include "app/SnapshotRestore.h"
#include "core/PathText.h"
#include "items/LinkItem.h"
#include "items/StackItem.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Every field not passed in, milliseconds and day of week included, stays zero.
SYSTEMTIME At(WORD y, WORD mo, WORD d, WORD h, WORD mi, WORD s) {
    SYSTEMTIME t = {};
    t.wYear = y, t.wMonth = mo, t.wDay = d, t.wHour = h, t.wMinute = mi, t.wSecond = s;
    return t;
}

} // namespace

TEST(Snapshots, NamesCarryTheirTimeAndOtherNamesAreNotSnapshots) {
    const SYSTEMTIME when = At(2026, 12, 3, 4, 5, 6);
    // The expected name is groups-YYYYMMDD-HHMMSS.txt with zero-padded fields, so 2026-12-03
    // 04:05:06 becomes 20261203-040506.
    EXPECT_EQ(SnapshotFileName(when), "groups-20261203-040506.txt");
    SYSTEMTIME back = {};
    ASSERT_TRUE(ParseSnapshotFileName("groups-20261203-040506.txt", back));
    EXPECT_EQ(SnapshotFileName(back), "groups-20261203-040506.txt");
    // Each rejected name breaks one rule: the wrong base name, an extra extension, a seven-digit
    // date, month 13, minute 60, an upper-case G, or a non-digit in the date.
    for (const char* other : {"groups.txt", "groups-20261203-040506.txt.bak", "groups-2026120-040506.txt",
                              "groups-20261303-040506.txt", "groups-20261203-046006.txt",
                              "Groups-20261203-040506.txt", "groups-2026x203-040506.txt"})
        EXPECT_FALSE(ParseSnapshotFileName(other, back)) << other;
}

TEST(Snapshots, TheNewestTenAreKeptAndListedNewestFirst) {
    TempDir dir;
    const std::string store = dir.File("groups.txt");
    const std::string backups = dir.Path() + "\\backups";
    // With no store file yet, TakeSnapshot is expected to return an empty path rather than write
    // an empty snapshot.
    EXPECT_EQ(TakeSnapshot(store, backups, At(2026, 1, 1, 0, 0, 0)), "") << "no store, no snapshot";
    // Twelve daily snapshots from 1 to 12 January are two more than are kept, so days 1 and 2 must
    // be pruned. The kept list then runs from day 12 down to day 3.
    for (WORD day = 1; day <= 12; ++day) {
        WriteFileBytes(store, "day " + std::to_string(day));
        EXPECT_NE(TakeSnapshot(store, backups, At(2026, 1, day, 9, 30, 0)), "");
    }
    // ListSnapshots must skip this file because its name does not parse as a snapshot.
    WriteFileBytes(backups + "\\notes.txt", "not a snapshot");
    const std::vector<clSnapshot> kept = ListSnapshots(backups);
    ASSERT_EQ(kept.size(), 10u);
    EXPECT_EQ(kept.front().when.wDay, 12);
    EXPECT_EQ(kept.back().when.wDay, 3);
    EXPECT_EQ(ReadFileBytes(kept.front().path), "day 12");
    EXPECT_TRUE(PathExists(backups + "\\notes.txt")) << "only snapshots are pruned";

    // HasSnapshotOfDay matches on the calendar date only. At 23:00 on the 12th it finds the 09:30
    // snapshot, but not on the 13th and not on the same day a year later.
    EXPECT_TRUE(HasSnapshotOfDay(kept, At(2026, 1, 12, 23, 0, 0)));
    EXPECT_FALSE(HasSnapshotOfDay(kept, At(2026, 1, 13, 0, 0, 0)));
    EXPECT_FALSE(HasSnapshotOfDay(kept, At(2027, 1, 12, 9, 30, 0)));
}

// Stepping back through the days: every restore keeps the groups it replaces, yet the day snapshots the
// user is trying one after another are never pushed out by those.
TEST(Snapshots, RestoresNeverEvictTheDaySnapshots) {
    TempDir dir;
    const std::string store = dir.File("groups.txt");
    const std::string backups = dir.Path() + "\\backups";
    for (WORD day = 1; day <= 10; ++day) {
        WriteFileBytes(store, "day " + std::to_string(day));
        ASSERT_NE(TakeSnapshot(store, backups, At(2026, 3, day, 8, 0, 0)), "");
    }
    // Fifteen restores at 09:00 to 09:14 on the 11th pass kSnapshotsKept and true as the last two
    // arguments. More restores than are kept must prune only the restore kind, so all ten day
    // snapshots remain.
    for (WORD step = 0; step < 15; ++step) {
        WriteFileBytes(store, "before restore " + std::to_string(step));
        const std::string kept =
            TakeSnapshot(store, backups, At(2026, 3, 11, 9, step, 0), kSnapshotsKept, true);
        ASSERT_NE(kept, "");
        EXPECT_NE(kept.find("-restore.txt"), std::string::npos) << kept;
    }
    const std::vector<clSnapshot> all = ListSnapshots(backups);
    size_t days = 0, restores = 0;
    for (const clSnapshot& snapshot : all)
        ++(snapshot.beforeRestore ? restores : days);
    EXPECT_EQ(days, 10u) << "the oldest day is still there to be reached";
    EXPECT_EQ(restores, kSnapshotsKept);
    // The newest entry is the last restore, at 09:14 on the 11th, which comes before every day
    // snapshot from 1 to 10 March.
    EXPECT_EQ(all.front().when.wMinute, 14) << "listed newest first, both kinds together";
    EXPECT_FALSE(HasSnapshotOfDay(all, At(2026, 3, 11, 23, 0, 0))) << "a restore's snapshot is not the day's";
    SYSTEMTIME back = {};
    bool restore = false;
    // A restore snapshot has -restore before .txt, and the optional third argument reports it.
    ASSERT_TRUE(ParseSnapshotFileName("groups-20260311-090000-restore.txt", back, &restore));
    EXPECT_TRUE(restore);
}

TEST(Snapshots, ASecondSnapshotWithinTheSameSecondNeverReplacesTheFirst) {
    TempDir dir;
    const std::string store = dir.File("groups.txt");
    const std::string backups = dir.Path() + "\\backups";
    WriteFileBytes(store, "before");
    const std::string first = TakeSnapshot(store, backups, At(2026, 12, 31, 23, 59, 59));
    WriteFileBytes(store, "after");
    const std::string second = TakeSnapshot(store, backups, At(2026, 12, 31, 23, 59, 59));
    ASSERT_NE(first, "");
    ASSERT_NE(second, "");
    EXPECT_NE(first, second);
    EXPECT_EQ(ReadFileBytes(first), "before");
    EXPECT_EQ(ReadFileBytes(second), "after");
    // Both calls ask for 23:59:59 on 31 December 2026. The second name is expected one second
    // later, which rolls over to 2027-01-01 00:00:00, so the first file keeps its bytes.
    EXPECT_NE(second.find("groups-20270101-000000.txt"), std::string::npos);
}

TEST(Snapshots, RestoredItemsWhoseFilesLeftFilesPointWhereTheJournalSaysTheyWent) {
    TempDir dir;
    const std::string files = dir.Path() + "\\files";
    const std::string desk = dir.Path() + "\\desk";
    CreateDirectoryA(files.c_str(), nullptr);
    CreateDirectoryA(desk.c_str(), nullptr);
    // The desktop copy of a.txt is named a (2).txt and journal entry 1 records that name, so the
    // item has to follow the journal rather than its old source path.
    WriteFileBytes(desk + "\\a (2).txt", "a");
    WriteFileBytes(files + "\\still.txt", "s");
    WriteFileBytes(desk + "\\m.txt", "m");
    // Three outward moves from files to the desk. a.txt arrived as a (2).txt, gone.txt has no file
    // at either end, and m.txt belongs to a member inside a stack.
    const std::vector<clJournalEntry> journal =
        ParseJournal(JournalMoveLine(clJournalEntry::kOut, 1, files + "\\a.txt", desk + "\\a (2).txt") +
                     JournalMoveLine(clJournalEntry::kOut, 2, files + "\\gone.txt", desk + "\\gone.txt") +
                     JournalMoveLine(clJournalEntry::kOut, 3, files + "\\m.txt", desk + "\\m.txt"));
    std::unique_ptr<clLinkItem> moved(CreateLinkItem(files + "\\a.txt"));
    moved->SetSourcePath(desk + "\\a.txt");
    std::unique_ptr<clLinkItem> still(CreateLinkItem(files + "\\still.txt"));
    std::unique_ptr<clLinkItem> lost(CreateLinkItem(files + "\\gone.txt"));
    std::unique_ptr<clStackItem> stack(new clStackItem());
    stack->AddItem(CreateLinkItem(files + "\\m.txt"));
    // Two items are expected to change: moved and the stack's member. still.txt is still in files
    // and gone.txt exists nowhere, so both of those items keep their paths.
    EXPECT_EQ(RepointMovedItems({moved.get(), still.get(), lost.get(), stack.get()}, files, journal), 2);
    EXPECT_EQ(moved->GetPath(), desk + "\\a (2).txt");
    EXPECT_EQ(moved->GetSourcePath(), "");
    EXPECT_EQ(still->GetPath(), files + "\\still.txt") << "a file still in files stays where it is";
    EXPECT_EQ(lost->GetPath(), files + "\\gone.txt")
        << "a file gone from the desktop too keeps its item as it was";
    EXPECT_EQ(stack->GetItems()[0]->GetPath(), desk + "\\m.txt");
}

// The journal knows which moves came after a store was written: an item follows exactly those, not the
// newest move of whatever later file took the same name in files.
TEST(Snapshots, ItemsFollowTheMovesAfterTheirStoreNotTheNewestOfTheName) {
    TempDir dir;
    const std::string files = dir.Path() + "\\files";
    const std::string desk = dir.Path() + "\\desk";
    CreateDirectoryA(files.c_str(), nullptr);
    CreateDirectoryA(desk.c_str(), nullptr);
    WriteFileBytes(desk + "\\a.txt", "the first a.txt");
    WriteFileBytes(desk + "\\a (2).txt", "a later a.txt");
    WriteFileBytes(files + "\\b.txt", "b, back in files");
    // Journal positions 5 to 9. a.txt leaves files twice, the second time after another a.txt came
    // in at 6. b0.txt leaves at 8 and comes back at 9 as b.txt.
    const std::vector<clJournalEntry> journal =
        ParseJournal(JournalMoveLine(clJournalEntry::kOut, 5, files + "\\a.txt", desk + "\\a.txt") +
                     JournalMoveLine(clJournalEntry::kIn, 6, dir.Path() + "\\x\\a.txt", files + "\\a.txt") +
                     JournalMoveLine(clJournalEntry::kOut, 7, files + "\\a.txt", desk + "\\a (2).txt") +
                     // b went out and an undo brought it back under another name
                     JournalMoveLine(clJournalEntry::kOut, 8, files + "\\b0.txt", desk + "\\b0.txt") +
                     JournalMoveLine(clJournalEntry::kIn, 9, desk + "\\b0.txt", files + "\\b.txt"));
    auto item = [&](const std::string& path) {
        std::unique_ptr<clLinkItem> link(CreateLinkItem(path));
        link->SetSourcePath(desk + "\\" + LastPathPart(path));
        return link;
    };
    std::unique_ptr<clLinkItem> early = item(files + "\\a.txt"), late = item(files + "\\a.txt");
    std::unique_ptr<clLinkItem> undone = item(files + "\\b0.txt");
    // Both items name files\a.txt, yet given 4 the early one follows move 5 to the first desktop
    // a.txt, while given 6 the late one follows move 7 to a (2).txt.
    EXPECT_EQ(RepointMovedItems({early.get(), undone.get()}, files, journal, 4), 2);
    EXPECT_EQ(RepointMovedItems({late.get()}, files, journal, 6), 1);
    EXPECT_EQ(ReadFileBytes(early->GetPath()), "the first a.txt");
    EXPECT_EQ(ReadFileBytes(late->GetPath()), "a later a.txt");
    // undone follows move 8 and then move 9, ending back in files under its new name b.txt.
    EXPECT_EQ(undone->GetPath(), files + "\\b.txt");
    EXPECT_EQ(undone->GetSourcePath(), desk + "\\b0.txt") << "back in files, it still came from the desktop";
    EXPECT_EQ(late->GetSourcePath(), "");
}

// A work folder that moved (a portable folder on another drive letter): items naming the old folder's
// files find the same file in this files folder.
TEST(Snapshots, ItemsOfAMovedWorkFolderFindTheirFilesHere) {
    TempDir dir;
    const std::string files = dir.Path() + "\\UserData\\groups\\files";
    CreateDirectoryA((dir.Path() + "\\UserData").c_str(), nullptr);
    CreateDirectoryA((dir.Path() + "\\UserData\\groups").c_str(), nullptr);
    CreateDirectoryA(files.c_str(), nullptr);
    WriteFileBytes(files + "\\report.txt", "r");
    const std::string gone = "Q:\\Tessaly\\UserData\\groups\\files";
    std::unique_ptr<clLinkItem> moved(CreateLinkItem(gone + "\\report.txt"));
    moved->SetSourcePath("Q:\\Desktop\\report.txt");
    std::unique_ptr<clLinkItem> other(CreateLinkItem(gone + "\\missing.txt"));
    std::unique_ptr<clLinkItem> notFiles(CreateLinkItem("Q:\\Somewhere\\report.txt"));
    // Only moved is expected to be repointed. report.txt exists in the new files folder,
    // missing.txt does not, and notFiles never lay under a files folder. The source path is left
    // as it was.
    EXPECT_EQ(RepointIntoFilesFolder({moved.get(), other.get(), notFiles.get()}, files), 1);
    EXPECT_EQ(moved->GetPath(), files + "\\report.txt");
    EXPECT_EQ(moved->GetSourcePath(), "Q:\\Desktop\\report.txt");
    EXPECT_EQ(other->GetPath(), gone + "\\missing.txt");
    EXPECT_EQ(notFiles->GetPath(), "Q:\\Somewhere\\report.txt");
}
