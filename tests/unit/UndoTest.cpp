// Undo of removals: what the history keeps, and putting items, stack members, groups and their files back.
#include "app/Undo.h"
#include "files/GroupFiles.h"
#include "groups/GroupLine.h"
#include "files/RemovalHistory.h"
#include "files/RemovalUndo.h"
#include "items/LinkItem.h"
#include "items/PlainItems.h"
#include "items/StackItem.h"
#include "TestUtil.h"
#include "GroupTestSupport.h"

#include <gtest/gtest.h>

#include <shellapi.h>
#include <memory>
#include <string>
#include <vector>

namespace {

const unsigned kQuiet = FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;

// Opened without sharing, as another program may hold a file: it cannot move while this lives.
struct HeldFile {
    explicit HeldFile(const std::string& path)
        : handle(CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr)) {}
    ~HeldFile() { Release(); }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;
    void Release() {
        if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
        handle = INVALID_HANDLE_VALUE;
    }
    HANDLE handle;
};

clRemovedItem Removed(const std::string& caption, int index) {
    clRemovedItem item;
    item.record.kind = clItemRecord::kLink;
    item.record.link.path = "C:\\" + caption + ".txt";
    item.record.link.caption = caption;
    item.index = index;
    return item;
}

std::vector<std::string> Captions(const clGroup& group) {
    std::vector<std::string> out;
    for (clItem* item : group.GetItems())
        out.push_back(dynamic_cast<clDelimiterItem*>(item) ? "|" : item->GetCaption());
    return out;
}

std::vector<std::string> MemberCaptions(const clItem* stack) {
    std::vector<std::string> out;
    for (clItem* member : GetStackMembers(stack))
        out.push_back(member->GetCaption());
    return out;
}

// A scratch desktop and files folder, with the program's history pointing at a fresh one.
struct Undo : testing::Test {
    TempDir dir;
    std::string desktop = dir.File("Desktop"), files = dir.File("files");
    clUngroupTarget target{desktop, files, kQuiet};
    clRemovalHistory history;
    clTestEnvironment env;

    Undo() {
        CreateDirectoryA(desktop.c_str(), nullptr);
        CreateDirectoryA(files.c_str(), nullptr);
        env.SetRemovalHistory(&history);
    }
    clUndoFiles UndoFiles() const { return {files, kQuiet}; }
    // A file in files whose item remembers the desktop as where it came from.
    clLinkItem* Moved(const std::string& name) {
        WriteFileBytes(files + "\\" + name, name);
        clLinkItem* link = CreateLinkItem(files + "\\" + name);
        link->SetSourcePath(desktop + "\\" + name);
        link->SetCaption(name);
        return link;
    }
    clLinkItem* Plain(const std::string& caption) {
        clLinkItem* link = CreateLinkItem("C:\\windows\\notepad.exe");
        link->SetCaption(caption);
        return link;
    }
    // Undoes the newest step into group as the program would for a group that still exists.
    std::vector<std::string> UndoInto(clGroup& group) {
        std::vector<std::string> missing;
        const clRemovalStep step = history.TakeNewest();
        EXPECT_EQ(step.kind, clRemovalStep::kItems);
        EXPECT_EQ(history.GroupOf(step.groupId), &group);
        PutBackItems(group, step, UndoFiles(), missing);
        return missing;
    }
};

} // namespace

TEST(RemovalHistory, KeepsTheNewestTwentyStepsAndUndoesTheNewestFirst) {
    clTestEnvironment env;
    clRemovalHistory history;
    clGroupLine group{env};
    EXPECT_FALSE(history.CanUndo());
    for (int i = 1; i <= 25; ++i)
        history.RecordItem(&group, Removed("item" + std::to_string(i), 0));
    EXPECT_EQ(history.GetSize(), clRemovalHistory::kMaxSteps);
    ASSERT_NE(history.Newest(), nullptr);
    EXPECT_EQ(history.Newest()->name, "item25");
    std::vector<std::string> order;
    while (history.CanUndo())
        order.push_back(history.TakeNewest().name);
    ASSERT_EQ(order.size(), 20u);
    EXPECT_EQ(order.front(), "item25");
    EXPECT_EQ(order.back(), "item6") << "the five oldest were dropped";
    EXPECT_EQ(history.TakeNewest().items.size(), 0u) << "nothing left to take";
}

