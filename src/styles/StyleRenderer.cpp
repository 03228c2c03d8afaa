#include "styles/StyleRenderer.h"
#include "core/DpiScale.h"
#include "core/WideText.h"

#include "items/Drawing.h"

#include <gdiplus.h>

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

} // namespace

RECT StyleFrameRect(const RECT& rect, const clGroupStyle& style, int iconSize, unsigned dpi) {
    auto offset = [&](int32_t v) { return ScaleLength(ScaleReferencePixels(v, iconSize), dpi); };
    return RECT{rect.left + offset(style.leftOffset), rect.top + offset(style.topOffset),
                rect.right - offset(style.rightOffset), rect.bottom - offset(style.bottomOffset)};
}

std::array<clSlicePiece, 9> NineSlicePieces(const RECT& f, const clGroupStyle& style, int iw, int ih,
                                            unsigned dpi) {
    const int lw = style.leftWidth, th = style.topHeight, rw = style.rightWidth, bh = style.bottomHeight;
    // The borders' sizes on the screen: a skin's corners keep their proportion to the group at any DPI.
    const int dl = ScaleLength(lw, dpi), dt = ScaleLength(th, dpi), dr = ScaleLength(rw, dpi),
              db = ScaleLength(bh, dpi);
    // The middle column leaves out one more source column than the borders take.
    const int midW = iw - lw - rw - 1;
    const int midH = ih - th - bh;
    return {{
        {{f.left + dl, f.top + dt, f.right - dr, f.bottom - db}, lw, th, midW, midH},
        {{f.left, f.top + dt, f.left + dl, f.bottom - db}, 0, th, lw, midH},
        {{f.right - dr, f.top + dt, f.right, f.bottom - db}, iw - rw, th, rw, midH},
        {{f.left + dl, f.top, f.right - dr, f.top + dt}, lw, 0, midW, th},
        {{f.left + dl, f.bottom - db, f.right - dr, f.bottom}, lw, ih - bh, midW, bh},
        {{f.left, f.top, f.left + dl, f.top + dt}, 0, 0, lw, th},
        {{f.right - dr, f.top, f.right, f.top + dt}, iw - rw, 0, rw, th},
        {{f.right - dr, f.bottom - db, f.right, f.bottom}, iw - rw, ih - bh, rw, bh},
        {{f.left, f.bottom - db, f.left + dl, f.bottom}, 0, ih - bh, lw, bh},
    }};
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
    if (path.empty()) return nullptr;
    const std::wstring wide = ToWide(path);
    if (wide.empty()) return nullptr;
    // A bitmap, so that nine-slice pieces can be cut out of it pixel for pixel.
    std::unique_ptr<Gdiplus::Image> image(new Gdiplus::Bitmap(wide.c_str()));
    if (image->GetWidth() == 0 && image->GetHeight() == 0) return nullptr;
    return image;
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
                                           unsigned dpi) {
    if (!IsStyleKind(kind)) return;
    if (m_active[kind].builtIn) {
        DrawStyleBackground(g, rect, kind, m_active[kind], dpi);
        return;
    }
    std::lock_guard<std::mutex> hold(m_lock);
    DrawImageBackground(g, rect, m_images[kind].get(), m_active[kind], iconSize, dpi);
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
                                          const clGroupStyle& style, int iconSize, unsigned dpi) {
    if (!image) return;
    g.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
    const RECT frame = StyleFrameRect(rect, style, iconSize, dpi);
    const auto pieces = NineSlicePieces(frame, style, static_cast<int>(image->GetWidth()),
                                        static_cast<int>(image->GetHeight()), dpi);
    // Stretched pieces are scaled from an exact copy of their pixels with mirrored edges: scaling a part
    // of a larger picture lets the neighbouring pixels (or nothing) bleed in and leaves seams.
    Gdiplus::ImageAttributes edges;
    edges.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
    // Pixel centres at half offsets keep abutting pieces from leaving a see-through column between them.
    const Gdiplus::PixelOffsetMode oldOffset = g.GetPixelOffsetMode();
    g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    for (const clSlicePiece& p : pieces) {
        const Gdiplus::Rect dest(p.dest.left, p.dest.top, p.dest.right - p.dest.left,
                                 p.dest.bottom - p.dest.top);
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
