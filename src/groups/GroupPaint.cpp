/*
 * Renders a group's name into a cached caption bitmap, blends it onto group pictures, and builds
 * the string that identifies a reflection clip. Update decides whether the cached picture is
 * stale, and Make redraws it. Make measures the text on a probe bitmap and sizes the picture to
 * the text, capped at the group width. It draws three blurred passes of dark text, then white text
 * on top. DrawOnto copies only the part of the caption that falls in a given area.
 */
#include "groups/GroupPaint.h"
#include "core/DpiScale.h"
#include "core/WideText.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

bool clGroupCaption::Update(const std::string& name, int pictureWidth, bool widthMatters) {
    // With widthMatters false, resizes alone never remake the caption; m_made being false, which
    // SetDpi causes, always forces a remake.
    if (m_made && name == m_drawnCaption && (!widthMatters || pictureWidth == m_drawnWidth)) return false;
    Make(name, pictureWidth);
    return true;
}

void clGroupCaption::Make(const std::string& name, int pictureWidth) {
    const std::wstring text = ToWide(name);
    Gdiplus::FontFamily family(L"Arial");
    const int height = ScaleLength(kCaptionHeight, m_dpi);
    Gdiplus::Font font(&family, static_cast<Gdiplus::REAL>(height), Gdiplus::FontStyleBold,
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
        // Empty text skips measuring, leaving a width of 0 and a picture 5 pixels wide.
        if (!text.empty() && g.MeasureCharacterRanges(text.c_str(), static_cast<INT>(text.size()), &font, box,
                                                      &format, 1, &region) == Gdiplus::Ok) {
            Gdiplus::RectF bounds;
            region.GetBounds(&bounds, &g);
            measured = static_cast<int>(bounds.Width);
        }
    }
    // The text width is capped at the group width and 5 is added: text measuring 80 in a group 60
    // wide gives 65.
    m_captionWidth = std::min(measured, pictureWidth) + 5;
    m_picture.Resize(m_captionWidth, ScaleLength(kCaptionBand, m_dpi));
    m_picture.Fill(0);
    {
        Gdiplus::Graphics g(m_picture.GetMemoryDC());
        g.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAliasGridFit);
        g.SetCompositingMode(Gdiplus::CompositingModeSourceOver);
        Gdiplus::SolidBrush shadow(Gdiplus::Color(254, 0, 0, 0));
        // Each pass draws the shadow text one pixel down-right and blurs everything drawn so far,
        // so earlier passes blur again and the shadow spreads. The flushes make the drawing land
        // in the bitmap before Blur runs.
        for (int pass = 0; pass < 3; ++pass) {
            g.DrawString(text.c_str(), static_cast<INT>(text.size()), &font, Gdiplus::PointF(1, 1), &format,
                         &shadow);
            g.Flush(Gdiplus::FlushIntentionSync);
            GdiFlush();
            m_picture.Blur();
        }
        // The white text is drawn last at (0, 0) and is not blurred, so it sits one pixel up-left
        // of its shadow.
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

void clGroupCaption::DrawOnto(clBitmap& target, int bottomOffset, const RECT& area) const {
    const int w = m_picture.GetWidth(), h = m_picture.GetHeight();
    const int x = (target.GetWidth() - m_captionWidth) / 2;
    // The caption's bottom sits bottomOffset pixels above the target's lower edge.
    const int y = target.GetHeight() - h - bottomOffset;
    const RECT placed = {x, y, x + w, y + h};
    RECT part;
    // Nothing is drawn when the placed caption misses area; otherwise the source is offset by the
    // same amount as the clipped destination.
    if (!IntersectRect(&part, &placed, &area)) return;
    const int pw = part.right - part.left, ph = part.bottom - part.top;
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    GdiFlush();
    AlphaBlend(target.GetMemoryDC(), part.left, part.top, pw, ph, m_picture.GetMemoryDC(), part.left - x,
               part.top - y, pw, ph, blend);
    GdiFlush();
}

// The key is "reflections" followed by the raw bytes of the path's points and point types, so two
// clips match only when their figures match point for point; an unclipped or empty path gives the
// bare prefix.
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
