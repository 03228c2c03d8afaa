/*
 * Tests the shell and GDI helpers: directory checks, shortcut resolution, icon images read from an
 * executable, and icon conversion into GDI+ and clBitmap pictures. When an icon has no alpha,
 * transparency must come from its mask. Other tests cover the choice between two jumbo renderings,
 * pictures of shell id lists, special-folder lookups, context menus, and the bit depth of stored
 * icon images. Local helpers build icons and grey pictures in memory so that every expected pixel
 * is known in advance.
 */
#include "items/Bitmap.h"
#include "items/ShellServices.h"

#include "ShellTestSupport.h"
#include "StyleFixtures.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Case-insensitive, because a resolved path may differ from the written one only in letter case.
bool SameText(const std::string& a, const std::string& b) {
    return lstrcmpiA(a.c_str(), b.c_str()) == 0;
}

// The pixel at (x, y) from the top of a GDI+ picture, as 0xAARRGGBB.
uint32_t PixelOf(Gdiplus::Bitmap& b, int x, int y) {
    // GetValue packs the colour as alpha, red, green, blue from the high byte down.
    Gdiplus::Color c;
    b.GetPixel(x, y, &c);
    return c.GetValue();
}

// A 16 x 16 icon without alpha: magenta colour bits and a mask whose left half and top row are black.
HICON MakeIconWithoutAlpha(std::vector<bool>& opaque) {
    // The colour bits carry no alpha at all, so any alpha in the converted picture must come from
    // the mask.
    const int n = 16;
    std::vector<uint32_t> colour(n * n, 0x00FF00FF); // alpha byte 0 everywhere
    // Mask rows are words of 16 bits, most significant bit first; 0 shows the colour.
    std::vector<uint8_t> mask(n * 2, 0);
    opaque.assign(n * n, false);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Opaque pixels are the left eight columns plus the whole top row; the rest are
            // transparent.
            const bool shows = x < n / 2 || y == 0;
            opaque[y * n + x] = shows;
            if (!shows) mask[y * 2 + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
    HBITMAP colourBitmap = CreateBitmap(n, n, 1, 32, colour.data());
    HBITMAP maskBitmap = CreateBitmap(n, n, 1, 1, mask.data());
    ICONINFO info = {};
    info.fIcon = TRUE;
    info.hbmColor = colourBitmap;
    info.hbmMask = maskBitmap;
    HICON icon = CreateIconIndirect(&info);
    // CreateIconIndirect copies the bitmaps, so they are deleted here and only the icon is
    // returned.
    DeleteObject(colourBitmap);
    DeleteObject(maskBitmap);
    return icon;
}

// A picture of one brightness everywhere, of the given size.
void FillGrey(clBitmap& b, int w, int h, uint8_t grey) {
    b.Resize(w, h);
    // Same value in red, green and blue with full alpha, so any channel reads back as the grey.
    b.Fill(0xFF000000u | grey << 16 | grey << 8 | grey);
}

} // namespace

TEST(ShellServices, FileSystemTests) {
    TempDir dir;
    const std::string file = dir.File("plain.txt");
    WriteFileBytes(file, "text");
    EXPECT_TRUE(IsDirectory(dir.Path()));
    EXPECT_FALSE(IsDirectory(file));
    EXPECT_FALSE(IsDirectory(dir.File("missing")));
    EXPECT_FALSE(IsDirectory(""));
    // Wine presents itself as a current Windows.
    EXPECT_TRUE(IsWindowsVistaOrLater());
    // Windows version and special-folder icon size are reported by the environment the tests run
    // under.
    EXPECT_EQ(SpecialFolderIconSize(), 64);
}

