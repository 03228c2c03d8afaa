// Files a drop moved into the files folder are never stranded there: whenever their item goes, the file
// goes back to the desktop, and when it cannot, the item stays with it.
#include "files/GroupFiles.h"
#include "groups/GroupLine.h"
#include "groupwindow/ItemDrag.h"
#include "items/LinkItem.h"
#include "items/StackItem.h"
#include "GroupTestSupport.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

#include <shellapi.h>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

namespace {

const unsigned kQuiet = FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;

// Opened without any sharing: nothing can move, rename or delete the file while this lives.
class clHeldFile {
public:
    explicit clHeldFile(const std::string& path)
        : m_handle(CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr)) {}
    ~clHeldFile() { Release(); }
    clHeldFile(const clHeldFile&) = delete;
    clHeldFile& operator=(const clHeldFile&) = delete;
    bool IsHeld() const { return m_handle != INVALID_HANDLE_VALUE; }
    void Release() {
        if (m_handle != INVALID_HANDLE_VALUE) CloseHandle(m_handle);
        m_handle = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE m_handle;
};

// A scratch desktop and files folder, and link items whose files a drop moved from the one to the other.
struct NoStrandedFile : testing::Test {
    TempDir dir;
    std::string desktop = dir.File("Desktop"), files = dir.File("files");
    clUngroupTarget target{desktop, files, kQuiet};

    NoStrandedFile() {
        CreateDirectoryA(desktop.c_str(), nullptr);
        CreateDirectoryA(files.c_str(), nullptr);
    }
    // A file in files whose item remembers the desktop as where it came from.
    clLinkItem* Moved(const std::string& name) {
        WriteFileBytes(files + "\\" + name, name);
        clLinkItem* link = CreateLinkItem(files + "\\" + name);
        link->SetSourcePath(desktop + "\\" + name);
        link->SetCaption(name);
        return link;
    }
    bool OnDesktop(const std::string& name) { return ReadFileBytes(desktop + "\\" + name) == name; }
    // Only whether it is there: a held file cannot be read either.
    bool InFiles(const std::string& name) { return PathExists(files + "\\" + name); }
};

std::vector<std::string> MemberCaptions(const clStackItem* stack) {
    std::vector<std::string> out;
    for (clLinkItem* m : stack->GetItems())
        out.push_back(m->GetCaption());
    return out;
}

} // namespace

// Only a link that points straight into files, at something there, and came from somewhere else holds a
// file that must go back: an item whose target the user pointed elsewhere never carries that file off.
TEST_F(NoStrandedFile, OnlyLinksPointingIntoFilesHoldAFileThere) {
    WriteFileBytes(files + "\\a.txt", "a");
    CreateDirectoryA((files + "\\sub").c_str(), nullptr);
    WriteFileBytes(files + "\\sub\\b.txt", "b");
    WriteFileBytes(desktop + "\\c.txt", "c");
    std::string upper = files + "\\a.txt";
    for (char& c : upper)
        c = static_cast<char>(c == '\\' ? '/' : toupper(static_cast<unsigned char>(c)));
    struct Case {
        const char* what;
        std::string path, source;
        bool holds;
    } cases[] = {
        {"dropped from the desktop", files + "\\a.txt", desktop + "\\a.txt", true},
        {"other letter case and slashes", upper, desktop + "\\a.txt", true},
        {"never moved", files + "\\a.txt", files + "\\a.txt", false},
        {"no source path", files + "\\a.txt", "", false},
        {"target edited to a desktop file", desktop + "\\c.txt", desktop + "\\a.txt", false},
        {"inside a folder within files", files + "\\sub\\b.txt", desktop + "\\b.txt", false},
        {"the files folder itself", files, desktop + "\\files", false},
        {"file gone from files", files + "\\gone.txt", desktop + "\\gone.txt", false},
    };
    for (const Case& c : cases) {
        std::unique_ptr<clLinkItem> link(CreateLinkItem(c.path));
        link->SetSourcePath(c.source);
        EXPECT_EQ(HoldsFileInFolder(link.get(), files), c.holds) << c.what;
    }
    clStackItem stack;
    EXPECT_FALSE(HoldsFileInFolder(&stack, files)) << "only links hold files";
}

