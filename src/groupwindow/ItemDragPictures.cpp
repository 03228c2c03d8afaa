// The pictures that follow the pointer during an item drag.
#include "groupwindow/ItemDrag.h"
#include "core/DpiScale.h"

namespace {

const Gdiplus::Color kWhite(255, 255, 255, 255);

// A transparent picture of the item picture's size with the item picture on it.
void StartFrom(const clBitmap& item, clBitmap& out) {
    const int w = item.GetWidth(), h = item.GetHeight();
    out.Resize(w, h);
    out.Fill(0);
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(out.GetMemoryDC(), 0, 0, w, h, item.GetMemoryDC(), 0, 0, w, h, blend);
}

// The round badge in the top-left corner that carries the plus or minus.
void DrawBadge(clBitmap& out, bool vertical, unsigned dpi) {
    Gdiplus::Graphics g(out.GetMemoryDC());
    // Drawn in 96-DPI units, so the badge keeps its size beside the item at any DPI.
    if (dpi != kBaseDpi) g.ScaleTransform(float(dpi) / kBaseDpi, float(dpi) / kBaseDpi);
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    Gdiplus::SolidBrush fill(Gdiplus::Color(150, 0, 0, 0));
    Gdiplus::Pen outline(kWhite, 1);
    g.FillEllipse(&fill, 0, 0, 15, 15);
    g.DrawEllipse(&outline, 0, 0, 15, 15);
    Gdiplus::Pen bar(kWhite, 2);
    g.DrawLine(&bar, 3.0f, 7.5f, 12.0f, 7.5f);
    if (vertical) g.DrawLine(&bar, 7.5f, 3.0f, 7.5f, 12.0f);
}

} // namespace

Gdiplus::RectF ArrowImageRect(int w, int h) {
    const int halfW = w / 2, halfH = h / 2;
    return Gdiplus::RectF((w - halfW) / 2.0f, 0.0f, float(halfW), float(halfH));
}

void ArrowTriangle(int w, Gdiplus::PointF points[3], unsigned dpi) {
    const int side = ScaleLength(16, dpi);
    const int x = (w - side) / 2;
    points[0] = Gdiplus::PointF(float(x), 0.0f);
    points[1] = Gdiplus::PointF(float(x + side), 0.0f);
    points[2] = Gdiplus::PointF(float(x) + side / 2.0f, float(side));
}

void DrawDragItemPicture(clItem& item, const clLookSettings& look, clBitmap& out) {
    const clGroup* owner = OwnerGroup(&item);
    const SIZE size = DragPictureSize(item.GetSize(), owner ? owner->GetDpi() : kBaseDpi);
    const int w = size.cx, h = size.cy;
    out.Resize(w, h);
    // Alpha 1: invisible, yet the whole picture stays solid for the window under the pointer.
    out.Fill(0x01000000);
    Gdiplus::Graphics g(out.GetMemoryDC());
    if (item.IsDelimiter()) {
        Gdiplus::Pen line(kWhite, 5);
        g.DrawLine(&line, float(w / 2), 0.0f, float(w / 2), float(h));
    } else {
        item.DrawAt(g, {double(w / 2), double(h / 2)}, look);
    }
}

void MakeFeedbackPictures(clDragPictures& pictures, Gdiplus::Image* arrowImage, unsigned dpi) {
    const clBitmap& item = pictures.item;
    const int w = item.GetWidth(), h = item.GetHeight();
    StartFrom(item, pictures.plain);

    StartFrom(item, pictures.arrow);
    {
        Gdiplus::Graphics g(pictures.arrow.GetMemoryDC());
        if (arrowImage) {
            g.DrawImage(arrowImage, ArrowImageRect(w, h));
        } else {
            Gdiplus::PointF points[3];
            ArrowTriangle(w, points, dpi);
            Gdiplus::SolidBrush fill(Gdiplus::Color(100, 0, 255, 0));
            Gdiplus::Pen outline(kWhite, static_cast<Gdiplus::REAL>(ScaleLength(1.0, dpi)));
            g.FillPolygon(&fill, points, 3);
            g.DrawPolygon(&outline, points, 3);
        }
    }

    StartFrom(item, pictures.plus);
    DrawBadge(pictures.plus, true, dpi);
    StartFrom(item, pictures.minus);
    DrawBadge(pictures.minus, false, dpi);
}
