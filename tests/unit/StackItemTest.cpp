/*
 * Tests for stack items. They draw a stack into a 64 x 64 bitmap, with or without a frame and with
 * a member picture or only a faint plate. They also check how adding, removing, cloning, storing,
 * ungrouping and dropping treat the stack's members. clPictureLink supplies members with a known
 * solid picture, so each pixel At reads back can be traced to its source.
 */
#include "groups/GroupLine.h"
#include "groupwindow/GroupDropTarget.h"
#include "store/ItemRecords.h"
#include "items/LinkItem.h"
#include "items/StackItem.h"
#include "GroupTestSupport.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

#include <shellapi.h>
#include <memory>

namespace {

// A link item with a solid picture of one colour (none for 0), so the stack's icon can be told from
// its plate.
class clPictureLink : public clLinkItem {
public:
    // Colour 0 leaves picture null, which gives the frame-only test a member with no picture at
    // all.
    explicit clPictureLink(Gdiplus::ARGB colour) : clLinkItem(std::string()) {
        Gdiplus::Bitmap* picture = nullptr;
        if (colour) {
            picture = new Gdiplus::Bitmap(32, 32, PixelFormat32bppARGB);
            Gdiplus::Graphics g(picture);
            g.Clear(Gdiplus::Color(colour));
        }
        SetPicture(picture);
    }
};

// Returns the pixel as packed ARGB with alpha in the top byte, which is why the tests shift by 24
// and mask with 0xFFFFFF.
Gdiplus::ARGB At(Gdiplus::Bitmap& b, int x, int y) {
    Gdiplus::Color c;
    b.GetPixel(x, y, &c);
    return c.GetValue();
}

// A 48 x 48 stack drawn centred in a 64 x 64 picture: item corner (8, 8).
struct StackDrawing : testing::Test {
    clTestEnvironment env;
    Gdiplus::Bitmap target{64, 64, PixelFormat32bppARGB};
    clStackItem stack;

    StackDrawing() {
        stack.SetSize({48, 48});
        // The position is the centre: (32, 32) minus half of 48 puts the item's corner at (8, 8).
        stack.SetPosition({32, 32});
    }
    void Draw() {
        Gdiplus::Graphics g(&target);
        g.Clear(Gdiplus::Color(0));
        stack.Draw(g, ReadLookSettings(env.Settings()));
    }
    // The marker's middle lies one pixel under the icon rectangle, centred on it.
    Gdiplus::ARGB Marker(bool inFrame) {
        // In a frame the icon rectangle is inset 5 and is 38 wide, so the marker is at x 8 + 5 +
        // 19 = 32 and y 8 + 5 + 38 + 1 = 52. Without a frame the rectangle is inset 2, 44 wide and
        // ends at y 52, so the marker is at (32, 53).
        return inFrame ? At(target, 8 + 5 + 38 / 2, 8 + 5 + 38 + 1) : At(target, 8 + 2 + 44 / 2, 8 + 44 + 1);
    }
};

} // namespace

TEST_F(StackDrawing, EmptyStackShowsPlateContourAndMarkerWithoutFrame) {
    stack.SetInFrame(false);
    Draw();
    // (8, 32) lies on the left edge of the 48 x 48 item, outside the icon rectangle.
    EXPECT_GT(At(target, 8, 32) >> 24, 0u) << "contour on the left edge";
    EXPECT_GT(At(target, 32, 20) >> 24, 0u) << "plate inside";
    EXPECT_LT(At(target, 32, 20) >> 24, 60u) << "the plate is faint: there is no icon";
    EXPECT_EQ(Marker(true) >> 24, 255u);
    EXPECT_EQ(Marker(true) & 0xFFFFFF, 0xFFFFFFu) << "the marker is white";
    EXPECT_EQ(stack.needsRedraw.load(), 0);
}

