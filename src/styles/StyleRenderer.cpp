#include "styles/StyleRenderer.h"
#include "core/DpiScale.h"
#include "core/ImageCheck.h"
#include "core/WideText.h"

#include "items/Drawing.h"

#include <gdiplus.h>
#include <algorithm>
#include <cstdint>
#include <vector>

using Gdiplus::Color;

namespace {

// The white radial glow shared by both rounded panels: an ellipse twice the panel's size, centred on it.
void MakePanelGlowPath(Gdiplus::GraphicsPath& path, int x, int y, int w, int h) {
    path.AddEllipse(x - w / 2, y - h / 2, 2 * w, 2 * h);
}

// A glow: the centre colour fading to one colour all around.
void SetGlowColors(Gdiplus::PathGradientBrush& brush, Color centre, Color surround) {
    brush.SetCenterColor(centre);
    INT count = 1;
    brush.SetSurroundColors(&surround, &count);
}

void DrawStandEllipse(Gdiplus::Graphics& g, int x, int y, int w, int h) {
    Gdiplus::GraphicsPath path;
    path.AddEllipse(x, y, w, h);
    Gdiplus::PathGradientBrush brush(&path);
    SetGlowColors(brush, Color(128, 255, 255, 255), Color(30, 255, 255, 255));
    Gdiplus::Pen pen(Color(128, 255, 255, 255), 1);
    g.FillPath(&brush, &path);
    g.DrawPath(&pen, &path);
}

void DrawLightPanel(Gdiplus::Graphics& g, int x, int y, int w, int h) {
    Gdiplus::GraphicsPath glow;
    MakePanelGlowPath(glow, x, y, w, h);
    Gdiplus::PathGradientBrush brush(&glow);
    SetGlowColors(brush, Color(128, 255, 255, 255), Color(0, 255, 255, 255));
    Gdiplus::Pen pen(Color(128, 255, 255, 255), 1);
    DrawRoundRect(g, &pen, x, y, w, h, 5, &brush);
}

void DrawDarkPanel(Gdiplus::Graphics& g, int x, int y, int w, int h) {
    Gdiplus::GraphicsPath glow;
    MakePanelGlowPath(glow, x, y, w, h);
    Gdiplus::PathGradientBrush brush(&glow);
    SetGlowColors(brush, Color(220, 72, 92, 112), Color(220, 0, 0, 0));
    // A faint dark rim just outside, then the panel with a bright border.
    Gdiplus::Pen rim(Color(48, 0, 0, 0), 1);
    DrawRoundRect(g, &rim, x - 1, y - 1, w + 2, h + 2, 8);
    Gdiplus::Pen border(Color(180, 255, 255, 255), 3);
    DrawRoundRect(g, &border, x + 1, y + 1, w - 2, h - 2, 7, &brush);
}

// The whole skin image at dpi / 96 of its size; null when it cannot be made. Scaled here rather than by
// GDI+, whose scaling fades the outermost pixels, which would darken a skin's rim.
std::unique_ptr<Gdiplus::Bitmap> ScaledSkinImage(Gdiplus::Image* image, unsigned dpi) {
    auto* bitmap = dynamic_cast<Gdiplus::Bitmap*>(image);
    if (!bitmap) return nullptr;
    const int64_t w = image->GetWidth(), h = image->GetHeight();
    if (w < 1 || h < 1 || w > kMaxImageEdge || h > kMaxImageEdge) return nullptr;
    const int sw = ScaleLength(static_cast<int>(w), dpi), sh = ScaleLength(static_cast<int>(h), dpi);
    size_t bytes = 0, scaledBytes = 0;
    int stride = 0, scaledStride = 0;
    if (sw < 1 || sh < 1 || !PixelBufferBytes(w, h, bytes) || !PixelBufferBytes(sw, sh, scaledBytes) ||
        !PixelStride(w, stride) || !PixelStride(sw, scaledStride))
        return nullptr;
    std::vector<uint32_t> pixels(bytes / 4);
    Gdiplus::Rect whole(0, 0, static_cast<INT>(w), static_cast<INT>(h));
    Gdiplus::BitmapData data = {};
    data.Width = static_cast<UINT>(w);
    data.Height = static_cast<UINT>(h);
    data.Stride = stride;
    data.PixelFormat = PixelFormat32bppPARGB;
    data.Scan0 = pixels.data();
    if (bitmap->LockBits(&whole, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf,
                         PixelFormat32bppPARGB, &data) != Gdiplus::Ok)
        return nullptr;
    bitmap->UnlockBits(&data);
    std::vector<uint32_t> scaled = ScalePixels(pixels, static_cast<int>(w), static_cast<int>(h), sw, sh);
    if (scaled.size() != scaledBytes / 4) return nullptr;
    // Kept with straight alpha, as skins are loaded: the pieces cut from it are drawn the same way.
    std::unique_ptr<Gdiplus::Bitmap> result(new Gdiplus::Bitmap(sw, sh, PixelFormat32bppARGB));
    if (result->GetLastStatus() != Gdiplus::Ok) return nullptr;
    Gdiplus::Rect target(0, 0, sw, sh);
    data.Width = sw;
    data.Height = sh;
    data.Stride = scaledStride;
    data.Scan0 = scaled.data();
    if (result->LockBits(&target, Gdiplus::ImageLockModeWrite | Gdiplus::ImageLockModeUserInputBuf,
                         PixelFormat32bppPARGB, &data) != Gdiplus::Ok)
        return nullptr;
    result->UnlockBits(&data);
    return result;
}

// Draws the pieces in their order. Stretched pieces are scaled from an exact copy of their pixels with
// mirrored edges: scaling a part of a larger picture lets the neighbouring pixels (or nothing) bleed in
// and leaves seams. The centre and the edges reach one pixel under the pieces drawn after them, which g
// (copying, not blending) then puts in their place.
void DrawSlices(Gdiplus::Graphics& g, Gdiplus::Image* image, const std::array<clSlicePiece, 9>& pieces) {
    Gdiplus::ImageAttributes edges;
    edges.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
    // Pixel centres at half offsets keep abutting pieces from leaving a see-through column between them.
    const Gdiplus::PixelOffsetMode oldOffset = g.GetPixelOffsetMode();
    g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    for (size_t i = 0; i < pieces.size(); ++i) {
        const clSlicePiece& p = pieces[i];
        RECT d = p.dest;
        if (i < 5) {
            // The centre reaches under all four edges, the left and right edges under the corners above and
            // below them, the top and bottom edges under the corners beside them.
            const bool across = i == 0 || i == 3 || i == 4, along = i == 0 || i == 1 || i == 2;
            if (across && d.left > pieces[1].dest.left) --d.left;
            if (across && d.right < pieces[2].dest.right) ++d.right;
            if (along && d.top > pieces[3].dest.top) --d.top;
            if (along && d.bottom < pieces[4].dest.bottom) ++d.bottom;
        }
        const Gdiplus::Rect dest(d.left, d.top, d.right - d.left, d.bottom - d.top);
        if (dest.Width == p.srcWidth && dest.Height == p.srcHeight) {
            g.DrawImage(image, dest, p.srcX, p.srcY, p.srcWidth, p.srcHeight, Gdiplus::UnitPixel);
            continue;
        }
        if (p.srcWidth <= 0 || p.srcHeight <= 0 || dest.Width <= 0 || dest.Height <= 0) continue;
        auto* bitmap = dynamic_cast<Gdiplus::Bitmap*>(image);
        std::unique_ptr<Gdiplus::Bitmap> piece(
            bitmap ? bitmap->Clone(p.srcX, p.srcY, p.srcWidth, p.srcHeight, PixelFormat32bppARGB) : nullptr);
        if (piece && piece->GetLastStatus() == Gdiplus::Ok)
            g.DrawImage(piece.get(), dest, 0, 0, p.srcWidth, p.srcHeight, Gdiplus::UnitPixel, &edges);
        else
            g.DrawImage(image, dest, p.srcX, p.srcY, p.srcWidth, p.srcHeight, Gdiplus::UnitPixel);
    }
    g.SetPixelOffsetMode(oldOffset);
}

} // namespace

