/*
 * Owns a 32-bit bottom-up DIB section selected into a private memory DC. It offers fills, copies
 * between same-sized pictures, region extraction, a box blur and a blit. The constructor makes an
 * 8 x 8 section, and Resize replaces it. The DC's original bitmap is kept aside so the destructor
 * can put it back before deleting. Pixel operations other than BlitTo return early when the
 * section could not be made.
 */
#include "items/Bitmap.h"

#include <algorithm>
#include <cstring>

clBitmap::clBitmap() {
    HDC screen = GetDC(nullptr);
    m_memoryDC = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    m_header.biSize = sizeof(BITMAPINFOHEADER);
    m_header.biPlanes = 1;
    m_header.biBitCount = 32;
    m_header.biCompression = BI_RGB;
    // Heap copy of the header handed to CreateDIBSection; MakeSection refreshes it from m_header
    // each time.
    m_headerPtr = new BITMAPINFO();
    MakeSection(8, 8);
    if (m_bitmap) m_previousBitmap = static_cast<HBITMAP>(SelectObject(m_memoryDC, m_bitmap));
}

clBitmap::~clBitmap() {
    if (m_previousBitmap) SelectObject(m_memoryDC, m_previousBitmap);
    if (m_bitmap) DeleteObject(m_bitmap);
    if (m_memoryDC) DeleteDC(m_memoryDC);
    delete m_headerPtr;
}

void clBitmap::MakeSection(int width, int height) {
    m_width = width;
    m_height = height;
    // Always width * 4, as 32-bit rows are already four-byte aligned: width 10 gives 40.
    m_stride = ((width * 4 + 3) / 4) * 4;
    m_header.biWidth = width;
    m_header.biHeight = height; // positive: rows are stored bottom-up
    m_headerPtr->bmiHeader = m_header;
    void* bits = nullptr;
    m_bitmap = CreateDIBSection(m_memoryDC, m_headerPtr, DIB_RGB_COLORS, &bits, nullptr, 0);
    m_pixels = m_bitmap ? static_cast<uint8_t*>(bits) : nullptr;
    if (m_pixels) std::memset(m_pixels, 0, static_cast<size_t>(m_stride) * m_height);
}

void clBitmap::Resize(int width, int height) {
    if (width == m_width && height == m_height) return;
    HBITMAP old = m_bitmap;
    MakeSection(width, height);
    if (m_bitmap) {
        // Selected before the old section is deleted, since GDI will not delete a bitmap still
        // selected into a DC. m_previousBitmap records only the first, original bitmap.
        HBITMAP was = static_cast<HBITMAP>(SelectObject(m_memoryDC, m_bitmap));
        if (!m_previousBitmap) m_previousBitmap = was;
    } else if (old && m_previousBitmap) {
        // Nothing to select in its place: give the DC back its own bitmap so the old one can go.
        SelectObject(m_memoryDC, m_previousBitmap);
    }
    if (old) DeleteObject(old);
}

uint8_t* clBitmap::GetRow(int r) const {
    if (!m_pixels) return nullptr;
    if (r < 0) r = 0;
    if (r > m_height - 1) r = m_height - 1;
    // Rows are stored bottom-up: with height 8, r = 0 lands on the last stored row, at offset
    // stride * 7.
    return m_pixels + static_cast<size_t>(m_stride) * (m_height - 1 - r);
}

void clBitmap::Fill(uint32_t c) {
    if (!m_pixels) return;
    // Reorders 0xAABBGGRR into the DIB's B, G, R, A byte order: 0x01000000 gives bytes 0, 0, 0, 1.
    const uint8_t px[4] = {static_cast<uint8_t>((c >> 16) & 255), static_cast<uint8_t>((c >> 8) & 255),
                           static_cast<uint8_t>(c & 255), static_cast<uint8_t>(c >> 24)};
    uint32_t value;
    std::memcpy(&value, px, 4);
    for (int r = 0; r < m_height; ++r) {
        uint32_t* row = reinterpret_cast<uint32_t*>(m_pixels + static_cast<size_t>(m_stride) * r);
        for (int i = 0; i < m_width; ++i)
            row[i] = value;
    }
}

void clBitmap::CopyTo(clBitmap& other) const {
    if (other.m_width != m_width || other.m_height != m_height) return;
    if (!m_pixels || !other.m_pixels) return;
    std::memcpy(other.m_pixels, m_pixels, static_cast<size_t>(m_stride) * m_height);
}

void clBitmap::CopyTo(clBitmap& other, const RECT& area) const {
    if (other.m_width != m_width || other.m_height != m_height) return;
    if (!m_pixels || !other.m_pixels) return;
    const int left = std::max<int>(0, area.left), right = std::min<int>(m_width, area.right);
    const int top = std::max<int>(0, area.top), bottom = std::min<int>(m_height, area.bottom);
    // Example: area {-5, 2, 4, 3} on an 8-wide picture copies columns 0 to 3 of row 2, which is 16
    // bytes.
    if (right <= left) return;
    const size_t offset = static_cast<size_t>(left) * 4, bytes = static_cast<size_t>(right - left) * 4;
    for (int y = top; y < bottom; ++y)
        std::memcpy(other.GetRow(y) + offset, GetRow(y) + offset, bytes);
}

void clBitmap::CopyRegion(int x, int y, int w, int h, clBitmap& other) const {
    // A region starting left of or above the picture would read outside the pixel memory.
    if (x < 0 || y < 0 || w < 1 || h < 1) return;
    int cw = w, ch = h;
    // The trim keeps one pixel clear of the right and bottom edges even when the region would fit.
    if (x + cw >= m_width) cw = m_width - x - 1;
    if (y + ch >= m_height) ch = m_height - y - 1;
    if (cw < 1 || ch < 1) return;
    // If other already measures w x h it is not cleared, so pixels beyond cw and ch keep their old
    // values; a new section starts zeroed.
    other.Resize(w, h);
    if (!m_pixels || !other.m_pixels) return;
    for (int r = 0; r < ch; ++r)
        std::memcpy(other.GetRow(r), GetRow(y + r) + static_cast<size_t>(x) * 4, static_cast<size_t>(cw) * 4);
}

void clBitmap::Blur() {
    if (!m_pixels) return;
    for (int r = 1; r < m_height - 1; ++r) {
        for (int i = 1; i < m_width - 1; ++i) {
            uint8_t* p = m_pixels + static_cast<size_t>(m_stride) * r + i * 4;
            for (int ch = 0; ch < 4; ++ch) {
                int sum = 0;
                for (int dr = -1; dr <= 1; ++dr)
                    for (int di = -1; di <= 1; ++di)
                        sum += p[dr * m_stride + di * 4 + ch];
                // All four channels, alpha included, become the mean of the 3 x 3 neighbourhood.
                int v = sum / 9;
                p[ch] = static_cast<uint8_t>(v > 255 ? 255 : v);
            }
        }
    }
}

void clBitmap::BlitTo(HDC dc, int x, int y) const {
    // SRCCOPY copies the pixels, alpha included, onto dc without blending.
    BitBlt(dc, x, y, m_width, m_height, m_memoryDC, 0, 0, SRCCOPY);
}
