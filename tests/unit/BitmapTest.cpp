/*
 * Checks clBitmap and the GDI+ drawing helpers against exact pixel values. A default clBitmap is 8
 * by 8 and clear, its rows are stored bottom-up, and GetRow clamps the row index. Fill and BlitTo
 * take Windows colours and store the bytes as blue, green, red, alpha. CopyTo, CopyRegion and Blur
 * are pinned down by traced numbers. The helpers read pixels through GetRow as little-endian
 * 32-bit values, so a stored pixel reads as 0xAARRGGBB, while the last tests build 32-bit ARGB
 * GDI+ bitmaps and read them back with GetPixel.
 */
#include "items/Bitmap.h"
#include "items/Drawing.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Reads four bytes from row y, so the stored bytes 11 22 33 80 read back as 0x80332211; x is not
// checked against the width.
uint32_t PixelAt(const clBitmap& b, int x, int y) {
    uint32_t v;
    std::memcpy(&v, b.GetRow(y) + x * 4, 4);
    return v;
}

void SetPixel(clBitmap& b, int x, int y, uint32_t v) {
    std::memcpy(b.GetRow(y) + x * 4, &v, 4);
}

// Every pixel gets a value naming its place, so a copy shows where each pixel came from.
void Number(clBitmap& b) {
    // Pixel (3,5) gets 0xFF005003; values stay distinct while width and height are under 4096.
    for (int y = 0; y < b.GetHeight(); ++y)
        for (int x = 0; x < b.GetWidth(); ++x)
            SetPixel(b, x, y, 0xFF000000u | (y << 12) | x);
}

} // namespace

TEST(Bitmap, StartsAsTransparent8x8) {
    clBitmap b;
    ASSERT_NE(b.GetPixels(), nullptr);
    EXPECT_EQ(b.GetWidth(), 8);
    EXPECT_EQ(b.GetHeight(), 8);
    // A stride of 32 is 8 pixels of 4 bytes, with no row padding at this width.
    EXPECT_EQ(b.GetStride(), 32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(PixelAt(b, x, y), 0u);
}

TEST(Bitmap, ResizeReplacesSectionOnlyWhenSizeChanges) {
    clBitmap b;
    uint8_t* before = b.GetPixels();
    b.Resize(8, 8);
    // The same size keeps the same pixel buffer; a new size selects a different bitmap into the
    // memory DC.
    EXPECT_EQ(b.GetPixels(), before);
    HGDIOBJ selected = GetCurrentObject(b.GetMemoryDC(), OBJ_BITMAP);
    b.Resize(48, 8);
    EXPECT_EQ(b.GetWidth(), 48);
    EXPECT_EQ(b.GetHeight(), 8);
    EXPECT_EQ(b.GetStride(), 192);
    EXPECT_NE(GetCurrentObject(b.GetMemoryDC(), OBJ_BITMAP), selected);
    b.Resize(48, 20);
    EXPECT_EQ(b.GetHeight(), 20);
    EXPECT_EQ(b.GetWidth(), 48);
}

TEST(Bitmap, RowsAreStoredBottomUpAndClamped) {
    clBitmap b;
    b.Resize(4, 6);
    // At 4 by 6 a row is 16 bytes, and top row 0 sits last in memory at offset 5 * 16 = 80; rows
    // below 0 or past 5 clamp to the nearest edge.
    EXPECT_EQ(b.GetRow(0), b.GetPixels() + 5 * 16);
    EXPECT_EQ(b.GetRow(5), b.GetPixels());
    EXPECT_EQ(b.GetRow(-3), b.GetRow(0));
    EXPECT_EQ(b.GetRow(6 + 5), b.GetRow(5));
}

TEST(Bitmap, FillWritesBlueGreenRedAlphaFromWindowsColour) {
    clBitmap b;
    b.Resize(3, 2);
    b.Fill(0x80112233); // alpha 0x80, blue 0x11, green 0x22, red 0x33
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            const uint8_t* p = b.GetRow(y) + x * 4;
            EXPECT_EQ(p[0], 0x11);
            EXPECT_EQ(p[1], 0x22);
            EXPECT_EQ(p[2], 0x33);
            EXPECT_EQ(p[3], 0x80);
        }
}