std::vector<uint32_t> ScalePixels(const std::vector<uint32_t>& pixels, int w, int h, int sw, int sh) {
    size_t outBytes = 0, inBytes = 0;
    if (!PixelBufferBytes(sw, sh, outBytes) || !PixelBufferBytes(w, h, inBytes)) return {};
    std::vector<uint32_t> out(outBytes / 4);
    if (w < 1 || h < 1 || out.empty() || pixels.size() < inBytes / 4) return out;
    // Each target pixel's centre, mapped back into the source; samples beyond the edge take the edge.
    auto axis = [](int i, int size, int target, int& a, int& b, double& t) {
        const double at = (i + 0.5) * size / target - 0.5;
        const double clamped = std::min(std::max(at, 0.0), static_cast<double>(size - 1));
        a = static_cast<int>(clamped);
        b = std::min(a + 1, size - 1);
        t = clamped - a;
    };
    for (int y = 0; y < sh; ++y) {
        int y0, y1;
        double ty;
        axis(y, h, sh, y0, y1, ty);
        for (int x = 0; x < sw; ++x) {
            int x0, x1;
            double tx;
            axis(x, w, sw, x0, x1, tx);
            const uint32_t p[4] = {pixels[static_cast<size_t>(y0) * w + x0], pixels[static_cast<size_t>(y0) * w + x1],
                                   pixels[static_cast<size_t>(y1) * w + x0], pixels[static_cast<size_t>(y1) * w + x1]};
            const double weight[4] = {(1 - tx) * (1 - ty), tx * (1 - ty), (1 - tx) * ty, tx * ty};
            uint32_t result = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                double v = 0;
                for (int k = 0; k < 4; ++k)
                    v += weight[k] * ((p[k] >> shift) & 0xFF);
                result |= static_cast<uint32_t>(std::min(255.0, v + 0.5)) << shift;
            }
            out[static_cast<size_t>(y) * sw + x] = result;
        }
    }
    return out;
}

