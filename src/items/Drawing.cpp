#include "items/Drawing.h"
#include "items/Bitmap.h"

#include <cstring>

Gdiplus::Color MakeArgb(int alpha, uint32_t color) {
    uint32_t red = color & 255, green = (color >> 8) & 255, blue = (color >> 16) & 255;
    return Gdiplus::Color(
        static_cast<Gdiplus::ARGB>((static_cast<uint32_t>(alpha) << 24) + (red << 16) + (green << 8) + blue));
}

void AddRoundRectPath(Gdiplus::GraphicsPath& path, float x, float y, float w, float h, float r) {
    const float d = 2 * r;
    path.AddLine(x + r, y, x + w - d, y);
    path.AddArc(x + w - d, y, d, d, 270, 90);
    path.AddLine(x + w, y + r, x + w, y + h - d);
    path.AddArc(x + w - d, y + h - d, d, d, 0, 90);
    path.AddLine(x + w - d, y + h, x + r, y + h);
    path.AddArc(x, y + h - d, d, d, 90, 90);
    path.AddLine(x, y + h - d, x, y + r);
    path.AddArc(x, y, d, d, 180, 90);
    path.CloseFigure();
}

void DrawRoundRect(Gdiplus::Graphics& g, Gdiplus::Pen* pen, float x, float y, float w, float h, float r,
                   Gdiplus::Brush* brush) {
    Gdiplus::GraphicsPath path;
    AddRoundRectPath(path, x, y, w, h, r);
    if (brush) g.FillPath(brush, &path);
    if (pen) g.DrawPath(pen, &path);
}

void UpdateLayered(HWND wnd, const clBitmap& bitmap, int alpha) {
    RECT rc;
    GetWindowRect(wnd, &rc);
    POINT dst = {rc.left, rc.top};
    SIZE size = {rc.right - rc.left, rc.bottom - rc.top};
    POINT src = {0, 0};
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, static_cast<BYTE>(alpha), AC_SRC_ALPHA};
    HDC screen = GetDC(nullptr);
    UpdateLayeredWindow(wnd, screen, &dst, &size, bitmap.GetMemoryDC(), &src, 0, &blend, ULW_ALPHA);
    ReleaseDC(nullptr, screen);
}

namespace {

// Locks rows [y, y + rows) of the rectangle's columns for reading and writing; the destructor writes them
// back.
class LockedRows {
public:
    LockedRows(Gdiplus::Bitmap* bitmap, int x, int y, int w, int rows) : m_bitmap(bitmap) {
        Gdiplus::Rect r(x, y, w, rows);
        m_ok = bitmap && w > 0 && rows > 0 &&
               bitmap->LockBits(&r, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeWrite,
                                PixelFormat32bppARGB, &m_data) == Gdiplus::Ok;
    }
    ~LockedRows() {
        if (m_ok) m_bitmap->UnlockBits(&m_data);
    }
    bool Ok() const { return m_ok; }
    uint32_t* Row(int k) const {
        return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(m_data.Scan0) + k * m_data.Stride);
    }

private:
    Gdiplus::Bitmap* m_bitmap;
    Gdiplus::BitmapData m_data = {};
    bool m_ok = false;
};

// Scales all four channels by f / 255; fully transparent pixels become 0 whatever their colour bytes.
void FadeRow(uint32_t* row, int w, int f) {
    for (int i = 0; i < w; ++i) {
        uint32_t p = row[i];
        if ((p >> 24) == 0) {
            row[i] = 0;
            continue;
        }
        uint32_t out = 0;
        for (int shift = 0; shift < 32; shift += 8)
            out |= ((((p >> shift) & 255) * f / 255) & 255) << shift;
        row[i] = out;
    }
}

} // namespace

void ReflectFull(Gdiplus::Bitmap* bitmap, const Gdiplus::Rect& rect) {
    if (!bitmap || rect.Width < 1 || rect.Height < 1) return;
    const int w = rect.Width, h = rect.Height;
    // The row just below the rectangle is cleared as well, when the picture has one.
    const bool rowBelow = rect.Y + h < static_cast<int>(bitmap->GetHeight());
    LockedRows lock(bitmap, rect.X, rect.Y, w, h + (rowBelow ? 1 : 0));
    if (!lock.Ok()) return;
    for (int i = 0; i < h / 2; ++i) {
        uint32_t* a = lock.Row(i);
        uint32_t* b = lock.Row(h - 1 - i);
        for (int j = 0; j < w; ++j) {
            uint32_t t = a[j];
            a[j] = b[j];
            b[j] = t;
        }
    }
    for (int k = 0; k < h; ++k)
        FadeRow(lock.Row(k), w, h == 1 ? 255 : 255 - k * 255 / (h - 1));
    if (rowBelow) std::memset(lock.Row(h), 0, static_cast<size_t>(w) * 4);
}

void ReflectHalf(Gdiplus::Bitmap* bitmap, const Gdiplus::Rect& rect) {
    if (!bitmap || rect.Width < 1 || rect.Height < 1) return;
    const int w = rect.Width, h = rect.Height;
    LockedRows lock(bitmap, rect.X, rect.Y, w, h);
    if (!lock.Ok()) return;
    for (int i = 0; i < h / 2; ++i) {
        std::memcpy(lock.Row(i), lock.Row(h - 1 - i), static_cast<size_t>(w) * 4);
        std::memset(lock.Row(h - 1 - i), 0, static_cast<size_t>(w) * 4);
    }
    const int n = h / 2 + 1;
    for (int k = 0; k < n; ++k)
        FadeRow(lock.Row(k), w, 255 - k * 255 / n);
}

void FillBitmap(Gdiplus::Bitmap* bitmap, Gdiplus::ARGB value) {
    if (!bitmap) return;
    const int w = bitmap->GetWidth(), h = bitmap->GetHeight();
    LockedRows lock(bitmap, 0, 0, w, h);
    if (!lock.Ok()) return;
    for (int k = 0; k < h; ++k) {
        uint32_t* row = lock.Row(k);
        for (int i = 0; i < w; ++i)
            row[i] = value;
    }
}
