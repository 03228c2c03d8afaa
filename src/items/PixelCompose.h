// Composing premultiplied 32-bit pixels without GDI: blending a finished picture over another, scaling a
// picture by area averaging, turning an item's picture into its reflection, and the rectangle arithmetic
// of the part of a window a repaint changes. Pixels are 0xAARRGGBB with the colour already multiplied by
// the alpha, as layered windows take them.
#pragma once
#include <windows.h>
#include <cstdint>
#include <vector>

// A rectangle of pixels in memory; stride counts pixels from one row to the next.
struct clPixelView {
    uint32_t* pixels = nullptr;
    int width = 0, height = 0, stride = 0;
    uint32_t* Row(int y) const { return pixels + static_cast<ptrdiff_t>(y) * stride; }
};

// A picture that owns its pixels.
struct clPixelPicture {
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    void Resize(int w, int h);
    clPixelView View() { return {pixels.data(), width, height, width}; }
    clPixelView View() const { return {const_cast<uint32_t*>(pixels.data()), width, height, width}; }
};

// A per-pixel coverage (0 to 255) the size of a target picture; an empty mask covers everything.
struct clPixelMask {
    std::vector<uint8_t> coverage;
    int width = 0, height = 0;
};

// Blends src with its top-left corner at (x, y) of dst (parts outside dst are left out): every channel
// becomes src + dst * (255 - src alpha) / 255, rounded as GDI's AlphaBlend rounds. alpha below 255 first
// scales every channel of src by alpha / 255; mask, when not empty, scales src by the coverage at the
// destination pixel. clip, when given, leaves every pixel of dst outside it as it is.
void BlendOver(const clPixelView& dst, int x, int y, const clPixelView& src, int alpha = 255,
               const clPixelMask* mask = nullptr, const RECT* clip = nullptr);

// Fills dst by area averaging: pixel (i, j) of dst is the mean of the part of src between
// originX + i / scaleX and originX + (i + 1) / scaleX across (and the same down); pixels outside src count
// as clear. scaleX and scaleY must be positive.
void ScaleArea(const clPixelView& src, double originX, double originY, double scaleX, double scaleY,
               const clPixelView& dst);

// Fills dst as ScaleArea maps it, each pixel interpolated between the four source pixels around its centre:
// several times faster, and as good while a picture shrinks to no less than half its size.
void ScaleBilinear(const clPixelView& src, double originX, double originY, double scaleX, double scaleY,
                   const clPixelView& dst);

// The two reflections of an item picture whose box starts at the top-left corner of src and is w x h (at
// most src's size), written into dst (resized to w x h). Each row of the reflection fades: alpha by
// f / 255 and the colour by (f / 255)^2, as fading the unmultiplied colour would.
// Full: src upside down, fading from opaque in the first row to clear in the last.
void ReflectFullInto(const clPixelView& src, int w, int h, clPixelPicture& dst);
// Half: the lower half of src upside down in the upper half (the middle row of an odd height stays), fading
// over h / 2 + 1 rows; the lower half clear.
void ReflectHalfInto(const clPixelView& src, int w, int h, clPixelPicture& dst);

// The smallest rectangle holding both; an empty rectangle (right <= left or bottom <= top) adds nothing.
RECT JoinRects(const RECT& a, const RECT& b);
// a within 0, 0, w, h; empty (all zero) when nothing is left.
RECT ClipRect(const RECT& a, int w, int h);
bool IsEmptyRect(const RECT& r);
