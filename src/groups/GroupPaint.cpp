#include "groups/GroupPaint.h"
#include "core/DpiScale.h"
#include "core/WideText.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

bool clGroupCaption::Update(const std::string& name, int pictureWidth, bool widthMatters) {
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
        if (!text.empty() && g.MeasureCharacterRanges(text.c_str(), static_cast<INT>(text.size()), &font, box,
                                                      &format, 1, &region) == Gdiplus::Ok) {
            Gdiplus::RectF bounds;
            region.GetBounds(&bounds, &g);
            measured = static_cast<int>(bounds.Width);
        }
    }
    m_captionWidth = std::min(measured, pictureWidth) + 5;
    m_picture.Resize(m_captionWidth, ScaleLength(kCaptionBand, m_dpi));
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

void clGroupCaption::DrawOnto(clBitmap& target, int bottomOffset, const RECT& area) const {
    const int w = m_picture.GetWidth(), h = m_picture.GetHeight();
    const int x = (target.GetWidth() - m_captionWidth) / 2;
    const int y = target.GetHeight() - h - bottomOffset;
    const int left = std::max<int>(x, area.left), top = std::max<int>(y, area.top);
    const int right = std::min<int>(x + w, area.right), bottom = std::min<int>(y + h, area.bottom);
    if (right <= left || bottom <= top) return;
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    GdiFlush();
    AlphaBlend(target.GetMemoryDC(), left, top, right - left, bottom - top, m_picture.GetMemoryDC(), left - x,
               top - y, right - left, bottom - top, blend);
    GdiFlush();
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
