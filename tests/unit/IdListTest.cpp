/*
 * Tests clIdList, a byte list of counted items ending in a terminator, mostly through its hex text
 * form. It covers round trips, refusal of malformed text, byte comparison, copy and move,
 * appending, and lists the shell builds for special folders and folder paths. FromHex leaves the
 * list empty when it refuses a text, and several tests rely on that.
 */
#include "items/IdList.h"

#include <gtest/gtest.h>

namespace {

// Two items ("ab" + 2-byte count, "cde" + count) and the terminator.
const char* kTwoItems = "0400616205006364650000";

// Lets a list be built in one expression; a refused text gives an empty list.
clIdList FromHex(const std::string& text) {
    clIdList list;
    list.FromHex(text);
    return list;
}

} // namespace

TEST(IdList, HexRoundTripKeepsTheTerminator) {
    clIdList list = FromHex(kTwoItems);
    ASSERT_FALSE(list.IsEmpty());
    // The total of 11 bytes is the 9 counted item bytes plus the two terminator bytes.
    EXPECT_EQ(list.GetByteSize(), 9u);
    EXPECT_EQ(list.GetTotalSize(), 11u);
    EXPECT_EQ(list.ToHex(), kTwoItems);
    EXPECT_TRUE(FromHex(list.ToHex()).Equals(list));
    // Trailing bytes after the terminator are not an error, unlike the texts refused below.
    EXPECT_EQ(FromHex("0400616205006364650000FFFF").ToHex(),
              kTwoItems); // bytes after the terminator are dropped
}

TEST(IdList, FromHexRejectsBadText) {
    const char* bad[] = {
        "",           // empty
        "04006",      // odd length
        "0400616205", // no terminator
        "ffff0000",   // count runs past the end
        "01000000",   // count that would never advance
        "02000000",   // an item of nothing but its count
        "0400616202000000", // an empty item after a real one
        "020002000200020002000200020002000200020002000200020002000200020002000000", // empty items only
    };
    // Each bad text is read into a list that already held kTwoItems, so an empty result shows that
    // a refused read also clears the old contents.
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        clIdList list = FromHex(kTwoItems);
        list.FromHex(text);
        EXPECT_TRUE(list.IsEmpty());
        EXPECT_EQ(list.ToHex(), "");
    }
}

TEST(IdList, EqualsComparesBytes) {
    clIdList empty1, empty2;
    EXPECT_TRUE(empty1.Equals(empty2));
    EXPECT_FALSE(empty1.Equals(FromHex(kTwoItems)));
    EXPECT_FALSE(FromHex(kTwoItems).Equals(FromHex("040061620000")));
    EXPECT_FALSE(FromHex(kTwoItems).Equals(FromHex("04006162050063646600"
                                                   "00")));
    EXPECT_TRUE(FromHex(kTwoItems).Equals(FromHex("0400616205006364650000")));
}

TEST(IdList, CopiesAreIndependent) {
    clIdList a = FromHex(kTwoItems);
    // The copy must own separate memory: releasing the original leaves the copy readable, and the
    // later self-assignment must keep the bytes.
    clIdList b(a);
    EXPECT_NE(a.Get(), b.Get());
    a.Release();
    EXPECT_EQ(b.ToHex(), kTwoItems);
    a = b;
    a = a;
    EXPECT_EQ(a.ToHex(), kTwoItems);
    clIdList moved(std::move(a));
    // Moving leaves the source empty.
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(moved.ToHex(), kTwoItems);
}

TEST(IdList, AppendJoinsItems) {
    clIdList a = FromHex("0400616200"
                         "00"),
             b = FromHex("05006364650000");
    a.Append(b);
    EXPECT_EQ(a.ToHex(), kTwoItems);
    clIdList e1, e2;
    // An empty list appended to an empty one stays empty; appended to an empty list, b gives a
    // list equal to b.
    e1.Append(e2);
    EXPECT_TRUE(e1.IsEmpty());
    e1.Append(b);
    EXPECT_TRUE(e1.Equals(b));
}

TEST(IdList, ShellListsOfSpecialFolders) {
    clIdList drives;
    // The shell must give the computer folder a non-empty, valid list with a display name, and its
    // hex round trip must compare equal.
    drives.FromSpecialFolder(CSIDL_DRIVES);
    ASSERT_FALSE(drives.IsEmpty());
    EXPECT_TRUE(drives.IsValid());
    EXPECT_FALSE(drives.GetNames().first.empty());
    EXPECT_TRUE(FromHex(drives.ToHex()).Equals(drives));
    clIdList bin = clIdList::RecycleBinIdList();
    EXPECT_FALSE(bin.IsEmpty());
    EXPECT_FALSE(bin.Equals(drives));
    // Two separately built recycle bin lists compare equal byte for byte.
    EXPECT_TRUE(bin.Equals(clIdList::RecycleBinIdList()));
}

TEST(IdList, ParsingNameOfAFolder) {
    char windir[MAX_PATH];
    GetWindowsDirectoryA(windir, MAX_PATH);
    clIdList list;
    list.FromParsingName(windir);
    ASSERT_FALSE(list.IsEmpty());
    EXPECT_EQ(
        CompareStringA(LOCALE_SYSTEM_DEFAULT, NORM_IGNORECASE, list.GetParsingName().c_str(), -1, windir, -1),
        CSTR_EQUAL);
    // A path that does not exist leaves the list empty, replacing the folder list read before.
    list.FromParsingName("Q:\\no\\such\\thing");
    EXPECT_TRUE(list.IsEmpty());
}
