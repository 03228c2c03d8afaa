// The active (global) style of each layout kind with its loaded background image, and the drawing of
// group backgrounds that every layout calls.
#pragma once
#include "styles/GroupStyle.h"

#include <windows.h>
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Gdiplus {
class Bitmap;
class Graphics;
class Image;
} // namespace Gdiplus

// What a style switch needs from the group windows. The group list connects itself with
// clStyleRenderer::SetStyleSwitchHook once it exists; until then a switch only replaces style and image.
class clIStyleSwitchHook {
public:
    virtual ~clIStyleSwitchHook() = default;
    // Stops the render thread of every group window (each stop waits at most 3000 ms).
    virtual void StopAllRendering() = 0;
    // Marks every group's background changed and the group modified, then starts every render thread again.
    virtual void RepaintAllAndStartRendering() = 0;
};

// One piece of a nine-slice drawing: the source rectangle in image pixels stretched onto the destination.
struct clSlicePiece {
    RECT dest; // left, top, right, bottom
    int srcX, srcY, srcWidth, srcHeight;
};
// The frame the background image is stretched onto: the layout's rectangle moved by the offsets, scaled
// with the icon size (given in 96-DPI units) and then to pixels at dpi.
RECT StyleFrameRect(const RECT& rect, const clGroupStyle& style, int iconSize, unsigned dpi = 96);
// The nine pieces in drawing order: centre, left, right, top, bottom edge, then the corners top-left,
// top-right, bottom-right, bottom-left. Border sizes are image pixels and are not scaled.
std::array<clSlicePiece, 9> NineSlicePieces(const RECT& frame, const clGroupStyle& style, int imageWidth,
                                            int imageHeight);
// A picture of w x h 32-bit pixels (rows top to bottom, premultiplied alpha) scaled to sw x sh, each
// target pixel blended from the four source pixels around its centre; the edges keep their colour and
// alpha rather than fading out.
std::vector<uint32_t> ScalePixels(const std::vector<uint32_t>& pixels, int w, int h, int sw, int sh);
// The style's border sizes at dpi, for a skin image scaled by dpi / 96 as a whole: corners then are
// copied pixel for pixel at any DPI, and only edges and centre stretch, each along its own axis.
clGroupStyle StyleBordersAtDpi(const clGroupStyle& style, unsigned dpi);

// The code-drawn figures of the built-in styles.
enum : int { kBuiltInStandEllipse = 0, kBuiltInLightPanel = 1, kBuiltInDarkPanel = 2 };
// Which figure a built-in style of the kind draws, chosen by its name; -1 for an unknown kind.
int BuiltInFigure(int kind, const std::string& styleName);

// The skin scaled to a DPI, kept by whoever draws one group's background: scaling a skin reads and
// writes every pixel of it, and a group's background is drawn again at every change of its size. It is
// made again only for another image, style or DPI.
class clScaledSkin {
public:
    // The skin of image (loaded from path) at dpi; null when it cannot be scaled.
    Gdiplus::Bitmap* Get(Gdiplus::Image* image, const std::string& path, unsigned dpi);
    void Clear();
    ~clScaledSkin();

private:
    const Gdiplus::Image* m_source = nullptr;
    std::string m_path;
    unsigned m_dpi = 0;
    std::unique_ptr<Gdiplus::Bitmap> m_scaled;
};

class clStyleRenderer {
public:
    // Starts with blank built-in styles and "stand_line.png" / "stand_circle.png" from the program folder
    // as the line and circle images; the start-up style choice replaces them before any group is drawn.
    explicit clStyleRenderer(const std::string& programFolder);
    ~clStyleRenderer();
    clStyleRenderer(const clStyleRenderer&) = delete;
    clStyleRenderer& operator=(const clStyleRenderer&) = delete;

    void SetStyleSwitchHook(clIStyleSwitchHook* hook) { m_hook = hook; }

    const clGroupStyle* ActiveStyle(int kind) const;
    // The loaded background image of the kind's active style, or null. Draw with it only under Lock.
    Gdiplus::Image* ActiveImage(int kind) const;
    int32_t IsActiveBuiltIn(int kind) const;
    int32_t ActiveHasReflectionClip(int kind) const;
    void SetActiveStyle(int kind, const clGroupStyle& style);

    // iconSize in 96-DPI units; the background is drawn in pixels at dpi.
    // skin, when given, keeps the scaled skin for the next drawing of the same group.
    void DrawActiveBackground(Gdiplus::Graphics& g, const RECT& rect, int kind, int iconSize,
                              unsigned dpi = 96, clScaledSkin* skin = nullptr);
    static void DrawStyleBackground(Gdiplus::Graphics& g, const RECT& rect, int kind,
                                    const clGroupStyle& style, unsigned dpi = 96);
    static void DrawImageBackground(Gdiplus::Graphics& g, const RECT& rect, Gdiplus::Image* image,
                                    const clGroupStyle& style, int iconSize, unsigned dpi = 96,
                                    clScaledSkin* skin = nullptr);

    std::mutex& Lock() { return m_lock; }

private:
    clGroupStyle m_active[kStyleKindCount];
    std::unique_ptr<Gdiplus::Image> m_images[kStyleKindCount];
    std::mutex m_lock;
    clIStyleSwitchHook* m_hook = nullptr;
};

// Loads a picture from an ANSI path; null when it cannot be read (a picture of size 0 x 0).
std::unique_ptr<Gdiplus::Image> LoadStyleImage(const std::string& path);
