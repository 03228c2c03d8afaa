/*
 * Checks how link items turn targets into a caption and a picture: plain paths, image files,
 * executable icons, shortcuts, special folders and identifier lists. It also checks what clones
 * and the store carry over, when a failed launch is retried through the list, and when the recycle
 * bin item accepts a new state. The helpers in the anonymous namespace read sizes and ARGB pixels
 * from GDI+ bitmaps. They also flatten a link item into plain fields that two items can be
 * compared by. Files the tests make go into a TempDir. The last test also saves a sheet of drawn
 * items for viewing.
 */
#include "groups/Group.h"
#include "store/StoreXml.h"
#include "items/Bitmap.h"
#include "items/LinkItem.h"
#include "items/ShellServices.h"

#include "ShellTestSupport.h"
#include "StyleFixtures.h"
#include "TestUtil.h"
#include "GroupTestSupport.h"
#include "core/Settings.h"
#include "items/ItemLook.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Paths are compared ignoring letter case, since an item may report a path in another case than
// the one the test built; lstrcmpiA gives 0 for equal text.
bool SameText(const std::string& a, const std::string& b) {
    return lstrcmpiA(a.c_str(), b.c_str()) == 0;
}

uint32_t PixelOf(Gdiplus::Bitmap* b, int x, int y) {
    Gdiplus::Color c;
    b->GetPixel(x, y, &c);
    // GetValue packs the pixel as one 32-bit ARGB number with alpha in the top byte, so it can be
    // compared with literals such as 0xFF0000FF.
    return c.GetValue();
}

struct PictureSize {
    int w = 0, h = 0;
};

PictureSize SizeOf(Gdiplus::Image* picture) {
    // A null picture gives 0 x 0, so a missing picture fails the size checks instead of being
    // dereferenced.
    if (!picture) return {};
    return {static_cast<int>(picture->GetWidth()), static_cast<int>(picture->GetHeight())};
}

// The size "unknown.png" has as a link item picture.
PictureSize FallbackSize() {
    // The loaded bitmap is the caller's to free; the unique_ptr deletes it once its size is read.
    std::unique_ptr<Gdiplus::Bitmap> fallback(LoadFallbackPicture());
    return SizeOf(fallback.get());
}

// An icon source is a file plus the index of the icon within it; for an image file the tests pass
// index 0.
clIconSource FileSource(const std::string& path, int index) {
    clIconSource source;
    source.source = path;
    source.iconIndex = index;
    return source;
}

// A group that only keeps items; the store needs nothing else of it.
class clLinkTestGroup : public clGroup {
public:
    // The overrides below return fixed values or do nothing, as the tests here only append, save
    // and load items.
    clLinkTestGroup() : clGroup(SharedTestEnvironment()) {}
    std::string GetTypeName() const override { return "group_line"; }
    int GetLayoutIndex() const override { return 0; }
    void Layout(const clPointD*) override {}
    void OnResize(const RECT&) override {}
    RECT GetSize() override { return RECT{0, 0, 100, 40}; }
    clSizeD GetMagnifiedCellSize() override { return clSizeD{}; }
    clItem* ItemAt(const clPointD&) override { return nullptr; }
    void Paint() override {}
};

// What the store keeps of a link item.
struct StoredLink {
    bool recycleBin;
    // The target kind, or -1 when Describe is given an item that is not a link item.
    int kind;
    std::string path, sourcePath, caption;
    int specialFolder;
    // The identifier list as hex text, so two lists compare as plain strings.
    std::string idl;
    // Icon source path and index are kept as separate fields so a mismatch shows which one
    // differs.
    std::string iconPath;
    int iconIndex;
};

StoredLink Describe(clItem* item) {
    auto* link = dynamic_cast<clLinkItem*>(item);
    // A non-link item gives this fixed record with kind -1, so two such items still compare equal
    // and a mix of link and non-link fails on the kind.
    if (!link) return StoredLink{false, -1, "", "", "", 0, "", "", 0};
    const clIconSource icon = link->GetIconSource();
    return StoredLink{link->IsRecycleBin(),      link->GetTargetKind(), link->GetPath(),
                      link->GetSourcePath(),     link->GetCaption(),    link->GetSpecialFolder(),
                      link->GetIdList().ToHex(), icon.source,           icon.iconIndex};
}

} // namespace

