// The off-screen picture behind every layered window: a 32-bit premultiplied DIB section kept
// selected into its own memory DC, so GDI+ can draw into it and UpdateLayeredWindow can read it.
#pragma once
#include <windows.h>
#include <cstdint>

class clBitmap {
public:
    clBitmap();
    virtual ~clBitmap();
    clBitmap(const clBitmap&) = delete;
    clBitmap& operator=(const clBitmap&) = delete;

    // Replaces the section when the size changes; old pixels are not kept.
    void Resize(int width, int height);

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetStride() const { return m_stride; }
    uint8_t* GetPixels() const { return m_pixels; }
    // Row r counted from the top, clamped to the first and last rows; null without pixels.
    uint8_t* GetRow(int r) const;

    // c is 0xAABBGGRR (a Windows colour with the alpha on top).
    void Fill(uint32_t c);
    // Copies all pixels when the other picture has exactly this size; otherwise nothing.
    void CopyTo(clBitmap& other) const;
    // The same for the pixels within area (clipped to the picture) alone.
    void CopyTo(clBitmap& other, const RECT& area) const;
    // Copies the w x h region at (x, y) into other, which is resized to w x h first.
    void CopyRegion(int x, int y, int w, int h, clBitmap& other) const;
    // 3 x 3 box blur in place (the outer border stays as it is).
    void Blur();
    void BlitTo(HDC dc, int x, int y) const;

    HDC GetMemoryDC() const { return m_memoryDC; }

private:
    void MakeSection(int width, int height);

    HDC m_memoryDC = nullptr;
    HBITMAP m_bitmap = nullptr;
    HBITMAP m_previousBitmap = nullptr;
    int m_width = 8;
    int m_stride = 32;
    int m_height = 8;
    BITMAPINFOHEADER m_header = {};
    BITMAPINFO* m_headerPtr = nullptr;
    uint8_t* m_pixels = nullptr;
};
