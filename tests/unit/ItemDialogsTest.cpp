/*
 * Tests the icon picker and the item properties dialog in two ways. First the free functions
 * behind them: which images are offered and in what order, which index OK takes, tile and preview
 * geometry, and which fields each kind of item shows. Then the real dialogs are created
 * modelessly, their controls are set, and button commands are sent to them. Modal runs are driven
 * by DialogAnswers, a thread timer that finds each expected dialog by its title and presses a
 * scripted button, so nested modal loops are answered in order. The properties dialog edits a
 * clone and changes the item only on OK. A German-language fixture checks that every visible text
 * goes through Translate.
 */
#include "core/Languages.h"
#include "dialogs/ItemPropertiesDlg.h"
#include "dialogs/SelectIconDlg.h"
#include "items/Bitmap.h"
#include "items/LinkItem.h"
#include "items/ShellServices.h"
#include "items/StackItem.h"
#include "items/StackPopup.h"
#include "resources/ItemResources.h"

#include "ShellTestSupport.h"
#include "StyleFixtures.h"
#include "TestUtil.h"
#include "core/Settings.h"

#include <gtest/gtest.h>
#include <commctrl.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Reads at most 511 characters of a control's text; longer text is cut.
std::string TextOf(HWND dialog, int id) {
    char text[512] = {};
    GetDlgItemTextA(dialog, id, text, sizeof(text));
    return text;
}

// Reads the control's own WS_VISIBLE style bit, so the answer does not depend on whether the
// dialog itself is on screen.
bool Shown(HWND dialog, int id) {
    return (GetWindowLongA(GetDlgItem(dialog, id), GWL_STYLE) & WS_VISIBLE) != 0;
}

bool ReadOnly(HWND dialog, int id) {
    return (GetWindowLongA(GetDlgItem(dialog, id), GWL_STYLE) & ES_READONLY) != 0;
}

// Sends BN_CLICKED synchronously with the control's handle, as a click would, so the handler has
// finished when Press returns.
void Press(HWND dialog, int id) {
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

clIconSource FileSource(const std::string& path, int index) {
    clIconSource source;
    source.source = path;
    source.iconIndex = index;
    return source;
}

clIconImage Image(int width, int bitCount, int position) {
    clIconImage image;
    image.width = width;
    image.bitCount = bitCount;
    image.position = position;
    return image;
}

// The images of the test program as the picker lists them: width, depth and position.
std::vector<clIconImage> SampleImagesInPickerOrder() {
    std::vector<clIconImage> all = LoadExecutableIcons(IconSampleExe());
    std::vector<clIconImage> kept = PickerIconImages(all);
    // The icons are destroyed and the kept copies' handles cleared, so only width, depth and
    // position are compared and no handle outlives the call.
    DestroyIconImages(all);
    for (clIconImage& image : kept)
        image.icon = nullptr;
    return kept;
}

// The negative height asks GetDIBits for top-down rows, so pixel (x, y) is at y * kIconTileSize +
// x; the alpha byte is masked off to compare plain RGB.
uint32_t PixelOfHbitmap(HBITMAP bitmap, int x, int y) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = kIconTileSize;
    info.bmiHeader.biHeight = -kIconTileSize;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    std::vector<uint32_t> pixels(kIconTileSize * kIconTileSize);
    HDC dc = GetDC(nullptr);
    GetDIBits(dc, bitmap, 0, kIconTileSize, pixels.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    return pixels[y * kIconTileSize + x] & 0xFFFFFF;
}

// Tests pass opaque red, 0xFFFF0000, so every drawn pixel of the picture reads back as 0xFF0000.
std::unique_ptr<Gdiplus::Bitmap> SolidPicture(int w, int h, Gdiplus::ARGB color) {
    std::unique_ptr<Gdiplus::Bitmap> picture(new Gdiplus::Bitmap(w, h, PixelFormat32bppARGB));
    Gdiplus::Graphics g(picture.get());
    g.Clear(Gdiplus::Color(color));
    return picture;
}

// Answers dialogs as they appear on this thread, one step after the other: the first pending step waits
// for a visible window with its title, runs its edit on it and presses its button. Modal loops dispatch the
// thread timer that does it.
struct DialogAnswers {
    // title must equal the window text exactly; button is the command id posted to it; edit may be
    // empty.
    struct Step {
        std::string title;
        int button;
        std::function<void(HWND)> edit;
    };
    // Static because the timer callback receives no object pointer, so only one DialogAnswers can
    // be active at a time. done counts the steps answered and stays readable after the modal call
    // returns.
    static std::vector<Step> steps;
    static size_t done;

    explicit DialogAnswers(std::vector<Step> all) {
        steps = std::move(all);
        done = 0;
        // A thread timer with no window: its WM_TIMER is dispatched every 50 ms by whatever
        // message loop runs on this thread, including a modal dialog's.
        m_timer = SetTimer(nullptr, 0, 50, &DialogAnswers::Tick);
    }
    ~DialogAnswers() { KillTimer(nullptr, m_timer); }

    // Stops the enumeration at the first visible window whose title equals the pending step's, and
    // stores its handle through found.
    static BOOL CALLBACK Find(HWND hwnd, LPARAM found) {
        char text[128] = {};
        GetWindowTextA(hwnd, text, sizeof(text));
        if (IsWindowVisible(hwnd) && steps[done].title == text) {
            *reinterpret_cast<HWND*>(found) = hwnd;
            return FALSE;
        }
        return TRUE;
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        // With all steps done, or no matching window visible yet, the tick does nothing and the
        // next tick tries again.
        if (done >= steps.size()) return;
        HWND dialog = nullptr;
        EnumThreadWindows(GetCurrentThreadId(), &DialogAnswers::Find, reinterpret_cast<LPARAM>(&dialog));
        if (!dialog) return;
        // done advances before the edit and the click. A tick that arrives while the click is
        // pending or a nested dialog is open then looks for the next step rather than repeating
        // this one.
        const Step step = steps[done++];
        if (step.edit) step.edit(dialog);
        // Posted rather than sent, so the timer callback returns before the button's handler runs
        // and perhaps opens a nested modal loop.
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(step.button, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, step.button)));
    }

    UINT_PTR m_timer = 0;
};
std::vector<DialogAnswers::Step> DialogAnswers::steps;
size_t DialogAnswers::done = 0;

} // namespace

