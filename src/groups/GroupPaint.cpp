#include "groups/GroupPaint.h"
#include "core/WideText.h"

#include "items/Item.h"

#include <algorithm>
#include <cmath>
#include <cstring>

void clGroupCaption::Update(const std::string& name, int pictureWidth, bool widthMatters) {
    if (m_made && name == m_drawnCaption && (!widthMatters || pictureWidth == m_drawnWidth)) return;
    Make(name, pictureWidth);
}

void clGroupCaption::Make(const std::string& name, int pictureWidth) {
    const std::wstring text = ToWide(name);
    Gdiplus::FontFamily family(L"Arial");
    Gdiplus::Font font(&family, static_cast<Gdiplus::REAL>(kCaptionHeight), Gdiplus::FontStyleBold,
                       Gdiplus::UnitPixel);
    Gdiplus::StringFormat format;
    format.SetAlignment(Gdiplus::StringAlignmentNear);
    Gdiplus::CharacterRange range(0, static_cast<INT>(text.size()));
    format.SetMeasurableCharacterRanges(1, &range);

    int measured = 0;
    {
        clBitmap probe;
        Gdiplus::Graphics g(probe.GetMemoryDC());
        Gdiplus::Region region;
        Gdiplus::RectF box(0, 0, 1000, 1000);
        if (!text.empty() && g.MeasureCharacterRanges(text.c_str(), static_cast<INT>(text.size()), &font, box,
                                                      &format, 1, &region) == Gdiplus::Ok) {
            Gdiplus::RectF bounds;
            region.GetBounds(&bounds, &g);
            measured = static_cast<int>(bounds.Width);
        }
    }
    m_captionWidth = std::min(measured, pictureWidth) + 5;
    m_picture.Resize(m_captionWidth, kCaptionHeight + 5);
    m_picture.Fill(0);
    {
        Gdiplus::Graphics g(m_picture.GetMemoryDC());
        g.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAliasGridFit);
        g.SetCompositingMode(Gdiplus::CompositingModeSourceOver);
        Gdiplus::SolidBrush shadow(Gdiplus::Color(254, 0, 0, 0));
        for (int pass = 0; pass < 3; ++pass) {
            g.DrawString(text.c_str(), static_cast<INT>(text.size()), &font, Gdiplus::PointF(1, 1), &format,
                         &shadow);
            g.Flush(Gdiplus::FlushIntentionSync);
            GdiFlush();
            m_picture.Blur();
        }
        Gdiplus::SolidBrush white(Gdiplus::Color(254, 255, 255, 255));
        g.DrawString(text.c_str(), static_cast<INT>(text.size()), &font, Gdiplus::PointF(0, 0), &format,
                     &white);
        g.Flush(Gdiplus::FlushIntentionSync);
    }
    GdiFlush();
    m_drawnCaption = name;
    m_drawnWidth = pictureWidth;
    m_made = true;
}

void clGroupCaption::DrawOnto(clBitmap& target, int bottomOffset) const {
    const int w = m_picture.GetWidth(), h = m_picture.GetHeight();
    const int x = (target.GetWidth() - m_captionWidth) / 2;
    const int y = target.GetHeight() - h - bottomOffset;
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    GdiFlush();
    AlphaBlend(target.GetMemoryDC(), x, y, w, h, m_picture.GetMemoryDC(), 0, 0, w, h, blend);
    GdiFlush();
}

namespace {

// How far past its w x h box an item drawn at (w / 2, h / 2) may reach with anti-aliased edges, and with the
// parts of the scratch picture the layouts blend or reflect (at most w + 10 by h + 10).
constexpr int kItemMargin = 16;

} // namespace

bool clReflectionScratch::Look::operator==(const Look& o) const {
    return w == o.w && h == o.h && alpha == o.alpha && inFrame == o.inFrame && blinking == o.blinking &&
           phase == o.phase && settings.itemColor == o.settings.itemColor &&
           settings.itemContourColor == o.settings.itemContourColor && settings.glass == o.settings.glass;
}

void clReflectionScratch::Begin(int w, int h, const clLookSettings& look) {
    m_look = look;
    w = std::max(w, 1);
    h = std::max(h, 1);
    if (!m_bitmap || static_cast<int>(m_bitmap->GetWidth()) != w ||
        static_cast<int>(m_bitmap->GetHeight()) != h) {
        m_bitmap.reset(new Gdiplus::Bitmap(w, h, PixelFormat32bppARGB));
        m_usedW = w;
        m_usedH = h;
        m_kept.clear();
    }
    for (auto& entry : m_kept)
        entry.second.used = false;
}