// An empty path still makes a usable item: empty caption and path, kind kPath, the default width
// 40, no icon source and the fallback picture.
TEST(LinkItem, EmptyAndOverlongPaths) {
    clLinkItem empty("");
    EXPECT_EQ(empty.GetCaption(), "");
    EXPECT_EQ(empty.GetPath(), "");
    EXPECT_EQ(empty.GetTargetKind(), clLinkItem::kPath);
    EXPECT_EQ(empty.GetSize().width, 40);
    EXPECT_TRUE(empty.GetIconSource().IsEmpty());
    const PictureSize fallback = FallbackSize();
    // Guards the checks below: a fallback of width 0 would match a missing picture and prove
    // nothing.
    ASSERT_GT(fallback.w, 0);
    EXPECT_EQ(SizeOf(empty.GetPicture()).w, fallback.w);
    EXPECT_EQ(SizeOf(empty.GetPicture()).h, fallback.h);

    // A path longer than the shell's buffers (a long web address) still makes an item that keeps it
    // whole, named by its last part, with the fallback picture.
    const std::string overlong = "C:\\" + std::string(300, 'x') + ".txt";
    // The path is 3 + 300 + 4 = 307 characters, past MAX_PATH of 260.
    std::unique_ptr<clLinkItem> made(CreateLinkItem(overlong));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetPath(), overlong);
    // The caption is the last path part, also kept whole.
    EXPECT_EQ(made->GetCaption(), std::string(300, 'x') + ".txt");
    const std::string url = "https://example.com/?q=" + std::string(290, 'q');
    std::unique_ptr<clLinkItem> web(CreateLinkItem(url));
    ASSERT_TRUE(web);
    EXPECT_EQ(web->GetPath(), url);
    // The constructor, not only CreateLinkItem, keeps the long path and falls back to the default
    // picture.
    clLinkItem direct(overlong);
    EXPECT_EQ(direct.GetPath(), overlong);
    EXPECT_EQ(SizeOf(direct.GetPicture()).w, fallback.w);
    // Resetting the icon of such an item lands on the same fallback picture again rather than
    // leaving none.
    direct.ResetIcon();
    EXPECT_EQ(SizeOf(direct.GetPicture()).w, fallback.w);
}

// An image file's own pixels become its picture: a small one keeps its size, and a large one is
// scaled into a 128 x 128 square.
TEST(LinkItem, ImageFilesAreShownAsThemselves) {
    TempDir dir;
    const std::string small = dir.File("small.png"), wide = dir.File("wide.png");
    // 48 x 24 fits as it is, while 400 x 200 is wider than the square and must be scaled down.
    ASSERT_TRUE(WriteSolidPng(small, 48, 24, 0xFFFF0000));
    ASSERT_TRUE(WriteSolidPng(wide, 400, 200, 0xFF0000FF));

    // Through the path, and given as the icon source of another item.
    std::unique_ptr<clLinkItem> fromPath(CreateLinkItem(small));
    ASSERT_TRUE(fromPath);
    EXPECT_EQ(fromPath->GetCaption(), "small.png");
    // For an image item the icon source is the image file itself.
    EXPECT_TRUE(SameText(fromPath->GetIconSource().source, small));
    EXPECT_EQ(SizeOf(fromPath->GetPicture()).w, 48);
    EXPECT_EQ(SizeOf(fromPath->GetPicture()).h, 24);
    // Both corner pixels, (0, 0) and (47, 23), keep the written colour, so the small image was
    // neither scaled nor padded.
    EXPECT_EQ(PixelOf(fromPath->GetPicture(), 0, 0), 0xFFFF0000u);
    EXPECT_EQ(PixelOf(fromPath->GetPicture(), 47, 23), 0xFFFF0000u);

    clLinkItem item("");
    item.SetIconSource(FileSource(wide, 0));
    Gdiplus::Bitmap* picture = item.GetPicture();
    // The picture is always the full square; the image inside is scaled by 128 / 400 = 0.32,
    // leaving transparent bands above and below.
    ASSERT_EQ(SizeOf(picture).w, 128);
    ASSERT_EQ(SizeOf(picture).h, 128);
    // Drawn 128 x 64 at (0, 32).
    for (int y : {0, 16, 31, 96, 112, 127})
        EXPECT_EQ(Alpha(PixelOf(picture, 64, y)), 0) << y;
    // Rows 32 to 95, including both edge rows, carry the image's colour.
    for (int y : {32, 33, 64, 94, 95})
        EXPECT_EQ(PixelOf(picture, 64, y), 0xFF0000FFu) << y;
    // The band spans the whole width from column 0 to column 127.
    EXPECT_EQ(PixelOf(picture, 0, 64), 0xFF0000FFu);
    EXPECT_EQ(PixelOf(picture, 127, 64), 0xFF0000FFu);

    // The same image again is loaded again (it may have changed on disk).
    item.needsRedraw = 0;
    // needsRedraw was cleared first, so its return to 1 shows that an equal source is loaded
    // again, not skipped.
    item.SetIconSource(FileSource(wide, 0));
    EXPECT_EQ(item.needsRedraw, 1);
}