// ---- the icon picker's computations ----

TEST(IconPicker, ListsLargeImagesDeepestFirstThenWidest) {
    // Positions are the enumeration order; 16-pixel images are too small to offer.
    const std::vector<clIconImage> all = {Image(16, 8, 0),  Image(32, 8, 1),  Image(48, 8, 2),
                                          Image(16, 32, 3), Image(32, 32, 4), Image(48, 32, 5)};
    std::vector<std::string> texts;
    std::vector<int> positions;
    // PickerIconImages drops the 16-pixel images and sorts the rest by depth, then width, both
    // descending: 32-bit 48 and 32, then 8-bit 48 and 32, which gives positions 5, 4, 2, 1.
    for (const clIconImage& image : PickerIconImages(all)) {
        texts.push_back(IconImageEntryText(image.width, image.bitCount));
        positions.push_back(image.position);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"48x48x32b", "32x32x32b", "48x48x8b", "32x32x8b"}));
    EXPECT_EQ(positions, (std::vector<int>{5, 4, 2, 1}));

    // Equal width and depth keep their enumeration order; 31 pixels is still too small.
    const std::vector<clIconImage> twins = {Image(31, 32, 0), Image(48, 32, 1), Image(48, 4, 2),
                                            Image(48, 32, 3)};
    positions.clear();
    for (const clIconImage& image : PickerIconImages(twins))
        positions.push_back(image.position);
    // Positions 1 and 3 are equal 48-pixel 32-bit images and keep their order, the 4-bit one
    // follows, and the 31-pixel one is dropped.
    EXPECT_EQ(positions, (std::vector<int>{1, 3, 2}));
    // Picture entries show only width x height, without a depth.
    EXPECT_EQ(PictureEntryText(200, 100), "200x100");
}

TEST(IconPicker, OkTakesThePositionOfTheMarkedEntryOfTheListedFile) {
    const std::string exe = "C:\\apps\\tool.exe";
    const std::vector<int> positions = {5, 4, 2, 1};
    struct Case {
        const char* what;
        std::string typed;
        std::vector<int> listed;
        int mark;
        int expected;
    } cases[] = {
        {"third entry", exe, positions, 2, 2},
        {"no mark: first entry", exe, positions, -1, 5},
        {"mark beyond the list: first entry", exe, positions, 9, 5},
        {"other letter case", "c:\\APPS\\TOOL.EXE", positions, 1, 4},
        {"nothing listed", exe, {}, 0, 0},
        {"typed another executable", "C:\\apps\\other.dll", positions, 2, 0},
        {"an image file", "C:\\apps\\tool.png", {0}, 0, 0},
    };
    // In each case the result is a kFile source with the typed text unchanged. The index comes
    // from the listed positions only when the typed path names the listed executable, ignoring
    // letter case. A mark outside the list takes the first entry; an empty list or another file
    // gives 0.
    for (const Case& c : cases) {
        const clIconSource source = PickedIconSource(c.typed, exe, c.listed, c.mark);
        EXPECT_EQ(source.kind, clIconSource::kFile) << c.what;
        EXPECT_EQ(source.source, c.typed) << c.what;
        EXPECT_EQ(source.iconIndex, c.expected) << c.what;
    }
}

