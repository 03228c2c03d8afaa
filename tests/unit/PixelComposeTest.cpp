#include "items/Bitmap.h"
#include "items/PixelCompose.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return a << 24 | r << 16 | g << 8 | b;
}

// Premultiplied pixels of every kind a blend meets: clear, opaque, faint, nearly opaque, colour at its alpha.
std::vector<uint32_t> SamplePixels() {
    std::vector<uint32_t> out;
    for (uint32_t a : {0u, 1u, 37u, 128u, 200u, 254u, 255u})
        for (uint32_t c : {0u, 1u, 90u, 255u}) {
            const uint32_t v = c * a / 255;
            out.push_back(Argb(a, v, a - v / 2, (v * 7) % (a + 1)));
        }
    return out;
}

void PutRow(clBitmap& b, int y, const std::vector<uint32_t>& row) {
    std::memcpy(b.GetRow(y), row.data(), row.size() * 4);
}

// An opaque n x n picture whose red grows along x by step and green along y, blue fixed.
clPixelPicture Gradient(int n, uint32_t step, uint32_t blue) {
    clPixelPicture p;
    p.Resize(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            p.pixels[y * n + x] = Argb(255, x * step, y * step, blue);
    return p;
}

// A 20 x 20 picture of one colour.
clPixelPicture Flat(uint32_t colour) {
    clPixelPicture p;
    p.Resize(20, 20);
    std::fill(p.pixels.begin(), p.pixels.end(), colour);
    return p;
}

uint32_t At(const clPixelPicture& p, int x, int y) {
    return p.pixels[static_cast<size_t>(y) * p.width + x];
}

// Every source over every destination, placed by BlendOver and by GDI's AlphaBlend, which layered
// windows have always been composed with: the same pixels, also in the columns past the last group of four.
TEST(PixelCompose, BlendOverMatchesAlphaBlend) {
    const std::vector<uint32_t> samples = SamplePixels();
    const int n = static_cast<int>(samples.size());
    clBitmap src, viaGdi;
    src.Resize(n, n);
    viaGdi.Resize(n, n);
    clPixelPicture dst;
    dst.Resize(n, n);
    for (int y = 0; y < n; ++y) {
        std::vector<uint32_t> srcRow(n), dstRow(n);
        for (int x = 0; x < n; ++x) {
            srcRow[x] = samples[(x + y) % n];
            dstRow[x] = samples[(x * 3 + y * 5) % n];
        }
        PutRow(src, y, srcRow);
        PutRow(viaGdi, y, dstRow);
        std::memcpy(&dst.pixels[static_cast<size_t>(y) * n], dstRow.data(), n * 4);
    }
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ASSERT_TRUE(AlphaBlend(viaGdi.GetMemoryDC(), 0, 0, n, n, src.GetMemoryDC(), 0, 0, n, n, blend));
    GdiFlush();
    clPixelPicture srcPixels;
    srcPixels.Resize(n, n);
    for (int y = 0; y < n; ++y)
        std::memcpy(&srcPixels.pixels[static_cast<size_t>(y) * n], src.GetRow(y), n * 4);
    BlendOver(dst.View(), 0, 0, srcPixels.View());
    int wrong = 0;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            uint32_t expected;
            std::memcpy(&expected, viaGdi.GetRow(y) + x * 4, 4);
            if (At(dst, x, y) != expected && ++wrong < 5)
                ADD_FAILURE() << "at " << x << "," << y << ": " << std::hex << At(dst, x, y) << " expected "
                              << expected;
        }
    EXPECT_EQ(wrong, 0);
}