TEST(Bitmap, CopyToNeedsTheSameSize) {
    clBitmap a, same, other;
    a.Fill(0xFF0000FF);
    a.CopyTo(same);
    EXPECT_EQ(PixelAt(same, 7, 7), PixelAt(a, 7, 7));
    // A destination of another size, 8 by 9 here, is left as it was, still clear.
    other.Resize(8, 9);
    a.CopyTo(other);
    EXPECT_EQ(PixelAt(other, 0, 0), 0u);
}

TEST(Bitmap, CopyToWithinAnAreaLeavesEveryOtherPixel) {
    clBitmap a, b;
    a.Fill(0xFF0000FF);
    b.Fill(0x80808080);
    // Reaches past the right and bottom edges: the part inside is copied up to the last pixel.
    a.CopyTo(b, RECT{5, 6, 20, 20});
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(PixelAt(b, x, y), x >= 5 && y >= 6 ? PixelAt(a, x, y) : 0x80808080u) << x << "," << y;
    clBitmap other;
    other.Resize(8, 9);
    // The form that takes an area also refuses a destination of another size.
    a.CopyTo(other, RECT{0, 0, 8, 8});
    EXPECT_EQ(PixelAt(other, 0, 0), 0u);
}

TEST(Bitmap, CopyRegionTrimsOnePixelShortOfTheEdges) {
    struct Case {
        int srcW, srcH, x, y, w, h;
        int copiedW, copiedH; // 0: nothing copied, destination untouched
    };
    // The copied part stops one pixel short of the right and bottom edges: at 2,1 with width 6 the
    // source columns 2 to 7 are cut to 2 to 6, giving 5 columns, and starting at x 7 nothing is
    // left.
    const Case cases[] = {
        {256, 256, 104, 104, 48, 48, 48, 48}, // well inside
        {8, 8, 0, 0, 8, 8, 7, 7},             // whole picture loses its last column and row
        {8, 8, 2, 1, 5, 3, 5, 3},             // ends one short of the edge: kept whole
        {8, 8, 2, 1, 6, 3, 5, 3},             // touches the right edge
        {8, 8, 7, 0, 2, 2, 0, 0},             // trimmed to nothing
        {8, 8, -1, 0, 2, 2, 0, 0},            // left of the picture
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h);
        clBitmap src, dst;
        src.Resize(c.srcW, c.srcH);
        Number(src);
        dst.Resize(1, 1);
        dst.Fill(0x12345678);
        // dst starts at 1 by 1 in a known colour, so a refused copy shows as that pixel unchanged,
        // and a copy shows as dst taking the region's size.
        const uint32_t filled = PixelAt(dst, 0, 0);
        src.CopyRegion(c.x, c.y, c.w, c.h, dst);
        if (c.copiedW == 0) {
            EXPECT_EQ(dst.GetWidth(), 1);
            EXPECT_EQ(PixelAt(dst, 0, 0), filled);
            continue;
        }
        ASSERT_EQ(dst.GetWidth(), c.w);
        ASSERT_EQ(dst.GetHeight(), c.h);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                // Pixels past the trimmed part read 0, so the destination is cleared before the
                // copy.
                uint32_t expected = (x < c.copiedW && y < c.copiedH) ? PixelAt(src, c.x + x, c.y + y) : 0u;
                ASSERT_EQ(PixelAt(dst, x, y), expected) << x << "," << y;
            }
    }
}

TEST(Bitmap, BlurAveragesInMemoryOrderInPlace) {
    clBitmap b;
    b.Resize(4, 4);
    // One bright pixel in the stored (bottom-up) row 1, column 1 = row 2 from the top.
    SetPixel(b, 1, 2, 0x90909090);
    // Each inner pixel becomes, byte by byte, the sum of its 3 by 3 neighbourhood divided by 9,
    // reading neighbours already rewritten in this pass.
    b.Blur();
    // Stored rows go first to last (bottom-up), so the top-down row 2 is blurred before row 1.
    // (1,2): 0x90 / 9 = 16. (2,2): sees the new 16: 16 / 9 = 1.
    // (1,1): its lower neighbours (1,2)=16 and (2,2)=1: 17 / 9 = 1. (2,1): 16 + 1 + 1 = 18 / 9 = 2.
    EXPECT_EQ(PixelAt(b, 1, 2), 0x10101010u);
    EXPECT_EQ(PixelAt(b, 2, 2), 0x01010101u);
    EXPECT_EQ(PixelAt(b, 1, 1), 0x01010101u);
    EXPECT_EQ(PixelAt(b, 2, 1), 0x02020202u);
    for (int i = 0; i < 4; ++i) { // the border is never written
        EXPECT_EQ(PixelAt(b, i, 0), 0u);
        EXPECT_EQ(PixelAt(b, i, 3), 0u);
    }
}

