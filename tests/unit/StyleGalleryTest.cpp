/*
 * Tests clStyleGallery, which builds one preview per style for each of the three kinds after Start
 * and sends a message to each listener window as each preview is finished. The fixture adds one
 * folder style, Blue, of the line kind to a fresh library, so the counts per kind are 4, 1 and 2.
 * A message-only window receives the messages. The tests wait by polling PreviewCount without
 * pumping messages, then drain the window's queue with PeekMessageA to check what was announced.
 */
#include "items/Bitmap.h"
#include "dialogs/StyleGallery.h"
#include "GroupTestSupport.h"
#include "styles/StyleLibrary.h"

#include "StyleFixtures.h"
#include "TestUtil.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

// Message value handed to the gallery. Each message carries the kind in wParam and the preview
// index in lParam, as the first test reads them.
const UINT kReadyMessage = WM_APP + 40;

// Pixels of a picture with more than the gallery's alpha 1 floor.
int DrawnPixels(const clBitmap& b) {
    int n = 0;
    for (int y = 0; y < b.GetHeight(); ++y)
        for (int x = 0; x < b.GetWidth(); ++x)
            if (Alpha(ReadPixel(b, x, y)) > 1) ++n;
    return n;
}

// Waits until every kind has its previews; false after about 60 s. Announcements stay queued meanwhile.
bool WaitForPreviews(const clStyleGallery& gallery, const int expected[3]) {
    // 6000 rounds of Sleep(10) make the 60 s limit. Only an exact match on all three counts ends
    // the wait early, so a count that goes past its expected value runs until the time is up.
    for (int i = 0; i < 6000; ++i) {
        bool done = true;
        for (int k = 0; k < 3; ++k)
            done = done && gallery.PreviewCount(k) == expected[k];
        if (done) return true;
        Sleep(10);
    }
    return false;
}

class StyleGalleryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder style for the line kind beside the built-in ones.
        MakeStyleFolder(dir.Path() + "\\styles", "line", "Blue", "[background]\nimage=bg.png\n");
        // Replaces the 12 x 12 picture that MakeStyleFolder wrote with a 16 x 16 opaque one. Its
        // colour has red 0x20 and blue 0xC0, which the bluish check later counts.
        WriteSolidPng(dir.Path() + "\\styles\\line\\Blue\\bg.png", 16, 16, 0xFF2040C0);
        library.reset(new clStyleLibrary(dir.Path() + "\\styles"));
        library->Load();
        // A message-only window (HWND_MESSAGE parent) is never shown but has a queue on this
        // thread, so the gallery's messages can be read back with PeekMessageA.
        listener = CreateWindowA("STATIC", "", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr, nullptr, nullptr);
    }
    void TearDown() override { DestroyWindow(listener); }

    TempDir dir;
    std::unique_ptr<clStyleLibrary> library;
    HWND listener = nullptr;
};

