// Pictures, paths and skins that are damaged or made to hurt: Tessaly measures before it decodes, keeps a
// skin's pictures inside its folder and reads nothing from other machines on its own.
#include "core/DllSearch.h"
#include "core/ImageCheck.h"
#include "core/PrivateFolder.h"
#include "core/Settings.h"
#include "core/NetworkPath.h"
#include "items/Drawing.h"
#include "styles/GroupStyle.h"
#include "styles/StyleRenderer.h"
#include "StyleFixtures.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

#include <aclapi.h>
#include <sddl.h>

#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Writes the four bytes most significant first, the order PNG lengths, sizes and checksums use.
void PutBe32(Bytes& b, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        b.push_back(static_cast<uint8_t>(v >> shift));
}
// Writes the low byte first, the order BMP, GIF and icon fields use; only the low 16 bits of v are
// kept.
void PutLe16(Bytes& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
// Splits v into two little-endian halves, low half first.
void PutLe32(Bytes& b, uint32_t v) {
    PutLe16(b, v & 0xFFFF);
    PutLe16(b, v >> 16);
}

// Bitwise CRC-32 with the reflected polynomial PNG chunks use: the register starts all ones and is
// inverted at the end. (0u - (crc & 1)) is all ones when the low bit is set and zero otherwise, so
// the polynomial is folded in only on those bits.
uint32_t Crc32(const uint8_t* p, size_t n) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

void PutChunk(Bytes& b, const char* type, const Bytes& data) {
    PutBe32(b, static_cast<uint32_t>(data.size()));
    // The checksum covers the chunk type and data but not the length, so its start is noted after
    // the length is written.
    const size_t start = b.size();
    b.insert(b.end(), type, type + 4);
    b.insert(b.end(), data.begin(), data.end());
    PutBe32(b, Crc32(b.data() + start, b.size() - start));
}

// A PNG whose header says w x h; the picture data is a few empty rows only, as a hostile file would be.
Bytes Png(uint32_t w, uint32_t h) {
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr;
    // Width and height are the first eight bytes of the header chunk, so a reader can measure the
    // picture from the first chunk alone.
    PutBe32(ihdr, w);
    PutBe32(ihdr, h);
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    PutChunk(b, "IHDR", ihdr);
    PutChunk(b, "IDAT", {0x78, 0x9C, 0x63, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01});
    PutChunk(b, "IEND", {});
    return b;
}

// A BMP file header followed by a 40-byte info header with the signed width and height; the buffer
// is padded to the 54 bytes both headers add up to and holds no pixels.
Bytes Bmp(int32_t w, int32_t h) {
    Bytes b = {'B', 'M'};
    PutLe32(b, 54);
    PutLe32(b, 0);
    PutLe32(b, 54);
    PutLe32(b, 40);
    // Negative values are stored as their two's complement bits, which lets the tests write
    // top-down and malformed sizes.
    PutLe32(b, static_cast<uint32_t>(w));
    PutLe32(b, static_cast<uint32_t>(h));
    PutLe16(b, 1);
    PutLe16(b, 32);
    b.resize(54, 0);
    return b;
}

// Six signature bytes, then the screen width and height as 16-bit little-endian values, so 65535
// is the widest a GIF can claim.
Bytes Gif(uint32_t w, uint32_t h) {
    Bytes b = {'G', 'I', 'F', '8', '9', 'a'};
    PutLe16(b, w);
    PutLe16(b, h);
    b.insert(b.end(), {0, 0, 0});
    return b;
}

// A JPEG with a metadata segment before its frame header, as cameras write them.
Bytes Jpeg(uint32_t w, uint32_t h) {
    // Start-of-image marker, then an APP1 segment whose length 0x10 counts its own two length
    // bytes plus the 14 filler bytes added next.
    Bytes b = {0xFF, 0xD8, 0xFF, 0xE1, 0x00, 0x10};
    b.resize(b.size() + 14, 'x');
    // The frame header: marker, length, a precision byte, then height before width, each
    // big-endian 16 bits; a reader must skip the segment before it to reach this.
    b.insert(b.end(), {0xFF, 0xC0, 0x00, 0x11, 8});
    b.insert(b.end(), {static_cast<uint8_t>(h >> 8), static_cast<uint8_t>(h), static_cast<uint8_t>(w >> 8),
                       static_cast<uint8_t>(w)});
    b.resize(b.size() + 10, 0);
    return b;
}

// An icon file of one image stored as the given bytes.
Bytes Icon(const Bytes& image) {
    Bytes b;
    // Icon directory: reserved, type, image count, then one 16-byte entry whose size and offset
    // point at the image. The offset 22 is the 6-byte directory plus that entry, so the image
    // follows at once.
    PutLe16(b, 0);
    PutLe16(b, 1);
    PutLe16(b, 1);
    b.insert(b.end(), {0, 0, 0, 0});
    PutLe16(b, 1);
    PutLe16(b, 32);
    PutLe32(b, static_cast<uint32_t>(image.size()));
    PutLe32(b, 22);
    b.insert(b.end(), image.begin(), image.end());
    return b;
}

// Truncates a copy to n bytes, to build files that end inside a header.
Bytes Cut(Bytes b, size_t n) {
    b.resize(n);
    return b;
}

// Copies the bytes into a string for WriteFileBytes; the iterator form keeps embedded zero bytes.
std::string Text(const Bytes& b) {
    return std::string(b.begin(), b.end());
}

} // namespace

