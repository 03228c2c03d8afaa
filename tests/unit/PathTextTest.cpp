/*
 * Table-driven tests of the path-text helpers: each case passes a path or name to one function and
 * prints its input beside any mismatch. NormalisedPath must fold slashes, drop dot segments and
 * trailing dots and spaces, and never climb above a drive root or share. LiesDirectlyIn and
 * SamePath must compare paths after that normalising and regardless of case. ParentFolder and
 * NameSurvivesWindows must split paths and reject names Windows would alter.
 */
#include "core/PathText.h"

#include <gtest/gtest.h>

TEST(PathText, NormalisedAsWindowsResolvesIt) {
    struct Case {
        const char* path;
        const char* normalised;
    } cases[] = {
        {"C:\\a\\b", "C:\\a\\b"},
        {"C:/a//b/", "C:\\a\\b"},
        {"C:\\a\\.\\b\\.", "C:\\a\\b"},
        {"C:\\a\\x\\..\\b", "C:\\a\\b"},
        {"C:\\a\\..\\..\\..\\b", "C:\\b"}, // never above the drive
        {"C:\\a\\b. . .", "C:\\a\\b"},
        {"C:\\a\\b \\c", "C:\\a\\b\\c"},
        {"C:\\", "C:\\"},
        {"C:\\.", "C:\\"},
        {"C:\\a\\..", "C:\\"},
        {"\\\\server\\share\\..\\x", "\\\\server\\share\\x"}, // nor above the share
        {"..\\a", "..\\a"},
        {"", ""},
    };
    // EXPECT_EQ rather than ASSERT keeps the loop going, so every failing row is reported in one
    // run.
    for (const Case& c : cases)
        EXPECT_EQ(NormalisedPath(c.path), c.normalised) << c.path;
}

// Only something directly in the files folder is a file Tessaly keeps there; every spelling that names
// the folder itself, its parent or something deeper is not.
TEST(PathText, DirectlyInFilesFolder) {
    const std::string files = "C:\\Users\\Ann\\AppData\\Local\\Tessaly\\groups\\files";
    struct Case {
        std::string path;
        bool directly;
    } cases[] = {
        {files + "\\a.pdf", true},
        {files + "\\A Folder", true},
        {"c:/users/ann/appdata/local/tessaly/GROUPS/files/a.pdf", true},
        {files + "\\sub\\..\\a.pdf", true},
        {files + "\\a.pdf.", true}, // Windows opens a.pdf
        {files, false},
        {files + "\\", false},
        {files + "\\.", false},
        {files + "\\..", false},
        {files + "\\...", false},
        {files + "\\ ", false},
        {files + "\\. .", false},
        {files + "\\..\\files", false},
        {files + "\\..\\journal.txt", false},
        {files + "\\a\\..\\..\\x", false},
        {files + "\\sub\\x.txt", false},
        {files + "2\\a.pdf", false},
        {"C:\\Users\\Ann\\AppData\\Local\\Tessaly\\groups\\files2", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LiesDirectlyIn(c.path, files), c.directly) << c.path;
    // A resolved "x\.." and a trailing separator both end at the files folder itself.
    EXPECT_TRUE(SamePath(files + "\\x\\..", files + "\\"));
    EXPECT_FALSE(SamePath(files + "\\..", files));
}

TEST(PathText, ParentsAndNamesThatSurvive) {
    EXPECT_EQ(ParentFolder("C:\\Users\\Ann\\Desktop\\Clients\\a.pdf"), "C:\\Users\\Ann\\Desktop\\Clients");
    EXPECT_EQ(ParentFolder("C:\\a.pdf"), "C:\\");
    // A drive root has no parent and a bare name has no folder, so both give an empty string.
    EXPECT_EQ(ParentFolder("C:\\"), "");
    EXPECT_EQ(ParentFolder("a.pdf"), "");
    for (const char* name : {"a.pdf", "x", ".hidden", "日本語メモ.txt"})
        EXPECT_TRUE(NameSurvivesWindows(name)) << name;
    // Empty, dot-only and trailing-dot or trailing-space names fail, since Windows would trim or
    // reinterpret them.
    for (const char* name : {"", ".", "..", "a.", "a ", "a. ."})
        EXPECT_FALSE(NameSurvivesWindows(name)) << name;
}
