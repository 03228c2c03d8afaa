/*
 * Measures pictures from their headers before any decoding. CheckImageFile reads the start of a
 * file, or the whole of an icon file up to 4 MB, and passes the bytes to ReadImageHeader.
 * ReadImageHeader tries the PNG, BMP, GIF, JPEG and icon readers in turn and keeps the first that
 * accepts. CheckImageHeader then compares width, height and pixel count with the limits. The size
 * helpers guard the buffer arithmetic for decoded pixels, and NoteRefusedImage reports each
 * refused path once through a set guarded by a lock.
 */
#include "core/ImageCheck.h"

#include <windows.h>
#include <algorithm>
#include <cstring>
#include <limits>
#include <mutex>
#include <set>
#include <vector>

namespace {

// Enough for every header, also a JPEG's size frame behind its metadata segments.
const size_t kHeaderReadLimit = 256 * 1024;
// Icon files are read whole so every image's own header can be checked; real ones are far smaller.
const size_t kIconReadLimit = 4 * 1024 * 1024;

// Big-endian and little-endian readers; the callers check that the two or four bytes lie within n.
uint32_t Be16(const uint8_t* p) {
    return (uint32_t(p[0]) << 8) | p[1];
}
uint32_t Be32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
uint32_t Le16(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8);
}
uint32_t Le32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool ReadPng(const uint8_t* b, size_t n, clImageHeader& h) {
    // The 8-byte signature is followed by the first chunk's 4-byte length and its type. The IHDR
    // data starts at 16 with width, then height, so at least 24 bytes are needed.
    if (n < 24 || std::memcmp(b, kPngSignature, 8) != 0 || std::memcmp(b + 12, "IHDR", 4) != 0) return false;
    h.width = Be32(b + 16);
    h.height = Be32(b + 20);
    return true;
}

// A BITMAPINFOHEADER or an older BITMAPCOREHEADER at b; a negative height marks top-down rows. icon:
// the height covers the colour rows and the mask rows, so half of it is the picture's.
bool ReadDibHeader(const uint8_t* b, size_t n, bool icon, clImageHeader& h) {
    if (n < 4) return false;
    const uint32_t headerSize = Le32(b);
    // A 12-byte core header holds unsigned 16-bit width and height at offsets 4 and 6.
    if (headerSize == 12) {
        if (n < 12) return false;
        h.width = Le16(b + 4);
        h.height = Le16(b + 6);
    } else if (headerSize >= 40) {
        if (n < 12) return false;
        const auto w = static_cast<int32_t>(Le32(b + 4)), ht = static_cast<int32_t>(Le32(b + 8));
        // A zero or negative width is refused. INT32_MIN is refused because its negation does not
        // fit an int32_t.
        if (w <= 0 || ht == 0 || ht == std::numeric_limits<int32_t>::min()) return false;
        h.width = static_cast<uint32_t>(w);
        h.height = static_cast<uint32_t>(ht < 0 ? -ht : ht);
    } else {
        return false;
    }
    // An icon DIB of 32 x 64 stands for a 32 x 32 picture.
    if (icon) h.height /= 2;
    return true;
}

bool ReadBmp(const uint8_t* b, size_t n, clImageHeader& h) {
    // The 14-byte file header comes first and the DIB header follows at 14.
    if (n < 18 || b[0] != 'B' || b[1] != 'M') return false;
    return ReadDibHeader(b + 14, n - 14, false, h);
}

bool ReadGif(const uint8_t* b, size_t n, clImageHeader& h) {
    if (n < 10 || (std::memcmp(b, "GIF87a", 6) != 0 && std::memcmp(b, "GIF89a", 6) != 0)) return false;
    // The logical screen size, little-endian, right after the six-byte signature.
    h.width = Le16(b + 6);
    h.height = Le16(b + 8);
    return true;
}