// A picture placed partly outside the target changes only the target pixels it covers; alpha and the mask
// scale it.
TEST(PixelCompose, BlendOverClipsScalesAndMasks) {
    const uint32_t black = Argb(255, 0, 0, 0), white = Argb(255, 255, 255, 255);
    clPixelPicture src;
    src.Resize(3, 3);
    std::fill(src.pixels.begin(), src.pixels.end(), white);
    struct Case {
        int x, y, alpha;
        bool masked;
        // Where white lands in the 4 x 4 black target, row by row; '-' untouched, 'W' white, 'h' half.
        const char* rows[4];
    } cases[] = {
        {-1, -1, 255, false, {"WW--", "WW--", "----", "----"}},
        {2, 3, 255, false, {"----", "----", "----", "--WW"}},
        {5, 0, 255, false, {"----", "----", "----", "----"}},
        {1, 1, 128, false, {"----", "-hhh", "-hhh", "-hhh"}},
        // The mask covers the left half of the target, fully.
        {0, 0, 255, true, {"WW--", "WW--", "WW--", "----"}},
    };
    clPixelMask mask;
    mask.width = mask.height = 4;
    mask.coverage.assign(16, 0);
    for (int y = 0; y < 4; ++y)
        mask.coverage[y * 4] = mask.coverage[y * 4 + 1] = 255;
    for (const Case& c : cases) {
        clPixelPicture dst;
        dst.Resize(4, 4);
        std::fill(dst.pixels.begin(), dst.pixels.end(), black);
        BlendOver(dst.View(), c.x, c.y, src.View(), c.alpha, c.masked ? &mask : nullptr);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                const char want = c.rows[y][x];
                const uint32_t expected = want == 'W'   ? white
                                          : want == 'h' ? Argb(255, 128, 128, 128)
                                                        : black;
                EXPECT_EQ(At(dst, x, y), expected)
                    << "case at " << c.x << "," << c.y << " pixel " << x << "," << y;
            }
    }
}

// A row blended four pixels at a time gives what blending each pixel alone gives, for every alpha and mask
// coverage, including clear, opaque, partly covered and uncovered groups of four.
TEST(PixelCompose, BlendOverRowsMatchSinglePixels) {
    const std::vector<uint32_t> samples = SamplePixels();
    const int n = 23;
    clPixelMask mask;
    mask.width = n;
    mask.height = 1;
    for (int i = 0; i < n; ++i)
        mask.coverage.push_back(i < 4 ? 0 : i < 8 ? 255 : static_cast<uint8_t>(i * 37));
    for (int alpha : {255, 200, 17})
        for (bool masked : {false, true}) {
            clPixelPicture src, row, single;
            src.Resize(n, 1);
            row.Resize(n, 1);
            for (int i = 0; i < n; ++i) {
                src.pixels[i] = samples[(i * 5) % samples.size()];
                row.pixels[i] = samples[(i * 11 + 3) % samples.size()];
            }
            single = row;
            BlendOver(row.View(), 0, 0, src.View(), alpha, masked ? &mask : nullptr);
            for (int i = 0; i < n; ++i) {
                clPixelMask one;
                one.width = one.height = 1;
                one.coverage = {mask.coverage[i]};
                const clPixelView d = {&single.pixels[i], 1, 1, 1}, s1 = {&src.pixels[i], 1, 1, 1};
                BlendOver(d, 0, 0, s1, alpha, masked ? &one : nullptr);
                EXPECT_EQ(row.pixels[i], single.pixels[i])
                    << "alpha " << alpha << " masked " << masked << " at " << i;
            }
        }
}

// Scaling: a whole-pixel scale with a whole-pixel origin copies; halving averages blocks of four; a uniform
// colour stays uniform wherever the source covers a pixel fully at any scale, and the outside is clear.
TEST(PixelCompose, ScaleAreaAveragesCoveredPixels) {
    const clPixelPicture src = Gradient(4, 60, 10);

    clPixelPicture same;
    same.Resize(3, 3);
    ScaleArea(src.View(), 1, 1, 1.0, 1.0, same.View());
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(At(same, x, y), At(src, x + 1, y + 1));

    clPixelPicture half;
    half.Resize(2, 2);
    ScaleArea(src.View(), 0, 0, 0.5, 0.5, half.View());
    EXPECT_EQ(At(half, 0, 0), Argb(255, 30, 30, 10));
    EXPECT_EQ(At(half, 1, 1), Argb(255, 150, 150, 10));

    const uint32_t colour = Argb(200, 100, 50, 25);
    const clPixelPicture flat = Flat(colour);
    for (double scale : {0.3, 0.55, 0.75, 0.9, 1.0}) {
        clPixelPicture out;
        out.Resize(30, 30);
        // Two clear pixels of border around the picture in the output.
        ScaleArea(flat.View(), -2 / scale, -2 / scale, scale, scale, out.View());
        const int inside = static_cast<int>(20 * scale);
        EXPECT_EQ(At(out, 2, 2), colour) << scale;
        EXPECT_EQ(At(out, 1 + inside, 1 + inside), colour) << scale;
        EXPECT_EQ(At(out, 0, 5), 0u) << scale;
        EXPECT_EQ(At(out, 29, 29), 0u) << scale;
    }
}