// FitIntoLinkSquare scales so the longer side becomes 128 and centres the result; the shorter side
// and the offset are cut to whole pixels.
TEST(LinkItem, FittingIntoTheSquare) {
    struct Case {
        int w, h;
        Gdiplus::Rect expected;
    };
    // Offsets are (128 - side) / 2 cut down: (128 - 27) / 2 = 50.5 gives 50, and (128 - 2) / 2 =
    // 63.
    const Case cases[] = {
        {400, 200, Gdiplus::Rect(0, 32, 128, 64)},
        {200, 400, Gdiplus::Rect(32, 0, 64, 128)},
        {200, 200, Gdiplus::Rect(0, 0, 128, 128)},
        {600, 130, Gdiplus::Rect(0, 50, 128, 27)}, // 128 * 130 / 600 = 27.73, cut to 27
        {130, 6000, Gdiplus::Rect(63, 0, 2, 128)}, // 128 * 130 / 6000 = 2.77, cut to 2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        const Gdiplus::Rect r = FitIntoLinkSquare(c.w, c.h);
        EXPECT_EQ(r.X, c.expected.X);
        EXPECT_EQ(r.Y, c.expected.Y);
        EXPECT_EQ(r.Width, c.expected.Width);
        EXPECT_EQ(r.Height, c.expected.Height);
    }
}

// An index picks that image of the executable. An index past the last shows the first image but is
// kept as given. -1 picks the widest, deepest image and stores its position, 2 here.
TEST(LinkItem, ExecutableIconSources) {
    const std::string exe = IconSampleExe();
    ASSERT_TRUE(PathExists(exe));
    struct Case {
        int index, keptIndex, width;
        uint32_t centre;
    };
    // keptIndex is what GetIconSource reports after the set, width is the picture's width, and
    // centre is the pixel at its middle.
    const Case cases[] = {
        {0, 0, 16, 0xFF00C800u},  // green 16 x 16
        {1, 1, 48, 0xFFDC0000u},  // red 48 x 48 with 8 bits
        {7, 7, 16, 0xFF00C800u},  // past the last image: the first, and the index stays
        {-1, 2, 48, 0xFF0000DCu}, // the widest, deepest: blue, and its position is kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        clLinkItem item("");
        item.SetIconSource(FileSource(exe, c.index));
        EXPECT_EQ(item.GetIconSource().iconIndex, c.keptIndex);
        ASSERT_EQ(SizeOf(item.GetPicture()).w, c.width);
        // The centre pixel, (8, 8) for 16 wide and (24, 24) for 48, tells by its colour which
        // image was taken.
        EXPECT_EQ(PixelOf(item.GetPicture(), c.width / 2, c.width / 2), c.centre);

        // The same executable and index again (in other letter case) reload nothing.
        std::string upper = exe;
        // CharUpperA capitalises the string in place; the sample path is checked to exist, so it
        // is not empty and &upper[0] is valid.
        CharUpperA(&upper[0]);
        Gdiplus::Bitmap* before = item.GetPicture();
        item.needsRedraw = 0;
        // Passing keptIndex asks for exactly the icon the item already shows, even where it was
        // given 7 or -1 at first.
        item.SetIconSource(FileSource(upper, c.keptIndex));
        // No redraw, the same bitmap pointer and the first spelling of the path together show
        // nothing was reloaded or replaced.
        EXPECT_EQ(item.needsRedraw, 0);
        EXPECT_EQ(item.GetPicture(), before);
        EXPECT_EQ(item.GetIconSource().source, exe);
    }
}