bool ReadJpeg(const uint8_t* b, size_t n, clImageHeader& h) {
    if (n < 4 || b[0] != 0xFF || b[1] != 0xD8) return false;
    size_t at = 2;
    // Walks the segments after the 0xFFD8 start marker until a frame header gives the size.
    while (at < n) {
        if (b[at] != 0xFF) return false;
        while (at < n && b[at] == 0xFF) ++at; // fill bytes
        if (at >= n) return false;
        const uint8_t marker = b[at++];
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue; // no length follows
        if (marker == 0xD9 || marker == 0xDA) return false;                // image data before any size
        if (at + 2 > n) return false;
        // The length counts its own two bytes, so at += length lands on the next marker. For
        // example, FF E0 00 10 at offset 2 leaves at at 4 after the marker and then moves it to
        // 20. A length below 2 could not advance the walk and fails.
        const size_t length = Be16(b + at);
        if (length < 2) return false;
        // Start-of-frame markers are C0 to CF, except C4, C8 and CC, which use that range for
        // other segments.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 7 > n) return false;
            // A frame header is length (2), precision (1), height (2) and width (2), so height is
            // at at+3 and width at at+5.
            h.height = Be16(b + at + 3);
            h.width = Be16(b + at + 5);
            return true;
        }
        at += length;
    }
    return false;
}

// Every image of the directory is measured by its own header, since that is what a decoder believes;
// the directory's byte-wide sizes only say "up to 256". The largest one stands for the file.
bool ReadIcon(const uint8_t* b, size_t n, clImageHeader& h) {
    // Reserved word 0, then type 1 for icons or 2 for cursors, then the entry count; 16-byte
    // entries follow the 6-byte header.
    if (n < 6 || Le16(b) != 0 || (Le16(b + 2) != 1 && Le16(b + 2) != 2)) return false;
    const uint32_t count = Le16(b + 4);
    if (count == 0 || 6 + size_t(count) * 16 > n) return false;
    h.width = h.height = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* entry = b + 6 + size_t(i) * 16;
        const size_t bytes = Le32(entry + 8), offset = Le32(entry + 12);
        // Written as bytes > n - offset so that offset + bytes cannot overflow. Any entry outside
        // the read bytes, or one that is neither PNG nor DIB, fails the whole file.
        if (offset >= n || bytes > n - offset) return false;
        clImageHeader image;
        const uint8_t* data = b + offset;
        if (!ReadPng(data, bytes, image) && !ReadDibHeader(data, bytes, true, image)) return false;
        // Compares pixel areas in 64 bits, so a 256 x 256 entry beats a 48 x 48 one whatever their
        // order.
        if (uint64_t(image.width) * image.height > uint64_t(h.width) * h.height) {
            h.width = image.width;
            h.height = image.height;
        }
    }
    return true;
}

// Lowers only the ASCII letters of text; suffix must already be lower case.
bool EndsWithNoCase(const std::string& text, const char* suffix) {
    const size_t n = std::strlen(suffix);
    if (text.size() < n) return false;
    for (size_t i = 0; i < n; ++i) {
        char c = text[text.size() - n + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != suffix[i]) return false;
    }
    return true;
}

const char* VerdictText(clImageVerdict verdict) {
    switch (verdict) {
    case clImageVerdict::kOk:
        return "loaded";
    case clImageVerdict::kTooLarge:
        return "refused, larger than Tessaly draws";
    default:
        return "refused or failed, not a picture Tessaly can read";
    }
}

} // namespace

bool MultiplySize(size_t a, size_t b, size_t& product) {
    // Dividing instead of multiplying detects overflow before it happens; when a is zero the
    // product always fits.
    if (a != 0 && b > std::numeric_limits<size_t>::max() / a) return false;
    product = a * b;
    return true;
}

// 1000 x 1000 gives 1,000,000 pixels and 4,000,000 bytes. A negative size, or a size_t overflow in
// either step, gives false.
bool PixelBufferBytes(int64_t w, int64_t h, size_t& bytes) {
    if (w < 0 || h < 0) return false;
    if (static_cast<uint64_t>(w) > std::numeric_limits<size_t>::max() ||
        static_cast<uint64_t>(h) > std::numeric_limits<size_t>::max())
        return false;
    size_t pixels;
    return MultiplySize(static_cast<size_t>(w), static_cast<size_t>(h), pixels) && MultiplySize(pixels, 4, bytes);
}

bool PixelStride(int64_t w, int& stride) {
    // The widest w accepted is INT_MAX / 4, which is 536,870,911 for a 32-bit int, so w * 4 stays
    // in range.
    if (w < 0 || w > std::numeric_limits<int>::max() / 4) return false;
    stride = static_cast<int>(w * 4);
    return true;
}