// Red at panel 17 to 48 with light at 16 and 49 means a 32-pixel picture is drawn at its own size
// with its corner at (17, 17).
TEST(IconPicker, TilesFrameALightPanelWithThePictureOnIt) {
    const uint32_t grey = 0x808080, light = 0xFAFAFA, red = 0xFF0000;
    // A 32-pixel icon sits at (17, 17) of the panel.
    auto small = SolidPicture(32, 32, 0xFFFF0000);
    clBitmap panel;
    DrawTilePanel(small.get(), panel);
    ASSERT_EQ(panel.GetWidth(), kIconPanelSize);
    EXPECT_EQ(ReadPixel(panel, 16, 16) & 0xFFFFFF, light);
    EXPECT_EQ(ReadPixel(panel, 17, 17) & 0xFFFFFF, red);
    EXPECT_EQ(ReadPixel(panel, 48, 48) & 0xFFFFFF, red);
    EXPECT_EQ(ReadPixel(panel, 49, 49) & 0xFFFFFF, light);

    // A 256-pixel image is squeezed to 64 x 64 at (1, 1): the panel's first row and column stay light.
    auto large = SolidPicture(256, 256, 0xFFFF0000);
    DrawTilePanel(large.get(), panel);
    EXPECT_EQ(ReadPixel(panel, 0, 0) & 0xFFFFFF, light);
    EXPECT_EQ(ReadPixel(panel, 0, 30) & 0xFFFFFF, light);
    EXPECT_EQ(ReadPixel(panel, 1, 1) & 0xFFFFFF, red);
    EXPECT_EQ(ReadPixel(panel, 63, 63) & 0xFFFFFF, red);
    // TilePictureSquare gives the scaled square for a picture width: 256 becomes 64 wide with its
    // left edge at 1.
    EXPECT_EQ(TilePictureSquare(256).GetLeft(), 1);
    EXPECT_EQ(TilePictureSquare(256).Width, 64);

    // The tile adds the grey frame around the panel; without a picture the panel stays light.
    HDC screen = GetDC(nullptr);
    // Each call returns a new HBITMAP that the test deletes at the end; a null picture gives only
    // the grey frame and the light panel.
    HBITMAP tile = MakeIconTile(screen, small.get());
    HBITMAP empty = MakeIconTile(screen, nullptr);
    ReleaseDC(nullptr, screen);
    ASSERT_TRUE(tile && empty);
    for (POINT p : {POINT{0, 0}, POINT{65, 65}, POINT{0, 40}, POINT{40, 65}})
        EXPECT_EQ(PixelOfHbitmap(tile, p.x, p.y), grey) << p.x << "," << p.y;
    EXPECT_EQ(PixelOfHbitmap(tile, 1, 1), light);
    EXPECT_EQ(PixelOfHbitmap(tile, 18, 18), red);
    // In the tile the panel sits one pixel right and down inside the frame: panel pixel 17, red,
    // is tile pixel 18, and tile pixel 17 is still light.
    EXPECT_EQ(PixelOfHbitmap(tile, 17, 17), light);
    EXPECT_EQ(PixelOfHbitmap(empty, 33, 33), light);
    EXPECT_EQ(PixelOfHbitmap(empty, 0, 33), grey);
    DeleteObject(tile);
    DeleteObject(empty);
}

// ---- the icon picker ----

struct IconPickerTest : testing::Test {
    CSelectIconDialog picker;

    // The source is set before Create, so the newly created dialog already shows its path and
    // entries.
    void Open(const clIconSource& source) {
        picker.SetIconSource(source);
        ASSERT_TRUE(picker.Create(nullptr));
    }
    HWND List() const { return GetDlgItem(picker, IDC_ICON_LIST); }
    // Collects the column-0 text of every list entry, at most 63 characters each.
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (int i = 0; i < ListView_GetItemCount(List()); ++i) {
            char text[64] = {};
            ListView_GetItemText(List(), i, 0, text, sizeof(text));
            texts.push_back(text);
        }
        return texts;
    }
};