TEST(ShellServices, ShortcutsResolveToTheirTargets) {
    TempDir dir;
    const std::string target = dir.File("target.txt");
    WriteFileBytes(target, "text");
    const std::string lnk = dir.File("to target.lnk");
    ASSERT_TRUE(MakeShortcut(lnk, target));

    clShortcutTarget resolved = ResolveShortcut(lnk);
    EXPECT_TRUE(SUCCEEDED(resolved.result));
    EXPECT_TRUE(SameText(resolved.path, target)) << resolved.path;
    EXPECT_FALSE(resolved.attributes & FILE_ATTRIBUTE_DIRECTORY);

    // A plain text file, a missing .lnk, and a name longer than MAX_PATH must all fail with an
    // empty path.
    const std::string notShortcuts[] = {target, dir.File("missing.lnk"), std::string(300, 'a') + ".lnk"};
    for (const std::string& path : notShortcuts) {
        SCOPED_TRACE(path);
        clShortcutTarget none = ResolveShortcut(path);
        EXPECT_TRUE(FAILED(none.result));
        EXPECT_EQ(none.path, "");
    }
}

TEST(ShellServices, ExecutableIconImages) {
    const std::string exe = IconSampleExe();
    ASSERT_TRUE(PathExists(exe)) << exe;
    std::vector<clIconImage> images = LoadExecutableIcons(exe);
    // The sample executable holds three images: 16 px at 32 bits, 48 px at 8 bits and 48 px at 32
    // bits, in that order.
    ASSERT_EQ(images.size(), 3u);
    const int widths[] = {16, 48, 48}, bits[] = {32, 8, 32};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(images[i].position, i);
        EXPECT_EQ(images[i].width, widths[i]);
        EXPECT_EQ(images[i].bitCount, bits[i]);
    }
    // Sorting puts wider images first and breaks ties by depth, which reverses this order to 2, 1,
    // 0.
    SortIconImagesLargestFirst(images);
    EXPECT_EQ(images[0].position, 2);
    EXPECT_EQ(images[1].position, 1);
    EXPECT_EQ(images[2].position, 0);
    // Destroying the images also empties the vector.
    DestroyIconImages(images);
    EXPECT_TRUE(images.empty());

    // The widest, deepest image is the blue 48 x 48 one with 32 bits.
    HICON largest = FindLargestExecutableIcon(exe);
    ASSERT_NE(largest, nullptr);
    const SIZE size = GetIconSize(largest);
    EXPECT_EQ(size.cx, 48);
    EXPECT_EQ(size.cy, 48);
    std::unique_ptr<Gdiplus::Bitmap> picture(IconToBitmap(largest));
    DestroyIcon(largest);
    ASSERT_TRUE(picture);
    // The centre pixel shows which of the two 48 px images was picked.
    EXPECT_EQ(PixelOf(*picture, 24, 24), 0xFF0000DCu);

    EXPECT_TRUE(LoadExecutableIcons("C:\\no\\such\\file.exe").empty());
    EXPECT_EQ(FindLargestExecutableIcon("C:\\no\\such\\file.exe"), nullptr);
}

// For an icon without alpha, the converted picture must be opaque with the original colour
// wherever the mask is clear, and fully transparent elsewhere.
TEST(ShellServices, IconWithoutAlphaShowsWhereItsMaskIsBlack) {
    std::vector<bool> opaque;
    HICON icon = MakeIconWithoutAlpha(opaque);
    ASSERT_NE(icon, nullptr);
    const SIZE size = GetIconSize(icon);
    EXPECT_EQ(size.cx, 16);
    EXPECT_EQ(size.cy, 16);

    std::unique_ptr<Gdiplus::Bitmap> picture(IconToBitmap(icon));
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->GetWidth(), 16u);
    ASSERT_EQ(picture->GetHeight(), 16u);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const uint32_t p = PixelOf(*picture, x, y);
            if (opaque[y * 16 + x])
                ASSERT_EQ(p, 0xFFFF00FFu) << x << "," << y;
            else
                ASSERT_EQ(Alpha(p), 0) << x << "," << y;
        }

    // The same through an off-screen picture, whose rows run top-down as well.
    clBitmap b;
    // Bottom-left lies in the opaque left half and bottom-right in the transparent part, while
    // top-right is in the opaque top row. Reading rows bottom-up would swap the last two results.
    IconToClBitmap(icon, b);
    EXPECT_EQ(b.GetWidth(), 16);
    EXPECT_EQ(Alpha(ReadPixel(b, 0, 15)), 255);
    EXPECT_EQ(Alpha(ReadPixel(b, 15, 15)), 0);
    EXPECT_EQ(Alpha(ReadPixel(b, 15, 0)), 255);
    DestroyIcon(icon);

    // A null icon empties the picture, gives no GDI+ bitmap and a zero size.
    IconToClBitmap(nullptr, b);
    EXPECT_EQ(b.GetWidth(), 0);
    EXPECT_EQ(IconToBitmap(nullptr), nullptr);
    EXPECT_EQ(GetIconSize(nullptr).cx, 0);
}

