/*
 * Builds GDI+ test pictures, writes them as PNG files, lays out style folders on disk and reads
 * single pixels back from off-screen pictures. SavePng finds the PNG encoder by its MIME type on
 * every call and converts the narrow path to UTF-16 before saving. WriteSolidPng and
 * MakeStyleFolder both end in SavePng. MakeSlicePicture colours each pixel by whether it lies in a
 * border column, a border row, both or neither. GDI+ has to be started before any of the picture
 * functions run.
 */
#include "StyleFixtures.h"

#include "items/Bitmap.h"

#include <cstring>
#include <vector>

namespace {

// Converts through the ANSI code page into a buffer of the byte count plus one. The returned count
// n includes the terminator, so the string is cut to n - 1, or to empty when the conversion fails
// and returns 0.
std::wstring Wide(const std::string& s) {
    std::wstring w(s.size() + 1, L'\0');
    int n = MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, &w[0], static_cast<int>(w.size()));
    w.resize(n > 0 ? n - 1 : 0);
    return w;
}

// Asks GDI+ for the size of the encoder table, then reads the table into a byte buffer of that
// size. Returns false when the table is empty or when no entry has the image/png MIME type.
bool PngEncoder(CLSID& clsid) {
    UINT count = 0, size = 0;
    Gdiplus::GetImageEncodersSize(&count, &size);
    if (size == 0) return false;
    std::vector<BYTE> buffer(size);
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    Gdiplus::GetImageEncoders(count, size, codecs);
    for (UINT i = 0; i < count; ++i)
        if (std::wcscmp(codecs[i].MimeType, L"image/png") == 0) {
            clsid = codecs[i].Clsid;
            return true;
        }
    return false;
}

} // namespace

bool SavePng(Gdiplus::Bitmap& bitmap, const std::string& path) {
    CLSID clsid;
    if (!PngEncoder(clsid)) return false;
    return bitmap.Save(Wide(path).c_str(), &clsid, nullptr) == Gdiplus::Ok;
}

bool WriteSolidPng(const std::string& path, int w, int h, Gdiplus::ARGB color) {
    Gdiplus::Bitmap bitmap(w, h, PixelFormat32bppARGB);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bitmap.SetPixel(x, y, Gdiplus::Color(color));
    return SavePng(bitmap, path);
}

std::unique_ptr<Gdiplus::Bitmap> MakeSlicePicture(int w, int h, int lw, int th, int rw, int bh,
                                                  Gdiplus::ARGB corner, Gdiplus::ARGB edge,
                                                  Gdiplus::ARGB centre) {
    std::unique_ptr<Gdiplus::Bitmap> bitmap(new Gdiplus::Bitmap(w, h, PixelFormat32bppARGB));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // With w = 16 and lw = rw = 4, columns 0–3 and 12–15 are border columns. A pixel in
            // both a border column and a border row is a corner, a pixel in only one is an edge,
            // and a pixel in neither is the centre.
            bool borderColumn = x < lw || x >= w - rw;
            bool borderRow = y < th || y >= h - bh;
            Gdiplus::ARGB c = borderColumn && borderRow ? corner : borderColumn || borderRow ? edge : centre;
            bitmap->SetPixel(x, y, Gdiplus::Color(c));
        }
    return bitmap;
}

std::string MakeStyleFolder(const std::string& stylesFolder, const std::string& kindFolder,
                            const std::string& name, const std::string& ini, const std::string& image) {
    // CreateDirectoryA fails without changing anything when the folder already exists, so several
    // styles can share the styles folder and the kind folders.
    CreateDirectoryA(stylesFolder.c_str(), nullptr);
    std::string kind = stylesFolder + "\\" + kindFolder;
    CreateDirectoryA(kind.c_str(), nullptr);
    std::string folder = kind + "\\" + name + "\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    // Binary mode writes the ini text byte for byte, so the \r\n pairs the tests pass stay exactly
    // as given.
    if (FILE* f = std::fopen((folder + "style.ini").c_str(), "wb")) {
        std::fwrite(ini.data(), 1, ini.size(), f);
        std::fclose(f);
    }
    // The picture is 12 x 12 in one half-transparent colour. It is skipped when image is empty, so
    // a caller can write a file of its own.
    if (!image.empty()) WriteSolidPng(folder + image, 12, 12, 0xC0408060);
    return folder;
}

uint32_t ReadPixel(const clBitmap& b, int x, int y) {
    uint32_t v;
    // Copies the four bytes at byte offset x * 4 of row y without casting the row pointer. Nothing
    // checks bounds, so x and y must lie inside the picture.
    std::memcpy(&v, b.GetRow(y) + x * 4, 4);
    return v;
}

clGroupStyle StyleWithBorders(int left, int top, int right, int bottom) {
    clGroupStyle style;
    style.leftWidth = left;
    style.topHeight = top;
    style.rightWidth = right;
    style.bottomHeight = bottom;
    return style;
}