TEST_F(IconPickerTest, ListsTheImagesOfAnExecutableAndOkGivesTheChosenPosition) {
    const std::vector<clIconImage> expected = SampleImagesInPickerOrder();
    ASSERT_EQ(expected.size(), 2u); // of three images, the 16-pixel one is left out
    Open(FileSource(IconSampleExe(), 0));
    EXPECT_EQ(TextOf(picker, IDC_ICON_PATH), IconSampleExe());
    EXPECT_EQ(Texts(), (std::vector<std::string>{"48x48x32b", "48x48x8b"}));
    EXPECT_EQ(picker.GetListedPositions(), (std::vector<int>{expected[0].position, expected[1].position}));
    EXPECT_EQ(ImageList_GetImageCount(picker.GetImageList()), 2);
    int w = 0, h = 0;
    ImageList_GetIconSize(picker.GetImageList(), &w, &h);
    EXPECT_EQ(w, kIconTileSize);
    EXPECT_EQ(h, kIconTileSize);
    char title[64] = {};
    GetWindowTextA(picker, title, sizeof(title));
    EXPECT_STREQ(title, Translate("Select Icon").c_str());

    // Both the selection state and the selection mark are set on entry 1. OK then gives the second
    // listed image's position, not the number 1.
    ListView_SetItemState(List(), 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_SetSelectionMark(List(), 1);
    Press(picker, IDOK);
    EXPECT_EQ(picker.GetIconSource().source, IconSampleExe());
    EXPECT_EQ(picker.GetIconSource().iconIndex, expected[1].position);
    // OK also closes the dialog window.
    EXPECT_FALSE(IsWindow(picker.GetSafeHwnd()));
}

TEST_F(IconPickerTest, ImageFilesShowOneEntryWithTheirSize) {
    TempDir dir;
    const std::string wide = dir.File("wide.png"), broken = dir.File("broken.png");
    ASSERT_TRUE(WriteSolidPng(wide, 200, 100, 0xFF0000FF));
    WriteFileBytes(broken, "not a picture");
    Open(FileSource(wide, 0));
    EXPECT_EQ(Texts(), (std::vector<std::string>{"200x100"}));
    EXPECT_EQ(picker.GetListedPositions(), (std::vector<int>{0}));
    EXPECT_EQ(ImageList_GetImageCount(picker.GetImageList()), 1);

    // ShowIconSource refills the open dialog. A file that is not a picture still gives one entry,
    // sized 0x0, and its path is shown.
    picker.ShowIconSource(FileSource(broken, 0));
    EXPECT_EQ(Texts(), (std::vector<std::string>{"0x0"}));
    EXPECT_EQ(TextOf(picker, IDC_ICON_PATH), broken);
}

TEST_F(IconPickerTest, SourcesWithoutAFileShowNothing) {
    clIconSource folder;
    folder.SetSpecialFolder(CSIDL_DRIVES);
    Open(folder);
    EXPECT_EQ(TextOf(picker, IDC_ICON_PATH), "");
    EXPECT_TRUE(Texts().empty());

    // A file that is no library lists nothing; "Ok" keeps its path with index 0.
    TempDir dir;
    const std::string fake = dir.File("fake.dll");
    WriteFileBytes(fake, "MZ nothing");
    // Showing the sample first fills the list, so the empty result for the fake file also shows
    // that the earlier entries and images are cleared.
    picker.ShowIconSource(FileSource(IconSampleExe(), 0));
    picker.ShowIconSource(FileSource(fake, 3));
    EXPECT_TRUE(Texts().empty());
    EXPECT_EQ(ImageList_GetImageCount(picker.GetImageList()), 0);
    // With nothing listed OK gives index 0, not the 3 the source carried.
    Press(picker, IDOK);
    EXPECT_EQ(picker.GetIconSource().source, fake);
    EXPECT_EQ(picker.GetIconSource().iconIndex, 0);
}

TEST_F(IconPickerTest, TypedPathIsTakenUnchangedAndCancelLeavesThePreset) {
    Open(FileSource(IconSampleExe(), 0));
    // A typed path other than the listed file makes OK ignore the mark at 1 and take index 0.
    SetDlgItemTextA(picker, IDC_ICON_PATH, "C:\\elsewhere\\other.exe");
    ListView_SetSelectionMark(List(), 1);
    Press(picker, IDOK);
    EXPECT_EQ(picker.GetIconSource().source, "C:\\elsewhere\\other.exe");
    EXPECT_EQ(picker.GetIconSource().iconIndex, 0);

    CSelectIconDialog cancelled;
    cancelled.SetIconSource(FileSource(IconSampleExe(), 7));
    ASSERT_TRUE(cancelled.Create(nullptr));
    SetDlgItemTextA(cancelled, IDC_ICON_PATH, "C:\\x.png");
    // Cancel ignores the typed text; the preset path and index 7 stay.
    Press(cancelled, IDCANCEL);
    EXPECT_EQ(cancelled.GetIconSource().source, IconSampleExe());
    EXPECT_EQ(cancelled.GetIconSource().iconIndex, 7);
}

// ---- the item properties dialog's computations ----

TEST(ItemProperties, ShowModeEntries) {
    const struct {
        int mode;
        int entry;
    } cases[] = {{-1, 0}, {0, 1}, {1, 2}, {2, 3}, {3, 0}, {7, 0}, {-5, 0}};
    // Modes -1 to 2 map to entries 0 to 3, and any other value to entry 0.
    for (const auto& c : cases)
        EXPECT_EQ(ShowModeEntryFor(c.mode), c.entry) << c.mode;
    // Only the widest of the three text widths, 70, enters the expected 97.
    EXPECT_EQ(ShowModeDropWidth({40, 70, 55}, 6, 17, 2), 70 + 6 + 17 + 4);
}

TEST(ItemProperties, PreviewSquareIsCentredAndAtMost64) {
    // Rect is X, Y, Width, Height. The square is at most 64 and centred with the leftover halved
    // and rounded down: 10 + (100 - 64) / 2 = 28 and 20 + (101 - 64) / 2 = 38; a 32 square gives
    // 44 and 54.
    const RECT frame = {10, 20, 110, 121}; // 100 x 101
    const struct {
        int width;
        Gdiplus::Rect expected;
    } cases[] = {
        {200, {28, 38, 64, 64}}, {64, {28, 38, 64, 64}}, {32, {44, 54, 32, 32}}, {0, {60, 70, 0, 0}}};
    for (const auto& c : cases) {
        const Gdiplus::Rect r = PreviewSquare(frame, c.width);
        EXPECT_TRUE(r.Equals(c.expected)) << c.width << ": " << r.X << "," << r.Y << " " << r.Width;
    }
}

TEST(ItemProperties, PreviewIsALightPanelWithThePictureAtMost64Square) {
    const uint32_t grey = 0x808080, light = 0xFAFAFA, red = 0xFF0000;
    const RECT frame = {10, 10, 110, 110};
    clBitmap canvas;
    canvas.Resize(120, 120);
    auto rgb = [&canvas](int x, int y) { return ReadPixel(canvas, x, y) & 0xFFFFFF; };

    // 200 pixels wide: a 64 x 64 square in the middle, from 28 to 91.
    auto wide = SolidPicture(200, 200, 0xFFFF0000);
    // The canvas is filled black first, so the check at (5, 5) shows that nothing is drawn outside
    // the frame.
    canvas.Fill(0xFF000000);
    DrawIconPreview(canvas.GetMemoryDC(), frame, wide.get());
    // The corners and edge midpoints at 10 and 110 are grey, so the frame covers its right and
    // bottom coordinates too.
    for (POINT p :
         {POINT{10, 10}, POINT{110, 10}, POINT{110, 110}, POINT{10, 110}, POINT{60, 10}, POINT{110, 60}})
        EXPECT_EQ(rgb(p.x, p.y), grey) << p.x << "," << p.y;
    EXPECT_EQ(rgb(26, 26), light);
    // The 64 square starts at 10 + (100 - 64) / 2 = 28 and ends at 91, so 29 and 90 are red while
    // 26 and 93 lie on the light panel.
    EXPECT_EQ(rgb(29, 29), red);
    EXPECT_EQ(rgb(90, 90), red);
    EXPECT_EQ(rgb(93, 93), light);

    // 32 pixels wide: drawn at its own size, from 44 to 75.
    auto small = SolidPicture(32, 32, 0xFFFF0000);
    canvas.Fill(0xFF000000);
    DrawIconPreview(canvas.GetMemoryDC(), frame, small.get());
    EXPECT_EQ(rgb(42, 42), light);
    EXPECT_EQ(rgb(45, 45), red);
    EXPECT_EQ(rgb(74, 74), red);
    EXPECT_EQ(rgb(77, 77), light);

    // Without a picture only the framed panel.
    canvas.Fill(0xFF000000);
    DrawIconPreview(canvas.GetMemoryDC(), frame, nullptr);
    EXPECT_EQ(rgb(60, 60), light);
    EXPECT_EQ(rgb(10, 60), grey);
    EXPECT_EQ(rgb(5, 5), 0u);
}

TEST(ItemProperties, FieldsFollowTheKindOfItem) {
    std::unique_ptr<clLinkItem> link(CreateLinkItem(IconSampleExe()));
    std::unique_ptr<clLinkItem> computer(CreateSpecialFolderItem(CSIDL_DRIVES));
    std::unique_ptr<clLinkItem> bin(CreateIdListItem(clIdList::RecycleBinIdList()));
    clStackItem stack;
    stack.SetCaption("Tools");
    stack.SetShowMode(clStackItem::kHorizontal);
    ASSERT_TRUE(link && computer && bin);

    // A file link shows the link, an editable path and the icon; a special folder shows its path
    // read-only. The recycle bin shows neither link nor icon, and a stack shows only the show
    // mode, with kHorizontal at entry 2.
    const clItemFields l = ItemFieldsFor(*link);
    EXPECT_EQ(l.caption, link->GetCaption());
    EXPECT_EQ(l.path, IconSampleExe());
    EXPECT_TRUE(l.linkShown && l.pathEditable && l.iconShown);
    EXPECT_FALSE(l.showModeShown);

    const clItemFields c = ItemFieldsFor(*computer);
    EXPECT_EQ(c.path, computer->GetPath());
    EXPECT_TRUE(c.linkShown && c.iconShown);
    EXPECT_FALSE(c.pathEditable);

    const clItemFields b = ItemFieldsFor(*bin);
    EXPECT_FALSE(b.linkShown || b.iconShown || b.showModeShown);

    const clItemFields s = ItemFieldsFor(stack);
    EXPECT_EQ(s.caption, "Tools");
    EXPECT_FALSE(s.linkShown || s.iconShown);
    EXPECT_TRUE(s.showModeShown);
    EXPECT_EQ(s.showModeEntry, 2);
}

// ---- the item properties dialog ----

struct ItemPropertiesTest : testing::Test {
    std::unique_ptr<clLinkItem> link{CreateLinkItem(IconSampleExe())};
    std::unique_ptr<CItemPropertiesDialog> dialog;

    // Each call replaces the previous dialog, so a test can open several; a failed Create is
    // recorded without stopping the test.
    HWND Open(clItem* item) {
        dialog.reset(new CItemPropertiesDialog(item));
        EXPECT_TRUE(dialog->Create(nullptr));
        return dialog->GetSafeHwnd();
    }
};

TEST_F(ItemPropertiesTest, ShowsALinkItemAndOkAppliesCaptionPathAndIcon) {
    ASSERT_TRUE(link);
    const std::vector<clIconImage> images = SampleImagesInPickerOrder();
    ASSERT_FALSE(images.empty());
    HWND hwnd = Open(link.get());
    char title[64] = {};
    GetWindowTextA(hwnd, title, sizeof(title));
    EXPECT_STREQ(title, Translate("Item Properties").c_str());
    EXPECT_EQ(TextOf(hwnd, IDC_ITEM_CAPTION), link->GetCaption());
    EXPECT_EQ(TextOf(hwnd, IDC_ITEM_PATH), IconSampleExe());
    EXPECT_EQ(TextOf(hwnd, IDC_ITEM_SELECT_ICON), Translate("Select Icon"));
    EXPECT_EQ(TextOf(hwnd, IDOK), Translate("Ok"));
    for (int id : {IDC_ITEM_LINK_LABEL, IDC_ITEM_PATH, IDC_ITEM_BROWSE, IDC_ITEM_ICON_BOX,
                   IDC_ITEM_SELECT_ICON, IDC_ITEM_RESET_ICON})
        EXPECT_TRUE(Shown(hwnd, id)) << id;
    EXPECT_FALSE(Shown(hwnd, IDC_ITEM_SHOW_MODE));
    EXPECT_FALSE(Shown(hwnd, IDC_ITEM_SHOW_MODE_LABEL));
    EXPECT_FALSE(ReadOnly(hwnd, IDC_ITEM_PATH));
    // The dialog works on a separate clone of the item, so edits reach the item only when OK
    // copies them back.
    ASSERT_TRUE(dialog->GetClone());
    EXPECT_NE(dialog->GetClone(), link.get());

    // The picked icon goes to the clone at once and to the item only with "Ok".
    const clIconSource picked = FileSource(IconSampleExe(), images.back().position);
    dialog->ApplyPickedIcon(picked);
    EXPECT_EQ(dialog->GetClone()->GetIconSource().iconIndex, picked.iconIndex);
    EXPECT_NE(link->GetIconSource().iconIndex, picked.iconIndex);

    SetDlgItemTextA(hwnd, IDC_ITEM_CAPTION, "Renamed");
    // OK stores the typed path as it stands.
    SetDlgItemTextA(hwnd, IDC_ITEM_PATH, "C:\\somewhere\\else.txt");
    Press(hwnd, IDOK);
    EXPECT_EQ(link->GetCaption(), "Renamed");
    EXPECT_EQ(link->GetPath(), "C:\\somewhere\\else.txt");
    EXPECT_EQ(link->GetIconSource().source, IconSampleExe());
    EXPECT_EQ(link->GetIconSource().iconIndex, picked.iconIndex);
}

TEST_F(ItemPropertiesTest, CancelChangesNothingEvenAfterAResetIcon) {
    TempDir dir;
    const std::string png = dir.File("face.png");
    ASSERT_TRUE(WriteSolidPng(png, 32, 32, 0xFF00FF00));
    link->SetIconSource(FileSource(png, 0));
    const std::string caption = link->GetCaption(), path = link->GetPath();
    // The picture pointer is kept to show that Cancel leaves the same picture object in place, not
    // a reloaded one.
    Gdiplus::Bitmap* picture = link->GetPicture();

    HWND hwnd = Open(link.get());
    // ResetCloneIcon changes only the clone's icon source, and Cancel must not carry it over.
    dialog->ResetCloneIcon();
    EXPECT_NE(dialog->GetClone()->GetIconSource().source, png);
    SetDlgItemTextA(hwnd, IDC_ITEM_CAPTION, "Other");
    SetDlgItemTextA(hwnd, IDC_ITEM_PATH, "C:\\other");
    Press(hwnd, IDCANCEL);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(link->GetCaption(), caption);
    EXPECT_EQ(link->GetPath(), path);
    EXPECT_EQ(link->GetIconSource().source, png);
    EXPECT_EQ(link->GetPicture(), picture);
}

TEST_F(ItemPropertiesTest, SpecialFolderPathCannotBeChanged) {
    std::unique_ptr<clLinkItem> computer(CreateSpecialFolderItem(CSIDL_DRIVES));
    HWND hwnd = Open(computer.get());
    EXPECT_EQ(TextOf(hwnd, IDC_ITEM_PATH), computer->GetPath());
    EXPECT_TRUE(Shown(hwnd, IDC_ITEM_PATH));
    EXPECT_TRUE(ReadOnly(hwnd, IDC_ITEM_PATH));
    // Browse is disabled along with the read-only path, but icon selection stays available.
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(hwnd, IDC_ITEM_BROWSE)));
    EXPECT_TRUE(Shown(hwnd, IDC_ITEM_SELECT_ICON));
}