TEST_F(StackDrawing, FirstMemberPictureWithoutFrameAndHalfAlpha) {
    stack.SetInFrame(false);
    // Blue, then green: only the first member's blue is expected at (32, 24), so the second
    // member's picture never shows.
    stack.AddItem(new clPictureLink(0xFF0000FF));
    stack.AddItem(new clPictureLink(0xFF00FF00));
    Draw();
    EXPECT_EQ(At(target, 32, 24), 0xFF0000FFu) << "the first member's picture fills the icon rectangle";
    EXPECT_EQ(At(target, 8, 32) >> 24, 0u) << "no contour outside the icon without a frame";
    EXPECT_EQ(Marker(false), 0xFFFFFFFFu);

    // Alpha 128 is expected to halve the icon's alpha, within 3 to allow for rounding.
    stack.SetAlpha(128);
    Draw();
    const Gdiplus::ARGB icon = At(target, 32, 24);
    EXPECT_NEAR(int(icon >> 24), 128, 3);
    // Outline and fill overlap on the tiny marker, so it ends up between half and three quarters.
    EXPECT_GE(int(Marker(false) >> 24), 120);
    EXPECT_LE(int(Marker(false) >> 24), 200);
}

TEST_F(StackDrawing, MemberWithoutPictureShowsOnlyTheFrame) {
    stack.SetInFrame(true);
    stack.AddItem(new clPictureLink(0));
    Draw();
    EXPECT_GT(At(target, 8, 32) >> 24, 0u);
    EXPECT_LT(At(target, 32, 24) >> 24, 60u) << "only the faint plate where the icon would be";
    EXPECT_EQ(Marker(true) & 0xFFFFFF, 0xFFFFFFu);
}

TEST(StackItem, AddingKeepsOneEntryAndTheMemberSize) {
    clStackItem stack;
    auto* link = new clLinkItem(std::string());
    link->SetSize({32, 32});
    stack.AddItem(link);
    // Adding the same pointer twice, and then a null, is expected to leave one entry.
    stack.AddItem(link);
    stack.AddItem(nullptr);
    ASSERT_EQ(stack.GetItems().size(), 1u);
    // A 32 x 32 member is expected to come out 40 x 40 after joining, so the stack sets its
    // members' size.
    EXPECT_EQ(link->GetSize().width, 40);
    EXPECT_EQ(link->GetSize().height, 40);

    clLinkItem stranger{std::string()};
    stack.RemoveItem(&stranger); // not a member: ignored
    EXPECT_EQ(stack.GetItems().size(), 1u);
    stack.RemoveItem(link);
    EXPECT_TRUE(stack.GetItems().empty());
}

TEST(StackItem, CloneCopiesMembersCaptionAndShowMode) {
    clStackItem stack;
    stack.SetCaption("Tools");
    stack.SetShowMode(clStackItem::kFan);
    auto* a = new clLinkItem(std::string("C:\\windows\\notepad.exe"));
    a->SetCaption("Notepad");
    stack.AddItem(a);
    // CSIDL_DRIVES gives a special-folder member, so the clone must copy a second kind of link
    // item.
    stack.AddItem(CreateSpecialFolderItem(CSIDL_DRIVES));
    std::unique_ptr<clItem> copy(stack.Clone());
    auto* clone = dynamic_cast<clStackItem*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetCaption(), "Tools");
    EXPECT_EQ(clone->GetShowMode(), clStackItem::kFan);
    const auto members = clone->GetItems();
    ASSERT_EQ(members.size(), 2u);
    EXPECT_NE(members[0], a) << "members are copies";
    EXPECT_EQ(members[0]->GetCaption(), "Notepad");
    EXPECT_EQ(members[1]->GetTargetKind(), clLinkItem::kSpecialFolder);
    // Cloned members are expected at the member size of 40 as well.
    for (clLinkItem* m : members)
        EXPECT_EQ(m->GetSize().width, 40);
}