clImageHeader ReadImageHeader(const uint8_t* bytes, size_t size) {
    clImageHeader h;
    if (!bytes) return h;
    struct {
        clImageFormat format;
        bool (*read)(const uint8_t*, size_t, clImageHeader&);
    } const readers[] = {{clImageFormat::kPng, ReadPng},
                         {clImageFormat::kBmp, ReadBmp},
                         {clImageFormat::kGif, ReadGif},
                         {clImageFormat::kJpeg, ReadJpeg},
                         {clImageFormat::kIcon, ReadIcon}};
    // The first reader that accepts wins. candidate is fresh for each reader, so one that fails
    // after writing some fields leaves nothing behind. Null bytes give kUnknown.
    for (const auto& reader : readers) {
        clImageHeader candidate;
        if (reader.read(bytes, size, candidate)) {
            candidate.format = reader.format;
            return candidate;
        }
    }
    return h;
}

clImageVerdict CheckImageHeader(const clImageHeader& header) {
    if (header.format == clImageFormat::kUnknown || header.width == 0 || header.height == 0)
        return clImageVerdict::kUnreadable;
    // 4096 x 4096 is exactly 16,777,216 pixels and passes. 8192 x 4096 keeps both edges within the
    // limit but has twice the pixels, so it is kTooLarge.
    if (header.width > kMaxImageEdge || header.height > kMaxImageEdge ||
        uint64_t(header.width) * header.height > kMaxImagePixels)
        return clImageVerdict::kTooLarge;
    return clImageVerdict::kOk;
}

clImageVerdict CheckImageFile(const std::string& path, clImageHeader* out) {
    clImageHeader header;
    // out is reset first, so every early return leaves it at kUnknown with zero size.
    if (out) *out = header;
    if (path.empty()) return clImageVerdict::kUnreadable;
    // Sharing read and write lets the check measure pictures that another program still holds open
    // for writing.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return clImageVerdict::kUnreadable;
    LARGE_INTEGER fileSize = {};
    std::vector<uint8_t> bytes;
    // An empty file or a failed size query leaves bytes empty; every reader rejects that, and the
    // result is kUnreadable.
    if (GetFileSizeEx(file, &fileSize) && fileSize.QuadPart > 0) {
        const uint64_t total = static_cast<uint64_t>(fileSize.QuadPart);
        bytes.resize(static_cast<size_t>(std::min<uint64_t>(total, kHeaderReadLimit)));
        DWORD got = 0;
        if (!ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr)) got = 0;
        bytes.resize(got);
        // Only type 1 icon files are read further, and only when the first read stopped short of a
        // file no larger than kIconReadLimit. A second ReadFile appends the rest behind the first
        // bytes.
        if (got >= 4 && Le16(bytes.data()) == 0 && Le16(bytes.data() + 2) == 1 && total > bytes.size() &&
            total <= kIconReadLimit) {
            const size_t have = bytes.size();
            bytes.resize(static_cast<size_t>(total));
            DWORD more = 0;
            if (!ReadFile(file, bytes.data() + have, static_cast<DWORD>(total - have), &more, nullptr)) more = 0;
            bytes.resize(have + more);
        }
    }
    CloseHandle(file);
    header = ReadImageHeader(bytes.data(), bytes.size());
    if (out) *out = header;
    return CheckImageHeader(header);
}

bool HasPictureExtension(const std::string& path) {
    for (const char* ext : {".png", ".bmp", ".dib", ".gif", ".jpg", ".jpeg", ".jpe", ".ico"})
        if (EndsWithNoCase(path, ext)) return true;
    return false;
}

void NoteRefusedImage(const std::string& path, clImageVerdict verdict) {
    static std::mutex lock;
    static std::set<std::string> named;
    {
        std::lock_guard<std::mutex> hold(lock);
        // insert returns false for a path already noted, so each path string is written once, and
        // two spellings of one file count separately. The debug line is written outside the lock.
        if (!named.insert(path).second) return;
    }
    const std::string line = "Tessaly: picture " + path + ": " + VerdictText(verdict) + "\n";
    OutputDebugStringA(line.c_str());
}