TEST_F(ItemPropertiesTest, RecycleBinOffersOnlyItsCaption) {
    std::unique_ptr<clLinkItem> bin(CreateIdListItem(clIdList::RecycleBinIdList()));
    HWND hwnd = Open(bin.get());
    EXPECT_TRUE(Shown(hwnd, IDC_ITEM_CAPTION));
    for (int id : {IDC_ITEM_LINK_LABEL, IDC_ITEM_PATH, IDC_ITEM_BROWSE, IDC_ITEM_ICON_BOX,
                   IDC_ITEM_SELECT_ICON, IDC_ITEM_RESET_ICON, IDC_ITEM_SHOW_MODE, IDC_ITEM_SHOW_MODE_LABEL})
        EXPECT_FALSE(Shown(hwnd, id)) << id;
    SetDlgItemTextA(hwnd, IDC_ITEM_CAPTION, "Bin");
    Press(hwnd, IDOK);
    EXPECT_EQ(bin->GetCaption(), "Bin");
    // Renaming through OK keeps the item a recycle bin.
    EXPECT_TRUE(bin->IsRecycleBin());
}

TEST_F(ItemPropertiesTest, StackShowModeTakesThePlaceOfTheLink) {
    const struct {
        int stored;
        int entry;
        int chosenEntry;
        int applied;
    } cases[] = {
        {clStackItem::kFan, 3, 3, clStackItem::kFan},
        {clStackItem::kFollowSetting, 0, 1, clStackItem::kVertical},
        {9, 0, 0, clStackItem::kFollowSetting}, // an unknown stored mode reads and saves as the setting's
        {clStackItem::kVertical, 1, -1, clStackItem::kFollowSetting},
    };
    // For each case the stored mode selects an entry, then another entry is chosen and OK applies
    // its mode. Entry 1 gives kVertical, no selection (-1) saves kFollowSetting, and the unknown
    // stored mode 9 shows entry 0.
    for (const auto& c : cases) {
        clStackItem stack;
        stack.SetCaption("Stack");
        stack.SetShowMode(c.stored);
        HWND hwnd = Open(&stack);
        HWND list = GetDlgItem(hwnd, IDC_ITEM_SHOW_MODE);
        EXPECT_TRUE(Shown(hwnd, IDC_ITEM_SHOW_MODE));
        EXPECT_TRUE(Shown(hwnd, IDC_ITEM_SHOW_MODE_LABEL));
        for (int id :
             {IDC_ITEM_LINK_LABEL, IDC_ITEM_PATH, IDC_ITEM_BROWSE, IDC_ITEM_ICON_BOX, IDC_ITEM_SELECT_ICON})
            EXPECT_FALSE(Shown(hwnd, id)) << id;
        // Four entries, the first being the text for following the global setting.
        ASSERT_EQ(SendMessageA(list, CB_GETCOUNT, 0, 0), 4);
        char text[64] = {};
        SendMessageA(list, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text));
        EXPECT_EQ(text, Translate("From Global Settings"));
        EXPECT_EQ(SendMessageA(list, CB_GETCURSEL, 0, 0), c.entry) << c.stored;
        SendMessageA(list, CB_SETCURSEL, c.chosenEntry, 0);
        SetDlgItemTextA(hwnd, IDC_ITEM_CAPTION, "Renamed stack");
        Press(hwnd, IDOK);
        EXPECT_EQ(stack.GetShowMode(), c.applied) << c.stored;
        EXPECT_EQ(stack.GetCaption(), "Renamed stack");
    }
}