// Interpolating: a whole-pixel origin at scale 1 copies, a half-pixel origin averages neighbours, a uniform
// colour stays uniform at any scale where the source covers both neighbours, the outside fades to clear.
TEST(PixelCompose, ScaleBilinearInterpolatesNeighbours) {
    const clPixelPicture src = Gradient(6, 40, 200);
    clPixelPicture same;
    same.Resize(4, 4);
    ScaleBilinear(src.View(), 2, 1, 1.0, 1.0, same.View());
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(At(same, x, y), At(src, x + 2, y + 1));
    clPixelPicture shifted;
    shifted.Resize(3, 1);
    ScaleBilinear(src.View(), 0.5, 0, 1.0, 1.0, shifted.View());
    EXPECT_EQ(At(shifted, 0, 0), Argb(255, 20, 0, 200));
    EXPECT_EQ(At(shifted, 2, 0), Argb(255, 100, 0, 200));

    const uint32_t colour = Argb(200, 100, 50, 25);
    const clPixelPicture flat = Flat(colour);
    for (double scale : {0.5, 0.63, 0.8, 0.97}) {
        clPixelPicture out;
        out.Resize(30, 30);
        ScaleBilinear(flat.View(), -2 / scale, -2 / scale, scale, scale, out.View());
        const int inside = static_cast<int>(20 * scale);
        EXPECT_EQ(At(out, 3, 3), colour) << scale;
        EXPECT_EQ(At(out, inside, inside), colour) << scale;
        EXPECT_EQ(At(out, 0, 0), 0u) << scale;
        EXPECT_EQ(At(out, 29, 5), 0u) << scale;
        EXPECT_LT(At(out, 2 + inside, 8) >> 24, 200u) << scale;
    }
}

// Reflections of a 2-wide picture whose rows are numbered by their red channel, all opaque.
TEST(PixelCompose, ReflectionsTurnAndFadeRows) {
    clPixelPicture src;
    src.Resize(3, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 3; ++x)
            src.pixels[y * 3 + x] = Argb(255, 10 + y * 40, 0, 0);
    clPixelPicture full;
    ReflectFullInto(src.View(), 2, 4, full);
    ASSERT_EQ(full.width, 2);
    ASSERT_EQ(full.height, 4);
    // Row 3 first at full strength, then fading by a third per row to clear; colour fades twice.
    EXPECT_EQ(At(full, 0, 0), Argb(255, 130, 0, 0));
    // Row 2 (red 90) at f = 170: alpha 170, red 90 * (170 * 170 / 255) / 255.
    EXPECT_EQ(At(full, 1, 1), Argb(170, 40, 0, 0));
    EXPECT_EQ(At(full, 0, 3), 0u);

    clPixelPicture half;
    ReflectHalfInto(src.View(), 3, 5, half);
    ASSERT_EQ(half.height, 5);
    // Rows 0 and 1 mirror rows 4 and 3, row 2 (the middle) stays, rows 3 and 4 are clear; fading over 3 rows.
    EXPECT_EQ(At(half, 0, 0), Argb(255, 170, 0, 0));
    EXPECT_EQ(At(half, 2, 1) >> 24, 170u);
    EXPECT_EQ((At(half, 2, 1) >> 16) & 255, (130u * 113 + 127) / 255);
    EXPECT_EQ(At(half, 1, 2) >> 24, 85u);
    EXPECT_EQ(At(half, 0, 3), 0u);
    EXPECT_EQ(At(half, 2, 4), 0u);
}

