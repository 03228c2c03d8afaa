#include "app/InstanceRequest.h"
#include "app/ReturnFiles.h"
#include "core/Settings.h"
#include "core/StoreFile.h"
#include "groups/GroupLine.h"
#include "store/GroupStore.h"
#include "items/LinkItem.h"
#include "items/StackItem.h"
#include "TestUtil.h"
#include "GroupTestSupport.h"

#include <gtest/gtest.h>

namespace {

// A desktop and a files folder holding what drops and hand copies leave there.
struct ReturnScene {
    TempDir dir;
    std::string desktop = dir.File("Desktop"), files = dir.File("files");
    ReturnScene() {
        CreateDirectoryA(desktop.c_str(), nullptr);
        CreateDirectoryA(files.c_str(), nullptr);
        CreateDirectoryA((files + "\\Photos").c_str(), nullptr);
        WriteFileBytes(desktop + "\\notes.txt", "made on the desktop later");
        WriteFileBytes(files + "\\notes.txt", "dropped");
        WriteFileBytes(files + "\\member.txt", "in a stack");
        WriteFileBytes(files + "\\Photos\\beach.png", "a picture");
        WriteFileBytes(files + "\\stray.txt", "no item names this");
    }
    // A group with a moved file, a stack whose member and whose second member (a file inside a moved
    // folder) live in files, the folder itself, and an item elsewhere.
    void Fill(clGroupLine& group) {
        clLinkItem* notes = CreateLinkItem(files + "\\notes.txt");
        notes->SetSourcePath(desktop + "\\notes.txt");
        group.AppendItem(notes);
        auto* stack = new clStackItem();
        clLinkItem* member = CreateLinkItem(files + "\\member.txt");
        member->SetSourcePath(desktop + "\\member.txt");
        stack->AddItem(member);
        stack->AddItem(CreateLinkItem(files + "\\Photos\\beach.png"));
        group.AppendItem(stack);
        clLinkItem* folder = CreateLinkItem(files + "\\Photos");
        folder->SetSourcePath(desktop + "\\Photos");
        group.AppendItem(folder);
        group.AppendItem(CreateLinkItem(dir.Path()));
    }
    // "path|source" of every link item, stack members included, in order.
    static std::vector<std::string> Links(const clGroup& group) {
        std::vector<std::string> out;
        auto add = [&out](const clItem* item) {
            if (auto* link = dynamic_cast<const clLinkItem*>(item))
                out.push_back(link->GetPath() + "|" + link->GetSourcePath());
        };
        for (clItem* item : group.GetItems()) {
            add(item);
            if (auto* stack = dynamic_cast<const clStackItem*>(item))
                for (clLinkItem* member : stack->GetItems())
                    add(member);
        }
        return out;
    }
    std::vector<std::string> Expected() const {
        return {desktop + "\\notes (2).txt|", desktop + "\\member.txt|", desktop + "\\Photos\\beach.png|",
                desktop + "\\Photos|", dir.Path() + "|"};
    }
    void ExpectDesktopHoldsEverything() const {
        EXPECT_EQ(ReadFileBytes(desktop + "\\notes.txt"), "made on the desktop later");
        EXPECT_EQ(ReadFileBytes(desktop + "\\notes (2).txt"), "dropped");
        EXPECT_EQ(ReadFileBytes(desktop + "\\member.txt"), "in a stack");
        EXPECT_EQ(ReadFileBytes(desktop + "\\Photos\\beach.png"), "a picture");
        EXPECT_EQ(ReadFileBytes(desktop + "\\stray.txt"), "no item names this");
        WIN32_FIND_DATAA data;
        HANDLE find = FindFirstFileA((files + "\\*").c_str(), &data);
        int left = 0;
        if (find != INVALID_HANDLE_VALUE) {
            do
                left += std::string(data.cFileName) != "." && std::string(data.cFileName) != "..";
            while (FindNextFileA(find, &data));
            FindClose(find);
        }
        EXPECT_EQ(left, 0) << "entries left in the files folder";
    }
};

} // namespace

// Everything in files reaches the desktop under a free name, and every item that named it, or something
// inside a moved folder, names the new place and no longer a source, as an ungrouped item does.
TEST(ReturnFiles, EveryEntryGoesBackAndItsItemsFollow) {
    clTestEnvironment env;
    ReturnScene scene;
    clGroupLine group{env}, untouched{env};
    scene.Fill(group);
    untouched.AppendItem(CreateLinkItem(scene.dir.Path()));

    const clReturnReport report =
        ReturnAllFiles({&group, &untouched}, scene.files + "\\", scene.desktop, QuietMoveFlags());

    EXPECT_EQ(report.moved, 4); // notes, member, the Photos folder as a whole, stray
    EXPECT_EQ(report.failed, 0);
    ASSERT_EQ(report.changedGroups.size(), 1u);
    EXPECT_EQ(report.changedGroups[0], &group);
    EXPECT_EQ(ReturnScene::Links(group), scene.Expected());
    scene.ExpectDesktopHoldsEverything();
}

