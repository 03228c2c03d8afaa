/*
 * Unit tests for the group model, run on a line group attached to a clTestHost. The host's stops
 * and starts counters, stored position and lock let tests see render-thread pauses, recentring and
 * locking. The tests cover mode setters, icon size, frame and reflection choice, the modified and
 * repaint flags, and item ownership: append adopts, remove deletes, replace does not. They also
 * cover batch mode, ungrouping, adding and dragging placeholders, recycle-bin refresh and style
 * background images. A second fixture tests FreeNameInFolder and MoveIntoFolder on real temporary
 * folders.
 */
#include "files/GroupFiles.h"
#include "groups/GroupLine.h"
#include "groups/GroupVertical.h"
#include "items/PlainItems.h"
#include "styles/StyleLibrary.h"
#include "GroupTestSupport.h"
#include "StyleFixtures.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

#include <shellapi.h>
#include <atomic>
#include <thread>

namespace {

// env and host are declared before group, so both exist when group is built from env; the
// constructor then attaches the host.
struct GroupModel : testing::Test {
    clTestEnvironment env;
    clTestHost host;
    clGroupLine group{env};
    GroupModel() { group.SetWindow(&host); }

    std::vector<clItem*> Items() const { return group.GetItems(); }
};

// Both setters store 0 as 0 and turn any other value into -1.
TEST_F(GroupModel, ModeSettersKeepOnlyZeroOrMinusOne) {
    struct Case {
        int in, out;
    } cases[] = {{0, 0}, {5, -1}, {-1, -1}, {1, -1}, {-7, -1}};
    for (const Case& c : cases) {
        group.SetIconSizeMode(c.in);
        EXPECT_EQ(group.GetIconSizeMode(), c.out) << c.in;
        group.SetStyleMode(c.in);
        EXPECT_EQ(group.GetStyleMode(), c.out) << c.in;
    }
}

// With the default mode the group follows the environment's icon size; an own size only takes
// effect once SetIconSizeMode(0) is called, after which environment changes are ignored.
TEST_F(GroupModel, IconSizeFollowsTheGlobalSettingOrTheOwnSize) {
    EXPECT_EQ(group.GetIconSize(), 24);
    env.IconSize(32);
    EXPECT_EQ(group.GetIconSize(), 32);
    // At icon size 32 the bottom is 37 + 71 = 108: panel height plus magnified size.
    EXPECT_EQ(group.GetSize().bottom, LineMetrics(32).panelHeight + LineMetrics(32).magnified);
    group.SetOwnIconSize(20);
    EXPECT_EQ(group.GetIconSize(), 32);
    group.SetIconSizeMode(0);
    EXPECT_EQ(group.GetIconSize(), 20);
    env.IconSize(40);
    EXPECT_EQ(group.GetIconSize(), 20);
}

// Frame and reflection follow the environment until their mode is set to 0; then the group's own
// ShowFrame and ShowReflection values decide.
TEST_F(GroupModel, FrameAndReflectionFollowGlobalOrOwnChoice) {
    env.Frame(1);
    env.Reflection(0);
    EXPECT_TRUE(group.IsFrameOn());
    EXPECT_FALSE(group.IsReflectionOn());
    group.SetFrameMode(0);
    group.SetShowFrame(0);
    group.SetReflectionMode(0);
    group.SetShowReflection(1);
    EXPECT_FALSE(group.IsFrameOn());
    EXPECT_TRUE(group.IsReflectionOn());
}

// A new group starts modified, and Paint clears the flag. An own icon size set while it is not in
// use does not mark a change. An item's needsRedraw makes NeedsRepaint report 1 without setting
// the modified flag.
TEST_F(GroupModel, ModifiedIsSetByChangesAndClearedByPaint) {
    EXPECT_EQ(group.IsModified(), 1);
    group.Paint();
    EXPECT_EQ(group.IsModified(), 0);
    EXPECT_EQ(group.NeedsRepaint(), 0);
    group.SetOwnIconSize(30);
    EXPECT_EQ(group.IsModified(), 0);
    group.SetName("x");
    EXPECT_EQ(group.IsModified(), 1);
    group.Paint();

    clTestItem* item = new clTestItem("a");
    group.AppendItem(item);
    group.Paint();
    EXPECT_EQ(group.NeedsRepaint(), 0);
    item->needsRedraw = 1;
    EXPECT_EQ(group.NeedsRepaint(), 1);
    EXPECT_EQ(group.IsModified(), 0);
}

// The frame choice reaches the items only when Paint runs, so each check is preceded by a Paint.
TEST_F(GroupModel, FrameChoiceReachesEveryItemWhenPainted) {
    std::vector<clItem*> items = AppendItems(group, 2);
    env.Frame(1);
    group.Paint();
    for (clItem* item : items)
        EXPECT_TRUE(item->IsInFrame());
    group.SetFrameMode(0);
    group.Paint();
    for (clItem* item : items)
        EXPECT_FALSE(item->IsInFrame());
}

// The deleted pointer lets the test see when the group destroys the item.
TEST_F(GroupModel, AppendAdoptsAndRemoveDeletes) {
    bool deleted = false;
    clTestItem* item = new clTestItem("a");
    item->deleted = &deleted;
    group.AppendItem(item);
    EXPECT_EQ(item->GetOwner(), &group);
    EXPECT_EQ(group.GetItemCount(), 1);
    EXPECT_EQ(group.IndexOf(item), 0);

    // An item that is not in the list is left alone.
    clTestItem stranger("b");
    // A removal that finds nothing does not pause the render thread, so stops stays 0.
    group.RemoveItem(&stranger);
    EXPECT_EQ(host.stops, 0);
    EXPECT_EQ(group.GetItemCount(), 1);

    group.RemoveItem(item);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(group.GetItemCount(), 0);
    EXPECT_EQ(host.stops, 1);
    EXPECT_EQ(host.starts, 1);
}

// While batch mode is 1, RemoveItem does not stop or start the host's render thread; once it is
// back to 0, removals pause it again.
TEST_F(GroupModel, BatchModeLeavesTheRenderThreadToTheCaller) {
    std::vector<clItem*> items = AppendItems(group, 3);
    group.SetBatchMode(1);
    group.RemoveItem(items[1]);
    EXPECT_EQ(host.stops, 0);
    EXPECT_EQ(host.starts, 0);
    group.SetBatchMode(0);
    group.RemoveItem(items[0]);
    EXPECT_EQ(host.stops, 1);
}

// UngroupItem returns 1 and removes the item with one render-thread pause. UngroupAllItems empties
// the group, stack and delimiter included, and leaves batch mode at 0.
TEST_F(GroupModel, UngroupingItemsWithoutMovedFilesRemovesThem) {
    std::vector<clItem*> items = AppendItems(group, 2);
    clTestStack* stack = new clTestStack("stack");
    group.AppendItem(stack);
    group.AppendItem(new clDelimiterItem());
    EXPECT_EQ(group.UngroupItem(items[0]), 1);
    EXPECT_EQ(group.GetItemCount(), 3);
    EXPECT_EQ(host.stops, 1);

    group.UngroupAllItems();
    EXPECT_EQ(group.GetItemCount(), 0);
    EXPECT_EQ(group.GetBatchMode(), 0);
    // Ungroup all runs in batch mode: its removals leave the render thread alone.
    EXPECT_EQ(host.stops, 1);
}

// Paint first clears the modified flag, so the check below shows that ReplaceItem sets it; the
// replaced item stays alive, so the test deletes it itself.
TEST_F(GroupModel, ReplaceSwapsTheEntryWithoutDeletingTheOldItem) {
    std::vector<clItem*> items = AppendItems(group, 3);
    bool deleted = false;
    static_cast<clTestItem*>(items[1])->deleted = &deleted;
    clTestItem* fresh = new clTestItem("new");
    group.Paint();
    EXPECT_EQ(group.ReplaceItem(items[1], fresh), 1);
    EXPECT_EQ(group.GetItem(1), fresh);
    EXPECT_EQ(fresh->GetOwner(), &group);
    EXPECT_FALSE(deleted);
    EXPECT_EQ(group.IsModified(), 1);
    delete items[1];

    clTestItem stranger("s");
    // Replacing an item that is not in the group returns 0 and leaves the list as it was.
    EXPECT_EQ(group.ReplaceItem(&stranger, &stranger), 0);
    EXPECT_EQ(group.GetItem(1), fresh);
}

// A second EnsurePlaceholder adds nothing, and the placeholder goes at the end. Without a size
// argument it has no own size; with one it takes exactly that size.
TEST_F(GroupModel, PlaceholdersAreEnsuredOnceAndRemovedInOrder) {
    std::vector<clItem*> items = AppendItems(group, 2);
    host.stored = POINT{100, 100};
    group.EnsurePlaceholder();
    group.EnsurePlaceholder();
    ASSERT_EQ(group.GetItemCount(), 3);
    clItem* placeholder = group.FindPlaceholder();
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(group.GetItem(2), placeholder);
    EXPECT_FALSE(placeholder->HasOwnSize());
    // The row grew by a cell (158 -> 170 wide): the group stays centred.
    EXPECT_EQ(host.stored.x, 94);

    group.RemovePlaceholders();
    EXPECT_EQ(group.GetItems(), items);
    EXPECT_EQ(group.FindPlaceholder(), nullptr);

    clSizeD size = {12, 34};
    group.EnsurePlaceholder(&size);
    placeholder = group.FindPlaceholder();
    ASSERT_NE(placeholder, nullptr);
    EXPECT_TRUE(placeholder->HasOwnSize());
    EXPECT_DOUBLE_EQ(placeholder->GetSize().width, 12);
    EXPECT_DOUBLE_EQ(placeholder->GetSize().height, 34);
    group.RemovePlaceholders();
}

// The width grows by one 39-pixel pitch, and the group moves left by 39 / 2 truncated to 19;
// removing the placeholder moves it back.
TEST_F(GroupModel, EnsuringAPlaceholderRecentresAWideGroup) {
    AppendItems(group, 4);
    host.stored = POINT{100, 100};
    group.EnsurePlaceholder();
    EXPECT_EQ(host.stored.x, 100 - 19); // 209 -> 248
    group.RemovePlaceholders();
    EXPECT_EQ(host.stored.x, 100);
}

// ---- moving the placeholder ----

std::vector<std::string> Captions(clGroup& g) {
    // Lists the item captions in order, showing the placeholder as "P" so the expected orders read
    // compactly.
    std::vector<std::string> out;
    for (clItem* item : g.GetItems())
        out.push_back(g.FindPlaceholder() == item ? "P" : item->GetCaption());
    return out;
}

// Relayout is called before positions are read, so the placeholder and the items have their
// places; MovePlaceholder then puts the placeholder at the slot of the item under the point.
TEST_F(GroupModel, PlaceholderMovesOverOrdinaryItems) {
    AppendItems(group, 4); // "item 0" ... "item 3"
    group.EnsurePlaceholder();
    group.Relayout();
    const double x1 = group.GetItem(1)->GetPosition().x, y = group.GetItem(1)->GetPosition().y;
    group.MovePlaceholder({x1, y});
    EXPECT_EQ(Captions(group), (std::vector<std::string>{"item 0", "P", "item 1", "item 2", "item 3"}));
    // Back toward the end: the items between shift to the front.
    group.Relayout();
    const double x3 = group.GetItem(4)->GetPosition().x;
    group.MovePlaceholder({x3, y});
    EXPECT_EQ(Captions(group), (std::vector<std::string>{"item 0", "item 1", "item 2", "item 3", "P"}));
    // Over the background only the magnification follows.
    group.MovePlaceholder({x1, 2});
    EXPECT_EQ(Captions(group), (std::vector<std::string>{"item 0", "item 1", "item 2", "item 3", "P"}));
    EXPECT_EQ(group.IsModified(), 1);
}

// A stack is passed only once the pointer crosses its centre from the placeholder's side. Before
// that, the placeholder stays where it is, since a drop there would go into the stack.
TEST_F(GroupModel, PlaceholderPassesAStackOnlyAfterItsCentre) {
    struct Case {
        int placeholderAt; // index of the placeholder among [A, S, B] before the move
        double dx;         // pointer offset from the stack's centre
        std::vector<std::string> expected;
    } cases[] = {
        {3, +4, {"A", "S", "B", "P"}}, // coming from the right, still right of the centre: a drop goes in
        {3, -4, {"A", "P", "S", "B"}}, // crossed the centre: passes
        {0, -4, {"P", "A", "S", "B"}}, // coming from the left, not yet across
        {0, +4, {"A", "S", "P", "B"}},
    };
    for (const Case& c : cases) {
        clGroupLine g{env};
        // The placeholder starts either before A or after B, depending on the case.
        if (c.placeholderAt == 0) g.EnsurePlaceholder();
        g.AppendItem(new clTestItem("A"));
        clTestStack* stack = new clTestStack("S");
        g.AppendItem(stack);
        g.AppendItem(new clTestItem("B"));
        if (c.placeholderAt == 3) g.EnsurePlaceholder();
        g.Relayout();
        const clPointD s = stack->GetPosition();
        g.MovePlaceholder({s.x + c.dx, s.y});
        EXPECT_EQ(Captions(g), c.expected) << c.placeholderAt << " " << c.dx;
    }
}

// 34 / 7 is about 4.86, so offsets of 4.5 swap and 5.5 does not; DelimiterSize(24) gives the
// placeholder its own size.
TEST_F(GroupModel, OwnSizedPlaceholderSwapsOnlyNearTheTargetCentre) {
    // A dragged delimiter's placeholder: within a seventh of the target's width (34 / 7) of its centre.
    struct Case {
        double dx;
        bool moves;
    } cases[] = {{0, true}, {4.5, true}, {-4.5, true}, {5.5, false}, {-10, false}};
    for (const Case& c : cases) {
        clGroupLine g{env};
        AppendItems(g, 3);
        clSizeD size = DelimiterSize(24);
        g.EnsurePlaceholder(&size);
        g.Relayout();
        const clPointD t = g.GetItem(1)->GetPosition();
        g.MovePlaceholder({t.x + c.dx, t.y});
        EXPECT_EQ(g.GetItem(1) == g.FindPlaceholder(), c.moves) << c.dx;
    }
}

// The host lock is taken before the thread starts, so MovePlaceholder must wait for it; after 100
// ms the placeholder is still last, and it reaches index 0 only after Unlock.
TEST_F(GroupModel, MovingThePlaceholderTakesThePaintLock) {
    AppendItems(group, 3);
    group.EnsurePlaceholder();
    group.Relayout();
    const clPointD t = group.GetItem(0)->GetPosition();
    host.lock.Lock();
    std::atomic<bool> done{false};
    std::thread mover([&] {
        group.MovePlaceholder(t);
        done = true;
    });
    Sleep(100);
    EXPECT_FALSE(done);
    EXPECT_EQ(group.GetItem(3), group.FindPlaceholder());
    host.lock.Unlock();
    mover.join();
    EXPECT_EQ(group.GetItem(0), group.FindPlaceholder());
}

// ---- other operations ----

TEST_F(GroupModel, RecycleBinsAreRefreshed) {
    // RefreshRecycleBins returns 3 for this three-item group and refreshes the one bin once.
    AppendItems(group, 2);
    clTestRecycleBin* bin = new clTestRecycleBin();
    group.AppendItem(bin);
    EXPECT_EQ(group.RefreshRecycleBins(), 3);
    EXPECT_EQ(bin->refreshes, 1);
}

// Writes a 30 x 20 PNG into a style folder; Paint clears the modified flag first, so SetStyle's
// effect on it can be seen.
TEST_F(GroupModel, StylesLoadTheirBackgroundImage) {
    TempDir dir;
    const std::string folder =
        MakeStyleFolder(dir.File("styles"), "line", "Sky", "[background]\r\nimage=bg.png\r\n");
    ASSERT_TRUE(WriteSolidPng(folder + "bg.png", 30, 20, 0xFF336699));

    group.Paint();
    clGroupStyle style;
    style.name = "Sky";
    style.backgroundImagePath = folder + "bg.png";
    group.SetStyle(style);
    ASSERT_NE(group.GetOwnBackgroundImage(), nullptr);
    EXPECT_EQ(group.GetOwnBackgroundImage()->GetWidth(), 30u);
    EXPECT_EQ(group.GetStyle().name, "Sky");
    EXPECT_EQ(group.IsBackgroundChanged(), 1);
    EXPECT_EQ(group.IsModified(), 1);

    // A picture that cannot be read leaves no image; a built-in style never has one.
    style.backgroundImagePath = folder + "missing.png";
    group.SetStyle(style);
    EXPECT_EQ(group.GetOwnBackgroundImage(), nullptr);
    style.backgroundImagePath = folder + "bg.png";
    style.builtIn = 1;
    group.SetStyle(style);
    EXPECT_EQ(group.GetOwnBackgroundImage(), nullptr);
}

// ---- returning files to the desktop ----

struct FileReturn : testing::Test {
    // Each test gets its own temporary "desktop" and "files" folders, created in the constructor.
    TempDir dir;
    std::string desktop = dir.File("desktop");
    std::string files = dir.File("files");
    // Shell file-operation flags that suppress progress, confirmation and error dialogs, so moves
    // run without user interaction.
    static constexpr unsigned kQuiet = FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_NOCONFIRMMKDIR;
    FileReturn() {
        CreateDirectoryA(desktop.c_str(), nullptr);
        CreateDirectoryA(files.c_str(), nullptr);
    }
};

// FreeNameInFolder adds " (n)" before the last extension, taking the first number not yet in use.
// report.txt and report (2).txt exist, so report (3).txt is returned. Names without an extension,
// names starting with a dot, and folders get the number at the end. The collision check ignores
// case, but the given casing is kept.
TEST_F(FileReturn, FreeNamesCountUpBeforeTheExtension) {
    WriteFileBytes(desktop + "\\report.txt", "1");
    WriteFileBytes(desktop + "\\report (2).txt", "2");
    WriteFileBytes(desktop + "\\notes", "3");
    WriteFileBytes(desktop + "\\.profile", "4");
    CreateDirectoryA((desktop + "\\old.stuff").c_str(), nullptr);
    struct Case {
        const char* name;
        bool folder;
        const char* expected;
    } cases[] = {{"report.txt", false, "report (3).txt"}, {"other.txt", false, "other.txt"},
                 {"notes", false, "notes (2)"},           {".profile", false, ".profile (2)"},
                 {"old.stuff", true, "old.stuff (2)"},    {"REPORT.TXT", false, "REPORT (3).TXT"}};
    for (const Case& c : cases)
        EXPECT_EQ(FreeNameInFolder(desktop, c.name, c.folder), c.expected) << c.name;
}

// The existing desktop file keeps its contents; the moved file lands under the next free name and
// disappears from its source folder.
TEST_F(FileReturn, MovingBackNeverReplacesADesktopFile) {
    WriteFileBytes(desktop + "\\report.txt", "already on the desktop");
    WriteFileBytes(files + "\\report.txt", "from the group");
    std::string moved;
    ASSERT_TRUE(MoveIntoFolder(files + "\\report.txt", desktop, kQuiet, moved));
    EXPECT_EQ(moved, desktop + "\\report (2).txt");
    EXPECT_EQ(ReadFileBytes(desktop + "\\report.txt"), "already on the desktop");
    EXPECT_EQ(ReadFileBytes(moved), "from the group");
    EXPECT_FALSE(PathExists(files + "\\report.txt"));

    // A second file of the same name takes the next free number.
    WriteFileBytes(files + "\\report.txt", "again");
    ASSERT_TRUE(MoveIntoFolder(files + "\\report.txt", desktop, kQuiet, moved));
    EXPECT_EQ(moved, desktop + "\\report (3).txt");
    EXPECT_EQ(ReadFileBytes(desktop + "\\report (2).txt"), "from the group");
}

// A folder that collides is moved as a whole under a numbered name, not merged with the existing
// one.
TEST_F(FileReturn, FoldersMoveBackWholeUnderAFreeName) {
    CreateDirectoryA((desktop + "\\Photos").c_str(), nullptr);
    WriteFileBytes(desktop + "\\Photos\\a.jpg", "desk");
    CreateDirectoryA((files + "\\Photos").c_str(), nullptr);
    WriteFileBytes(files + "\\Photos\\a.jpg", "group");
    std::string moved;
    ASSERT_TRUE(MoveIntoFolder(files + "\\Photos", desktop, kQuiet, moved));
    EXPECT_EQ(moved, desktop + "\\Photos (2)");
    EXPECT_EQ(ReadFileBytes(desktop + "\\Photos\\a.jpg"), "desk");
    EXPECT_EQ(ReadFileBytes(desktop + "\\Photos (2)\\a.jpg"), "group");
}

// A missing source returns false and leaves moved unchanged; a source path of 270 or more
// characters is longer than MAX_PATH (260).
TEST_F(FileReturn, MissingAndOverlongPathsAreNotMoved) {
    std::string moved = "unchanged";
    EXPECT_FALSE(MoveIntoFolder(files + "\\nothing.txt", desktop, kQuiet, moved));
    EXPECT_EQ(moved, "unchanged");
    const std::string longPath = files + "\\" + std::string(270 - files.size(), 'x') + ".txt";
    EXPECT_FALSE(MoveIntoFolder(longPath, desktop, kQuiet, moved));
    // A name that only becomes too long with its number is refused too.
    const std::string name = std::string(MAX_PATH - 2 - desktop.size() - 1 - 4, 'y') + ".txt";
    ASSERT_LT((files + "\\" + name).size(), size_t(MAX_PATH));
    WriteFileBytes(files + "\\" + name, "a");
    WriteFileBytes(desktop + "\\" + name, "b");
    // The refusal is checked only if the desktop copy could be created at that length.
    if (PathExists(desktop + "\\" + name)) {
        EXPECT_FALSE(MoveIntoFolder(files + "\\" + name, desktop, kQuiet, moved));
        EXPECT_EQ(ReadFileBytes(desktop + "\\" + name), "b");
    }
}

} // namespace