TEST(PixelCompose, RectanglesJoinAndClip) {
    const RECT empty = {5, 5, 5, 9}, a = {1, 2, 3, 4}, b = {2, 0, 6, 3};
    const RECT ab = JoinRects(a, b);
    EXPECT_TRUE(ab.left == 1 && ab.top == 0 && ab.right == 6 && ab.bottom == 4);
    const RECT ae = JoinRects(empty, a);
    EXPECT_TRUE(ae.left == 1 && ae.top == 2 && ae.right == 3 && ae.bottom == 4);
    EXPECT_TRUE(IsEmptyRect(JoinRects(empty, empty)));
    const RECT clipped = ClipRect({-3, 2, 50, 7}, 10, 5);
    EXPECT_TRUE(clipped.left == 0 && clipped.top == 2 && clipped.right == 10 && clipped.bottom == 5);
    EXPECT_TRUE(IsEmptyRect(ClipRect({12, 0, 20, 3}, 10, 5)));
}

} // namespace

namespace {

// Premultiplied pixels of every kind, spread over a picture by a fixed pseudo-random walk; some clear, some
// with colour but no alpha (which a fade must clear).
clPixelPicture NoisePicture(int w, int h, uint32_t seed) {
    clPixelPicture p;
    p.Resize(w, h);
    const std::vector<uint32_t> samples = SamplePixels();
    for (uint32_t& px : p.pixels) {
        seed = seed * 1664525u + 1013904223u;
        px = (seed >> 29) == 0 ? 0x00402010u : samples[(seed >> 8) % samples.size()];
    }
    return p;
}

// Interpolation written out one channel at a time: across first, then down, each in 256ths rounded down,
// the outside counting as clear.
uint32_t PlainBilinear(const clPixelPicture& src, double originX, double originY, double scaleX,
                       double scaleY, int i, int j) {
    auto place = [](double origin, double scale, int k, int& first, int& share) {
        const double u = origin + (k + 0.5) / scale - 0.5;
        first = static_cast<int>(std::floor(u));
        share = static_cast<int>((u - std::floor(u)) * 256 + 0.5);
        if (share == 256) ++first, share = 0;
    };
    int x, wx, y, wy;
    place(originX, scaleX, i, x, wx);
    place(originY, scaleY, j, y, wy);
    auto at = [&](int px, int py) -> uint32_t {
        return px >= 0 && py >= 0 && px < src.width && py < src.height ? At(src, px, py) : 0u;
    };
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        auto c = [&](int px, int py) { return (at(px, py) >> shift) & 255; };
        const uint32_t top = (c(x, y) * (256 - wx) + c(x + 1, y) * wx) >> 8;
        const uint32_t bottom = (c(x, y + 1) * (256 - wx) + c(x + 1, y + 1) * wx) >> 8;
        out |= ((top * (256 - wy) + bottom * wy) >> 8) << shift;
    }
    return out;
}

} // namespace

// The fast interpolation against the plain one on noisy pictures: shrinking and growing, origins inside,
// before and past the source (so rows and columns reach outside on every side), odd and even widths, and a
// source that is a part of a larger picture (stride wider than the width).
TEST(PixelCompose, ScaleBilinearMatchesPlainInterpolation) {
    struct Case {
        int srcW, srcH, dstW, dstH;
        double originX, originY, scaleX, scaleY;
    };
    const Case cases[] = {
        {17, 13, 12, 9, 0, 0, 0.7, 0.7},
        {17, 13, 20, 16, -2.3, -1.7, 0.83, 0.91},
        {9, 9, 9, 9, 0.5, 0.25, 1.0, 1.0},
        {9, 9, 4, 4, 3.9, 4.6, 0.51, 0.55},
        {30, 2, 31, 5, -0.4, -1.1, 0.99, 0.6},
        {5, 20, 7, 11, 1.1, 2.2, 1.7, 0.5},
        {51, 51, 40, 40, 3 - 3 / 0.77, 3 - 3 / 0.77, 0.77, 0.77},
        {1, 1, 3, 3, -1, -1, 1.5, 1.5},
    };
    for (const Case& c : cases) {
        // The source sits inside a wider picture whose other pixels must not leak in.
        const clPixelPicture whole = NoisePicture(c.srcW + 5, c.srcH, 7u + c.srcW);
        clPixelView src = whole.View();
        src.pixels += 2;
        src.width = c.srcW;
        clPixelPicture part;
        part.Resize(c.srcW, c.srcH);
        for (int y = 0; y < c.srcH; ++y)
            std::memcpy(&part.pixels[static_cast<size_t>(y) * c.srcW], src.Row(y), c.srcW * 4u);
        clPixelPicture out;
        out.Resize(c.dstW, c.dstH);
        ScaleBilinear(src, c.originX, c.originY, c.scaleX, c.scaleY, out.View());
        for (int j = 0; j < c.dstH; ++j)
            for (int i = 0; i < c.dstW; ++i)
                ASSERT_EQ(At(out, i, j), PlainBilinear(part, c.originX, c.originY, c.scaleX, c.scaleY, i, j))
                    << c.srcW << "x" << c.srcH << " -> " << c.dstW << "x" << c.dstH << " at " << i << ","
                    << j;
    }
}

