#include "core/Snapshots.h"
#include "app/SnapshotRestore.h"
#include "items/LinkItem.h"
#include "items/StackItem.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

SYSTEMTIME At(WORD y, WORD mo, WORD d, WORD h, WORD mi, WORD s) {
    SYSTEMTIME t = {};
    t.wYear = y, t.wMonth = mo, t.wDay = d, t.wHour = h, t.wMinute = mi, t.wSecond = s;
    return t;
}

} // namespace

TEST(Snapshots, NamesCarryTheirTimeAndOtherNamesAreNotSnapshots) {
    const SYSTEMTIME when = At(2026, 12, 3, 4, 5, 6);
    EXPECT_EQ(SnapshotFileName(when), "groups-20261203-040506.txt");
    SYSTEMTIME back = {};
    ASSERT_TRUE(ParseSnapshotFileName("groups-20261203-040506.txt", back));
    EXPECT_EQ(SnapshotFileName(back), "groups-20261203-040506.txt");
    for (const char* other : {"groups.txt", "groups-20261203-040506.txt.bak", "groups-2026120-040506.txt",
                              "groups-20261303-040506.txt", "groups-20261203-046006.txt",
                              "Groups-20261203-040506.txt", "groups-2026x203-040506.txt"})
        EXPECT_FALSE(ParseSnapshotFileName(other, back)) << other;
}

TEST(Snapshots, TheNewestTenAreKeptAndListedNewestFirst) {
    TempDir dir;
    const std::string store = dir.File("groups.txt");
    const std::string backups = dir.Path() + "\\backups";
    EXPECT_EQ(TakeSnapshot(store, backups, At(2026, 1, 1, 0, 0, 0)), "") << "no store, no snapshot";
    for (WORD day = 1; day <= 12; ++day) {
        WriteFileBytes(store, "day " + std::to_string(day));
        EXPECT_NE(TakeSnapshot(store, backups, At(2026, 1, day, 9, 30, 0)), "");
    }
    WriteFileBytes(backups + "\\notes.txt", "not a snapshot");
    const std::vector<clSnapshot> kept = ListSnapshots(backups);
    ASSERT_EQ(kept.size(), 10u);
    EXPECT_EQ(kept.front().when.wDay, 12);
    EXPECT_EQ(kept.back().when.wDay, 3);
    EXPECT_EQ(ReadFileBytes(kept.front().path), "day 12");
    EXPECT_TRUE(PathExists(backups + "\\notes.txt")) << "only snapshots are pruned";

    EXPECT_TRUE(HasSnapshotOfDay(kept, At(2026, 1, 12, 23, 0, 0)));
    EXPECT_FALSE(HasSnapshotOfDay(kept, At(2026, 1, 13, 0, 0, 0)));
    EXPECT_FALSE(HasSnapshotOfDay(kept, At(2027, 1, 12, 9, 30, 0)));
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
    EXPECT_NE(second.find("groups-20270101-000000.txt"), std::string::npos);
}

TEST(Snapshots, RestoredItemsWhoseFilesLeftFilesPointWhereTheJournalSaysTheyWent) {
    TempDir dir;
    const std::string files = dir.Path() + "\\files";
    const std::string desk = dir.Path() + "\\desk";
    CreateDirectoryA(files.c_str(), nullptr);
    CreateDirectoryA(desk.c_str(), nullptr);
    WriteFileBytes(desk + "\\a (2).txt", "a");
    WriteFileBytes(files + "\\still.txt", "s");
    WriteFileBytes(desk + "\\m.txt", "m");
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
    EXPECT_EQ(RepointMovedItems({moved.get(), still.get(), lost.get(), stack.get()}, files, journal), 2);
    EXPECT_EQ(moved->GetPath(), desk + "\\a (2).txt");
    EXPECT_EQ(moved->GetSourcePath(), "");
    EXPECT_EQ(still->GetPath(), files + "\\still.txt") << "a file still in files stays where it is";
    EXPECT_EQ(lost->GetPath(), files + "\\gone.txt")
        << "a file gone from the desktop too keeps its item as it was";
    EXPECT_EQ(stack->GetItems()[0]->GetPath(), desk + "\\m.txt");
}
