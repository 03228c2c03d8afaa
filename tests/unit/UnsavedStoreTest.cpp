// Groups that could not be written at Exit are kept in a side file and read by the next start.
#include "app/UnsavedStore.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

namespace {

// A minimal readable store text, used for both the store and its side files.
const char kStore[] = "<version>2.00</version>\r\n";

// Moves only the last-write time back. FILETIME counts 100-nanosecond units, so one second is
// 10,000,000 and 60 seconds back subtracts 600,000,000.
void Age(const std::string& path, int secondsBack) {
    HANDLE h = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    // A failed ASSERT in this void helper leaves only the helper; the calling test goes on.
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << path;
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER t = {{now.dwLowDateTime, now.dwHighDateTime}};
    t.QuadPart -= static_cast<ULONGLONG>(secondsBack) * 10000000ULL;
    const FILETIME when = {t.LowPart, t.HighPart};
    SetFileTime(h, nullptr, nullptr, &when);
    CloseHandle(h);
}

} // namespace

TEST(UnsavedStore, KeptBesideTheStoreOrElseInTheFallbackAndReadBackOnce) {
    TempDir dir;
    const std::string groups = dir.Path() + "\\groups", fallback = dir.Path() + "\\fallback";
    CreateDirectoryA(groups.c_str(), nullptr);
    const std::string store = groups + "\\groups.txt";
    WriteFileBytes(store, kStore);
    // Aged so that the side file written next is newer than the store.
    Age(store, 60);

    // No side file exists yet, so there is nothing to stand in for the store.
    EXPECT_EQ(UnsavedStoreToRead(store, fallback), "") << "nothing kept yet";
    const std::string beside = KeepUnsavedStore(store, fallback, kStore);
    EXPECT_EQ(beside, store + ".unsaved");
    EXPECT_EQ(UnsavedStoreToRead(store, fallback), beside);
    // Once the saved groups are read, the side file is deleted so it is never read twice.
    ForgetUnsavedStores(store, fallback);
    EXPECT_FALSE(PathExists(beside));

    // A store folder that takes no new file (a read-only medium): the fallback folder does.
    const std::string readOnly = dir.Path() + "\\missing\\groups.txt";
    // The store's parent folder does not exist, so no file can be made beside it and the copy goes
    // to the fallback folder.
    const std::string kept = KeepUnsavedStore(readOnly, fallback, kStore);
    ASSERT_NE(kept, "");
    EXPECT_EQ(kept.compare(0, fallback.size(), fallback), 0) << kept;
    EXPECT_EQ(UnsavedStoreToRead(readOnly, fallback), kept);
    EXPECT_EQ(UnsavedStoreToRead(store, fallback), "") << "another store's groups are never taken";
    // Entry 1 is the fallback place; spellings that differ in case and slash must map to the same
    // one.
    EXPECT_EQ(UnsavedStorePlaces(readOnly, fallback)[1],
              UnsavedStorePlaces(dir.Path() + "\\MISSING/groups.txt", fallback)[1])
        << "the same store however it is spelled";
}

TEST(UnsavedStore, OnlyASideFileNewerThanTheStoreAndReadableStandsInForIt) {
    TempDir dir;
    const std::string store = dir.File("groups.txt"), fallback = dir.Path() + "\\fallback";
    WriteFileBytes(store, kStore);
    const std::string beside = KeepUnsavedStore(store, fallback, kStore);
    // Aged to before the store was written, so the store is the newer of the two.
    Age(beside, 120);
    EXPECT_EQ(UnsavedStoreToRead(store, fallback), "") << "the store was written after it";
    // A cut-off store text stands in for a damaged side file.
    WriteFileBytes(beside, "<version>2.00</version><group type=");
    EXPECT_EQ(UnsavedStoreToRead(store, fallback), "") << "a damaged side file is not read";
    DeleteFileA(store.c_str());
    // Even without a store, the damaged side file is still refused.
    EXPECT_EQ(UnsavedStoreToRead(store, fallback), "");
    WriteFileBytes(beside, kStore);
    EXPECT_EQ(UnsavedStoreToRead(store, fallback), beside) << "without a store any readable side file counts";
}

TEST(UnsavedStore, TheMessageSaysWhereAndWhy) {
    const std::string text = SaveFailureMessage("C:\\Tessaly\\groups\\groups.txt", ERROR_ACCESS_DENIED);
    EXPECT_NE(text.find("C:\\Tessaly\\groups\\groups.txt"), std::string::npos) << text;
    // The length check shows the message carries more than the path alone.
    EXPECT_GT(text.size(), 80u);
}