void clReflectionScratch::End() {
    for (auto it = m_kept.begin(); it != m_kept.end();)
        it = it->second.used ? std::next(it) : m_kept.erase(it);
    m_current = nullptr;
}

Gdiplus::Bitmap* clReflectionScratch::Upright(clItem* item, double w, double h) {
    Look look;
    look.w = w;
    look.h = h;
    look.alpha = item->GetAlpha();
    look.inFrame = item->IsInFrame() ? 1 : 0;
    look.blinking = item->IsBlinking() ? 1 : 0;
    look.phase = item->GetBlinkPhase();
    look.settings = m_look;
    m_regionW =
        std::min(static_cast<int>(m_bitmap->GetWidth()), static_cast<int>(std::ceil(w)) + kItemMargin);
    m_regionH =
        std::min(static_cast<int>(m_bitmap->GetHeight()), static_cast<int>(std::ceil(h)) + kItemMargin);
    m_current = &m_kept[item];
    m_current->used = true;
    // A raised redraw flag means the item's picture changed, which the look does not show.
    if (item->needsRedraw == 0 && !m_current->upright.empty() && m_current->look == look) {
        Restore(m_current->upright);
        return m_bitmap.get();
    }
    ClearUsed();
    {
        Gdiplus::Graphics g(m_bitmap.get());
        item->DrawAt(g, {w / 2, h / 2}, m_look);
        g.Flush(Gdiplus::FlushIntentionSync);
    }
    m_usedW = std::max(m_usedW, m_regionW);
    m_usedH = std::max(m_usedH, m_regionH);
    m_current->look = look;
    m_current->reflectedKept = false;
    if (!Keep(m_current->upright)) m_current->upright.clear();
    return m_bitmap.get();
}

void clReflectionScratch::ClearUsed() {
    Gdiplus::Rect r(0, 0, m_usedW, m_usedH);
    Gdiplus::BitmapData data = {};
    if (m_bitmap->LockBits(&r, Gdiplus::ImageLockModeWrite, PixelFormat32bppARGB, &data) != Gdiplus::Ok)
        return;
    for (int k = 0; k < m_usedH; ++k)
        std::memset(static_cast<uint8_t*>(data.Scan0) + k * data.Stride, 0, static_cast<size_t>(m_usedW) * 4);
    m_bitmap->UnlockBits(&data);
    m_usedW = m_usedH = 0;
}

bool clReflectionScratch::Keep(std::vector<uint32_t>& pixels) {
    Gdiplus::Rect r(0, 0, m_regionW, m_regionH);
    Gdiplus::BitmapData data = {};
    if (m_bitmap->LockBits(&r, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) != Gdiplus::Ok)
        return false;
    pixels.resize(static_cast<size_t>(m_regionW) * m_regionH);
    for (int k = 0; k < m_regionH; ++k)
        std::memcpy(&pixels[static_cast<size_t>(k) * m_regionW],
                    static_cast<uint8_t*>(data.Scan0) + k * data.Stride, static_cast<size_t>(m_regionW) * 4);
    m_bitmap->UnlockBits(&data);
    return true;
}

void clReflectionScratch::Restore(const std::vector<uint32_t>& pixels) {
    ClearUsed();
    Gdiplus::Rect r(0, 0, m_regionW, m_regionH);
    Gdiplus::BitmapData data = {};
    if (m_bitmap->LockBits(&r, Gdiplus::ImageLockModeWrite, PixelFormat32bppARGB, &data) != Gdiplus::Ok)
        return;
    for (int k = 0; k < m_regionH; ++k)
        std::memcpy(static_cast<uint8_t*>(data.Scan0) + k * data.Stride,
                    &pixels[static_cast<size_t>(k) * m_regionW], static_cast<size_t>(m_regionW) * 4);
    m_bitmap->UnlockBits(&data);
    m_usedW = m_regionW;
    m_usedH = m_regionH;
}

void clItemLayers::Begin(clBitmap& picture, const clLookSettings& look, const std::string& context) {
    m_picture = &picture;
    m_look = look;
    if (m_layer.GetWidth() != picture.GetWidth() || m_layer.GetHeight() != picture.GetHeight() ||
        context != m_context) {
        m_layer.Resize(picture.GetWidth(), picture.GetHeight());
        m_context = context;
        m_kept.clear();
    }
    for (auto& entry : m_kept)
        entry.second.used = false;
}

void clItemLayers::End() {
    for (auto it = m_kept.begin(); it != m_kept.end();)
        it = it->second.used ? std::next(it) : m_kept.erase(it);
}

