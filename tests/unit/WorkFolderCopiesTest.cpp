// Copies of the program side by side: which work folder is whose, whose answer a request believes, where
// a portable copy may keep its work folder, and a run whose work folder takes no files.
#include "app/InstanceRequest.h"
#include "app/InstanceTrust.h"
#include "app/QuorvinApp.h"
#include "core/Settings.h"
#include "core/WorkFolderIdentity.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Empty when the call fails or the short path does not fit; a too-small buffer makes the call
// return the size it needs, which is at least MAX_PATH.
std::string ShortPathOf(const std::string& path) {
    char buf[MAX_PATH] = {};
    const DWORD n = GetShortPathNameA(path.c_str(), buf, MAX_PATH);
    return n > 0 && n < MAX_PATH ? std::string(buf, n) : std::string();
}

// ASCII only, so the result does not depend on the locale.
std::string Upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::string Slashes(std::string text) {
    for (char& c : text)
        if (c == '\\') c = '/';
    return text;
}

} // namespace

TEST(WorkFolderIdentity, SpellingsOfOneFolderShareAProgramAndOthersDoNot) {
    TempDir dir;
    const std::string real = dir.File("A long folder name");
    CreateDirectoryA(real.c_str(), nullptr);
    const std::string shortName = ShortPathOf(real);
    ASSERT_FALSE(shortName.empty());
    // On a volume without short names the short path equals the long one, and the comparison would
    // prove nothing.
    ASSERT_NE(Upper(shortName), Upper(real)) << "no short name to compare with";

    struct Case {
        std::string a, b;
        bool same;
    };
    // Same folder despite case, slash direction, trailing separators, "." and "..", doubled
    // separators or a short name; different for another drive, a longer last name, or a parent and
    // its child.
    const Case cases[] = {
        {"C:\\Users\\Me\\AppData\\Local\\Tessaly", "c:/users/me/appdata/local/TESSALY/", true},
        {"C:\\Users\\Me\\AppData\\Local\\Tessaly", "C:\\Users\\Me\\AppData\\Local\\Tessaly\\.", true},
        {"C:\\Users\\Me\\AppData\\Local\\Tessaly", "C:\\Users\\Me\\AppData\\Local\\Programs\\..\\Tessaly",
         true},
        {"C:\\Stick\\Tessaly\\UserData", "C:\\Stick\\\\Tessaly\\UserData\\\\", true},
        {real, Upper(Slashes(real)), true},
        {real, shortName, true},
        // A portable copy's work folder is made after the mutex is named: the short parent still counts.
        {real + "\\UserData", shortName + "\\UserData", true},
        {"C:\\Stick\\Tessaly\\UserData", "D:\\Stick\\Tessaly\\UserData", false},
        {"C:\\Stick\\Tessaly\\UserData", "C:\\Stick\\Tessaly\\UserData2", false},
        {"C:\\Stick\\Tessaly", "C:\\Stick\\Tessaly\\UserData", false},
        {"C:\\Users\\Me\\AppData\\Local\\Tessaly", "C:\\Stick\\Tessaly\\UserData", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a + " | " + c.b);
        // All four ways of naming a folder must agree for each pair: a key, hash, mutex name or
        // request address that matched where the others did not would let two copies disagree
        // about who owns a folder.
        EXPECT_EQ(FolderKey(c.a) == FolderKey(c.b), c.same);
        EXPECT_EQ(WorkFolderHash(c.a) == WorkFolderHash(c.b), c.same);
        EXPECT_EQ(InstanceMutexName(c.a) == InstanceMutexName(c.b), c.same);
        EXPECT_EQ(RequestIsFor(RequestAddress(c.a), c.b), c.same);
    }
}

