/*
 * Tests for dragging items between line groups and for the feedback shown while dragging. Pure
 * decision helpers pick the window under the pointer, the next drag state and the sign to show.
 * Group operations follow one drag in order: EnterDragGroup swaps the item for a placeholder in
 * its own group or appends one to another group. LeaveDragGroup takes that placeholder back out,
 * and DropIntoGroup or DropOutside then settles where the item ends up. The later tests cover the
 * sizes of drag pictures and windows, how the signs are painted onto the item picture, and the
 * timer-driven windows that follow the pointer and play the vanishing strip.
 */
#include "groups/GroupLine.h"
#include "groupwindow/ItemDrag.h"
#include "items/DragFeedback.h"
#include "items/LinkItem.h"
#include "items/PlainItems.h"
#include "items/StackItem.h"
#include "GroupTestSupport.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

#include <shellapi.h>
#include <string>
#include <vector>

namespace {

// Premultiplied 0xAARRGGBB of a picture's pixel.
uint32_t PixelAt(const clBitmap& b, int x, int y) {
    // Each pixel takes four bytes in the order blue, green, red, alpha, so x * 4 reaches the pixel
    // and the next line puts p[3] in the top byte.
    const uint8_t* p = b.GetRow(y) + x * 4;
    return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}
int AlphaAt(const clBitmap& b, int x, int y) {
    // The value is unsigned 32-bit, so shifting by 24 leaves only the alpha byte, from 0 to 255.
    return PixelAt(b, x, y) >> 24;
}

std::vector<std::string> Captions(const clGroup& group) {
    std::vector<std::string> out;
    for (clItem* item : group.GetItems())
        out.push_back(dynamic_cast<clEmptyItem*>(item) ? "_" : item->GetCaption());
    return out;
}
using Names = std::vector<std::string>;

clLinkItem* Link(const std::string& caption) {
    // Every link points at the same program, so only the caption tells links apart in the checks.
    clLinkItem* link = CreateLinkItem("C:\\windows\\notepad.exe");
    link->SetCaption(caption);
    return link;
}

clStackItem* Stack(const std::string& caption, const Names& members) {
    auto* stack = new clStackItem();
    stack->SetCaption(caption);
    for (const std::string& m : members)
        stack->AddItem(Link(m));
    return stack;
}

Names MemberCaptions(const clStackItem* stack) {
    Names out;
    for (clLinkItem* m : stack->GetItems())
        out.push_back(m->GetCaption());
    return out;
}

// Two line groups with windows stood in for: the source holds a, b, c; the target x, y.
struct ItemDrag : testing::Test {
    // The environment is declared before the groups that take it in their initialisers, and
    // members are built in declaration order, so it exists before source and target are built.
    clTestEnvironment env;
    // The hosts count stops and starts, which lets the tests see the render thread being halted
    // and resumed around changes to a group.
    clTestHost sourceHost, targetHost;
    clGroupLine source{env}, target{env};