TEST_F(ItemPropertiesTest, ShowModeControlsSitWhereTheLinkControlsAre) {
    HWND hwnd = Open(link.get());
    // Returns the control's top-left corner in dialog client coordinates; MapWindowPoints converts
    // both RECT corners from screen coordinates.
    auto corner = [hwnd](int id) {
        RECT r;
        GetWindowRect(GetDlgItem(hwnd, id), &r);
        MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&r), 2);
        return std::make_pair(r.left, r.top);
    };
    // The show-mode controls take the link controls' exact corners even for a link item, where the
    // show-mode controls are hidden.
    EXPECT_EQ(corner(IDC_ITEM_SHOW_MODE_LABEL), corner(IDC_ITEM_LINK_LABEL));
    EXPECT_EQ(corner(IDC_ITEM_SHOW_MODE), corner(IDC_ITEM_PATH));
    // The drop-down part is wide enough for its longest text.
    EXPECT_GT(SendMessageA(GetDlgItem(hwnd, IDC_ITEM_SHOW_MODE), CB_GETDROPPEDWIDTH, 0, 0), 0);
}

// ---- run modally from a stack member's menu ----

TEST(ItemPropertiesModal, StackMemberCommandEditsTheMemberAndAsksForASaveOnlyOnOk) {
    clStackItem stack;
    stack.AddItem(CreateLinkItem(IconSampleExe()));
    clLinkItem* member = stack.GetItems()[0];
    const std::string caption = member->GetCaption();
    int saves = 0;
    const clSettings settings;
    clStackPopup popup(settings);
    // saves counts the popup's requests to save.
    popup.SetNeedsSaveCallback([&saves] { ++saves; });
    // The dialog comes from above the stack popup, as the group window hands it over.
    popup.SetPropertiesEditor([](HWND owner, clLinkItem* item) {
        CItemPropertiesDialog dialog(item);
        return dialog.DoModal(owner) == IDOK;
    });
    popup.SetStack(&stack);
    // Opening lays out one window for the stack's single member.
    popup.Open({600, 500}, {kStackCellSize, kStackCellSize});
    ASSERT_EQ(popup.GetWindows().size(), 1u);

    auto typeCaption = [](const char* text) {
        return [text](HWND dialog) { SetDlgItemTextA(dialog, IDC_ITEM_CAPTION, text); };
    };
    {
        // The answer is armed before the command, which blocks in DoModal while the timer types
        // the caption and presses Cancel.
        DialogAnswers answers({{Translate("Item Properties"), IDCANCEL, typeCaption("Not kept")}});
        popup.GetWindows()[0]->RunMenuCommand(ID_STACK_ITEM_PROPERTIES);
        EXPECT_EQ(DialogAnswers::done, 1u);
    }
    // Cancel left the caption alone and asked for no save; OK below changes it and asks for
    // exactly one.
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(member->GetCaption(), caption);
    {
        DialogAnswers answers({{Translate("Item Properties"), IDOK, typeCaption("Kept")}});
        popup.GetWindows()[0]->RunMenuCommand(ID_STACK_ITEM_PROPERTIES);
        EXPECT_EQ(DialogAnswers::done, 1u);
    }
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(member->GetCaption(), "Kept");
    popup.Close();
}