RECT StyleFrameRect(const RECT& rect, const clGroupStyle& style, int iconSize, unsigned dpi) {
    auto offset = [&](int32_t v) { return ScaleLength(ScaleReferencePixels(v, iconSize), dpi); };
    return RECT{rect.left + offset(style.leftOffset), rect.top + offset(style.topOffset),
                rect.right - offset(style.rightOffset), rect.bottom - offset(style.bottomOffset)};
}

std::array<clSlicePiece, 9> NineSlicePieces(const RECT& f, const clGroupStyle& style, int iw, int ih) {
    const int lw = style.leftWidth, th = style.topHeight, rw = style.rightWidth, bh = style.bottomHeight;
    // The middle column leaves out one more source column than the borders take.
    const int midW = iw - lw - rw - 1;
    const int midH = ih - th - bh;
    return {{
        {{f.left + lw, f.top + th, f.right - rw, f.bottom - bh}, lw, th, midW, midH},
        {{f.left, f.top + th, f.left + lw, f.bottom - bh}, 0, th, lw, midH},
        {{f.right - rw, f.top + th, f.right, f.bottom - bh}, iw - rw, th, rw, midH},
        {{f.left + lw, f.top, f.right - rw, f.top + th}, lw, 0, midW, th},
        {{f.left + lw, f.bottom - bh, f.right - rw, f.bottom}, lw, ih - bh, midW, bh},
        {{f.left, f.top, f.left + lw, f.top + th}, 0, 0, lw, th},
        {{f.right - rw, f.top, f.right, f.top + th}, iw - rw, 0, rw, th},
        {{f.right - rw, f.bottom - bh, f.right, f.bottom}, iw - rw, ih - bh, rw, bh},
        {{f.left, f.bottom - bh, f.left + lw, f.bottom}, 0, ih - bh, lw, bh},
    }};
}

clGroupStyle StyleBordersAtDpi(const clGroupStyle& style, unsigned dpi) {
    clGroupStyle scaled = style;
    scaled.leftWidth = ScaleLength(style.leftWidth, dpi);
    scaled.topHeight = ScaleLength(style.topHeight, dpi);
    scaled.rightWidth = ScaleLength(style.rightWidth, dpi);
    scaled.bottomHeight = ScaleLength(style.bottomHeight, dpi);
    return scaled;
}

int BuiltInFigure(int kind, const std::string& name) {
    switch (kind) {
    case kStyleKindLine:
        if (name == "Internal1") return kBuiltInLightPanel;
        if (name == "Internal2") return kBuiltInDarkPanel;
        return kBuiltInStandEllipse;
    case kStyleKindCircle:
        return kBuiltInStandEllipse;
    case kStyleKindVertical:
        return name == "Internal2" ? kBuiltInDarkPanel : kBuiltInLightPanel;
    default:
        return -1;
    }
}

std::unique_ptr<Gdiplus::Image> LoadStyleImage(const std::string& path) {
    // A bitmap, so that nine-slice pieces can be cut out of it pixel for pixel. A refused picture leaves
    // the style without an image, which draws nothing rather than ending the program.
    return LoadCheckedPicture(path);
}

clScaledSkin::~clScaledSkin() = default;

Gdiplus::Bitmap* clScaledSkin::Get(Gdiplus::Image* image, const std::string& path, unsigned dpi) {
    if (!image) return nullptr;
    if (image != m_source || path != m_path || dpi != m_dpi) {
        m_scaled = ScaledSkinImage(image, dpi);
        m_source = image;
        m_path = path;
        m_dpi = dpi;
    }
    return m_scaled.get();
}

void clScaledSkin::Clear() {
    m_scaled.reset();
    m_source = nullptr;
    m_path.clear();
    m_dpi = 0;
}

clStyleRenderer::clStyleRenderer(const std::string& programFolder) {
    for (clGroupStyle& style : m_active)
        style.builtIn = 1;
    m_images[kStyleKindLine] = LoadStyleImage(programFolder + "\\stand_line.png");
    m_images[kStyleKindCircle] = LoadStyleImage(programFolder + "\\stand_circle.png");
}

clStyleRenderer::~clStyleRenderer() = default;