TEST(RemovalHistory, DescribesWhatEachStepUndoes) {
    clTestEnvironment env;
    clRemovalHistory history;
    clGroupLine group{env};
    clRemovedItem delimiter;
    delimiter.record.kind = clItemRecord::kDelimiter;
    clRemovedItem bare;
    bare.record.kind = clItemRecord::kBare;

    history.RecordItem(&group, bare);
    EXPECT_FALSE(history.CanUndo()) << "an item the store cannot describe cannot come back";
    history.RecordItem(&group, Removed("Notepad", 2));
    EXPECT_EQ(UndoMenuText(*history.Newest()), "Undo Remove Item \"Notepad\"");
    history.RecordItem(&group, Removed("Tom & Jerry", 0));
    EXPECT_EQ(UndoMenuText(*history.Newest()), "Undo Remove Item \"Tom && Jerry\"")
        << "& is no menu accelerator";
    history.RecordItem(&group, delimiter);
    EXPECT_EQ(UndoMenuText(*history.Newest()), "Undo Remove Delimiter");
}

// Removals inside a batch make one step, however deeply batches nest; the outermost names it, and a
// batch in which nothing went leaves no step.
TEST(RemovalHistory, BatchesMakeOneStep) {
    clTestEnvironment env;
    clRemovalHistory history;
    clGroupLine group{env};
    { const clRemovalBatch empty(&history, &group, "Undo Ungroup All Items"); }
    EXPECT_FALSE(history.CanUndo());
    {
        const clRemovalBatch outer(&history, &group, "Undo Delete Group");
        history.RecordItem(&group, Removed("a", 0));
        {
            const clRemovalBatch inner(&history, &group, "Undo Ungroup All Items");
            history.RecordItem(&group, Removed("b", 0));
        }
        EXPECT_FALSE(history.CanUndo()) << "nothing counts before the outermost batch ends";
        history.RecordItem(&group, Removed("c", 0));
    }
    ASSERT_EQ(history.GetSize(), 1u);
    const clRemovalStep step = history.TakeNewest();
    EXPECT_EQ(step.kind, clRemovalStep::kItems);
    EXPECT_EQ(step.what, "Undo Delete Group");
    ASSERT_EQ(step.items.size(), 3u);
    EXPECT_EQ(step.items[2].record.link.caption, "c");

    {
        const clRemovalBatch whole(&history, &group, "Undo Delete Group");
        history.RecordItem(&group, Removed("a", 0));
        history.BatchIsWholeGroup("<group text>", 3);
    }
    const clRemovalStep groupStep = history.TakeNewest();
    EXPECT_EQ(groupStep.kind, clRemovalStep::kGroup);
    EXPECT_EQ(groupStep.groupText, "<group text>");
    EXPECT_EQ(groupStep.listIndex, 3);
    EXPECT_TRUE(groupStep.items.empty());
}

// A step keeps naming its group after the group is gone, and the group an undo makes takes over its
// number, so older steps of the deleted group put their items into the one that came back.
TEST(RemovalHistory, GroupsAreKnownByNumbersThatOutliveThem) {
    clTestEnvironment env;
    clRemovalHistory history;
    env.SetRemovalHistory(&history);
    auto gone = std::make_unique<clGroupLine>(env);
    history.RecordItem(gone.get(), Removed("a", 0));
    const int id = history.Newest()->groupId;
    EXPECT_EQ(history.GroupOf(id), gone.get());
    gone.reset();
    EXPECT_EQ(history.GroupOf(id), nullptr) << "the destroyed group let go of its number";
    clGroupLine remade{env};
    history.Adopt(&remade, id);
    EXPECT_EQ(history.GroupOf(id), &remade);
    EXPECT_EQ(history.IdOf(&remade), id);
    clGroupLine other{env};
    EXPECT_NE(history.IdOf(&other), id);
    env.SetRemovalHistory(nullptr);
}