// Stacks go to the store with their members and come back the same, empty ones included.
TEST(StackItem, StoreRecordsRoundTrip) {
    clStackItem stack;
    stack.SetCaption("Docs");
    stack.SetShowMode(clStackItem::kHorizontal);
    auto* moved = new clLinkItem(std::string("C:\\work\\files\\a.txt"));
    moved->SetSourcePath("C:\\users\\me\\Desktop\\a.txt");
    stack.AddItem(moved);
    stack.AddItem(CreateSpecialFolderItem(CSIDL_CONTROLS));

    // DescribeItem turns the stack into a store record, and CreateItemFromRecord reads it back as
    // a new item that must again be a stack.
    std::unique_ptr<clItem> back(CreateItemFromRecord(DescribeItem(stack)));
    auto* read = dynamic_cast<clStackItem*>(back.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetCaption(), "Docs");
    EXPECT_EQ(read->GetShowMode(), clStackItem::kHorizontal);
    const auto members = read->GetItems();
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0]->GetPath(), "C:\\work\\files\\a.txt");
    EXPECT_EQ(members[0]->GetSourcePath(), "C:\\users\\me\\Desktop\\a.txt");
    EXPECT_EQ(members[1]->GetSpecialFolder(), CSIDL_CONTROLS);

    clStackItem empty;
    std::unique_ptr<clItem> emptyBack(CreateItemFromRecord(DescribeItem(empty)));
    auto* readEmpty = dynamic_cast<clStackItem*>(emptyBack.get());
    ASSERT_NE(readEmpty, nullptr);
    EXPECT_TRUE(readEmpty->GetItems().empty());
    // An empty stack whose show mode was never set reads back as kFollowSetting.
    EXPECT_EQ(readEmpty->GetShowMode(), clStackItem::kFollowSetting);
}

// Ungrouping a stack takes every member's dropped file back to the desktop, then the stack goes.
TEST(StackItem, UngroupingPutsMemberFilesBack) {
    clTestEnvironment env;
    TempDir dir;
    const std::string desktop = dir.File("Desktop"), files = dir.File("files");
    CreateDirectoryA(desktop.c_str(), nullptr);
    CreateDirectoryA(files.c_str(), nullptr);
    WriteFileBytes(files + "\\one.txt", "one");
    WriteFileBytes(files + "\\two.txt", "two");

    clGroupLine group{env};
    auto* stack = new clStackItem();
    for (const char* name : {"one.txt", "two.txt"}) {
        clLinkItem* member = CreateLinkItem(files + "\\" + name);
        member->SetSourcePath(desktop + "\\" + name);
        stack->AddItem(member);
    }
    group.AppendItem(stack);
    // The FOF flags suppress confirmation, progress and error dialogs, so the test runs
    // unattended.
    group.UngroupAllItemsTo({desktop, files, FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI});

    EXPECT_EQ(group.GetItemCount(), 0);
    EXPECT_EQ(ReadFileBytes(desktop + "\\one.txt"), "one");
    EXPECT_EQ(ReadFileBytes(desktop + "\\two.txt"), "two");
    // The desktop copies show both moves, and one.txt is also checked to be gone from files.
    EXPECT_FALSE(PathExists(files + "\\one.txt"));
}

TEST(StackItem, DroppedItemsJoinOnlyRealStacksOnce) {
    clStackItem stack;
    auto* link = new clLinkItem(std::string());
    EXPECT_TRUE(AddDroppedItemToStack(&stack, link));
    EXPECT_TRUE(AddDroppedItemToStack(&stack, link)) << "already held: taken without a second entry";
    EXPECT_EQ(stack.GetItems().size(), 1u);
    clTestStack notAStackItem;
    auto* other = new clLinkItem(std::string());
    // The refused drop leaves other with the test, which deletes it.
    EXPECT_FALSE(AddDroppedItemToStack(&notAStackItem, other));
    delete other;
}