// Both reflections against a plain fade of every pixel: alpha by f / 255, colour by (f / 255)^2 (rounded as
// GDI rounds), a pixel without alpha cleared; widths around the groups of four.
TEST(PixelCompose, ReflectionsMatchPlainFade) {
    auto div255 = [](uint32_t t) { return (t + 127) / 255; };
    auto fade = [&](uint32_t p, uint32_t f) -> uint32_t {
        if ((p >> 24) == 0) return 0;
        const uint32_t f2 = div255(f * f);
        return div255((p >> 24) * f) << 24 | div255(((p >> 16) & 255) * f2) << 16 |
               div255(((p >> 8) & 255) * f2) << 8 | div255((p & 255) * f2);
    };
    for (int w : {1, 3, 4, 5, 8, 11}) {
        const int h = 9;
        const clPixelPicture src = NoisePicture(w + 2, h + 1, 31u * w);
        clPixelPicture full, half;
        ReflectFullInto(src.View(), w, h, full);
        ReflectHalfInto(src.View(), w, h, half);
        for (int k = 0; k < h; ++k)
            for (int x = 0; x < w; ++x) {
                EXPECT_EQ(At(full, x, k), fade(At(src, x, h - 1 - k), 255 - k * 255 / (h - 1)))
                    << w << "," << k;
                const uint32_t mirrored = k < h / 2 ? fade(At(src, x, h - 1 - k), 255 - k * 255 / (h / 2 + 1))
                                          : k < (h + 1) / 2 ? fade(At(src, x, k), 255 - k * 255 / (h / 2 + 1))
                                                            : 0u;
                EXPECT_EQ(At(half, x, k), mirrored) << w << "," << k;
            }
    }
}

// Averaging down to half from the corner (how smaller sizes start) against a plain mean of each block of
// four, halves rounded to even, on noisy pictures of odd and even sizes and a part of a wider picture.
TEST(PixelCompose, HalvingMatchesPlainBlockMeans) {
    for (int w : {1, 2, 7, 10})
        for (int h : {1, 5, 8}) {
            const clPixelPicture whole = NoisePicture(w + 3, h, 11u * w + h);
            clPixelView src = whole.View();
            src.pixels += 1;
            src.width = w;
            clPixelPicture half;
            half.Resize((w + 1) / 2, (h + 1) / 2);
            ScaleArea(src, 0, 0, 0.5, 0.5, half.View());
            for (int j = 0; j < half.height; ++j)
                for (int i = 0; i < half.width; ++i) {
                    uint32_t want = 0;
                    for (int shift = 0; shift < 32; shift += 8) {
                        double sum = 0;
                        for (int y = 2 * j; y < std::min(h, 2 * j + 2); ++y)
                            for (int x = 2 * i; x < std::min(w, 2 * i + 2); ++x)
                                sum += (src.Row(y)[x] >> shift) & 255;
                        want |= static_cast<uint32_t>(std::nearbyint(sum / 4)) << shift;
                    }
                    EXPECT_EQ(At(half, i, j), want) << w << "x" << h << " at " << i << "," << j;
                }
        }
}