TEST(Bitmap, BlurKeepsAFlatPicture) {
    clBitmap b;
    b.Fill(0xFF336699);
    b.Blur();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(PixelAt(b, x, y), PixelAt(b, 0, 0));
    // As a Windows colour, 0xFF336699 is blue 0x33, green 0x66, red 0x99; it is stored as 33 66 99
    // FF and read back as 0xFF996633, and nine equal values divide by 9 exactly, so the flat
    // picture stays.
    EXPECT_EQ(PixelAt(b, 3, 3), 0xFF996633u);
}

TEST(Bitmap, BlitToCopiesIntoAnotherDC) {
    clBitmap src, dst;
    src.Resize(2, 2);
    src.Fill(0xFF0000FF); // red
    dst.Resize(4, 4);
    src.BlitTo(dst.GetMemoryDC(), 1, 1);
    // GdiFlush makes the batched blit land before the pixels are read straight from memory; the 2
    // by 2 copy at 1,1 covers only (1,1) to (2,2).
    GdiFlush();
    EXPECT_EQ(PixelAt(dst, 0, 0), 0u);
    EXPECT_EQ(PixelAt(dst, 1, 1), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(dst, 2, 2), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(dst, 3, 3), 0u);
}

// ---- helpers on GDI+ pictures ----

namespace {

std::unique_ptr<Gdiplus::Bitmap> MakeArgbBitmap(int w, int h) {
    return std::make_unique<Gdiplus::Bitmap>(w, h, PixelFormat32bppARGB);
}

// GDI+ GetPixel gives ARGB with alpha in the top byte, so these values compare directly with the
// 0xAARRGGBB reads above.
Gdiplus::ARGB Get(Gdiplus::Bitmap& b, int x, int y) {
    Gdiplus::Color c;
    b.GetPixel(x, y, &c);
    return c.GetValue();
}

} // namespace

TEST(Drawing, MakeArgbSwapsRedAndBlue) {
    // 0x00112233 has red 0x33 and blue 0x11, so the ARGB value puts 0x33 next to the alpha.
    EXPECT_EQ(MakeArgb(0x80, 0x00112233).GetValue(), 0x80332211u);
    EXPECT_EQ(MakeArgb(255, 0x000000FF).GetValue(), 0xFFFF0000u);
    EXPECT_EQ(MakeArgb(0, 0x00FFFFFF).GetValue(), 0x00FFFFFFu);
}

TEST(Drawing, FillBitmapSetsEveryPixel) {
    auto b = MakeArgbBitmap(5, 3);
    FillBitmap(b.get(), 0x7F102030);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            ASSERT_EQ(Get(*b, x, y), 0x7F102030u);
}

TEST(Drawing, DrawRoundRectFillsInsideAndLeavesCornersClear) {
    auto b = MakeArgbBitmap(20, 20);
    FillBitmap(b.get(), 0);
    {
        // The Graphics ends with its block, before any pixel is read back.
        Gdiplus::Graphics g(b.get());
        Gdiplus::SolidBrush brush(Gdiplus::Color(255, 0, 0, 255));
        // Corner (0,0) lies outside the rounded corner and keeps zero alpha, while the centre and
        // a point one pixel inside the top edge are filled.
        DrawRoundRect(g, nullptr, 0, 0, 20, 20, 5, &brush);
    }
    EXPECT_EQ(Get(*b, 10, 10), 0xFF0000FFu);
    EXPECT_EQ(Get(*b, 10, 1), 0xFF0000FFu);
    EXPECT_EQ(Get(*b, 0, 0) >> 24, 0u);
}
