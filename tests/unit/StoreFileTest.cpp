/*
 * Unit tests for the store file helpers, run against files in a TempDir. WriteFileAtomically must
 * replace a file whole or leave it untouched. KeepUnreadableStore must move a bad store aside
 * under a time-stamped name that does not clash with an earlier one. ToCrLf must normalise line
 * ends, and ReadStoreWithRetries must tell a missing store from one that exists but cannot be
 * opened. Failures are forced through Windows sharing: a handle opened with share mode 0 blocks
 * other opens of the file until it is closed.
 */
#include "core/StoreFile.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

TEST(StoreFile, ReplacesTheOldFileWholeAndLeavesNoTemporary) {
    TempDir dir;
    const std::string path = dir.File("groups.txt");
    // The old content is longer than the new, so a write that only overwrote in place would leave
    // a tail and fail the next check.
    WriteFileBytes(path, "old content that is longer than the new one");
    ASSERT_TRUE(WriteFileAtomically(path, "new"));
    EXPECT_EQ(ReadFileBytes(path), "new");
    WIN32_FIND_DATAA fd;
    // Counting only non-directory entries shows that no temporary file is left beside the store;
    // the attribute test skips any directory entries the listing returns.
    HANDLE h = FindFirstFileA(dir.File("*").c_str(), &fd);
    int files = 0;
    do {
        if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++files;
    } while (FindNextFileA(h, &fd));
    FindClose(h);
    EXPECT_EQ(files, 1);
}

TEST(StoreFile, FailedWriteKeepsTheOldFile) {
    TempDir dir;
    // The parent folder does not exist, so the write fails before any file is touched.
    EXPECT_FALSE(WriteFileAtomically(dir.File("missing\\groups.txt"), "x"));
    const std::string path = dir.File("groups.txt");
    WriteFileBytes(path, "old");
    // Share mode 0 keeps the file locked against the replacement until CloseHandle.
    HANDLE locked = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    DWORD error = 0;
    EXPECT_FALSE(WriteFileAtomically(path, "new", &error));
    CloseHandle(locked);
    EXPECT_EQ(ReadFileBytes(path), "old");
    EXPECT_NE(error, 0u) << "the failure says why";
    EXPECT_FALSE(SystemErrorText(error).empty());
}

TEST(StoreFile, UnreadableStoreIsKeptAsideUnderAFreeName) {
    TempDir dir;
    const std::string path = dir.File("groups.txt");
    SYSTEMTIME when = {};
    when.wYear = 2026, when.wMonth = 12, when.wDay = 3, when.wHour = 4, when.wMinute = 5, when.wSecond = 6;
    // The name appends .unreadable- and the given time, zero-padded as year, month and day, then a
    // dash, then hour, minute and second.
    EXPECT_EQ(UnreadableStoreName(path, when), path + ".unreadable-20261203-040506");

    WriteFileBytes(path, "<version>2.0");
    std::string first = KeepUnreadableStore(path, when);
    EXPECT_EQ(first, path + ".unreadable-20261203-040506");
    WriteFileBytes(path, "<group");
    // The same time gives the same name, which the first file already holds, so " (2)" is appended
    // instead of overwriting it.
    std::string second = KeepUnreadableStore(path, when);
    EXPECT_EQ(second, path + ".unreadable-20261203-040506 (2)");
    // Keeping moves the file rather than copying it, so the store path no longer exists.
    EXPECT_FALSE(PathExists(path));
    EXPECT_EQ(ReadFileBytes(first), "<version>2.0");
    EXPECT_EQ(ReadFileBytes(second), "<group");
}

TEST(StoreFile, LineEndsBecomeCrLf) {
    EXPECT_EQ(ToCrLf("a\nb\r\nc\n"), "a\r\nb\r\nc\r\n");
    EXPECT_EQ(ToCrLf(""), "");
}

TEST(StoreFile, AStoreHeldByAnotherProgramIsUnreadableNotMissing) {
    TempDir dir;
    const std::string path = dir.File("groups.txt");
    std::string bytes;
    EXPECT_EQ(ReadStoreWithRetries(path, bytes, 3, 1), clStoreRead::kMissing);
    // A missing folder counts as missing too, not as unreadable.
    EXPECT_EQ(ReadStoreWithRetries(dir.File("no folder\\groups.txt"), bytes, 3, 1), clStoreRead::kMissing);

    WriteFileBytes(path, "<version>2.00</version>");
    {
        HANDLE held = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        // A sharing failure on an existing file must give kUnreadable, not kMissing, so a locked
        // store is not treated as absent.
        EXPECT_EQ(ReadStoreWithRetries(path, bytes, 3, 1), clStoreRead::kUnreadable);
        CloseHandle(held);
    }
    EXPECT_EQ(ReadStoreWithRetries(path, bytes, 3, 1), clStoreRead::kRead);
    EXPECT_EQ(bytes, "<version>2.00</version>");
}