// An item that stayed because its file could not go back was not removed, and is not recorded; of an
// Ungroup All, only the items that went make its step.
TEST_F(Undo, AKeptItemIsNotRecorded) {
    clGroupLine group{env};
    clLinkItem* held = Moved("held.txt");
    group.AppendItem(Plain("first"));
    group.AppendItem(held);
    group.AppendItem(Plain("last"));
    HeldFile lock(files + "\\held.txt");
    ASSERT_NE(lock.handle, INVALID_HANDLE_VALUE);

    EXPECT_EQ(group.UngroupItemTo(held, target), 0);
    EXPECT_FALSE(history.CanUndo());

    EXPECT_EQ(group.UngroupAllItemsTo(target), 1);
    lock.Release();
    ASSERT_EQ(history.GetSize(), 1u);
    EXPECT_EQ(history.Newest()->what, "Undo Ungroup All Items");
    EXPECT_EQ(history.Newest()->items.size(), 2u);

    // Putting them back restores the order around the item that stayed.
    EXPECT_TRUE(UndoInto(group).empty());
    EXPECT_EQ(Captions(group), (std::vector<std::string>{"first", "held.txt", "last"}));
}

// A stack whose member holds a file that cannot go back stays with that member; the members that went
// are one step, and come back into the stack at their places.
TEST_F(Undo, MembersThatLeftAStackThatStayedCanComeBack) {
    clGroupLine group{env};
    auto* stack = new clStackItem();
    for (const char* name : {"m0", "held", "m2"})
        stack->AddItem(Moved(name));
    group.AppendItem(stack);
    HeldFile lock(files + "\\held");
    ASSERT_NE(lock.handle, INVALID_HANDLE_VALUE);

    EXPECT_EQ(group.UngroupItemTo(stack, target), 0);
    lock.Release();
    ASSERT_EQ(MemberCaptions(stack), std::vector<std::string>{"held"});
    ASSERT_EQ(history.GetSize(), 1u);
    EXPECT_EQ(history.Newest()->items.size(), 2u);

    EXPECT_TRUE(UndoInto(group).empty());
    EXPECT_EQ(group.GetItemCount(), 1);
    EXPECT_EQ(MemberCaptions(stack), (std::vector<std::string>{"m0", "held", "m2"}));
    for (const char* name : {"m0", "m2"})
        EXPECT_TRUE(PathExists(files + "\\" + name) && !PathExists(desktop + "\\" + name)) << name;
}

TEST_F(Undo, ItemsComeBackAtTheirPlace) {
    struct Case {
        int removed;
        std::vector<std::string> expected;
    } cases[] = {{0, {"a", "|", "c"}}, {1, {"a", "|", "c"}}, {2, {"a", "|", "c"}}};
    for (const Case& c : cases) {
        clGroupLine group{env};
        group.AppendItem(Plain("a"));
        group.AppendItem(new clDelimiterItem());
        group.AppendItem(Plain("c"));
        ASSERT_EQ(group.UngroupItemTo(group.GetItem(c.removed), target), 1);
        EXPECT_EQ(group.GetItemCount(), 2);
        EXPECT_EQ(history.Newest()->what, c.removed == 1 ? "Undo Remove Delimiter" : "Undo Remove Item");
        EXPECT_TRUE(UndoInto(group).empty());
        EXPECT_EQ(Captions(group), c.expected) << "removed at " << c.removed;
    }
    EXPECT_FALSE(history.CanUndo());
}