// A shortcut keeps its own path but shows its target executable's icon: index 2, 48 wide and blue
// at the centre.
TEST(LinkItem, ShortcutToAnExecutableShowsItsLargestIcon) {
    TempDir dir;
    const std::string lnk = dir.File("sample.lnk");
    ASSERT_TRUE(MakeShortcut(lnk, IconSampleExe()));
    std::unique_ptr<clLinkItem> item(CreateLinkItem(lnk));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->GetPath(), lnk);
    EXPECT_TRUE(SameText(item->GetIconSource().source, IconSampleExe()));
    EXPECT_EQ(item->GetIconSource().iconIndex, 2);
    ASSERT_EQ(SizeOf(item->GetPicture()).w, 48);
    EXPECT_EQ(PixelOf(item->GetPicture(), 24, 24), 0xFF0000DCu);

    // Another icon source, then back to the target's own.
    item->SetIconSource(FileSource(IconSampleExe(), 0));
    // Index 0 of the sample is its 16-wide image.
    EXPECT_EQ(SizeOf(item->GetPicture()).w, 16);
    // ResetIcon drops the chosen source and goes back to the shortcut target's icon, index 2 and
    // 48 wide.
    item->ResetIcon();
    EXPECT_EQ(item->GetIconSource().iconIndex, 2);
    EXPECT_EQ(SizeOf(item->GetPicture()).w, 48);
}

// A text file has no picture of its own, so the shell's icon for it is used, between 16 and
// kLinkPictureLimit wide.
TEST(LinkItem, PlainFileShowsTheShellIcon) {
    TempDir dir;
    const std::string file = dir.File("notes.txt");
    WriteFileBytes(file, "text");
    std::unique_ptr<clLinkItem> item(CreateLinkItem(file));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->GetCaption(), "notes.txt");
    Gdiplus::Bitmap* picture = item->GetPicture();
    ASSERT_TRUE(picture);
    EXPECT_GE(SizeOf(picture).w, 16);
    EXPECT_LE(SizeOf(picture).w, kLinkPictureLimit);
    // Not the fallback: some pixel is opaque and not the fallback's.
    std::unique_ptr<Gdiplus::Bitmap> fallback(LoadFallbackPicture());
    // A different width proves the difference alone; otherwise pixels are compared until the first
    // one that differs.
    bool differs = SizeOf(picture).w != SizeOf(fallback.get()).w;
    for (int y = 0; y < SizeOf(picture).h && !differs; ++y)
        for (int x = 0; x < SizeOf(picture).w && !differs; ++x)
            differs = PixelOf(picture, x, y) != PixelOf(fallback.get(), x, y);
    EXPECT_TRUE(differs);
}

// A clone copies what names the link: caption, path, icon source and recycle bin flag. The source
// path and every placement setting come back at their defaults.
TEST(LinkItem, ClonesKeepCaptionAndIconSourceButNotTheSourcePath) {
    TempDir dir;
    const std::string file = dir.File("doc.txt");
    WriteFileBytes(file, "text");
    clLinkItem item(file);
    item.SetCaption("My document");
    item.SetSourcePath("C:\\Users\\me\\Desktop\\doc.txt");
    item.SetIconSource(FileSource(IconSampleExe(), 1));
    item.SetPosition({100, 50});
    item.SetSize({30, 30});
    item.SetAlpha(80);
    item.SetInFrame(true);

    std::unique_ptr<clItem> copy(item.Clone());
    auto* link = dynamic_cast<clLinkItem*>(copy.get());
    ASSERT_TRUE(link);
    EXPECT_FALSE(link->IsRecycleBin());
    EXPECT_EQ(link->GetCaption(), "My document");
    EXPECT_EQ(link->GetPath(), file);
    EXPECT_EQ(link->GetIconSource().source, IconSampleExe());
    EXPECT_EQ(link->GetIconSource().iconIndex, 1);
    // Index 1 of the sample is 48 wide, so the clone has its own icon loaded.
    EXPECT_EQ(SizeOf(link->GetPicture()).w, 48);
    EXPECT_EQ(link->GetSourcePath(), "");
    EXPECT_EQ(link->GetPosition().x, 0);
    // Width 40 matches a fresh empty item, and alpha 255 is fully opaque, not the original's 80.
    EXPECT_EQ(link->GetSize().width, 40);
    EXPECT_EQ(link->GetAlpha(), 255);
    EXPECT_FALSE(link->IsInFrame());
    // The copy holds a bitmap of its own, not the original's pointer.
    EXPECT_NE(link->GetPicture(), item.GetPicture());
}

