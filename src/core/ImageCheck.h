// The size of a picture file read from its header, before any decoder sees it, and the limits every
// picture Tessaly loads must keep. A decoder asked for a picture of 40000 x 40000 pixels would allocate
// gigabytes; a header is a few bytes, so pictures are measured first and decoded only when they fit.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

enum class clImageFormat { kUnknown, kPng, kBmp, kGif, kJpeg, kIcon };

struct clImageHeader {
    clImageFormat format = clImageFormat::kUnknown;
    uint32_t width = 0, height = 0; // for an icon file: its largest image
};

enum class clImageVerdict { kOk, kTooLarge, kUnreadable };

// The largest edge and the most pixels of any picture Tessaly decodes.
constexpr uint32_t kMaxImageEdge = 8192;
constexpr uint64_t kMaxImagePixels = 16u * 1024 * 1024;

// a * b, false when it does not fit a size_t.
bool MultiplySize(size_t a, size_t b, size_t& product);
// Bytes of a w x h picture of 32-bit pixels (rows of w * 4 bytes), false on overflow or a negative size.
bool PixelBufferBytes(int64_t w, int64_t h, size_t& bytes);
// Row stride in bytes of a 32-bit picture w wide that fits an int (as GDI+ wants it), false otherwise.
bool PixelStride(int64_t w, int& stride);

// Reads the header of a PNG, BMP, GIF, JPEG or ICO picture held in bytes (the file's first bytes).
// kUnknown when the bytes are none of these or end before the size.
clImageHeader ReadImageHeader(const uint8_t* bytes, size_t size);
// kOk only for a known format whose edges are 1..kMaxImageEdge and whose pixels stay within the budget.
clImageVerdict CheckImageHeader(const clImageHeader& header);
// Reads the first bytes of the file (at most 256 KB, enough for any header a JPEG's metadata pushes
// back) and checks them. header, when given, receives what was read.
clImageVerdict CheckImageFile(const std::string& path, clImageHeader* header = nullptr);
// The name ends in one of the picture extensions Tessaly decodes (.png .bmp .dib .gif .jpg .jpeg .jpe
// .ico), in any letter case.
bool HasPictureExtension(const std::string& path);

// Writes one debug line naming a picture that was refused or failed, once per path per run.
void NoteRefusedImage(const std::string& path, clImageVerdict verdict);