bool clItemLayers::Unchanged(clItem* item) {
    const clPointD c = item->GetPosition();
    const clSizeD size = item->GetSize();
    const clLookSettings& settings = m_look;
    Kept& kept = m_kept[item];
    kept.used = true;
    const bool same = item->needsRedraw == 0 && kept.x == c.x && kept.y == c.y && kept.w == size.width &&
                      kept.h == size.height && kept.alpha == item->GetAlpha() &&
                      kept.blinking == (item->IsBlinking() ? 1 : 0) && kept.phase == item->GetBlinkPhase() &&
                      kept.settings.itemColor == settings.itemColor &&
                      kept.settings.itemContourColor == settings.itemContourColor &&
                      kept.settings.glass == settings.glass;
    if (!same) {
        kept.settings = settings;
        kept.x = c.x;
        kept.y = c.y;
        kept.w = size.width;
        kept.h = size.height;
        kept.alpha = item->GetAlpha();
        kept.blinking = item->IsBlinking() ? 1 : 0;
        kept.phase = item->GetBlinkPhase();
        kept.parts[0].valid = kept.parts[1].valid = false;
    }
    return same;
}

void clItemLayers::Draw(clItem* item, Gdiplus::Graphics& g) {
    if (item->IsInFrame()) {
        item->Draw(g, m_look);
        return;
    }
    const bool unchanged = Unchanged(item);
    const clPointD c = item->GetPosition();
    const clSizeD size = item->GetSize();
    const int boxX = RoundHalfUp(c.x - size.width / 2), boxY = RoundHalfUp(c.y - size.height / 2);
    const RECT area = {boxX - kItemMargin, boxY - kItemMargin,
                       boxX + static_cast<int>(std::ceil(size.width)) + kItemMargin,
                       boxY + static_cast<int>(std::ceil(size.height)) + kItemMargin};
    Blend(item, 0, unchanged, area, [&](Gdiplus::Graphics& lg) { item->DrawAt(lg, c, m_look); });
}

void clItemLayers::Clear(const RECT& area, Part& part) {
    part.left = std::max<int>(0, area.left);
    part.top = std::max<int>(0, area.top);
    part.right = std::max<int>(part.left, std::min<int>(m_layer.GetWidth(), area.right));
    part.bottom = std::max<int>(part.top, std::min<int>(m_layer.GetHeight(), area.bottom));
    for (int r = part.top; r < part.bottom; ++r)
        std::memset(m_layer.GetRow(r) + static_cast<size_t>(part.left) * 4, 0,
                    static_cast<size_t>(part.right - part.left) * 4);
}

void clItemLayers::Keep(Part& part) {
    GdiFlush();
    const int w = part.right - part.left;
    part.pixels.resize(static_cast<size_t>(w) * (part.bottom - part.top) + 1);
    for (int r = part.top; r < part.bottom; ++r)
        std::memcpy(&part.pixels[static_cast<size_t>(r - part.top) * w],
                    m_layer.GetRow(r) + static_cast<size_t>(part.left) * 4, static_cast<size_t>(w) * 4);
    part.valid = true;
}

void clItemLayers::Put(const Part& part) {
    const int w = part.right - part.left;
    for (int r = part.top; r < part.bottom; ++r)
        std::memcpy(m_layer.GetRow(r) + static_cast<size_t>(part.left) * 4,
                    &part.pixels[static_cast<size_t>(r - part.top) * w], static_cast<size_t>(w) * 4);
}

void clItemLayers::BlendOnto(const Part& part) {
    const int w = part.right - part.left, h = part.bottom - part.top;
    if (w <= 0 || h <= 0) return;
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(m_picture->GetMemoryDC(), part.left, part.top, w, h, m_layer.GetMemoryDC(), part.left,
               part.top, w, h, blend);
}

std::string ReflectionContext(Gdiplus::GraphicsPath& clip, bool clipped) {
    std::string context = "reflections";
    const INT count = clipped ? clip.GetPointCount() : 0;
    if (count <= 0) return context;
    std::vector<Gdiplus::PointF> points(count);
    std::vector<BYTE> types(count);
    clip.GetPathPoints(points.data(), count);
    clip.GetPathTypes(types.data(), count);
    context.append(reinterpret_cast<const char*>(points.data()), points.size() * sizeof(Gdiplus::PointF));
    context.append(reinterpret_cast<const char*>(types.data()), types.size());
    return context;
}

RECT ReflectedItemArea(const clPointD& c, double w, double h) {
    return RECT{static_cast<LONG>(std::floor(c.x - w / 2)) - kItemMargin,
                static_cast<LONG>(std::floor(c.y - h / 2)) - kItemMargin,
                static_cast<LONG>(std::ceil(c.x + w / 2)) + 10 + kItemMargin,
                static_cast<LONG>(std::ceil(c.y + 3 * h / 2)) + 10 + kItemMargin};
}