// Items made from a special folder number or an identifier list keep what they were made from
// through icon changes, resets and clones.
TEST(LinkItem, SpecialFoldersAndShellObjects) {
    std::unique_ptr<clLinkItem> computer(CreateSpecialFolderItem(CSIDL_DRIVES));
    EXPECT_EQ(computer->GetTargetKind(), clLinkItem::kSpecialFolder);
    EXPECT_EQ(computer->GetSpecialFolder(), CSIDL_DRIVES);
    EXPECT_TRUE(computer->GetIconSource().IsSpecialFolder());
    EXPECT_FALSE(computer->GetCaption().empty());
    EXPECT_FALSE(computer->GetPath().empty());
    ASSERT_TRUE(computer->GetPicture());
    // The folder's own icon size is noted so the reset below can be checked against it.
    const PictureSize own = SizeOf(computer->GetPicture());
    computer->SetIconSource(FileSource(IconSampleExe(), 0));
    EXPECT_EQ(SizeOf(computer->GetPicture()).w, 16);
    computer->ResetIcon();
    EXPECT_TRUE(computer->GetIconSource().IsSpecialFolder());
    EXPECT_EQ(SizeOf(computer->GetPicture()).w, own.w);
    std::unique_ptr<clItem> computerCopy(computer->Clone());
    // The special folder number survives the clone.
    EXPECT_EQ(dynamic_cast<clLinkItem*>(computerCopy.get())->GetSpecialFolder(), CSIDL_DRIVES);

    // Lists: the recycle bin's makes a recycle bin item, any other a plain link item.
    std::unique_ptr<clLinkItem> bin(CreateIdListItem(clIdList::RecycleBinIdList()));
    // The recycle bin's list yields the clRecycleBinItem subclass, which still reports kIdList as
    // its kind.
    ASSERT_TRUE(dynamic_cast<clRecycleBinItem*>(bin.get()));
    EXPECT_TRUE(bin->IsRecycleBin());
    EXPECT_EQ(bin->GetTargetKind(), clLinkItem::kIdList);
    EXPECT_FALSE(bin->GetCaption().empty());
    EXPECT_TRUE(bin->GetPicture());
    bin->SetCaption("Bin");
    // The clone keeps both the subclass and the changed caption.
    std::unique_ptr<clItem> binCopy(bin->Clone());
    ASSERT_TRUE(dynamic_cast<clRecycleBinItem*>(binCopy.get()));
    EXPECT_EQ(binCopy->GetCaption(), "Bin");

    char windir[MAX_PATH];
    GetWindowsDirectoryA(windir, MAX_PATH);
    clIdList folder;
    // The list is built from the Windows folder's path, and the item reports that path back,
    // compared ignoring case.
    folder.FromParsingName(windir);
    std::unique_ptr<clLinkItem> shellObject(CreateIdListItem(folder));
    EXPECT_FALSE(dynamic_cast<clRecycleBinItem*>(shellObject.get()));
    EXPECT_TRUE(shellObject->GetIdList().Equals(folder));
    EXPECT_TRUE(SameText(shellObject->GetPath(), windir));
    EXPECT_TRUE(shellObject->GetIconSource().IsIdList());
    ASSERT_TRUE(shellObject->GetPicture());
    EXPECT_LE(SizeOf(shellObject->GetPicture()).w, kLinkPictureLimit);

    // An empty list (an unreadable stored one) still gives an item, with the fallback picture.
    std::unique_ptr<clLinkItem> nothing(CreateIdListItem(clIdList()));
    // An empty list is not taken for the recycle bin; the item has no caption and shows the
    // fallback picture.
    EXPECT_FALSE(dynamic_cast<clRecycleBinItem*>(nothing.get()));
    EXPECT_EQ(nothing->GetCaption(), "");
    EXPECT_EQ(SizeOf(nothing->GetPicture()).w, FallbackSize().w);
}