TEST_F(NoStrandedFile, AnEditedTargetIsNeverMovedWhenItsItemGoes) {
    clTestEnvironment env;
    WriteFileBytes(desktop + "\\report.txt", "report");
    clGroupLine group{env};
    clLinkItem* link = CreateLinkItem(desktop + "\\report.txt");
    link->SetSourcePath(desktop + "\\old.txt");
    group.AppendItem(link);
    EXPECT_EQ(group.UngroupItemTo(link, target), 1);
    EXPECT_EQ(group.GetItemCount(), 0);
    EXPECT_EQ(ReadFileBytes(desktop + "\\report.txt"), "report");
    EXPECT_FALSE(PathExists(desktop + "\\report (2).txt"));
}

// A file that cannot be moved keeps its item, pointing at it in files; once it can move, the item goes.
TEST_F(NoStrandedFile, AHeldFileKeepsItsItemUntilItCanGoBack) {
    clTestEnvironment env;
    clGroupLine group{env};
    clLinkItem* held = Moved("held.txt");
    clLinkItem* free = Moved("free.txt");
    group.AppendItem(held);
    group.AppendItem(free);
    clHeldFile lock(files + "\\held.txt");
    ASSERT_TRUE(lock.IsHeld());

    EXPECT_EQ(group.UngroupAllItemsTo(target), 1) << "one item kept";
    ASSERT_EQ(group.GetItemCount(), 1);
    EXPECT_EQ(group.GetItem(0), held);
    EXPECT_EQ(held->GetPath(), files + "\\held.txt");
    EXPECT_EQ(held->GetSourcePath(), desktop + "\\held.txt");
    EXPECT_TRUE(InFiles("held.txt"));
    EXPECT_TRUE(OnDesktop("free.txt"));
    EXPECT_EQ(group.GetBatchMode(), 0);

    EXPECT_EQ(group.UngroupItemTo(held, target), 0);
    EXPECT_EQ(group.GetItemCount(), 1);

    lock.Release();
    EXPECT_EQ(group.UngroupItemTo(group.GetItem(0), target), 1);
    EXPECT_EQ(group.GetItemCount(), 0);
    EXPECT_TRUE(OnDesktop("held.txt"));
    EXPECT_FALSE(PathExists(files + "\\held.txt"));
}

// The same rule for a desktop that cannot take the file: the move fails, nothing is lost.
TEST_F(NoStrandedFile, ADesktopThatCannotTakeTheFileKeepsTheItem) {
    clTestEnvironment env;
    clGroupLine group{env};
    clLinkItem* link = Moved("note.txt");
    group.AppendItem(link);
    // A plain file where the desktop folder should be: nothing can be moved into it.
    const std::string notAFolder = dir.File("NotAFolder");
    WriteFileBytes(notAFolder, "x");
    link->SetSourcePath(notAFolder + "\\note.txt"); // where it came from cannot take it either
    const clUngroupTarget blocked{notAFolder, files, kQuiet};
    EXPECT_EQ(group.UngroupItemTo(link, blocked), 0);
    EXPECT_EQ(group.GetItemCount(), 1);
    EXPECT_TRUE(InFiles("note.txt"));
    EXPECT_EQ(ReadFileBytes(notAFolder), "x");
}

// A stack goes only when every member's file went back; otherwise it stays with just the members whose
// files are still in files, and the others' files are on the desktop.
TEST_F(NoStrandedFile, AStackKeepsTheMembersWhoseFilesCouldNotGoBack) {
    clTestEnvironment env;
    clGroupLine group{env};
    auto* stack = new clStackItem();
    for (const char* name : {"one.txt", "two.txt", "three.txt"})
        stack->AddItem(Moved(name));
    group.AppendItem(stack);
    clHeldFile lock(files + "\\two.txt");
    ASSERT_TRUE(lock.IsHeld());

    EXPECT_EQ(group.UngroupItemTo(stack, target), 0);
    ASSERT_EQ(group.GetItemCount(), 1);
    EXPECT_EQ(group.GetItem(0), stack);
    EXPECT_EQ(MemberCaptions(stack), (std::vector<std::string>{"two.txt"}));
    EXPECT_TRUE(OnDesktop("one.txt"));
    EXPECT_TRUE(OnDesktop("three.txt"));
    EXPECT_TRUE(InFiles("two.txt"));

    lock.Release();
    EXPECT_EQ(group.UngroupItemTo(stack, target), 1);
    EXPECT_EQ(group.GetItemCount(), 0);
    EXPECT_TRUE(OnDesktop("two.txt"));
}