TEST(ItemPropertiesModal, IconPickerRunsOverTheDialogAndItsChoiceReachesTheItem) {
    std::unique_ptr<clLinkItem> link(CreateLinkItem(IconSampleExe()));
    const std::vector<clIconImage> images = SampleImagesInPickerOrder();
    ASSERT_EQ(images.size(), 2u);
    CItemPropertiesDialog dialog(link.get());
    // "Select Icon" opens the picker over the dialog; the picker takes the second tile; both end with OK.
    DialogAnswers answers({{Translate("Item Properties"), IDC_ITEM_SELECT_ICON, nullptr},
                           {Translate("Select Icon"), IDOK,
                            [](HWND picker) {
                                HWND list = GetDlgItem(picker, IDC_ICON_LIST);
                                ListView_SetItemState(list, 1, LVIS_SELECTED | LVIS_FOCUSED,
                                                      LVIS_SELECTED | LVIS_FOCUSED);
                                ListView_SetSelectionMark(list, 1);
                            }},
                           {Translate("Item Properties"), IDOK, nullptr}});
    // DoModal runs the loop that dispatches the timer. Select Icon opens the picker modally over
    // the dialog, the picker's OK ends it, and the dialog's OK ends DoModal, so all three steps
    // are done.
    EXPECT_EQ(dialog.DoModal(nullptr), IDOK);
    EXPECT_EQ(DialogAnswers::done, 3u);
    EXPECT_EQ(link->GetIconSource().source, IconSampleExe());
    // The index is the second listed image's position, as picked in the picker, and not the entry
    // number 1.
    EXPECT_EQ(link->GetIconSource().iconIndex, images[1].position);
}