TEST_F(StyleGalleryTest, MakesOneDrawnPreviewPerStyleInLibraryOrderAndAnnouncesEach) {
    clStyleGallery gallery(SharedTestEnvironment(), *library);
    for (int kind = 0; kind < 3; ++kind) {
        EXPECT_GT(gallery.CellSize(kind).cx, 0) << kind;
        EXPECT_GT(gallery.CellSize(kind).cy, 0) << kind;
    }
    // Kind 3 is past the three kinds, and CellSize answers it with a zero size.
    EXPECT_EQ(0, gallery.CellSize(3).cx);
    gallery.AddListener(listener, kReadyMessage);
    // A second registration of the same window is ignored, so every message drained below must
    // carry kReadyMessage.
    gallery.AddListener(listener, kReadyMessage + 1); // the first pair stays
    gallery.Start();
    // Three built-in line styles plus Blue, one circle style and two vertical styles.
    const int expected[3] = {4, 1, 2};
    ASSERT_TRUE(WaitForPreviews(gallery, expected));

    std::map<int, std::vector<int>> announced;
    MSG msg;
    // Drains the listener's queue, grouping the preview indexes by the kind each message names.
    while (PeekMessageA(&msg, listener, 0, 0, PM_REMOVE)) {
        EXPECT_EQ(kReadyMessage, msg.message);
        announced[static_cast<int>(msg.wParam)].push_back(static_cast<int>(msg.lParam));
    }
    for (int kind = 0; kind < 3; ++kind) {
        std::vector<const clGroupStyle*> styles;
        library->StylesOfKind(kind, styles);
        ASSERT_EQ(expected[kind], static_cast<int>(styles.size()));
        std::vector<int> indexes;
        for (int i = 0; i < expected[kind]; ++i) {
            indexes.push_back(i);
            const clStylePreview* preview = gallery.PreviewAt(kind, i);
            ASSERT_NE(nullptr, preview);
            EXPECT_EQ(styles[i]->name, preview->name);
            EXPECT_EQ(gallery.CellSize(kind).cx, preview->picture.GetWidth()) << preview->name;
            EXPECT_GT(DrawnPixels(preview->picture), 100) << preview->name;
            // The floor of alpha 1 covers the whole cell.
            EXPECT_GE(Alpha(ReadPixel(preview->picture, 0, 0)), 1);
        }
        // Each kind's announcements arrive in index order 0, 1, 2 and so on, with exactly one per
        // preview.
        EXPECT_EQ(indexes, announced[kind]) << kind;
        EXPECT_EQ(nullptr, gallery.PreviewAt(kind, -1));
        EXPECT_EQ(nullptr, gallery.PreviewAt(kind, expected[kind]));
    }
    // Lookup goes by exact name within one kind. Blue is found in kind 0, the lowercase name
    // misses, and kind 1 has no Blue.
    EXPECT_NE(nullptr, gallery.FindPreview(0, "Blue"));
    EXPECT_EQ(nullptr, gallery.FindPreview(0, "blue"));
    EXPECT_EQ(nullptr, gallery.FindPreview(1, "Blue"));
    EXPECT_EQ(nullptr, gallery.PreviewAt(5, 0));
    EXPECT_EQ(0, gallery.PreviewCount(-1));

    // The folder style's blue panel is in its preview and in no built-in one.
    auto bluish = [](const clBitmap& b) {
        int n = 0;
        for (int y = 0; y < b.GetHeight(); ++y)
            for (int x = 0; x < b.GetWidth(); ++x) {
                const uint32_t p = ReadPixel(b, x, y);
                // A pixel counts as bluish when it is nearly opaque, strong in blue and weak in
                // red, as the picture written in SetUp is.
                if (Alpha(p) > 200 && Blue(p) > 150 && Red(p) < 80) ++n;
            }
        return n;
    };
    EXPECT_GT(bluish(gallery.FindPreview(0, "Blue")->picture), 200);
    EXPECT_LT(bluish(gallery.FindPreview(0, "Internal1")->picture), 50);

    // After Stop every kind reports zero previews.
    gallery.Stop();
    for (int kind = 0; kind < 3; ++kind)
        EXPECT_EQ(0, gallery.PreviewCount(kind));
}

TEST_F(StyleGalleryTest, ListenersAreRemovedPerWindowAndLateListenersHearNothing) {
    clStyleGallery gallery(SharedTestEnvironment(), *library);
    HWND other = CreateWindowA("STATIC", "", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr, nullptr, nullptr);
    gallery.AddListener(listener, kReadyMessage);
    gallery.AddListener(other, kReadyMessage);
    // RemoveListener goes by window, so the listener hears nothing even though the other window
    // uses the same message value.
    gallery.RemoveListener(listener);
    gallery.Start();
    const int expected[3] = {4, 1, 2};
    ASSERT_TRUE(WaitForPreviews(gallery, expected));
    // Registered only after every preview is out. The 50 ms sleep gives any late message time to
    // arrive before the queue is checked.
    gallery.AddListener(listener, kReadyMessage);
    Sleep(50);
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, listener, 0, 0, PM_REMOVE));
    int heard = 0;
    while (PeekMessageA(&msg, other, 0, 0, PM_REMOVE))
        ++heard;
    // 4 + 1 + 2 previews, one message each.
    EXPECT_EQ(7, heard);
    gallery.Stop();
    DestroyWindow(other);
}

TEST_F(StyleGalleryTest, SynchronousPreviewDrawsTheNamedStyleOrOnlyTheItems) {
    clStyleGallery gallery(SharedTestEnvironment(), *library);
    const SIZE cell = gallery.CellSize(0);
    auto render = [&](int kind, const std::string& name) {
        clBitmap target;
        // The target is 20 pixels wider and taller than a cell and the preview is placed at (10,
        // 10). Pixel (5, 5) therefore lies outside the group and must stay clear.
        target.Resize(cell.cx + 20, cell.cy + 20);
        target.Fill(0);
        gallery.RenderPreview(target, kind, name, POINT{10, 10});
        return target.GetWidth() > 0 ? std::make_pair(DrawnPixels(target), Alpha(ReadPixel(target, 5, 5)))
                                     : std::make_pair(0, 0);
    };
    const auto withStyle = render(0, "Internal2");
    // An unknown name still draws the sample items, only with no style behind them.
    const auto itemsOnly = render(0, "No Such Style");
    EXPECT_GT(itemsOnly.first, 50);                    // the sample items
    EXPECT_GT(withStyle.first, itemsOnly.first + 500); // plus the panel behind them
    EXPECT_EQ(0, withStyle.second);                    // nothing outside the group's place
    // Kind 7 is not a kind, so nothing is drawn at all.
    EXPECT_EQ(0, render(7, "Internal2").first);
}

} // namespace