const clGroupStyle* clStyleRenderer::ActiveStyle(int kind) const {
    return IsStyleKind(kind) ? &m_active[kind] : nullptr;
}

Gdiplus::Image* clStyleRenderer::ActiveImage(int kind) const {
    return IsStyleKind(kind) ? m_images[kind].get() : nullptr;
}

int32_t clStyleRenderer::IsActiveBuiltIn(int kind) const {
    return IsStyleKind(kind) ? m_active[kind].builtIn : 0;
}

int32_t clStyleRenderer::ActiveHasReflectionClip(int kind) const {
    if (kind != kStyleKindLine && kind != kStyleKindCircle) return 0;
    return m_active[kind].hasReflectionClip;
}

void clStyleRenderer::SetActiveStyle(int kind, const clGroupStyle& style) {
    if (!IsStyleKind(kind)) return;
    if (m_hook) m_hook->StopAllRendering();
    m_active[kind] = style;
    // Render threads of every group of the kind read this record at once; parsing the clip now, while none
    // runs, leaves them nothing to write.
    m_active[kind].EnsureClipParsed();
    m_images[kind].reset();
    m_images[kind] = LoadStyleImage(m_active[kind].backgroundImagePath);
    if (m_hook) m_hook->RepaintAllAndStartRendering();
}

void clStyleRenderer::DrawActiveBackground(Gdiplus::Graphics& g, const RECT& rect, int kind, int iconSize,
                                           unsigned dpi, clScaledSkin* skin) {
    if (!IsStyleKind(kind)) return;
    if (m_active[kind].builtIn) {
        DrawStyleBackground(g, rect, kind, m_active[kind], dpi);
        return;
    }
    std::lock_guard<std::mutex> hold(m_lock);
    DrawImageBackground(g, rect, m_images[kind].get(), m_active[kind], iconSize, dpi, skin);
}

void clStyleRenderer::DrawStyleBackground(Gdiplus::Graphics& g, const RECT& rect, int kind,
                                          const clGroupStyle& style, unsigned dpi) {
    const int figure = BuiltInFigure(kind, style.name);
    if (figure < 0) return;
    auto scaled = [dpi](int32_t v) { return ScaleLength(v, dpi); };
    const RECT inset = {rect.left + scaled(style.leftOffset), rect.top + scaled(style.topOffset),
                        rect.right - scaled(style.rightOffset), rect.bottom - scaled(style.bottomOffset)};
    const int x = inset.left, y = inset.top, w = inset.right - inset.left - 1,
              h = inset.bottom - inset.top - 1;
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    switch (figure) {
    case kBuiltInStandEllipse:
        DrawStandEllipse(g, x, y, w, h);
        break;
    case kBuiltInLightPanel:
        DrawLightPanel(g, x, y, w, h);
        break;
    case kBuiltInDarkPanel:
        DrawDarkPanel(g, x, y, w, h);
        break;
    }
}

void clStyleRenderer::DrawImageBackground(Gdiplus::Graphics& g, const RECT& rect, Gdiplus::Image* image,
                                          const clGroupStyle& style, int iconSize, unsigned dpi,
                                          clScaledSkin* kept) {
    if (!image) return;
    g.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
    const RECT frame = StyleFrameRect(rect, style, iconSize, dpi);
    // Away from 96 DPI the skin is scaled as a whole and sliced with scaled borders, so corners are copied
    // pixel for pixel (when it cannot be scaled, its own pixels and borders are stretched). The pieces are
    // put together on a layer of their own, each stretched one a pixel into the neighbours drawn after it
    // and replaced there by them: a stretched piece's outermost pixels fade out, which at factors that are
    // not whole numbers (also the centre's, at 96 DPI) left see-through lines between pieces.
    clScaledSkin once;
    Gdiplus::Bitmap* scaledImage =
        dpi != kBaseDpi ? (kept ? kept : &once)->Get(image, style.backgroundImagePath, dpi) : nullptr;
    Gdiplus::Image* skin = scaledImage ? scaledImage : image;
    const clGroupStyle borders = scaledImage ? StyleBordersAtDpi(style, dpi) : style;
    const int fw = frame.right - frame.left, fh = frame.bottom - frame.top;
    if (fw < 1 || fh < 1) return;
    Gdiplus::Bitmap layer(fw, fh, PixelFormat32bppARGB);
    {
        Gdiplus::Graphics lg(&layer);
        lg.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
        lg.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
        const RECT local = {0, 0, fw, fh};
        DrawSlices(lg, skin,
                   NineSlicePieces(local, borders, static_cast<int>(skin->GetWidth()),
                                   static_cast<int>(skin->GetHeight())));
    }
    g.DrawImage(&layer, Gdiplus::Rect(frame.left, frame.top, fw, fh), 0, 0, fw, fh, Gdiplus::UnitPixel);
}