// Removing one member from an opened stack's menu: the member goes only with its file back home.
TEST_F(NoStrandedFile, AStackMemberGoesOnlyWithItsFileBack) {
    clTestEnvironment env;
    clGroupLine group{env};
    auto* stack = new clStackItem();
    clLinkItem* a = Moved("a.txt");
    clLinkItem* b = Moved("b.txt");
    stack->AddItem(a);
    stack->AddItem(b);
    group.AppendItem(stack);
    clHeldFile lock(files + "\\a.txt");
    ASSERT_TRUE(lock.IsHeld());

    EXPECT_FALSE(stack->RemoveItemTo(a, target));
    EXPECT_EQ(MemberCaptions(stack), (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_TRUE(InFiles("a.txt"));
    EXPECT_TRUE(stack->RemoveItemTo(b, target));
    EXPECT_EQ(MemberCaptions(stack), (std::vector<std::string>{"a.txt"}));
    EXPECT_TRUE(OnDesktop("b.txt"));
    lock.Release();
    EXPECT_TRUE(stack->RemoveItemTo(a, target));
    EXPECT_TRUE(stack->GetItems().empty());
    EXPECT_TRUE(OnDesktop("a.txt"));
    EXPECT_EQ(group.GetItemCount(), 1) << "an emptied stack stays until removed itself";
}

// Without a group nothing can move a member's file, so a member holding one stays; others go.
TEST_F(NoStrandedFile, AStackWithoutGroupKeepsMembersThatHoldFiles) {
    clStackItem stack;
    clLinkItem* moved = Moved("m.txt");
    clLinkItem* plain = CreateLinkItem("C:\\windows\\notepad.exe");
    stack.AddItem(moved);
    stack.AddItem(plain);
    EXPECT_FALSE(stack.RemoveItem(moved));
    EXPECT_TRUE(stack.RemoveItem(plain));
    ASSERT_EQ(stack.GetItems().size(), 1u);
    EXPECT_TRUE(InFiles("m.txt"));
}

// Dragged out of every group: an item (or stack) whose file cannot go back lands in its place again.
TEST_F(NoStrandedFile, ADragOutThatCannotReturnTheFilePutsTheItemBack) {
    clTestEnvironment env;
    clTestHost host;
    clGroupLine group{env};
    group.SetWindow(&host);
    group.AppendItem(new clTestItem("x"));
    clLinkItem* link = Moved("held.txt");
    group.AppendItem(link);
    auto* stack = new clStackItem();
    stack->SetCaption("stack");
    stack->AddItem(Moved("s1.txt"));
    stack->AddItem(Moved("s2.txt"));
    group.AppendItem(stack);
    group.AppendItem(new clTestItem("y"));
    group.Relayout();
    clHeldFile lockLink(files + "\\held.txt"), lockMember(files + "\\s2.txt");
    ASSERT_TRUE(lockLink.IsHeld() && lockMember.IsHeld());
    auto captions = [&] {
        std::vector<std::string> out;
        for (clItem* item : group.GetItems())
            out.push_back(item->GetCaption());
        return out;
    };

    EnterDragGroup(group, link);
    LeaveDragGroup(group, link);
    EXPECT_EQ(DropOutside(group, link, true, target), clDropResult::Kept);
    EXPECT_EQ(captions(), (std::vector<std::string>{"x", "held.txt", "stack", "y"}));
    EXPECT_EQ(group.FindPlaceholder(), nullptr);
    EXPECT_TRUE(InFiles("held.txt"));

    EnterDragGroup(group, stack);
    LeaveDragGroup(group, stack);
    EXPECT_EQ(DropOutside(group, stack, true, target), clDropResult::Kept);
    EXPECT_EQ(captions(), (std::vector<std::string>{"x", "held.txt", "stack", "y"}));
    EXPECT_EQ(MemberCaptions(stack), (std::vector<std::string>{"s2.txt"}));
    EXPECT_TRUE(OnDesktop("s1.txt"));

    lockMember.Release();
    EnterDragGroup(group, stack);
    LeaveDragGroup(group, stack);
    EXPECT_EQ(DropOutside(group, stack, true, target), clDropResult::Removed);
    EXPECT_EQ(captions(), (std::vector<std::string>{"x", "held.txt", "y"}));
    EXPECT_TRUE(OnDesktop("s2.txt"));
}

// A file goes back to the folder it came from, not to the desktop's root: a folder on the desktop gets
// its file again (under a free name there), a folder that is gone sends it to the desktop.
TEST_F(NoStrandedFile, EachFileGoesBackToTheFolderItCameFrom) {
    clTestEnvironment env;
    clGroupLine group{env};
    const std::string clients = desktop + "\\Clients";
    CreateDirectoryA(clients.c_str(), nullptr);
    WriteFileBytes(clients + "\\offer.pdf", "a later offer");
    clLinkItem* fromClients = Moved("offer.pdf");
    fromClients->SetSourcePath(clients + "\\offer.pdf");
    clLinkItem* fromGone = Moved("old.txt");
    fromGone->SetSourcePath(desktop + "\\Archive 2019\\old.txt");
    group.AppendItem(fromClients);
    group.AppendItem(fromGone);

    EXPECT_EQ(group.UngroupItemTo(fromClients, target), 1);
    EXPECT_EQ(ReadFileBytes(clients + "\\offer (2).pdf"), "offer.pdf");
    EXPECT_EQ(ReadFileBytes(clients + "\\offer.pdf"), "a later offer");
    EXPECT_FALSE(PathExists(desktop + "\\offer.pdf"));
    EXPECT_EQ(group.UngroupItemTo(fromGone, target), 1);
    EXPECT_TRUE(OnDesktop("old.txt"));
    EXPECT_EQ(ReturnFolderFor(clients + "\\x.pdf", desktop), clients);
    EXPECT_EQ(ReturnFolderFor("", desktop), desktop);
    EXPECT_EQ(ReturnFolderFor("\\\\server\\share\\x.pdf", desktop), desktop) << "never a network folder";
}

// Paths that only spell files or its parent never count as a file in files: removing such an item moves
// nothing, least of all the work folder.
TEST_F(NoStrandedFile, SpellingsOfTheFilesFolderItselfMoveNothing) {
    clTestEnvironment env;
    clGroupLine group{env};
    WriteFileBytes(dir.File("groups.txt"), "the store");
    WriteFileBytes(files + "\\kept.txt", "kept");
    for (const std::string& aim : {files + "\\..", files + "\\.", files + "\\x\\..\\..", files + "\\. ."}) {
        clLinkItem* link = CreateLinkItem(aim);
        link->SetSourcePath(desktop + "\\files");
        group.AppendItem(link);
        EXPECT_FALSE(HoldsFileInFolder(link, files)) << aim;
        EXPECT_EQ(group.UngroupItemTo(link, target), 1) << aim;
    }
    EXPECT_EQ(ReadFileBytes(dir.File("groups.txt")), "the store");
    EXPECT_EQ(ReadFileBytes(files + "\\kept.txt"), "kept");
    EXPECT_FALSE(PathExists(desktop + "\\files"));
}

// A dropped object is kept by its identifier list; whatever moves its file points the list there too,
// so the next start, which reads the list, finds the file where it went.
TEST_F(NoStrandedFile, ItemsKeptByIdentifierListFollowTheirFile) {
    WriteFileBytes(files + "\\drop.txt", "dropped");
    clIdList list;
    list.FromParsingName(files + "\\drop.txt");
    ASSERT_FALSE(list.IsEmpty());
    std::unique_ptr<clLinkItem> link(CreateIdListItem(list));
    ASSERT_EQ(link->GetTargetKind(), clLinkItem::kIdList);
    link->SetSourcePath(desktop + "\\drop.txt");

    ASSERT_TRUE(ReturnMovedFile(link.get(), target));
    EXPECT_TRUE(OnDesktop("drop.txt") || ReadFileBytes(desktop + "\\drop.txt") == "dropped");
    EXPECT_EQ(link->GetTargetKind(), clLinkItem::kIdList);
    EXPECT_TRUE(lstrcmpiA(link->GetIdList().GetParsingName().c_str(), (desktop + "\\drop.txt").c_str()) == 0)
        << link->GetIdList().GetParsingName();
    EXPECT_EQ(link->GetSourcePath(), "");
}