TEST(ImageHeaders, AreMeasuredBeforeAnyDecoding) {
    struct Case {
        const char* what;
        Bytes bytes;
        clImageVerdict verdict;
        uint32_t w, h;
    };
    // A bare 40-byte bitmap info header, width 32 and height 64, the way an icon stores its image
    // without a file header; the case below expects 32 x 32 because an icon's stored height counts
    // both its colour image and its mask.
    Bytes dib;
    PutLe32(dib, 40);
    PutLe32(dib, 32);
    PutLe32(dib, 64);
    dib.resize(40, 0);
    // 4096 x 4096 = 16,777,216 pixels passes as the whole budget while 8192 x 8192, four times
    // that, fails; 8193 x 1 fails on its width alone, so a single side is limited too. A BMP
    // height of INT32_MIN cannot be made positive in 32 bits, so it is unreadable rather than too
    // large, and TIFF, EMF and empty input are not measured at all.
    const Case cases[] = {
        {"PNG 64 x 48", Png(64, 48), clImageVerdict::kOk, 64, 48},
        {"PNG 40000 x 40000", Png(40000, 40000), clImageVerdict::kTooLarge, 40000, 40000},
        {"PNG 2^29 wide", Png(1u << 29, 1), clImageVerdict::kTooLarge, 1u << 29, 1},
        {"PNG 2^32 - 1 high", Png(1, 0xFFFFFFFFu), clImageVerdict::kTooLarge, 1, 0xFFFFFFFFu},
        {"PNG 0 x 0", Png(0, 0), clImageVerdict::kUnreadable, 0, 0},
        {"PNG 8192 x 8192, over the pixel budget", Png(8192, 8192), clImageVerdict::kTooLarge, 8192, 8192},
        {"PNG 4096 x 4096, the whole budget", Png(4096, 4096), clImageVerdict::kOk, 4096, 4096},
        {"PNG 8193 x 1, one past the edge", Png(8193, 1), clImageVerdict::kTooLarge, 8193, 1},
        {"PNG cut inside its header", Cut(Png(64, 48), 20), clImageVerdict::kUnreadable, 0, 0},
        {"PNG signature alone", Cut(Png(64, 48), 8), clImageVerdict::kUnreadable, 0, 0},
        {"BMP 40000 x 40000", Bmp(40000, 40000), clImageVerdict::kTooLarge, 40000, 40000},
        {"BMP top-down 32 x 16", Bmp(32, -16), clImageVerdict::kOk, 32, 16},
        {"BMP of the most negative height", Bmp(32, std::numeric_limits<int32_t>::min()),
         clImageVerdict::kUnreadable, 0, 0},
        {"BMP of negative width", Bmp(-32, 16), clImageVerdict::kUnreadable, 0, 0},
        {"BMP cut inside its header", Cut(Bmp(32, 16), 20), clImageVerdict::kUnreadable, 0, 0},
        {"GIF 65535 x 2", Gif(65535, 2), clImageVerdict::kTooLarge, 65535, 2},
        {"GIF 16 x 16", Gif(16, 16), clImageVerdict::kOk, 16, 16},
        {"JPEG 100 x 50 behind metadata", Jpeg(100, 50), clImageVerdict::kOk, 100, 50},
        {"JPEG 40000 x 40000", Jpeg(40000, 40000), clImageVerdict::kTooLarge, 40000, 40000},
        {"JPEG cut before its frame", Cut(Jpeg(100, 50), 22), clImageVerdict::kUnreadable, 0, 0},
        {"icon holding a PNG of 40000 x 40000", Icon(Png(40000, 40000)), clImageVerdict::kTooLarge, 40000,
         40000},
        {"icon holding a bitmap of 32 x 32", Icon(dib), clImageVerdict::kOk, 32, 32},
        {"icon whose image lies past the end", Cut(Icon(Png(16, 16)), 30), clImageVerdict::kUnreadable, 0, 0},
        {"TIFF", {'I', 'I', 42, 0, 8, 0, 0, 0}, clImageVerdict::kUnreadable, 0, 0},
        {"EMF", {1, 0, 0, 0, 0x6C, 0, 0, 0, 0, 0, 0, 0}, clImageVerdict::kUnreadable, 0, 0},
        {"nothing", {}, clImageVerdict::kUnreadable, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reading and judging are separate steps: the header keeps the declared size even when the
        // verdict is kTooLarge, which the width checks below rely on.
        const clImageHeader header = ReadImageHeader(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(CheckImageHeader(header), c.verdict);
        // An expected width of zero marks cases whose dimensions are not checked, the 0 x 0 PNG
        // among them.
        if (c.w) {
            EXPECT_EQ(header.width, c.w);
            EXPECT_EQ(header.height, c.h);
        }
    }
}

TEST(ImageHeaders, SizesAreComputedWithoutOverflow) {
    size_t bytes = 0;
    int stride = 0;
    // 8192 x 2048 pixels at 4 bytes each is 64 MiB and fits; its stride is 8192 * 4 = 32768.
    EXPECT_TRUE(PixelBufferBytes(8192, 2048, bytes));
    EXPECT_EQ(bytes, size_t(8192) * 2048 * 4);
    EXPECT_TRUE(PixelStride(8192, stride));
    EXPECT_EQ(stride, 8192 * 4);
    // 2^29 pixels of 4 bytes make a row of 2^31 bytes: more than an int holds.
    EXPECT_FALSE(PixelStride(int64_t(1) << 29, stride));
    // Negative sizes fail in both helpers.
    EXPECT_FALSE(PixelStride(-1, stride));
    EXPECT_FALSE(PixelBufferBytes(-1, 10, bytes));
    const size_t most = std::numeric_limits<size_t>::max();
    // most / 2 + 1 times 2 is one more than size_t holds, while most * 1 and 0 * most fit exactly;
    // the zero product also sets bytes to 0.
    EXPECT_FALSE(MultiplySize(most / 2 + 1, 2, bytes));
    EXPECT_TRUE(MultiplySize(most, 1, bytes));
    EXPECT_TRUE(MultiplySize(0, most, bytes));
    EXPECT_EQ(bytes, 0u);
    // 2^40 times 2^40 is 2^80 pixels, beyond any 64-bit size.
    EXPECT_FALSE(PixelBufferBytes(int64_t(1) << 40, int64_t(1) << 40, bytes));
}

TEST(ImageFiles, AreDecodedOnlyWhenTheirHeaderAndNameAllowIt) {
    TempDir dir;
    // small.png is a real 20 x 10 picture; the others claim sizes the budget refuses, end inside
    // their header or are empty, and missing.png is never written.
    ASSERT_TRUE(WriteSolidPng(dir.File("small.png"), 20, 10, 0xFF336699));
    WriteFileBytes(dir.File("huge.png"), Text(Png(40000, 40000)));
    WriteFileBytes(dir.File("wide.png"), Text(Png(1u << 29, 1)));
    WriteFileBytes(dir.File("cut.png"), Text(Cut(Png(64, 48), 20)));
    WriteFileBytes(dir.File("empty.png"), "");
    // A real picture under a name that is not a picture's: the decoder is never asked.
    CopyFileA(dir.File("small.png").c_str(), dir.File("small.emf").c_str(), FALSE);
    struct Case {
        const char* name;
        bool loads;
    } const cases[] = {{"small.png", true}, {"huge.png", false},  {"wide.png", false}, {"cut.png", false},
                       {"empty.png", false}, {"small.emf", false}, {"missing.png", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The picture loader and the style image loader are held to the same outcome for every
        // file.
        std::unique_ptr<Gdiplus::Bitmap> picture = LoadCheckedPicture(dir.File(c.name));
        EXPECT_EQ(picture != nullptr, c.loads);
        EXPECT_EQ(LoadStyleImage(dir.File(c.name)) != nullptr, c.loads);
        if (picture) {
            // Only small.png may load, so a decoded picture must be its 20 pixels wide.
            EXPECT_EQ(picture->GetWidth(), 20u);
        }
    }
    clImageHeader header;
    // CheckImageFile reports the measured header through its out-parameter even when it refuses
    // the file.
    EXPECT_EQ(CheckImageFile(dir.File("huge.png"), &header), clImageVerdict::kTooLarge);
    EXPECT_EQ(header.width, 40000u);
}

TEST(SkinFiles, StayInsideTheirSkinFolder) {
    // The folder ends in a separator, so an accepted name is simply appended to it.
    const std::string folder = "C:\\styles\\line\\Glass\\";
    // Refused: parent steps, components of only dots or ending in a space, which Windows may trim,
    // a leading '.', rooted, drive-relative and UNC paths, a colon that would name an alternate
    // data stream, a doubled separator and an empty name.
    struct Case {
        const char* name;
        bool inside;
    } const cases[] = {
        {"background.png", true},
        {"pictures\\background.png", true},
        {"pictures/background.png", true},
        {"..\\..\\secret.png", false},
        {"pictures\\..\\..\\x.png", false},
        {"../x.png", false},
        {"...\\x.png", false},
        {".. \\x.png", false},
        {".\\background.png", false},
        {"\\Windows\\x.png", false},
        {"/x.png", false},
        {"C:\\Windows\\x.png", false},
        {"C:x.png", false},
        {"\\\\server\\share\\x.png", false},
        {"background.png:hidden", false},
        {"pictures\\\\x.png", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = SkinFilePath(folder, c.name);
        EXPECT_EQ(!path.empty(), c.inside);
        if (c.inside) {
            // An accepted name comes back exactly as given, forward slashes included, with nothing
            // resolved or rewritten.
            EXPECT_EQ(path, folder + c.name);
        }
    }
}

TEST(SkinFiles, AStyleNamingAPictureOutsideItsFolderIsNotLoaded) {
    TempDir dir;
    // The picture exists where the name leads, so only the containment refuses it.
    ASSERT_TRUE(WriteSolidPng(dir.File("outside.png"), 8, 8, 0xFF000000));
    // The escaping style names a picture two folders up; the other names bg.png, the same name
    // passed as its last argument.
    const std::string escaping =
        MakeStyleFolder(dir.Path(), "line", "Escape", "[background]\r\nimage=..\\..\\outside.png\r\n", "");
    const std::string own =
        MakeStyleFolder(dir.Path(), "line", "Own", "[background]\r\nimage=bg.png\r\n", "bg.png");
    clGroupStyle style;
    // Load fails as a whole rather than keeping the style without its background, and leaves the
    // path empty.
    EXPECT_FALSE(style.Load(escaping));
    EXPECT_TRUE(style.backgroundImagePath.empty());
    clGroupStyle good;
    EXPECT_TRUE(good.Load(own));
    // The stored path is the style folder joined with the picture name, so the folder
    // MakeStyleFolder returns ends in a separator.
    EXPECT_EQ(good.backgroundImagePath, own + "bg.png");
}

TEST(ScaledSkins, AreKeptUntilImageOrDpiChange) {
    std::unique_ptr<Gdiplus::Bitmap> a = MakeSlicePicture(30, 20, 5, 5, 5, 5, 0xFF000000, 0xFF00FF00, 0xFFFFFFFF);
    std::unique_ptr<Gdiplus::Bitmap> b = MakeSlicePicture(30, 20, 5, 5, 5, 5, 0xFF000000, 0xFF00FF00, 0xFFFFFFFF);
    clScaledSkin skin;
    Gdiplus::Bitmap* first = skin.Get(a.get(), "a.png", 144);
    ASSERT_NE(first, nullptr);
    // Width scales with dpi / 96: 30 * 144 / 96 = 45, and at 192 DPI 30 * 2 = 60.
    EXPECT_EQ(first->GetWidth(), 45u);
    // Repaints at another size of the group ask again with the same image and DPI: nothing is scaled again.
    EXPECT_EQ(skin.Get(a.get(), "a.png", 144), first);
    // A changed DPI scales again rather than reusing the 144 DPI result.
    Gdiplus::Bitmap* larger = skin.Get(a.get(), "a.png", 192);
    ASSERT_NE(larger, nullptr);
    EXPECT_EQ(larger->GetWidth(), 60u);
    // A different image at the same DPI is scaled on its own.
    Gdiplus::Bitmap* other = skin.Get(b.get(), "b.png", 192);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->GetWidth(), 60u);
    // No image gives no picture.
    EXPECT_EQ(skin.Get(nullptr, "", 192), nullptr);
}

TEST(NetworkPaths, AreToldFromLocalOnes) {
    // K: is a mapped network drive here, C: a fixed disk.
    const clDriveTypeFn drives = [](const std::string& root) {
        return root == "K:\\" || root == "k:\\" ? UINT(DRIVE_REMOTE) : UINT(DRIVE_FIXED);
    };
    struct Case {
        const char* path;
        bool network;
    } const cases[] = {
        {"C:\\Users\\me\\icon.ico", false},
        {"\\\\server\\share\\i.ico", true},
        {"//server/share/i.ico", true},
        {"\\\\?\\UNC\\server\\share\\i.ico", true},
        {"\\\\?\\C:\\long\\i.ico", false},
        {"\\\\?\\K:\\long\\i.ico", true},
        {"\\\\.\\pipe\\x", true},
        {"K:\\pictures\\i.png", true},
        {"k:i.png", true},
        {"\"\\\\server\\share\\i.ico\"", true},
        {"file://server/share/i.ico", true},
        {"FILE://server/share/i.ico", true},
        {"file:////server/share/i.ico", true},
        {"file:///C:/pictures/i.png", false},
        {"file:///K:/pictures/i.png", true},
        {"file://localhost/C:/pictures/i.png", false},
        {"file://localhost.evil.example/i.png", true},
        {"relative\\i.png", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The drive function is passed in, so the test decides which letters are remote instead of
        // the machine it runs on.
        EXPECT_EQ(IsNetworkPathWith(c.path, drives), c.network);
    }
}

TEST(DllSearch, IsRestrictedBeforeAnyLoadAndLoadsNameFullPaths) {
    // The expected lists show two paths: when setDefaultDllDirectories exists and succeeds it is
    // called once with 0xa00 and loads pass 0x0; when it is absent or returns FALSE,
    // setDllDirectory gets an empty folder and loads pass 0x8.
    struct Case {
        const char* what;
        bool hasSetDefault;
        bool setDefaultWorks;
        std::vector<std::string> calls;
    } const cases[] = {
        {"current Windows",
         true,
         true,
         {"default 0xa00", "load C:\\windows\\system32\\shcore.dll 0x0", "load C:\\Tessaly\\TessalyHook.dll 0x0"}},
        {"Windows 7 without the update",
         false,
         false,
         {"dll folder ''", "load C:\\windows\\system32\\shcore.dll 0x8", "load C:\\Tessaly\\TessalyHook.dll 0x8"}},
        {"the call refused",
         true,
         false,
         {"default 0xa00", "dll folder ''", "load C:\\windows\\system32\\shcore.dll 0x8",
          "load C:\\Tessaly\\TessalyHook.dll 0x8"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> calls;
        // Formats flags in lowercase hex without padding, matching strings such as "0xa00".
        auto hex = [](DWORD v) {
            char text[16];
            snprintf(text, sizeof(text), "0x%lx", static_cast<unsigned long>(v));
            return std::string(text);
        };
        clDllApi api;
        // Without setDefaultDllDirectories the api looks like a system that lacks it.
        if (c.hasSetDefault)
            api.setDefaultDllDirectories = [&](DWORD flags) {
                calls.push_back("default " + hex(flags));
                return c.setDefaultWorks ? TRUE : FALSE;
            };
        api.setDllDirectory = [&](const char* folder) {
            calls.push_back(std::string("dll folder '") + folder + "'");
            return TRUE;
        };
        api.loadLibraryEx = [&](const std::string& path, DWORD flags) {
            calls.push_back("load " + path + " " + hex(flags));
            // Every load fails, so the test sees only the order and arguments of the calls.
            return HMODULE(nullptr);
        };
        // System libraries are loaded by full path under this folder, never by bare name.
        api.systemFolder = [] { return std::string("C:\\windows\\system32"); };
        // clDllSearch remembers that the set-up is done, so it appears once in each expected list
        // although two loads follow.
        clDllSearch state;
        // No explicit set-up first: the first load must make it itself.
        LoadSystemLibraryWith(state, api, "shcore.dll");
        // A library beside the program is loaded by joining its folder and name.
        LoadLibraryBesideWith(state, api, "C:\\Tessaly", "TessalyHook.dll");
        // Names with a folder in them are never handed to the loader.
        LoadSystemLibraryWith(state, api, "..\\evil.dll");
        LoadLibraryBesideWith(state, api, "C:\\Tessaly", "C:\\evil.dll");
        // An empty name, like the two above, leads to no call at all.
        LoadSystemLibraryWith(state, api, "");
        EXPECT_EQ(calls, c.calls);
    }
}

TEST(PortableCopies, StartWithWindowsOnlyFromAFixedLocalDrive) {
    // E: removable, K: remote, D: an optical drive; every other root is fixed.
    const clDriveTypeFn drives = [](const std::string& root) {
        if (root == "E:\\") return UINT(DRIVE_REMOVABLE);
        if (root == "K:\\") return UINT(DRIVE_REMOTE);
        if (root == "D:\\") return UINT(DRIVE_CDROM);
        return UINT(DRIVE_FIXED);
    };
    struct Case {
        const char* exe;
        bool may;
    } const cases[] = {
        {"C:\\Tools\\Tessaly\\Tessaly.exe", true},        {"E:\\Tessaly\\Tessaly.exe", false},
        {"K:\\Tessaly\\Tessaly.exe", false},              {"D:\\Tessaly\\Tessaly.exe", false},
        {"\\\\server\\share\\Tessaly\\Tessaly.exe", false}, {"Tessaly.exe", false},
    };
    // Only an exe on a fixed drive letter may start with Windows; a UNC path or a bare name with
    // no drive fails too.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exe);
        EXPECT_EQ(MayStartWithWindowsFrom(c.exe, drives), c.may);
    }
}

TEST(PortableCopies, KeepTheirDataInAFolderOnlyTheUserMayOpen) {
    TempDir dir;
    const std::string folder = dir.File("UserData");
    ASSERT_TRUE(CreatePrivateFolder(folder));
    EXPECT_TRUE(CreatePrivateFolder(folder)); // an existing folder is fine
    // What the folder is made with (Wine does not keep access lists on every file system, so the list is
    // read from the descriptor handed to CreateDirectory rather than from the disk).
    const std::string user = "S-1-5-21-1-2-3-1001";
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorA(PrivateFolderSddl(user).c_str(),
                                                                     SDDL_REVISION_1, &descriptor, nullptr));
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    // SE_DACL_PROTECTED in the control bits means the list is not merged with entries inherited
    // from the parent.
    GetSecurityDescriptorControl(descriptor, &control, &revision);
    EXPECT_TRUE(control & SE_DACL_PROTECTED) << "the parent's rights must not be inherited";
    BOOL present = FALSE, defaulted = FALSE;
    PACL dacl = nullptr;
    ASSERT_TRUE(GetSecurityDescriptorDacl(descriptor, &present, &dacl, &defaulted));
    ASSERT_TRUE(present && dacl);
    // Exactly one entry, so nobody but the given user is granted anything.
    ASSERT_EQ(dacl->AceCount, 1);
    void* ace = nullptr;
    ASSERT_TRUE(GetAce(dacl, 0, &ace));
    auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);
    EXPECT_EQ(allowed->Header.AceType, ACCESS_ALLOWED_ACE_TYPE);
    // Both inherit flags give files and subfolders created later the same entry.
    EXPECT_EQ(allowed->Header.AceFlags & (OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE),
              OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE);
    EXPECT_EQ(allowed->Mask, DWORD(FILE_ALL_ACCESS));
    char* sid = nullptr;
    ConvertSidToStringSidA(&allowed->SidStart, &sid);
    EXPECT_STREQ(sid, user.c_str());
    // The SID string and the descriptor are both allocated by the system and released with
    // LocalFree.
    LocalFree(sid);
    LocalFree(descriptor);
}