// ---- shown in the chosen language ----

struct ItemDialogsInGermanTest : testing::Test {
    // German is selected for each test, and English restored afterwards, so later tests see
    // English texts.
    void SetUp() override { clLanguageManager::instance().SelectLanguage("german"); }
    void TearDown() override { clLanguageManager::instance().SelectLanguage("english"); }
};

TEST_F(ItemDialogsInGermanTest, EveryTextIsTranslated) {
    clStackItem stack;
    // A stack item is used, so the show-mode list is filled as well as the other fields.
    CItemPropertiesDialog properties(&stack);
    ASSERT_TRUE(properties.Create(nullptr));
    const struct {
        int id;
        const char* english;
    } texts[] = {{IDC_ITEM_CAPTION_LABEL, "Caption"},
                 {IDC_ITEM_LINK_LABEL, "Link"},
                 {IDC_ITEM_ICON_BOX, "Icon"},
                 {IDC_ITEM_SHOW_MODE_LABEL, "Show Mode"},
                 {IDC_ITEM_SELECT_ICON, "Select Icon"},
                 {IDC_ITEM_RESET_ICON, "Reset Icon"},
                 {IDOK, "Ok"},
                 {IDCANCEL, "Cancel"}};
    for (const auto& t : texts)
        EXPECT_EQ(TextOf(properties, t.id), Translate(t.english)) << t.english;
    EXPECT_NE(Translate("Item Properties"), "Item Properties"); // the language really is another one
    char title[128] = {};
    GetWindowTextA(properties, title, sizeof(title));
    EXPECT_EQ(title, Translate("Item Properties"));
    HWND list = GetDlgItem(properties, IDC_ITEM_SHOW_MODE);
    // Each of the four show-mode entries must be the translation of its kShowModeEntryTexts text.
    for (int i = 0; i < 4; ++i) {
        char entry[128] = {};
        SendMessageA(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(entry));
        EXPECT_EQ(entry, Translate(kShowModeEntryTexts[i])) << i;
    }

    // A picker with no source set still shows a translated title and buttons.
    CSelectIconDialog picker;
    ASSERT_TRUE(picker.Create(nullptr));
    GetWindowTextA(picker, title, sizeof(title));
    EXPECT_EQ(title, Translate("Select Icon"));
    EXPECT_EQ(TextOf(picker, IDOK), Translate("Ok"));
    EXPECT_EQ(TextOf(picker, IDCANCEL), Translate("Cancel"));
}