// A monochrome icon stores its AND and XOR masks in one bitmap twice the icon's height. The
// converted picture must still be 16 rows high.
TEST(ShellServices, MonochromeIconKeepsItsOwnHeight) {
    // AND mask above XOR mask: the left half shows in black, the right half is transparent.
    std::vector<uint8_t> andMask(32, 0), xorMask(32, 0);
    // Byte 0 of each row stays 0 so the left eight pixels show. Byte 1 is 0xFF so the right eight
    // are transparent. The zero XOR mask makes the shown pixels black.
    for (int y = 0; y < 16; ++y)
        andMask[y * 2 + 1] = 0xFF;
    HICON icon = CreateIcon(GetModuleHandleA(nullptr), 16, 16, 1, 1, andMask.data(), xorMask.data());
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(GetIconSize(icon).cy, 16);
    std::unique_ptr<Gdiplus::Bitmap> picture(IconToBitmap(icon));
    DestroyIcon(icon);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->GetWidth(), 16u);
    EXPECT_EQ(picture->GetHeight(), 16u);
    EXPECT_EQ(PixelOf(*picture, 2, 8), 0xFF000000u);
    EXPECT_EQ(Alpha(PixelOf(*picture, 12, 8)), 0);
}

// Starts from a 10 x 10 picture of grey 7. Unless both renderings are 256 px, the result is left
// untouched. Otherwise the result is either the whole drawing or its 48 px centre, depending on
// the centre brightness. Per the dark case, those centre sums start at 1, so grey 3 against 0
// compares 4 with 1. Grey 200 against 99 and 3 against 0 take the centre. Grey 100 against 80 and
// 0 against 0 take the whole drawing.
TEST(ShellServices, JumboChoice) {
    struct Case {
        const char* name;
        int drawnSize, convertedSize;
        uint8_t drawnGrey, convertedGrey;
        int expectedWidth; // 0: the result keeps what it had (a 10 x 10 picture)
    };
    const Case cases[] = {
        {"both 48: untouched", 48, 48, 200, 10, 0},
        {"only the drawing 256: untouched", 256, 48, 200, 10, 0},
        {"centres alike: the whole drawing", 256, 256, 100, 80, 256},
        {"drawing twice as bright: its centre", 256, 256, 200, 99, 48},
        {"dark icon centre (the sums start at 1): the centre", 256, 256, 3, 0, 48},
        {"both dark: the whole drawing", 256, 256, 0, 0, 256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clBitmap drawn, converted, result;
        FillGrey(drawn, c.drawnSize, c.drawnSize, c.drawnGrey);
        FillGrey(converted, c.convertedSize, c.convertedSize, c.convertedGrey);
        FillGrey(result, 10, 10, 7);
        ChooseJumboPicture(drawn, converted, result);
        const int w = c.expectedWidth ? c.expectedWidth : 10;
        EXPECT_EQ(result.GetWidth(), w);
        EXPECT_EQ(result.GetHeight(), w);
        // The centre must carry the drawing's grey, proving the result came from the drawing and
        // not the converted picture.
        EXPECT_EQ(Blue(ReadPixel(result, w / 2, w / 2)), c.expectedWidth ? c.drawnGrey : 7);
    }
}

TEST(ShellServices, PicturesOfShellObjects) {
    clIdList drives;
    drives.FromSpecialFolder(CSIDL_DRIVES);
    ASSERT_FALSE(drives.IsEmpty());
    HICON icon = ExtractIdListIcon(drives);
    ASSERT_NE(icon, nullptr);
    EXPECT_GE(GetIconSize(icon).cx, 16);
    DestroyIcon(icon);

    clBitmap picture;
    GetIdListPicture(drives, picture);
    EXPECT_GE(picture.GetWidth(), 32);
    std::unique_ptr<Gdiplus::Bitmap> bitmap(IdListToBitmap(drives));
    ASSERT_TRUE(bitmap);
    // The GDI+ bitmap and the clBitmap picture of the same list must have the same width.
    EXPECT_EQ(static_cast<int>(bitmap->GetWidth()), picture.GetWidth());

    clBitmap older;
    GetIdListPictureFromImageList(drives, older);
    EXPECT_GE(older.GetWidth(), 32);

    // An empty id list yields no icon, no bitmap, and an emptied picture.
    const clIdList empty;
    EXPECT_EQ(ExtractIdListIcon(empty), nullptr);
    EXPECT_EQ(IdListToBitmap(empty), nullptr);
    GetIdListPicture(empty, picture);
    EXPECT_EQ(picture.GetWidth(), 0);
}

TEST(ShellServices, SpecialFolderInfo) {
    clSpecialFolderInfo info = GetSpecialFolderInfo(CSIDL_DRIVES, 48);
    EXPECT_TRUE(info.success);
    ASSERT_NE(info.icon, nullptr);
    // Wine's extractor may hand out its standard size instead of the one asked for.
    EXPECT_GE(GetIconSize(info.icon).cx, 32);
    DestroyIcon(info.icon);
    EXPECT_FALSE(info.displayName.empty());
    EXPECT_FALSE(info.parsingName.empty());

    // For a folder id the lookup does not recognise, every field must stay empty or null.
    clSpecialFolderInfo none = GetSpecialFolderInfo(0x7777, 48);
    EXPECT_FALSE(none.success);
    EXPECT_EQ(none.icon, nullptr);
    EXPECT_EQ(none.displayName, "");
}

TEST(ShellServices, ContextMenuOfAFile) {
    // An empty id list yields no menu.
    EXPECT_EQ(ShellContextMenu(clIdList(), nullptr, 1).menu, nullptr);

    TempDir dir;
    const std::string file = dir.File("menu.txt");
    WriteFileBytes(file, "text");
    clIdList list;
    list.FromParsingName(file);
    ASSERT_FALSE(list.IsEmpty());
    clShellMenu menu = ShellContextMenu(list, nullptr, 100);
    ASSERT_NE(menu.menu, nullptr);
    ASSERT_NE(menu.handler, nullptr);
    EXPECT_GT(GetMenuItemCount(menu.menu), 0);
    // Every command the shell added lies in the range it was given.
    for (int i = 0; i < GetMenuItemCount(menu.menu); ++i) {
        const UINT id = GetMenuItemID(menu.menu, i);
        if (id != 0 && id != static_cast<UINT>(-1)) {
            EXPECT_GE(id, 100u);
            EXPECT_LE(id, 0x7FFFu);
        }
    }
    // The caller owns both the handler and the menu and must release both.
    menu.handler->Release();
    DestroyMenu(menu.menu);
}

// Large icon images are stored as PNG; their depth comes from the PNG header, not from bytes that a
// bitmap header would have there.
TEST(ShellServices, IconImageDepthOfBitmapAndPngImages) {
    // Forty bytes make a bitmap info header. Offset 14 is its bit count, and ten bytes are too
    // short to read, giving 0.
    std::vector<BYTE> bitmap(40, 0);
    bitmap[14] = 8;
    EXPECT_EQ(IconImageBitCount(bitmap.data(), bitmap.size()), 8);
    EXPECT_EQ(IconImageBitCount(bitmap.data(), 10), 0);

    // PNG signature and IHDR chunk. Byte 24 is the bit depth and byte 25 the colour type.
    std::vector<BYTE> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                             0, 0, 1, 0, 0, 0, 1, 0, 8, 6, 0, 0, 0};
    struct Case {
        BYTE depth, colourType;
        int bits;
    } cases[] = {{8, 6, 32}, {8, 2, 24}, {8, 3, 8}, {16, 4, 32}, {1, 0, 1}};
    for (const Case& c : cases) {
        png[24] = c.depth;
        png[25] = c.colourType;
        EXPECT_EQ(IconImageBitCount(png.data(), png.size()), c.bits) << int(c.depth) << "/" << int(c.colourType);
    }
}
