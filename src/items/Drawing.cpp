/*
 * Holds stateless drawing helpers: Windows colour values to GDI+ colours, rounded-rectangle
 * outlines, pushing a clBitmap to a layered window, filling a 32-bit bitmap through a scoped pixel
 * lock, and loading a picture file only after path, extension and header checks.
 */
#include "items/Drawing.h"
#include "items/Bitmap.h"
#include "core/ImageCheck.h"
#include "core/NetworkPath.h"
#include "core/WideText.h"

// The byte order is swapped from 0x00BBGGRR: alpha 200 with color 0x00336699 gives red 0x99, green
// 0x66, blue 0x33, so ARGB 0xC8996633.
Gdiplus::Color MakeArgb(int alpha, uint32_t color) {
    uint32_t red = color & 255, green = (color >> 8) & 255, blue = (color >> 16) & 255;
    return Gdiplus::Color(
        static_cast<Gdiplus::ARGB>((static_cast<uint32_t>(alpha) << 24) + (red << 16) + (green << 8) + blue));
}

// The outline is traced clockwise from the top edge, alternating a straight edge and a corner arc
// whose bounding square, of side 2r, sits inside that corner of the rectangle.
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

// The destination is the window's present screen rectangle, so the caller must size and place the
// window before pushing; the bitmap is read from its top-left corner for that size.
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
    // An empty rectangle, a null bitmap or a failed lock leaves Ok() false, and the destructor
    // then unlocks nothing.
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
    // Row k counts from the locked rectangle's top and steps by the lock's stride, not by width
    // times four.
    uint32_t* Row(int k) const {
        return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(m_data.Scan0) + k * m_data.Stride);
    }

private:
    Gdiplus::Bitmap* m_bitmap;
    Gdiplus::BitmapData m_data = {};
    bool m_ok = false;
};

} // namespace

// A null bitmap or a failed lock returns without touching any pixel.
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

// An empty path, a network path or a name without a picture extension keeps the unreadable verdict
// and is never opened; only a kOk verdict from the header check reaches the decoder.
std::unique_ptr<Gdiplus::Bitmap> LoadCheckedPicture(const std::string& path) {
    if (path.empty()) return nullptr;
    clImageVerdict verdict = clImageVerdict::kUnreadable;
    if (!IsNetworkPath(path) && HasPictureExtension(path)) verdict = CheckImageFile(path);
    std::unique_ptr<Gdiplus::Bitmap> image;
    if (verdict == clImageVerdict::kOk) {
        const std::wstring wide = ToWide(path);
        if (!wide.empty()) image.reset(Gdiplus::Bitmap::FromFile(wide.c_str(), FALSE));
        // The header may have lied about the rest of the file: what the decoder makes is measured again.
        if (!image || image->GetLastStatus() != Gdiplus::Ok || image->GetWidth() == 0 || image->GetHeight() == 0 ||
            image->GetWidth() > kMaxImageEdge || image->GetHeight() > kMaxImageEdge) {
            image.reset();
            verdict = clImageVerdict::kUnreadable;
        }
    }
    // Every path that ends without an image is reported with the verdict it ended on, whether the
    // header check or the decoder refused it.
    if (!image) NoteRefusedImage(path, verdict);
    return image;
}