TEST(WorkFolderIdentity, MutexNameIsASessionNameWithoutFurtherBackslashes) {
    // The name has only the namespace's backslash, followed by exactly 16 lowercase hex digits.
    const std::string name = InstanceMutexName("C:\\Users\\Me\\AppData\\Local\\Tessaly");
    const std::string prefix = "Local\\Tessaly.WorkFolder.";
    ASSERT_EQ(name.compare(0, prefix.size(), prefix), 0) << name;
    const std::string hex = name.substr(prefix.size());
    EXPECT_EQ(hex.size(), 16u);
    EXPECT_EQ(hex.find_first_not_of("0123456789abcdef"), std::string::npos) << hex;
}

TEST(WorkFolderIdentity, TemporaryProgramFolders) {
    struct Case {
        const char* what;
        std::string program;
        std::vector<std::string> temps;
        bool temporary;
    };
    const std::string temp = "C:\\Users\\Me\\AppData\\Local\\Temp";
    // A temp folder must match whole path parts, so "Temporary" is not under "Temp"; an empty
    // entry, no entries, or a bare drive root never makes a folder temporary.
    const Case cases[] = {
        {"an archive viewer's folder in Temp", temp + "\\Rar$EXa1234.5678\\Tessaly", {temp + "\\"}, true},
        {"Temp itself", temp, {temp}, true},
        {"another spelling", "c:/users/me/appdata/local/TEMP/7zO1A2B/Tessaly", {temp}, true},
        {"the second of the folders", temp + "\\x\\Tessaly", {"C:\\Other", temp}, true},
        {"a sibling sharing the name's start",
         "C:\\Users\\Me\\AppData\\Local\\Temporary\\Tessaly",
         {temp},
         false},
        {"the folder above Temp", "C:\\Users\\Me\\AppData\\Local\\Tessaly", {temp}, false},
        {"a stick", "E:\\Tessaly", {temp}, false},
        {"no temporary folders", temp + "\\x", {}, false},
        {"an empty entry", "E:\\Tessaly", {""}, false},
        {"a whole drive as Temp", "C:\\Tools\\Tessaly", {"C:\\"}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsTemporaryProgramFolder(c.program, c.temps), c.temporary) << c.what;
}

TEST(WorkFolderIdentity, OnlyAPortableCopyInTheSystemsTempIsRefused) {
    // Uses the machine's real temporary folders instead of made-up ones.
    const std::vector<std::string> temps = TemporaryFolders();
    ASSERT_FALSE(temps.empty());
    char base[MAX_PATH + 1] = {};
    GetTempPathA(MAX_PATH + 1, base);
    // GetTempPathA ends its result in a backslash, so this is a folder inside temp.
    const std::string unpacked = std::string(base) + "Rar$EXa1.2\\Tessaly";
    clWorkFolderChoice portable = {unpacked + "\\UserData", true};
    clWorkFolderChoice installed = {"C:\\Users\\Me\\AppData\\Local\\Tessaly", false};
    // A refusal needs both a portable choice and a program folder inside temp; an installed work
    // folder, or a portable copy elsewhere, is let through.
    EXPECT_TRUE(RefusesTemporaryPortable(portable, unpacked, temps));
    // The installer runs its own exe from a temporary folder to close the program: that must work.
    EXPECT_FALSE(RefusesTemporaryPortable(installed, unpacked, temps));
    EXPECT_FALSE(RefusesTemporaryPortable({"E:\\Tessaly\\UserData", true}, "E:\\Tessaly", temps));
}

TEST(WorkFolderIdentity, WriteTestLeavesNothingAndLooksWhereTheFolderWouldBeMade) {
    TempDir dir;
    EXPECT_TRUE(FolderTakesNewFiles(dir.Path()));
    // UserData does not exist yet; the check looks where it would be made.
    EXPECT_TRUE(FolderTakesNewFiles(dir.File("UserData")));
    WIN32_FIND_DATAA found;
    // Counts every entry except "." and "..", so a leftover probe file shows up.
    HANDLE find = FindFirstFileA(dir.File("*").c_str(), &found);
    int entries = 0;
    if (find != INVALID_HANDLE_VALUE) {
        do {
            if (std::string(found.cFileName) != "." && std::string(found.cFileName) != "..") ++entries;
        } while (FindNextFileA(find, &found));
        FindClose(find);
    }
    EXPECT_EQ(entries, 0) << "the write test left a file behind";
    EXPECT_FALSE(PathExists(dir.File("UserData")));
    // A file where the work folder should be: it can never be made.
    WriteFileBytes(dir.File("UserData"), "x");
    EXPECT_FALSE(FolderTakesNewFiles(dir.File("UserData")));
    EXPECT_FALSE(FolderTakesNewFiles(dir.File("UserData\\groups")));
}

TEST(WorkFolderIdentity, DisabledFileMovesReadOffButKeepTheUsersChoice) {
    TempDir dir;
    // The file stores 1, the user's choice to move files.
    WriteFileBytes(dir.File("settings.ini"), "[general]\r\nremove_item_from_source=1\r\n");
    {
        clSettings settings(dir.Path());
        settings.DisableFileMoves();
        EXPECT_TRUE(settings.FileMovesDisabled());
        // While moves are disabled the getter reports 0 whatever the file says.
        EXPECT_EQ(settings.get_remove_item_from_source(), 0);
        // The settings page hands back the off it was shown.
        settings.set_remove_item_from_source(settings.get_remove_item_from_source());
    }
    EXPECT_EQ(clSettings(dir.Path()).get_remove_item_from_source(), 1);
    {
        clSettings settings(dir.Path());
        settings.DisableFileMoves();
        // Turning moves on during a disabled run still reads 0 for the rest of that run.
        settings.set_remove_item_from_source(1);
        EXPECT_EQ(settings.get_remove_item_from_source(), 0) << "moves stay off for this run";
    }
    {
        clSettings settings(dir.Path());
        // Without the disable, the 0 is saved and a fresh load reads it.
        settings.set_remove_item_from_source(0);
        EXPECT_EQ(settings.get_remove_item_from_source(), 0);
    }
    EXPECT_EQ(clSettings(dir.Path()).get_remove_item_from_source(), 0)
        << "a run that moves files saves the off";
}

TEST(InstanceTrust, OnlyATessalyOfOurUserAndIntegrityIsBelieved) {
    // Image name, user SID and integrity SID, compared as strings.
    const clProcessFacts own = {L"Tessaly.exe", L"S-1-5-21-1-2-3-1001", L"S-1-16-8192"};
    struct Case {
        const char* what;
        clProcessFacts answerer;
        bool trusted;
    };
    const Case cases[] = {
        {"another Tessaly of ours", {L"Tessaly.exe", L"S-1-5-21-1-2-3-1001", L"S-1-16-8192"}, true},
        {"its name in capitals", {L"TESSALY.EXE", L"S-1-5-21-1-2-3-1001", L"S-1-16-8192"}, true},
        {"another program", {L"notepad.exe", L"S-1-5-21-1-2-3-1001", L"S-1-16-8192"}, false},
        {"a name that only contains ours",
         {L"NotTessaly.exe", L"S-1-5-21-1-2-3-1001", L"S-1-16-8192"},
         false},
        {"a name that only starts with ours",
         {L"Tessaly.exe.bin", L"S-1-5-21-1-2-3-1001", L"S-1-16-8192"},
         false},
        {"another user", {L"Tessaly.exe", L"S-1-5-21-1-2-3-1002", L"S-1-16-8192"}, false},
        {"a higher integrity level", {L"Tessaly.exe", L"S-1-5-21-1-2-3-1001", L"S-1-16-12288"}, false},
        {"a lower integrity level", {L"Tessaly.exe", L"S-1-5-21-1-2-3-1001", L"S-1-16-4096"}, false},
        {"an exe name that could not be read", {L"", L"S-1-5-21-1-2-3-1001", L"S-1-16-8192"}, false},
        {"a user that could not be read", {L"Tessaly.exe", L"", L"S-1-16-8192"}, false},
        {"a level that could not be read", {L"Tessaly.exe", L"S-1-5-21-1-2-3-1001", L""}, false},
    };
    // Trust needs the whole image name to match without regard to case, plus equal user and
    // integrity; any empty field fails.
    for (const Case& c : cases)
        EXPECT_EQ(TrustsAnswerFrom(c.answerer, own), c.trusted) << c.what;
    // With our own facts empty, nothing can match, so nothing is trusted.
    EXPECT_FALSE(TrustsAnswerFrom(own, clProcessFacts())) << "our own facts unknown";
}

TEST(InstanceTrust, ThisTestProcessIsReadButNotBelieved) {
    const clProcessFacts own = OwnProcessFacts();
    // Facts gathered for this process must agree with its own on user and integrity; only the test
    // exe's name keeps it from being trusted.
    const clProcessFacts gathered = GatherProcessFacts(GetCurrentProcessId());
    EXPECT_FALSE(own.userSid.empty());
    EXPECT_FALSE(own.integrity.empty());
    EXPECT_EQ(gathered.userSid, own.userSid);
    EXPECT_EQ(gathered.integrity, own.integrity);
    EXPECT_EQ(lstrcmpiW(gathered.imageName.c_str(), L"unit_tests.exe"), 0);
    EXPECT_FALSE(TrustsAnswerFrom(gathered, own));

    // An ordinary window of this process is not trusted, and neither is a null handle.
    HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(TrustsWindow(window));
    DestroyWindow(window);
    EXPECT_FALSE(TrustsWindow(nullptr));
}

TEST(InstanceRequest, NothingRunningOnAFolderMeansNobodyDidAnything) {
    TempDir dir;
    // The fresh folder's mutex name has no holder.
    EXPECT_FALSE(InstanceRuns(InstanceMutexName(dir.Path())));
    EXPECT_EQ(SendRequestToRunningInstance(clInstanceRequest::kReturnFiles, dir.Path()),
              clRequestOutcome::kNobodyRuns);
    // A program of another folder holding its mutex is not this folder's.
    HANDLE other = CreateMutexA(nullptr, FALSE, InstanceMutexName(dir.File("other")).c_str());
    EXPECT_FALSE(InstanceRuns(InstanceMutexName(dir.Path())));
    EXPECT_TRUE(InstanceRuns(InstanceMutexName(dir.File("other"))));
    CloseHandle(other);
}

TEST(InstanceRequest, AProgramThatEndsBeforeItAnswersDidNothing) {
    // Its mutex is held while no window answers yet, then it goes: the asker must not take that for done.
    TempDir dir;
    // Holding the mutex makes a program seem to run on the folder, but no window ever answers.
    HANDLE mutex = CreateMutexA(nullptr, FALSE, InstanceMutexName(dir.Path()).c_str());
    ASSERT_NE(mutex, nullptr);
    // Closing the only handle after 300 ms ends the mutex while the request is still waiting,
    // which must come out as kNobodyRuns and not as done.
    HANDLE ender = CreateThread(
        nullptr, 0,
        [](void* handle) -> DWORD {
            Sleep(300);
            CloseHandle(static_cast<HANDLE>(handle));
            return 0;
        },
        mutex, 0, nullptr);
    ASSERT_NE(ender, nullptr);
    EXPECT_EQ(SendRequestToRunningInstance(clInstanceRequest::kReturnFiles, dir.Path()),
              clRequestOutcome::kNobodyRuns);
    // Waits until the mutex is surely closed before checking that nothing runs.
    WaitForSingleObject(ender, INFINITE);
    CloseHandle(ender);
    EXPECT_FALSE(InstanceRuns(InstanceMutexName(dir.Path())));
}