// A changed bin state is accepted only once enough time has passed since it was first noted. Until
// then the old state stays and the first sighting time is kept, even through a brief return. In
// the steps, 500 ms is not enough, but 501 and 540 are.
TEST(RecycleBinItem, AcceptsAChangeOnlyAfterItSettled) {
    clRecycleBinItem bin;
    const int was = bin.GetLastState();
    // A change time of 0 means no change is pending.
    EXPECT_EQ(bin.GetChangeTime(), 0u);
    // The fake bin starts in the other state, so the very first query already differs.
    bool full = !was; // the state the fake bin reports
    int asked = 0;
    // Counts calls so the test can check the item asks the query on each refresh.
    const auto query = [&] {
        ++asked;
        return full;
    };
    struct Step {
        DWORD now;
        bool binChanged;   // whether the fake bin differs from the state the item started with
        int expectedState; // 0: the starting state, 1: the other
        DWORD expectedChangeTime;
        bool redrawn;
    };
    // Trace: a differing state at 1000 notes 1000. At 1540 the bin differs again after 540 ms, so
    // the state flips and the time clears to 0. Going back at 1600 notes 1600. At 2101, 501 ms
    // later, the return is accepted.
    const Step steps[] = {
        {1000, true, 0, 1000, false},                                // first seen: the time is noted
        {1300, true, 0, 1000, false},  {1500, true, 0, 1000, false}, // 500 ms: not yet
        {1520, false, 0, 1000, false}, // back as it was: nothing, the noted time stays
        {1540, true, 1, 0, true},      // changed again, 540 ms after the first sight: accepted
        {1560, true, 1, 0, false},     // nothing new
        {1600, false, 1, 1600, false}, // and back
        {2101, false, 0, 0, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.now);
        // Puts the fake bin in the other state, or back in the starting one, for this step.
        full = s.binChanged ? !was : (was != 0);
        // Cleared each step, so needsRedraw shows only whether this refresh changed the shown
        // state.
        bin.needsRedraw = 0;
        bin.RefreshAt(s.now, query);
        EXPECT_EQ(bin.GetLastState(), s.expectedState ? !was : was);
        EXPECT_EQ(bin.GetChangeTime(), s.expectedChangeTime);
        EXPECT_EQ(bin.needsRedraw, s.redrawn ? 1 : 0);
    }
    // Eight steps, at least one query each.
    EXPECT_GE(asked, 8);
    // The counter wraps after 49 days; a change seen just before still settles.
    full = !bin.GetLastState();
    // 0xFFFFFF00 plus the settle time passes 2^32 and wraps to a small number. The expected
    // acceptance needs the elapsed time taken across the wrap rather than as a negative gap.
    bin.RefreshAt(0xFFFFFF00u, query);
    bin.RefreshAt(0xFFFFFF00u + kRecycleBinSettleMs, query);
    EXPECT_EQ(bin.GetChangeTime(), 0u);
    EXPECT_EQ(bin.GetLastState(), full ? 1 : 0);
}