TEST(ReturnFiles, NothingToReturnChangesNothing) {
    clTestEnvironment env;
    TempDir dir;
    const std::string files = dir.File("files"), desktop = dir.File("Desktop");
    CreateDirectoryA(desktop.c_str(), nullptr);
    clGroupLine group{env};
    group.AppendItem(CreateLinkItem(desktop));
    // A files folder that was never made (a program that never took a file) as well as an empty one.
    for (bool make : {false, true}) {
        if (make) CreateDirectoryA(files.c_str(), nullptr);
        const clReturnReport report = ReturnAllFiles({&group}, files, desktop, QuietMoveFlags());
        EXPECT_EQ(report.moved + report.failed, 0);
        EXPECT_TRUE(report.changedGroups.empty());
    }
}

// The uninstaller's road: no program runs, the store on disk is read, returned and written back.
TEST(ReturnFiles, OfAStoreWritesTheNewPlaces) {
    clTestEnvironment env;
    ReturnScene scene;
    const std::string store = scene.dir.File("groups.txt");
    {
        clGroupLine group{env};
        scene.Fill(group);
        TiXmlDocument doc;
        BuildStoreDocument(doc, {&group});
        ASSERT_TRUE(WriteFileAtomically(store, StoreDocumentToText(doc)));
    }

    const clStoreReturn done = ReturnFilesOfStore(store, scene.files, scene.desktop, QuietMoveFlags());

    EXPECT_TRUE(done.storeRead);
    EXPECT_TRUE(done.storeWritten);
    EXPECT_EQ(done.report.failed, 0);
    scene.ExpectDesktopHoldsEverything();
    TiXmlDocument doc;
    ASSERT_TRUE(StoreDocumentFromText(ReadFileBytes(store), doc));
    clGroupLine reread{env};
    ASSERT_EQ(ReadStoreDocument(doc, [&](const std::string&) -> clGroup* { return &reread; }), 1);
    EXPECT_EQ(ReturnScene::Links(reread), scene.Expected());
}

// A store that cannot be read is never rewritten, yet its files still go back (nothing may stay behind
// when the program is removed), and the caller learns that the items were not repointed.
TEST(ReturnFiles, OfAnUnreadableStoreLeavesItAsItWas) {
    ReturnScene scene;
    const std::string store = scene.dir.File("groups.txt");
    const std::string cut = "<version>2.00</version>\r\n<group type=\"group_line\">\r\n<data><name na";
    WriteFileBytes(store, cut);

    const clStoreReturn done = ReturnFilesOfStore(store, scene.files, scene.desktop, QuietMoveFlags());

    EXPECT_FALSE(done.storeRead);
    EXPECT_FALSE(done.storeWritten);
    EXPECT_EQ(ReadFileBytes(store), cut);
    scene.ExpectDesktopHoldsEverything();
}

TEST(InstanceRequest, CommandLineSwitches) {
    const struct {
        std::vector<std::string> args;
        clInstanceRequest want;
    } cases[] = {
        {{}, clInstanceRequest::kNone},
        {{"/exit"}, clInstanceRequest::kExit},
        {{"-EXIT"}, clInstanceRequest::kExit},
        {{"/return-files"}, clInstanceRequest::kReturnFiles},
        {{"/Return-Files", "extra"}, clInstanceRequest::kReturnFiles},
        {{"auto"}, clInstanceRequest::kNone},
        {{"exit"}, clInstanceRequest::kNone},
        {{"/exitnow"}, clInstanceRequest::kNone},
        {{"/"}, clInstanceRequest::kNone},
        // Only the first argument counts, as with "auto".
        {{"auto", "/exit"}, clInstanceRequest::kNone},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const std::string& a : c.args)
            line += a + " ";
        EXPECT_EQ(RequestOfArguments(c.args), c.want) << line;
    }
}

TEST(Portable, WorkFolderIsBesideTheExeOnlyWithPortableTxt) {
    TempDir dir;
    EXPECT_EQ(PortableWorkFolder(dir.Path()), "");
    WriteFileBytes(dir.File("portable.txt"), "");
    EXPECT_EQ(PortableWorkFolder(dir.Path()), dir.Path() + "\\UserData");
    // The test program itself is no portable copy: its settings stay in the usual work root.
    EXPECT_EQ(PortableWorkFolder(clSettings::GetProgramFolder()), "");
}

// The switch makes and removes the portable copy's own Run entry; another copy's entry is not removed.
TEST(Portable, RunAtStartupRegistersThisExe) {
    const char* key = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
    const char* value = "Tessaly (portable)";
    auto read = [&]() {
        char buf[1024] = {};
        DWORD size = sizeof(buf) - 1;
        return RegGetValueA(HKEY_CURRENT_USER, key, value, RRF_RT_REG_SZ, nullptr, buf, &size) ==
                       ERROR_SUCCESS
                   ? std::string(buf)
                   : std::string("<none>");
    };
    const std::string exe = "C:\\Sticks\\Tessaly\\Tessaly.exe", other = "D:\\Other\\Tessaly\\Tessaly.exe";

    ASSERT_TRUE(SyncPortableRunRegistration(true, exe));
    EXPECT_EQ(read(), "\"C:\\Sticks\\Tessaly\\Tessaly.exe\" auto");
    EXPECT_TRUE(SyncPortableRunRegistration(false, other));
    EXPECT_EQ(read(), "\"C:\\Sticks\\Tessaly\\Tessaly.exe\" auto");
    EXPECT_TRUE(SyncPortableRunRegistration(false, exe));
    EXPECT_EQ(read(), "<none>");
    EXPECT_TRUE(SyncPortableRunRegistration(false, exe)); // already gone: nothing to do
}