    ItemDrag() {
        source.SetWindow(&sourceHost);
        target.SetWindow(&targetHost);
        for (const char* c : {"a", "b", "c"})
            source.AppendItem(new clTestItem(c));
        for (const char* c : {"x", "y"})
            target.AppendItem(new clTestItem(c));
        // Items get their positions here, and At and MovePlaceholder in the tests rely on those
        // laid-out positions.
        source.Relayout();
        target.Relayout();
    }
    clItem* In(clGroup& g, int i) { return g.GetItem(i); }
    clPointD At(clGroup& g, int i) { return g.GetItem(i)->GetPosition(); }
};

TEST(ItemDragDecisions, LaterWindowWinsWhereWindowsOverlap) {
    // The first two rectangles overlap from 50 to 100. At (60, 60) and at (99, 99) both contain
    // the cursor, and the later one, index 1, wins. (200, 10) hits none, and (400, 10) lies on the
    // third rectangle's right edge, which counts as outside.
    const std::vector<RECT> rects = {{0, 0, 100, 100}, {50, 50, 150, 150}, {300, 0, 400, 50}};
    struct Case {
        POINT cursor;
        int found;
    } cases[] = {
        {{10, 10}, 0},  {{60, 60}, 1},   {{120, 120}, 1},
        {{310, 10}, 2}, {{200, 10}, -1}, {{400, 10}, -1}, // the right edge is outside
        {{99, 99}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TopmostWindowAt(rects, c.cursor), c.found) << c.cursor.x << "," << c.cursor.y;
    // With no windows at all the answer is -1, not an index.
    EXPECT_EQ(TopmostWindowAt({}, {0, 0}), -1);
}

TEST(ItemDragDecisions, StateAndFeedbackFollowWhatIsUnderThePointer) {
    struct Case {
        int state;
        bool overStack, own, delimiter;
        int next;
        clDragFeedback feedback;
    } cases[] = {
        {kDragOwnGroup, false, true, false, kDragOwnGroup, clDragFeedback::Plain},
        {kDragOtherGroup, false, false, false, kDragOtherGroup, clDragFeedback::Plus},
        {kDragOwnGroup, true, true, false, kDragOverStack, clDragFeedback::Arrow},
        {kDragOtherGroup, true, false, false, kDragOverStack, clDragFeedback::Arrow},
        {kDragOverStack, false, true, false, kDragOwnGroup, clDragFeedback::Plain},
        {kDragOverStack, false, false, false, kDragOtherGroup, clDragFeedback::Plus},
        {kDragOtherGroup, true, false, true, kDragDelimiter, clDragFeedback::Plain},
        {kDragDelimiter, false, false, true, kDragDelimiter, clDragFeedback::Plain},
    };
    for (const Case& c : cases) {
        // Being over a stack gives kDragOverStack whether or not the group is the item's own. When
        // the delimiter flag is also set, the result is kDragDelimiter instead. Off the stack, the
        // own flag chooses between kDragOwnGroup (Plain) and kDragOtherGroup (Plus).
        const int next = MoveDragState(c.state, c.overStack, c.own, c.delimiter);
        EXPECT_EQ(next, c.next) << c.state << c.overStack << c.own << c.delimiter;
        EXPECT_EQ(FeedbackInGroup(next), c.feedback) << c.state;
    }
    EXPECT_EQ(FeedbackOutside(true), clDragFeedback::Minus);
    EXPECT_EQ(FeedbackOutside(false), clDragFeedback::Item);
}

TEST_F(ItemDrag, EnteringTheOwnGroupLeavesAPlaceholderInTheItemsPlaceOnce) {
    clItem* b = In(source, 1);
    // Entering the own group takes b out of the list (IndexOf gives -1) but keeps it owned by the
    // group, so it can be put back later.
    EXPECT_EQ(EnterDragGroup(source, b), kDragOwnGroup);
    EXPECT_EQ(Captions(source), (Names{"a", "_", "c"}));
    EXPECT_EQ(source.IndexOf(b), -1);
    EXPECT_EQ(b->GetOwner(), &source);
    EXPECT_FALSE(In(source, 1)->HasOwnSize());
    // A second entry finds the placeholder already there and adds no other one.
    EXPECT_EQ(EnterDragGroup(source, b), kDragOwnGroup);
    EXPECT_EQ(Captions(source), (Names{"a", "_", "c"}));
    // Puts b back so the group holds it again when the test ends.
    DropOutside(source, b, false, {});
}

TEST_F(ItemDrag, EnteringAnotherGroupAppendsOnePlaceholder) {
    clItem* a = In(source, 0);
    EnterDragGroup(source, a);
    EXPECT_EQ(EnterDragGroup(target, a), kDragOtherGroup);
    EXPECT_EQ(EnterDragGroup(target, a), kDragOtherGroup);
    EXPECT_EQ(Captions(target), (Names{"x", "y", "_"}));
    EXPECT_FALSE(target.FindPlaceholder()->HasOwnSize());

    // Leaving another group removes its placeholder completely.
    EXPECT_EQ(LeaveDragGroup(target, a), kDragOutside);
    EXPECT_EQ(Captions(target), (Names{"x", "y"}));
    // Leaving the own group keeps the gap at index 0, which is where DropOutside without removal
    // puts a back.
    EXPECT_EQ(LeaveDragGroup(source, a), kDragOutside);
    EXPECT_EQ(Captions(source), (Names{"_", "b", "c"})) << "the own group keeps the gap";
    DropOutside(source, a, false, {});
    EXPECT_EQ(Captions(source), (Names{"a", "b", "c"}));
}

TEST_F(ItemDrag, ADraggedDelimitersPlaceholderKeepsTheDelimitersSize) {
    auto* delimiter = new clDelimiterItem();
    delimiter->SetCaption("|");
    source.AppendItem(delimiter);
    source.Relayout();
    // The size is read before the drag, because entering the group takes the delimiter out of the
    // list.
    const clSizeD size = delimiter->GetSize();
    EnterDragGroup(source, delimiter);
    clItem* own = source.FindPlaceholder();
    ASSERT_NE(own, nullptr);
    // Unlike an ordinary item's placeholder, a delimiter's placeholder carries its own size: the
    // width is checked here and the height in the other group.
    EXPECT_TRUE(own->HasOwnSize());
    EXPECT_EQ(own->GetSize().width, size.width);
    EnterDragGroup(target, delimiter);
    clItem* other = target.FindPlaceholder();
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(other->HasOwnSize());
    EXPECT_EQ(other->GetSize().height, size.height);
    // Dropping into the target also closes the gap in the source, which returns to a, b, c.
    DropIntoGroup(source, target, delimiter, other->GetPosition());
    EXPECT_EQ(Captions(target), (Names{"x", "y", "|"}));
    EXPECT_EQ(Captions(source), (Names{"a", "b", "c"}));
}

TEST_F(ItemDrag, DroppingOnTheRightNeighbourSwapsAndDroppingInPlaceKeepsTheOrder) {
    clItem* a = In(source, 0);
    EnterDragGroup(source, a);
    const clPointD overB = At(source, 1);
    // Moving the placeholder onto b's position puts the gap after b, so dropping a there swaps the
    // two.
    source.MovePlaceholder(overB);
    EXPECT_EQ(DropIntoGroup(source, source, a, overB), clDropResult::Landed);
    EXPECT_EQ(Captions(source), (Names{"b", "a", "c"}));
    EXPECT_EQ(a->GetOwner(), &source);

    // The swap changed the order, so the group is laid out again before At reads c's new position.
    source.Relayout();
    clItem* c = In(source, 2);
    EnterDragGroup(source, c);
    const clPointD home = At(source, 2);
    // Resting on its own gap and dropping there leaves the order as it was.
    source.MovePlaceholder(home);
    EXPECT_EQ(DropIntoGroup(source, source, c, home), clDropResult::Landed);
    EXPECT_EQ(Captions(source), (Names{"b", "a", "c"}));
}

TEST_F(ItemDrag, DroppingIntoAnotherGroupMovesTheItemToThePlaceholder) {
    clItem* b = In(source, 1);
    EnterDragGroup(source, b);
    EnterDragGroup(target, b);
    const clPointD overX = At(target, 0);
    // Resting on x's position puts the placeholder before x.
    target.MovePlaceholder(overX);
    EXPECT_EQ(Captions(target), (Names{"_", "x", "y"}));
    EXPECT_EQ(DropIntoGroup(source, target, b, overX), clDropResult::Landed);
    EXPECT_EQ(Captions(target), (Names{"b", "x", "y"}));
    EXPECT_EQ(Captions(source), (Names{"a", "c"}));
    EXPECT_EQ(b->GetOwner(), &target);
}

TEST_F(ItemDrag, ATargetWithoutPlaceholderStillTakesTheItem) {
    clItem* a = In(source, 0);
    EnterDragGroup(source, a);
    const int stops = targetHost.stops;
    // The target was never entered and the point is off every item, so the item is appended at the
    // end.
    EXPECT_EQ(DropIntoGroup(source, target, a, {-50, -50}), clDropResult::Landed);
    EXPECT_EQ(Captions(target), (Names{"x", "y", "a"}));
    EXPECT_EQ(Captions(source), (Names{"b", "c"}));
    EXPECT_GT(targetHost.stops, stops) << "appending stops the render thread";
}

struct ItemDragStacks : ItemDrag {
    // Default member initialisers run before the constructor body, so tools exists when the body
    // appends it and lays the target out again.
    clStackItem* tools = Stack("tools", {"t1", "t2"});
    ItemDragStacks() {
        target.AppendItem(tools);
        target.Relayout();
    }
    // Enters the target and rests on the stack's centre, where a drop goes into the stack.
    clPointD OverStack(clItem* dragged) {
        EnterDragGroup(target, dragged);
        const clPointD p = tools->GetPosition();
        target.MovePlaceholder(p);
        // Confirms that the point really hits the stack; otherwise the IntoStack checks would be
        // testing a different case.
        EXPECT_EQ(target.ItemAt(p), tools);
        return p;
    }
};

TEST_F(ItemDragStacks, ALinkDroppedOnAStackJoinsIt) {
    clLinkItem* link = Link("l");
    source.AppendItem(link);
    source.Relayout();
    EnterDragGroup(source, link);
    const clPointD p = OverStack(link);
    EXPECT_EQ(DropIntoGroup(source, target, link, p), clDropResult::IntoStack);
    EXPECT_EQ(MemberCaptions(tools), (Names{"t1", "t2", "l"}));
    EXPECT_EQ(Captions(target), (Names{"x", "y", "tools"})) << "no placeholder is left behind";
    EXPECT_EQ(Captions(source), (Names{"a", "b", "c"}));
    // Joining a stack resizes the link to the stack member size.
    EXPECT_EQ(link->GetSize().width, kStackMemberSize);
}

TEST_F(ItemDragStacks, AStackDroppedOnAStackHandsOverItsMembersAndGoes) {
    clStackItem* more = Stack("more", {"m1", "m2"});
    // Giving one member a source path lets the test check that the path survives the hand-over to
    // the other stack.
    more->GetItems()[0]->SetSourcePath("C:\\somewhere\\m1.txt");
    source.AppendItem(more);
    source.Relayout();
    EnterDragGroup(source, more);
    const clPointD p = OverStack(more);
    EXPECT_EQ(DropIntoGroup(source, target, more, p), clDropResult::IntoStack);
    EXPECT_EQ(MemberCaptions(tools), (Names{"t1", "t2", "m1", "m2"}));
    EXPECT_EQ(tools->GetItems()[2]->GetSourcePath(), "C:\\somewhere\\m1.txt");
    EXPECT_EQ(Captions(source), (Names{"a", "b", "c"}));
    EXPECT_EQ(Captions(target), (Names{"x", "y", "tools"}));
}

TEST_F(ItemDragStacks, ADelimiterNeverGoesIntoAStack) {
    auto* delimiter = new clDelimiterItem();
    delimiter->SetCaption("|");
    source.AppendItem(delimiter);
    source.Relayout();
    EnterDragGroup(source, delimiter);
    EnterDragGroup(target, delimiter);
    const clPointD p = tools->GetPosition();
    EXPECT_EQ(DropIntoGroup(source, target, delimiter, p), clDropResult::Landed);
    EXPECT_EQ(MemberCaptions(tools), (Names{"t1", "t2"}));
    // The delimiter lands as an ordinary item after x, y and tools, at index 3, even though it was
    // dropped on the stack's position.
    EXPECT_EQ(target.IndexOf(delimiter), 3);
    EXPECT_EQ(Captions(source), (Names{"a", "b", "c"}));
}

TEST_F(ItemDrag, DroppingOutsideWithoutRemovalPutsTheItemBack) {
    clItem* b = In(source, 1);
    EnterDragGroup(source, b);
    LeaveDragGroup(source, b);
    EXPECT_EQ(DropOutside(source, b, false, {}), clDropResult::Restored);
    EXPECT_EQ(Captions(source), (Names{"a", "b", "c"}));
    EXPECT_EQ(source.FindPlaceholder(), nullptr);
}

TEST_F(ItemDrag, DroppingOutsideWithRemovalTakesTheItemAndReturnsItsFile) {
    TempDir dir;
    const std::string desktop = dir.File("Desktop"), files = dir.File("files");
    CreateDirectoryA(desktop.c_str(), nullptr);
    CreateDirectoryA(files.c_str(), nullptr);
    // The link's file sits in the files folder, while its source path names the desktop; removal
    // is expected to move the file back there.
    WriteFileBytes(files + "\\note.txt", "dropped earlier");
    clLinkItem* note = CreateLinkItem(files + "\\note.txt");
    note->SetCaption("note");
    note->SetSourcePath(desktop + "\\note.txt");
    source.AppendItem(note);
    source.Relayout();
    bool deleted = false;
    // The test item sets this flag when it is deleted, which tells the two removals apart.
    dynamic_cast<clTestItem*>(In(source, 0))->deleted = &deleted;

    EnterDragGroup(source, note);
    LeaveDragGroup(source, note);
    const int stops = sourceHost.stops, starts = sourceHost.starts;
    // These shell flags suppress confirmation, progress and error dialogs, so the file move runs
    // without user input.
    const clUngroupTarget back{desktop, files, FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI};
    // Removal stops and restarts the render thread, moves note.txt back to the desktop and takes
    // only the dragged item out of the group.
    EXPECT_EQ(DropOutside(source, note, true, back), clDropResult::Removed);
    EXPECT_EQ(Captions(source), (Names{"a", "b", "c"}));
    EXPECT_EQ(ReadFileBytes(desktop + "\\note.txt"), "dropped earlier");
    EXPECT_FALSE(PathExists(files + "\\note.txt"));
    EXPECT_GT(sourceHost.stops, stops);
    EXPECT_GT(sourceHost.starts, starts);
    EXPECT_FALSE(deleted) << "only the dragged item goes";

    clItem* a = In(source, 0);
    EnterDragGroup(source, a);
    // Removing a directly after entering the group, without leaving it first, also deletes the
    // item and closes its gap.
    EXPECT_EQ(DropOutside(source, a, true, back), clDropResult::Removed);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(Captions(source), (Names{"b", "c"}));
}

TEST(ItemDragGeometry, PicturesAndWindowsAreSizedAndPlacedFromTheItem) {
    // The picture is 10 pixels larger than the item after rounding up: 34 gives 44, and 34.5 gives
    // 35 + 10 = 45.
    const SIZE s = DragPictureSize({34, 34.5});
    EXPECT_EQ(s.cx, 44);
    EXPECT_EQ(s.cy, 45);

    const Gdiplus::RectF arrow = ArrowImageRect(45, 44);
    EXPECT_FLOAT_EQ(arrow.X, 11.5f); // (45 - 22) / 2
    EXPECT_FLOAT_EQ(arrow.Y, 0.0f);
    EXPECT_FLOAT_EQ(arrow.Width, 22.0f);
    EXPECT_FLOAT_EQ(arrow.Height, 22.0f);

    Gdiplus::PointF tri[3];
    // The triangle is 16 wide, from 14 to 30, with its tip at 14 + 8 = 22, 16 pixels below the
    // top.
    ArrowTriangle(45, tri);
    EXPECT_FLOAT_EQ(tri[0].X, 14.0f);
    EXPECT_FLOAT_EQ(tri[1].X, 30.0f);
    EXPECT_FLOAT_EQ(tri[2].X, 22.0f);
    EXPECT_FLOAT_EQ(tri[2].Y, 16.0f);

    // The rectangle is centred on the point with integer halves: 100 - 35 / 2 = 83 and 200 - 34 /
    // 2 = 183.
    const RECT v = VanishRect({100, 200}, {35, 34});
    EXPECT_EQ(v.left, 83);
    EXPECT_EQ(v.top, 183);
    EXPECT_EQ(v.right - v.left, 35);
    EXPECT_EQ(v.bottom - v.top, 34);

    // Centring can go negative: 10 - 33 / 2 = -6 and 10 - 32 / 2 = -6.
    const POINT c = CentredOnPointer({10, 10}, 33, 32);
    EXPECT_EQ(c.x, -6);
    EXPECT_EQ(c.y, -6);
}

TEST(ItemDragGeometry, StripsSplitIntoSquareFrames) {
    struct Case {
        int w, h, count, fw, fh;
    } cases[] = {
        {40, 400, 10, 40, 40}, {40, 90, 2, 40, 40}, {60, 40, 1, 60, 40},
        {32, 32, 1, 32, 32},   {0, 50, 1, 0, 0},    {64, 512, 8, 64, 64},
    };
    for (const Case& c : cases) {
        const clFrameStrip f = ComputeFrames(c.w, c.h);
        EXPECT_EQ(f.count, c.count) << c.w << "x" << c.h;
        EXPECT_EQ(f.width, c.fw) << c.w << "x" << c.h;
        EXPECT_EQ(f.height, c.fh) << c.w << "x" << c.h;
    }
    // Frame 2 of the 40-pixel frames covers rows 2 * 40 = 80 to 120.
    const RECT third = FrameSourceRect(ComputeFrames(40, 400), 2);
    EXPECT_EQ(third.top, 80);
    EXPECT_EQ(third.bottom, 120);
    EXPECT_EQ(third.right, 40);
}

TEST(ItemDragPictures, ADelimiterIsAWhiteBarOnAFaintBacking) {
    clDelimiterItem delimiter;
    delimiter.SetSize({12, 34});
    clBitmap picture;
    DrawDragItemPicture(delimiter, clLookSettings(), picture);
    const SIZE s = DragPictureSize(delimiter.GetSize());
    ASSERT_EQ(picture.GetWidth(), s.cx);
    ASSERT_EQ(picture.GetHeight(), s.cy);
    EXPECT_EQ(PixelAt(picture, s.cx / 2, s.cy / 2), 0xFFFFFFFFu);
    // Away from the bar, the backing has alpha 1 and no colour, which keeps the corner barely
    // visible.
    EXPECT_EQ(PixelAt(picture, 1, 1), 0x01000000u);
}

TEST(ItemDragPictures, SignsAreDrawnOverTheItemPicture) {
    clDragPictures pictures;
    pictures.item.Resize(44, 44);
    pictures.item.Fill(0xFF0000FF); // opaque red
    // With no arrow image, the arrow picture gets a drawn triangle instead.
    MakeFeedbackPictures(pictures, nullptr);
    for (const clBitmap* b : {&pictures.plain, &pictures.plus, &pictures.arrow, &pictures.minus}) {
        EXPECT_EQ(b->GetWidth(), 44);
        EXPECT_EQ(PixelAt(*b, 40, 40), 0xFFFF0000u) << "the item shows through away from the sign";
    }
    // The plain picture gets no badge, so the spot where the others show white stays red.
    EXPECT_EQ(PixelAt(pictures.plain, 7, 7), 0xFFFF0000u);
    // The badge's bars are white; only the plus has the upright one.
    EXPECT_EQ(PixelAt(pictures.plus, 5, 7) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(PixelAt(pictures.minus, 5, 7) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(PixelAt(pictures.plus, 7, 4) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_NE(PixelAt(pictures.minus, 7, 4) & 0xFFFFFF, 0xFFFFFFu);
    // Without the arrow image a green triangle points down at the top centre: x = (44 - 16) / 2.
    // Green at alpha 100 over the red item.
    const uint32_t tip = PixelAt(pictures.arrow, 22, 5);
    // Green at alpha 100 over opaque red leaves red at 255 * 155 / 255 = 155 and green at 100.
    EXPECT_NEAR(int((tip >> 16) & 0xFF), 155, 2) << std::hex << tip;
    EXPECT_NEAR(int((tip >> 8) & 0xFF), 100, 2) << std::hex << tip;

    Gdiplus::Bitmap blue(8, 8, PixelFormat32bppARGB);
    {
        Gdiplus::Graphics g(&blue);
        g.Clear(Gdiplus::Color(255, 0, 0, 255));
    }
    // The 22 x 22 image sits at x from (44 - 22) / 2 = 11 at the top, so (22, 10) falls inside it
    // while (22, 30) and (5, 5) still show the item.
    MakeFeedbackPictures(pictures, &blue);
    EXPECT_EQ(PixelAt(pictures.arrow, 22, 10), 0xFF0000FFu) << "the image fills the top centre";
    EXPECT_EQ(PixelAt(pictures.arrow, 22, 30), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(pictures.arrow, 5, 5), 0xFFFF0000u);
}

RECT WindowRect(HWND w) {
    RECT r;
    GetWindowRect(w, &r);
    return r;
}

TEST(DragFeedbackWindows, TheTracingWindowFollowsThePointerWithItsPicture) {
    clMouseTracingWnd tracing;
    ASSERT_NE(tracing.GetSafeHwnd(), nullptr);
    EXPECT_FALSE(IsWindowVisible(tracing));
    EXPECT_EQ(PixelAt(tracing.GetPicture(), 0, 0), 0x64646464u);
    RECT r = WindowRect(tracing);
    EXPECT_EQ(r.right - r.left, 32);

    // Hiding a window that is already hidden changes nothing and leaves it inactive.
    tracing.Hide(); // hidden already: nothing
    EXPECT_FALSE(tracing.IsActive());
    SetCursorPos(300, 200);
    tracing.Show();
    EXPECT_TRUE(tracing.IsActive());
    EXPECT_TRUE(IsWindowVisible(tracing));
    POINT cursor;
    GetCursorPos(&cursor);
    r = WindowRect(tracing);
    // The default picture is 32 wide, so the window's corner sits 16 pixels above and left of the
    // pointer.
    EXPECT_EQ(r.left, cursor.x - 16);
    EXPECT_EQ(r.top, cursor.y - 16);
    // Showing an active window again keeps it active.
    tracing.Show();
    EXPECT_TRUE(tracing.IsActive());

    clBitmap larger;
    larger.Resize(60, 40);
    larger.Fill(0x80000080);
    tracing.SetPicture(larger);
    const RECT grown = WindowRect(tracing);
    // A new picture resizes the window around its current top-left corner; centring waits for the
    // next timer tick.
    EXPECT_EQ(grown.left, r.left) << "grows from its top-left corner";
    EXPECT_EQ(grown.right - grown.left, 60);
    EXPECT_EQ(grown.bottom - grown.top, 40);
    EXPECT_EQ(PixelAt(tracing.GetPicture(), 30, 20), PixelAt(larger, 30, 20));
    EXPECT_TRUE(tracing.IsActive());

    // The timer message is sent directly with id 1, so the test need not wait for a real tick.
    SendMessageA(tracing, WM_TIMER, 1, 0); // the next tick centres it again
    GetCursorPos(&cursor);
    r = WindowRect(tracing);
    // Centring the 60 x 40 picture puts the corner at 60 / 2 = 30 and 40 / 2 = 20 from the
    // pointer.
    EXPECT_EQ(r.left, cursor.x - 30);
    EXPECT_EQ(r.top, cursor.y - 20);

    tracing.Hide();
    EXPECT_FALSE(tracing.IsActive());
    EXPECT_FALSE(IsWindowVisible(tracing));
}

// A strip whose frame i has the blue level 10 * (i + 1).
void FillStrip(clBitmap& strip, int w, int frames, int frameHeight) {
    strip.Resize(w, frames * frameHeight);
    for (int i = 0; i < frames; ++i)
        for (int y = 0; y < frameHeight; ++y)
            for (int x = 0; x < w; ++x) {
                // Frames are filled one after another down the strip; bytes are blue, green, red,
                // alpha, so PixelAt reads 0xFF0000 plus the blue level.
                uint8_t* p = strip.GetRow(i * frameHeight + y) + x * 4;
                p[0] = uint8_t(10 * (i + 1));
                p[1] = p[2] = 0;
                p[3] = 255;
            }
}

TEST(DragFeedbackWindows, TheVanishingWindowPlaysEachFrameOnceThenHides) {
    clDisappearingWnd vanish;
    ASSERT_NE(vanish.GetSafeHwnd(), nullptr);
    // Before any picture is set, there is one frame.
    EXPECT_EQ(vanish.GetFrames().count, 1);
    clBitmap strip;
    FillStrip(strip, 40, 10, 40);
    vanish.SetPicture(strip);
    EXPECT_EQ(vanish.GetFrames().count, 10);
    vanish.MoveTo({100, 100, 140, 140});

    vanish.Play();
    EXPECT_TRUE(vanish.IsPlaying());
    EXPECT_TRUE(IsWindowVisible(vanish));
    // The surface stays clear until the first tick draws a frame.
    EXPECT_EQ(AlphaAt(vanish.GetSurface(), 20, 20), 0) << "starts transparent";
    clBitmap other;
    FillStrip(other, 40, 2, 40);
    // While playing, both SetPicture and Play are ignored, so the 10-frame strip keeps running.
    vanish.SetPicture(other); // ignored while playing
    EXPECT_EQ(vanish.GetFrames().count, 10);
    vanish.Play(); // ignored too
    for (int i = 0; i < 10; ++i) {
        SendMessageA(vanish, WM_TIMER, 1, 0);
        // Tick i shows frame i, whose blue level is 10 * (i + 1).
        EXPECT_EQ(PixelAt(vanish.GetSurface(), 20, 20), 0xFF000000u | uint32_t(10 * (i + 1))) << i;
        EXPECT_TRUE(IsWindowVisible(vanish)) << i;
    }
    // The eleventh tick, after the last frame, stops playback, hides the window and resets the
    // frame index to 0, but leaves frame 10 (blue 100) on the surface.
    SendMessageA(vanish, WM_TIMER, 1, 0);
    EXPECT_FALSE(vanish.IsPlaying());
    EXPECT_FALSE(IsWindowVisible(vanish));
    EXPECT_EQ(vanish.GetFrameIndex(), 0);
    EXPECT_EQ(PixelAt(vanish.GetSurface(), 20, 20), 0xFF000064u) << "the last frame is not cleared";
}

TEST(DragFeedbackWindows, AFrameFillsTheSquareAtTheTopOfATallWindow) {
    clDisappearingWnd vanish;
    clBitmap strip;
    FillStrip(strip, 20, 2, 20);
    vanish.SetPicture(strip);
    // The 20 x 20 frames are scaled to the 40-pixel width, so frame 0 covers rows 0 to 39 and the
    // last 20 rows stay transparent.
    vanish.MoveTo({50, 50, 90, 110}); // 40 x 60: frames scaled to 40 x 40
    vanish.Play();
    SendMessageA(vanish, WM_TIMER, 1, 0);
    const clBitmap& s = vanish.GetSurface();
    ASSERT_EQ(s.GetWidth(), 40);
    ASSERT_EQ(s.GetHeight(), 60);
    EXPECT_EQ(PixelAt(s, 39, 39), 0xFF00000Au);
    EXPECT_EQ(AlphaAt(s, 20, 45), 0) << "below the square stays transparent";

    clDisappearingWnd empty;
    clBitmap none;
    none.Resize(0, 0);
    // An empty picture falls back to one 32-pixel-wide frame.
    empty.SetPicture(none);
    EXPECT_EQ(empty.GetFrames().count, 1);
    EXPECT_EQ(empty.GetFrames().width, 32);
}

} // namespace