TEST_F(Undo, AStackMemberComesBackIntoItsStackAtItsPlace) {
    clGroupLine group{env};
    group.AppendItem(Plain("before"));
    auto* stack = new clStackItem();
    for (const char* name : {"m0", "m1", "m2"})
        stack->AddItem(Moved(name));
    group.AppendItem(stack);
    clLinkItem* member = stack->GetItems()[1];

    ASSERT_TRUE(stack->RemoveItemTo(member, target));
    EXPECT_TRUE(PathExists(desktop + "\\m1"));
    ASSERT_EQ(history.GetSize(), 1u);
    EXPECT_EQ(history.Newest()->name, "m1");
    EXPECT_EQ(history.Newest()->items[0].index, 1);
    EXPECT_EQ(history.Newest()->items[0].memberIndex, 1);

    EXPECT_TRUE(UndoInto(group).empty());
    EXPECT_EQ(group.GetItemCount(), 2) << "into the stack, not beside it";
    EXPECT_EQ(MemberCaptions(stack), (std::vector<std::string>{"m0", "m1", "m2"}));
    const clLinkItem* back = stack->GetItems()[1];
    EXPECT_EQ(back->GetPath(), files + "\\m1");
    EXPECT_EQ(back->GetSourcePath(), desktop + "\\m1");
    EXPECT_FALSE(PathExists(desktop + "\\m1"));

    // With its stack gone meanwhile, the member stands where the stack stood.
    ASSERT_TRUE(stack->RemoveItemTo(stack->GetItems()[0], target));
    const clRemovalStep step = history.TakeNewest();
    group.RemoveItem(stack);
    std::vector<std::string> missing;
    PutBackItems(group, step, UndoFiles(), missing);
    EXPECT_EQ(Captions(group), (std::vector<std::string>{"before", "m0"}));
}

// The file went to the desktop with its item; undo moves it back into files and the item points at it
// there, remembering where it first came from. A name taken in files meanwhile gets a free one.
TEST_F(Undo, AReturnedFileMovesBackIntoFiles) {
    clGroupLine group{env};
    group.AppendItem(Moved("report.txt"));
    ASSERT_EQ(group.UngroupItemTo(group.GetItem(0), target), 1);
    EXPECT_EQ(ReadFileBytes(desktop + "\\report.txt"), "report.txt");
    WriteFileBytes(files + "\\report.txt", "another drop");

    EXPECT_TRUE(UndoInto(group).empty());
    ASSERT_EQ(group.GetItemCount(), 1);
    auto* link = dynamic_cast<clLinkItem*>(group.GetItem(0));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->GetPath(), files + "\\report (2).txt");
    EXPECT_EQ(link->GetSourcePath(), desktop + "\\report.txt");
    EXPECT_EQ(link->GetCaption(), "report.txt");
    EXPECT_EQ(ReadFileBytes(files + "\\report (2).txt"), "report.txt");
    EXPECT_EQ(ReadFileBytes(files + "\\report.txt"), "another drop");
    EXPECT_FALSE(PathExists(desktop + "\\report.txt"));
    EXPECT_TRUE(HoldsFileInFolder(link, files)) << "removing it again sends the file home again";
}

// A dropped file is kept by the shell's identifier list: the undo brings the file back into files and
// points the list there, so the item is not left naming the empty place it had.
TEST_F(Undo, ADroppedFileKeptByItsListComesBackIntoFiles) {
    clGroupLine group{env};
    WriteFileBytes(files + "\\drop.txt", "dropped");
    clIdList list;
    list.FromParsingName(files + "\\drop.txt");
    ASSERT_FALSE(list.IsEmpty());
    clLinkItem* dropped = CreateIdListItem(list);
    dropped->SetSourcePath(desktop + "\\drop.txt");
    group.AppendItem(dropped);
    ASSERT_EQ(group.UngroupItemTo(dropped, target), 1);
    ASSERT_EQ(ReadFileBytes(desktop + "\\drop.txt"), "dropped");

    EXPECT_TRUE(UndoInto(group).empty());
    ASSERT_EQ(group.GetItemCount(), 1);
    auto* link = dynamic_cast<clLinkItem*>(group.GetItem(0));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(ReadFileBytes(files + "\\drop.txt"), "dropped");
    EXPECT_FALSE(PathExists(desktop + "\\drop.txt"));
    EXPECT_EQ(link->GetTargetKind(), clLinkItem::kIdList);
    EXPECT_EQ(lstrcmpiA(link->GetIdList().GetParsingName().c_str(), (files + "\\drop.txt").c_str()), 0)
        << link->GetIdList().GetParsingName();
    EXPECT_TRUE(HoldsFileInFolder(link, files));
}