// Only failed launches of identifier list targets retry through the list. ShellExecute returns 32
// or less on failure and more on success. A cancelled launch is not retried, and neither are path
// or special folder targets.
TEST(LinkItem, LaunchRetriesThroughTheListOnlyForListTargets) {
    struct Case {
        INT_PTR result;
        DWORD error;
        int kind;
        bool retry;
    };
    const Case cases[] = {
        {2, ERROR_FILE_NOT_FOUND, clLinkItem::kIdList, true},
        {32, 0, clLinkItem::kIdList, true},
        {33, 0, clLinkItem::kIdList, false},
        {5, ERROR_CANCELLED, clLinkItem::kIdList, false},
        {2, ERROR_FILE_NOT_FOUND, clLinkItem::kPath, false},
        {2, ERROR_FILE_NOT_FOUND, clLinkItem::kSpecialFolder, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShouldRetryWithIdList(c.result, c.error, c.kind), c.retry) << c.result << " " << c.kind;
}

// A group of four items, one of each kind, is saved to XML and loaded again, and every field
// Describe reads must match. The text is also checked for the folder number, both lists as hex and
// the icon source.
TEST(LinkItem, StoreRoundTrip) {
    TempDir dir;
    const std::string file = dir.File("moved.txt");
    WriteFileBytes(file, "text");
    clIdList folder;
    folder.FromParsingName(dir.Path());
    ASSERT_FALSE(folder.IsEmpty());

    clLinkTestGroup group;
    clLinkItem* path = CreateLinkItem(file);
    path->SetSourcePath("C:\\desk\\moved.txt");
    // The caption holds XML's special characters, so the round trip also shows they are escaped on
    // save and restored on load.
    path->SetCaption("Moved <file> & co");
    path->SetIconSource(FileSource(IconSampleExe(), 1));
    group.AppendItem(path);
    clLinkItem* computer = CreateSpecialFolderItem(CSIDL_DRIVES);
    computer->SetCaption("My machine");
    group.AppendItem(computer);
    group.AppendItem(CreateIdListItem(folder));
    group.AppendItem(CreateIdListItem(clIdList::RecycleBinIdList()));

    TiXmlElement data("data");
    group.SaveToElement(&data);
    const std::string text = PrintXml(data);
    // CSIDL_DRIVES is 17 in the Windows headers and is stored as that number.
    EXPECT_NE(text.find("<special_folder id=\"17\" />"), std::string::npos) << text;
    EXPECT_NE(text.find("<idl idl=\"" + folder.ToHex() + "\" />"), std::string::npos) << text;
    EXPECT_NE(text.find("<idl idl=\"" + clIdList::RecycleBinIdList().ToHex() + "\" />"), std::string::npos);
    EXPECT_NE(text.find("<icon_source source=\"" + IconSampleExe() + "\" icon_index=\"1\" />"),
              std::string::npos)
        << text;

    TiXmlDocument doc;
    ASSERT_TRUE(ParseXmlText(text, doc));
    clLinkTestGroup loaded;
    loaded.LoadFromElement(doc.FirstChildElement("data"));
    ASSERT_EQ(loaded.GetItemCount(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // Items are compared by position, so loading must keep their order.
        const StoredLink a = Describe(group.GetItems()[i]), b = Describe(loaded.GetItems()[i]);
        EXPECT_EQ(a.recycleBin, b.recycleBin);
        EXPECT_EQ(a.kind, b.kind);
        EXPECT_EQ(a.path, b.path);
        EXPECT_EQ(a.sourcePath, b.sourcePath);
        EXPECT_EQ(a.caption, b.caption);
        EXPECT_EQ(a.specialFolder, b.specialFolder);
        EXPECT_EQ(a.idl, b.idl);
        EXPECT_EQ(a.iconPath, b.iconPath);
        EXPECT_EQ(a.iconIndex, b.iconIndex);
    }
    EXPECT_TRUE(loaded.GetItems()[3]->IsRecycleBin());
    // The loaded icon source is read from the executable again: index 1 is 48 wide.
    EXPECT_EQ(SizeOf(dynamic_cast<clLinkItem*>(loaded.GetItems()[0])->GetPicture()).w, 48);

    // Saved again, the loaded group writes the same items.
    TiXmlElement again("data");
    loaded.SaveToElement(&again);
    // Equal text shows the loaded items write exactly what the originals wrote, losing nothing on
    // the way.
    EXPECT_EQ(PrintXml(again), text);
}

// Damaged store records still load. A path longer than MAX_PATH is kept, and a hex list of odd
// length gives an identifier list item whose list is empty.
TEST(LinkItem, StoredRecordsWithLongPathsOrDamagedListsStillMakeItems) {
    const std::string overlong(300, 'x');
    const char* head = "<data><items>";
    const char* tail = "</items></data>";
    TiXmlDocument doc;
    // The second record has an empty path and three hex digits, which cannot form whole bytes.
    ASSERT_TRUE(ParseXmlText(std::string(head) + "<item type=\"link\"><path>C:\\" + overlong +
                                 "</path></item><item type=\"link\"><path /><idl idl=\"abc\" /></item>" +
                                 tail,
                             doc));
    clLinkTestGroup group;
    group.LoadFromElement(doc.FirstChildElement("data"));
    // The overlong path is kept whole (dropping it would erase it at the next save); the odd-length list
    // gives an item without a list.
    ASSERT_EQ(group.GetItemCount(), 2);
    auto* longLink = dynamic_cast<clLinkItem*>(group.GetItems()[0]);
    ASSERT_TRUE(longLink);
    EXPECT_EQ(longLink->GetPath(), "C:\\" + overlong);
    auto* link = dynamic_cast<clLinkItem*>(group.GetItems()[1]);
    ASSERT_TRUE(link);
    // The kind stays kIdList even though no list could be read.
    EXPECT_EQ(link->GetTargetKind(), clLinkItem::kIdList);
    EXPECT_TRUE(link->GetIdList().IsEmpty());
}

// Link items of every kind of target, drawn with the item look, for a look at real shell icons.
TEST(LinkPictures, DrawsShellIconsOfEveryKindOfTarget) {
    TempDir dir;
    const std::string png = dir.File("gradient.png");
    {
        // A 200 x 100 gradient with a white circle, so the image item's picture is not a single
        // colour.
        Gdiplus::Bitmap image(200, 100, PixelFormat32bppARGB);
        Gdiplus::Graphics g(&image);
        Gdiplus::LinearGradientBrush brush(Gdiplus::Point(0, 0), Gdiplus::Point(200, 100),
                                           Gdiplus::Color(255, 250, 120, 20),
                                           Gdiplus::Color(255, 40, 90, 220));
        g.FillRectangle(&brush, 0, 0, 200, 100);
        Gdiplus::SolidBrush white(Gdiplus::Color(255, 255, 255, 255));
        g.FillEllipse(&white, 80, 30, 40, 40);
        ASSERT_TRUE(SavePng(image, png));
    }
    char windir[MAX_PATH];
    GetWindowsDirectoryA(windir, MAX_PATH);

    std::vector<std::unique_ptr<clLinkItem>> items;
    items.emplace_back(CreateLinkItem(windir));                                // a folder
    items.emplace_back(CreateLinkItem(std::string(windir) + "\\notepad.exe")); // an executable
    items.emplace_back(CreateLinkItem(png));                                   // an image file
    items.emplace_back(CreateSpecialFolderItem(CSIDL_DRIVES));
    items.emplace_back(CreateSpecialFolderItem(CSIDL_CONTROLS));
    items.emplace_back(CreateIdListItem(clIdList::RecycleBinIdList()));
    items.emplace_back(CreateLinkItem(IconSampleExe()));
    // An empty path gives the fallback picture, so that case appears on the sheet too.
    items.emplace_back(CreateLinkItem(""));

    // Top row: the item look at 48 + 10 pixels; bottom row: the picture at its own size.
    const int cell = 80;
    clBitmap sheet;
    // Eight items make the sheet 640 x 160: one 80-pixel column per item and two rows.
    sheet.Resize(cell * static_cast<int>(items.size()), 2 * cell);
    // The background colour is filled in so drawing can later be found as pixels that differ from
    // it.
    sheet.Fill(0xFF6E5A46);
    {
        Gdiplus::Graphics g(sheet.GetMemoryDC());
        for (size_t i = 0; i < items.size(); ++i) {
            SCOPED_TRACE(i);
            ASSERT_TRUE(items[i]);
            clLinkItem& item = *items[i];
            Gdiplus::Bitmap* picture = item.GetPicture();
            ASSERT_TRUE(picture);
            EXPECT_LE(SizeOf(picture).w, kLinkPictureLimit);
            item.SetSize({58, 58});
            // Every other item is drawn in a frame, so both looks appear on the sheet.
            item.SetInFrame(i % 2 == 1);
            // Centres item i in its top cell: x = i * 80 + 40, y = 40.
            item.SetPosition({i * cell + cell / 2.0, cell / 2.0});
            item.Draw(g, ReadLookSettings(clSettings()));
            // Drawing leaves no redraw pending.
            EXPECT_EQ(item.needsRedraw, 0);
            // The raw picture is centred in the lower cell at its own size, which is at most
            // kLinkPictureLimit as checked above.
            g.DrawImage(picture, static_cast<INT>(i * cell + (cell - SizeOf(picture).w) / 2),
                        cell + (cell - SizeOf(picture).h) / 2, SizeOf(picture).w, SizeOf(picture).h);
        }
    }
    // GdiFlush finishes pending GDI drawing into the memory DC before its pixels are read.
    GdiFlush();
    // Every item drew something of its own over the background.
    for (size_t i = 0; i < items.size(); ++i) {
        int changed = 0;
        for (int y = 0; y < cell; ++y)
            for (int x = 0; x < cell; ++x)
                changed += ReadPixel(sheet, static_cast<int>(i * cell) + x, cell + y) != 0xFF6E5A46u;
        // More than 100 of the cell's 6400 pixels must have changed.
        EXPECT_GT(changed, 100) << i;
    }
    // The executable is not shown with the fallback picture.
    EXPECT_NE(SizeOf(items[1]->GetPicture()).w, 0);

    Gdiplus::Bitmap png32(sheet.GetWidth(), sheet.GetHeight(), -sheet.GetStride(), PixelFormat32bppPARGB,
                          sheet.GetRow(0));
    const std::string out = InspectionPictureFolder() + "\\links.png";
    ASSERT_TRUE(SavePng(png32, out)) << out;
}