// The file left the desktop after it went there: the item comes back as a link to where it was, and the
// file's name is told; a file that cannot move stays where it is with the item pointing at it.
TEST_F(Undo, AFileThatIsGoneIsToldAndTheItemPointsWhereItWas) {
    clGroupLine group{env};
    group.AppendItem(Moved("gone.txt"));
    group.AppendItem(Moved("kept.txt"));
    ASSERT_EQ(group.UngroupAllItemsTo(target), 0);
    ASSERT_TRUE(DeleteFileA((desktop + "\\gone.txt").c_str()));
    HeldFile lock(desktop + "\\kept.txt");
    ASSERT_NE(lock.handle, INVALID_HANDLE_VALUE);

    const std::vector<std::string> missing = UndoInto(group);
    lock.Release();
    EXPECT_EQ(missing, std::vector<std::string>{"gone.txt"});
    ASSERT_EQ(group.GetItemCount(), 2);
    auto* gone = dynamic_cast<clLinkItem*>(group.GetItem(0));
    auto* kept = dynamic_cast<clLinkItem*>(group.GetItem(1));
    ASSERT_TRUE(gone && kept);
    EXPECT_EQ(gone->GetPath(), desktop + "\\gone.txt");
    EXPECT_EQ(gone->GetSourcePath(), "");
    EXPECT_EQ(kept->GetPath(), desktop + "\\kept.txt");
    EXPECT_EQ(kept->GetSourcePath(), "") << "as never moved: its removal leaves the file alone";
    EXPECT_TRUE(PathExists(desktop + "\\kept.txt"));

    const std::string message = MissingFilesMessage(missing);
    EXPECT_NE(message.find("gone.txt"), std::string::npos);
    EXPECT_EQ(message.find("kept.txt"), std::string::npos);
    EXPECT_EQ(MissingFilesMessage({}), "");
}

// A deleted group is one step, and comes back whole from its store text: name, settings, items in order,
// a stack with its members, and the files that went with it.
TEST_F(Undo, AGroupComesBackFromItsTextWithItsFiles) {
    clGroupLine group{env};
    group.SetName("Work");
    group.SetPositionLocked(1);
    group.AppendItem(Moved("a.txt"));
    group.AppendItem(new clDelimiterItem());
    auto* stack = new clStackItem();
    stack->SetCaption("pile");
    stack->AddItem(Moved("b.txt"));
    group.AppendItem(stack);
    {
        // As Delete Group does it.
        const clRemovalBatch deletion(&history, &group, "Undo Delete Group");
        const std::string text = GroupStoreText(group);
        ASSERT_EQ(group.UngroupAllItemsTo(target), 0);
        history.BatchIsWholeGroup(text, 0);
    }
    ASSERT_TRUE(PathExists(desktop + "\\a.txt") && PathExists(desktop + "\\b.txt"));
    ASSERT_EQ(history.GetSize(), 1u);
    clRemovalStep step = history.TakeNewest();
    EXPECT_EQ(step.kind, clRemovalStep::kGroup);
    EXPECT_EQ(step.what, "Undo Delete Group");

    std::unique_ptr<clGroup> made;
    std::vector<std::string> missing;
    clGroup* read = ReadRemovedGroup(
        step,
        [&](const std::string& type) -> clGroup* {
            EXPECT_EQ(type, "group_line");
            made = std::make_unique<clGroupLine>(env);
            return made.get();
        },
        UndoFiles(), missing);
    ASSERT_EQ(read, made.get());
    EXPECT_TRUE(missing.empty());
    EXPECT_EQ(read->GetName(), "Work");
    EXPECT_EQ(read->IsPositionLocked(), 1);
    EXPECT_EQ(Captions(*read), (std::vector<std::string>{"a.txt", "|", "pile"}));
    EXPECT_EQ(dynamic_cast<clLinkItem*>(read->GetItem(0))->GetPath(), files + "\\a.txt");
    ASSERT_EQ(GetStackMembers(read->GetItem(2)).size(), 1u);
    std::string path, source;
    GetLinkPaths(GetStackMembers(read->GetItem(2))[0], path, source);
    EXPECT_EQ(path, files + "\\b.txt");
    EXPECT_EQ(source, desktop + "\\b.txt");
    EXPECT_FALSE(PathExists(desktop + "\\a.txt") || PathExists(desktop + "\\b.txt"));
    step.groupText = "<not a store";
    EXPECT_EQ(ReadRemovedGroup(
                  step, [&](const std::string&) { return nullptr; }, UndoFiles(), missing),
              nullptr);
}
