/*
 * Wraps the Windows shell and GDI so that the program can read shortcuts, test paths for remote
 * targets, list an executable's icon images and turn icons or shell objects into 32-bit ARGB
 * pictures. Shell objects reach their picture through GetIdListPicture: a network test first, then
 * either the extra-large image list on old systems or the shell's icon extractor, an executable's
 * own largest icon and the jumbo image list. clParentBinding and clExtractor hold the COM objects
 * of one lookup and release them on scope exit. Every path ends in an empty or null result on
 * failure rather than an error.
 */
#include "items/ShellServices.h"
#include "items/Bitmap.h"
#include "core/NetworkPath.h"
#include "core/WideText.h"

#include <commoncontrols.h>
#include <shellapi.h>
#include <shldisp.h>
#include <shlwapi.h>
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

namespace {

// commoncontrols.h only declares it.
const IID kIidImageList = {0x46eb5926, 0x582e, 0x4017, {0x9f, 0xdf, 0xe8, 0x99, 0x8d, 0xaa, 0x09, 0x50}};

const int kIconSizes[] = {128, 64, 48, 32, 16};

// Takes the pointer by reference and nulls it, so releasing twice is harmless and later tests see
// the object as gone.
template <class T> void SafeRelease(T*& p) {
    if (p) p->Release();
    p = nullptr;
}

bool NameOf(IShellFolder* parent, LPCITEMIDLIST child, SHGDNF flags, std::string& name) {
    STRRET sr = {};
    if (FAILED(parent->GetDisplayNameOf(child, flags, &sr))) return false;
    // Names of any length: a fixed buffer would cut a long path into the path of another object.
    char* text = nullptr;
    // StrRetToStrA allocates the copy with the COM allocator, which is why CoTaskMemFree frees it
    // below.
    if (FAILED(StrRetToStrA(&sr, child, &text)) || !text) return false;
    name = text;
    CoTaskMemFree(text);
    return true;
}

// The shell's icon extractor of one object, in whichever character width the folder offers.
class clExtractor {
public:
    // The ANSI interface is tried first; the wide one is asked for only when that fails, so at
    // most one of m_a and m_w is set.
    clExtractor(IShellFolder* parent, LPCITEMIDLIST child) {
        if (FAILED(parent->GetUIObjectOf(nullptr, 1, &child, IID_IExtractIconA, nullptr,
                                         reinterpret_cast<void**>(&m_a))))
            m_a = nullptr;
        if (!m_a && FAILED(parent->GetUIObjectOf(nullptr, 1, &child, IID_IExtractIconW, nullptr,
                                                 reinterpret_cast<void**>(&m_w))))
            m_w = nullptr;
    }
    ~clExtractor() {
        SafeRelease(m_a);
        SafeRelease(m_w);
    }
    bool IsValid() const { return m_a || m_w; }

    // Must run before Extract, ExtractFromFile and LocatedOnNetwork, which all read the location
    // and index stored here; each capacity is the character count of the buffer handed to the
    // shell.
    HRESULT Locate(UINT capacityA, UINT capacityW) {
        UINT flags = 0;
        if (m_a) {
            m_locationA.assign(capacityA, '\0');
            return m_a->GetIconLocation(GIL_FORSHELL, &m_locationA[0], capacityA, &m_index, &flags);
        }
        if (m_w) {
            m_locationW.assign(capacityW, L'\0');
            return m_w->GetIconLocation(GIL_FORSHELL, &m_locationW[0], capacityW, &m_index, &flags);
        }
        return E_FAIL;
    }

    // sizes packs the large edge in the low word and the small edge in the high word, as built
    // with MAKELONG by the callers.
    HRESULT Extract(HICON* large, HICON* small, UINT sizes) {
        if (m_a) return m_a->Extract(m_locationA.c_str(), m_index, large, small, sizes);
        if (m_w) return m_w->Extract(m_locationW.c_str(), m_index, large, small, sizes);
        return E_FAIL;
    }

    // The icon is kept on another machine (a shortcut's or an internet shortcut's icon location).
    bool LocatedOnNetwork() const {
        if (m_a) return IsNetworkPath(m_locationA.c_str());
        if (m_w) return IsNetworkPath(ToAnsi(m_locationW.c_str()));
        return false;
    }

    // The classic extraction from the located file, one icon.
    bool ExtractFromFile(HICON* large) {
        // ExtractIconEx returns how many icons it extracted; asking for one, only a result of 1
        // means large was filled.
        UINT n = 0;
        if (m_a)
            n = ExtractIconExA(m_locationA.c_str(), m_index, large, nullptr, 1);
        else if (m_w)
            n = ExtractIconExW(m_locationW.c_str(), m_index, large, nullptr, 1);
        return n == 1;
    }

private:
    IExtractIconA* m_a = nullptr;
    IExtractIconW* m_w = nullptr;
    std::string m_locationA;
    std::wstring m_locationW;
    int m_index = 0;
};

// A parent folder and the last item of a list, released on destruction.
struct clParentBinding {
    IShellFolder* parent = nullptr;
    LPCITEMIDLIST child = nullptr;
    // child points into list rather than being a copy, so list must outlive this binding; a null
    // list or failed bind leaves parent null, which callers test.
    explicit clParentBinding(LPCITEMIDLIST list) {
        if (!list ||
            FAILED(SHBindToParent(list, IID_IShellFolder, reinterpret_cast<void**>(&parent), &child)))
            parent = nullptr;
    }
    ~clParentBinding() { SafeRelease(parent); }
};

void DeleteIconBitmaps(ICONINFO& info) {
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
    info.hbmColor = info.hbmMask = nullptr;
}

// A zeroed 32-bit bottom-up section selected into a memory DC compatible with the screen.
struct clDibCanvas {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
    uint8_t* bits = nullptr;
    // The screen DC is only needed to create a compatible memory DC and is given back at once.
    clDibCanvas(int w, int h) {
        HDC screen = GetDC(nullptr);
        dc = CreateCompatibleDC(screen);
        ReleaseDC(nullptr, screen);
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi.bmiHeader.biWidth = w;
        // A positive height makes the section bottom-up: memory row 0 is the picture's bottom row.
        bi.bmiHeader.biHeight = h;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        void* p = nullptr;
        bitmap = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &p, nullptr, 0);
        if (bitmap) {
            bits = static_cast<uint8_t*>(p);
            // Zeroing matters: IconToBitmap reads a still-zero alpha byte as "the icon drew no
            // alpha".
            std::memset(bits, 0, static_cast<size_t>(w) * h * 4);
            previous = SelectObject(dc, bitmap);
        }
    }
    ~clDibCanvas() {
        // The original object is selected back first, because GDI cannot delete a bitmap still
        // selected into a DC.
        if (previous) SelectObject(dc, previous);
        if (bitmap) DeleteObject(bitmap);
        if (dc) DeleteDC(dc);
    }
};

// Copies top-down rows of w x h 32-bit pixels into a new ARGB GDI+ picture.
Gdiplus::Bitmap* BitmapFromRows(int w, int h, const std::function<const uint8_t*(int)>& row) {
    auto* bitmap = new Gdiplus::Bitmap(w, h, PixelFormat32bppARGB);
    Gdiplus::Rect rect(0, 0, w, h);
    Gdiplus::BitmapData data;
    if (bitmap->LockBits(&rect, Gdiplus::ImageLockModeWrite, PixelFormat32bppARGB, &data) != Gdiplus::Ok) {
        delete bitmap;
        return nullptr;
    }
    // Rows are copied one by one because Stride can be wider than w * 4 and is negative for
    // bottom-up storage.
    for (int r = 0; r < h; ++r)
        std::memcpy(static_cast<uint8_t*>(data.Scan0) + static_cast<ptrdiff_t>(data.Stride) * r, row(r),
                    static_cast<size_t>(w) * 4);
    bitmap->UnlockBits(&data);
    return bitmap;
}

// Copies a GDI+ picture's pixels (as 32-bit ARGB) into an off-screen picture of the same size.
void CopyIntoClBitmap(Gdiplus::Bitmap* bitmap, clBitmap& picture) {
    const int w = static_cast<int>(bitmap->GetWidth()), h = static_cast<int>(bitmap->GetHeight());
    picture.Resize(w, h);
    // Returns without copying when Resize could not allocate pixels; the picture keeps its new
    // size.
    if (!picture.GetPixels()) return;
    Gdiplus::Rect rect(0, 0, w, h);
    Gdiplus::BitmapData data;
    // LockBits converts from whatever format the picture holds into 32-bit ARGB on the way out.
    if (bitmap->LockBits(&rect, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) != Gdiplus::Ok)
        return;
    for (int r = 0; r < h; ++r)
        std::memcpy(picture.GetRow(r),
                    static_cast<const uint8_t*>(data.Scan0) + static_cast<ptrdiff_t>(data.Stride) * r,
                    static_cast<size_t>(w) * 4);
    bitmap->UnlockBits(&data);
}

int SystemIconIndex(const clIdList& list) {
    SHFILEINFOA info = {};
    // With SHGFI_PIDL the first argument carries the item list, not a path; -1 marks failure and
    // is turned away by ImageListIcon.
    if (!SHGetFileInfoA(reinterpret_cast<LPCSTR>(list.Get()), 0, &info, sizeof(info),
                        SHGFI_SYSICONINDEX | SHGFI_PIDL))
        return -1;
    return info.iIcon;
}

IImageList* SystemImageList(int which) {
    IImageList* images = nullptr;
    if (FAILED(SHGetImageList(which, kIidImageList, reinterpret_cast<void**>(&images)))) return nullptr;
    return images;
}

// The icon of image index of the list, or null when the index is outside it.
HICON ImageListIcon(IImageList* images, int index) {
    int count = 0;
    // A negative index from SystemIconIndex fails here before the image list is asked anything.
    if (index < 0 || FAILED(images->GetImageCount(&count)) || index >= count) return nullptr;
    HICON icon = nullptr;
    if (FAILED(images->GetIcon(index, ILD_NORMAL, &icon))) return nullptr;
    return icon;
}

// Replaces the picture by the largest executable icon of path when that is wider than width.
void UseLargerExecutableIcon(const std::string& path, int width, clBitmap& picture) {
    // Example: an image-list icon 48 wide and an executable whose widest image is 256 wide: 256 >
    // 48, so the picture is replaced; the temporary icon is destroyed either way.
    HICON icon = FindLargestExecutableIcon(path);
    if (!icon) return;
    if (GetIconSize(icon).cx > width) IconToClBitmap(icon, picture);
    DestroyIcon(icon);
}

} // namespace

int IconImageBitCount(const BYTE* bytes, size_t size) {
    static const BYTE kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 26 bytes reach the colour type at offset 25 of the PNG header; bytes 24 and 25 are the bit
    // depth and colour type of its IHDR chunk. Example: depth 8 with colour type 6 gives 32.
    if (size >= 26 && std::memcmp(bytes, kPng, 8) == 0) {
        // Large images are stored as PNG: bit depth per channel times the channels of the colour type.
        const int depth = bytes[24];
        switch (bytes[25]) {
        case 2: return depth * 3; // RGB
        case 4: return depth * 2; // grey and alpha
        case 6: return depth * 4; // RGBA
        default: return depth;    // grey, palette
        }
    }
    // The 16-bit field at offset 14 of a BITMAPINFOHEADER needs bytes 14 and 15; memcpy avoids an
    // unaligned read.
    if (size < 16) return 0;
    uint16_t bits; // the colour depth field of the image's bitmap header
    std::memcpy(&bits, bytes + 14, 2);
    return bits;
}

namespace {

BOOL CALLBACK IconLanguageProc(HMODULE module, LPCSTR type, LPCSTR name, WORD language, LONG_PTR param) {
    // param carries the vector handed to EnumResourceNamesA in LoadExecutableIcons; each language
    // variant of each icon name becomes one entry.
    auto* images = reinterpret_cast<std::vector<clIconImage>*>(param);
    HRSRC resource = FindResourceExA(module, type, name, language);
    // Every failure returns TRUE so that one unreadable image skips just itself and enumeration
    // goes on.
    if (!resource) return TRUE;
    const DWORD size = SizeofResource(module, resource);
    HGLOBAL loaded = LoadResource(module, resource);
    auto* bytes = static_cast<BYTE*>(loaded ? LockResource(loaded) : nullptr);
    if (!bytes || size == 0) return TRUE;
    HICON icon = CreateIconFromResourceEx(bytes, size, TRUE, 0x00030000, 0, 0, LR_DEFAULTCOLOR);
    if (!icon) return TRUE;
    clIconImage image;
    image.icon = icon;
    image.width = GetIconSize(icon).cx;
    image.bitCount = IconImageBitCount(bytes, size);
    // position is the index this image takes in the vector, recording enumeration order before any
    // sort.
    image.position = static_cast<int>(images->size());
    images->push_back(image);
    return TRUE;
}

BOOL CALLBACK IconNameProc(HMODULE module, LPCSTR type, LPSTR name, LONG_PTR param) {
    EnumResourceLanguagesA(module, type, name, IconLanguageProc, param);
    return TRUE;
}

} // namespace

bool MinimizeAllWindows() {
    // S_FALSE means COM was already set up on this thread; both outcomes count once and are
    // balanced by CoUninitialize below, while any other result returns without it.
    const HRESULT init = CoInitialize(nullptr);
    if (init != S_OK && init != S_FALSE) return false;
    HRESULT hr = E_FAIL;
    IShellDispatch* shell = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_Shell, nullptr, CLSCTX_INPROC_SERVER, IID_IShellDispatch,
                                   reinterpret_cast<void**>(&shell))) &&
        shell)
        hr = shell->MinimizeAll();
    SafeRelease(shell);
    CoUninitialize();
    return hr == S_OK;
}

bool IsWindowsVistaOrLater() {
    // The lambda runs once, on the first call; the local static keeps the answer for every later
    // call.
    static const bool vista = [] {
        OSVERSIONINFOA info = {};
        info.dwOSVersionInfoSize = sizeof(info);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        if (!GetVersionExA(&info)) return false;
#pragma GCC diagnostic pop
        return info.dwPlatformId == VER_PLATFORM_WIN32_NT && info.dwMajorVersion >= 6;
    }();
    return vista;
}

bool IsDirectory(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    // Missing paths give INVALID_FILE_ATTRIBUTES, whose bits include the directory flag, so it has
    // to be tested first.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

clShortcutTarget ResolveShortcut(const std::string& shortcutPath) {
    clShortcutTarget target;
    IShellLinkA* link = nullptr;
    HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                  reinterpret_cast<void**>(&link));
    if (SUCCEEDED(hr)) {
        IPersistFile* file = nullptr;
        hr = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
        if (SUCCEEDED(hr)) {
            wchar_t wide[MAX_PATH];
            // A path that does not fit the wide buffer fails as E_INVALIDARG and skips every later
            // step.
            hr = ToWideInto(shortcutPath, wide, MAX_PATH) ? file->Load(wide, STGM_READ) : E_INVALIDARG;
            char stored[MAX_PATH] = {};
            // Resolving looks at the target, which for a path on another machine means a logon there.
            const bool remote = SUCCEEDED(hr) && SUCCEEDED(link->GetPath(stored, MAX_PATH, nullptr, SLGP_RAWPATH)) &&
                                IsNetworkPath(stored);
            // A remote target skips Resolve but still reaches GetPath below, so it is handed back
            // as stored.
            if (SUCCEEDED(hr) && !remote)
                hr = link->Resolve(nullptr, SLR_NO_UI | SLR_NOSEARCH | SLR_NOTRACK | SLR_NOLINKINFO | SLR_NOUPDATE);
            if (SUCCEEDED(hr)) {
                char buf[MAX_PATH] = {};
                WIN32_FIND_DATAA find = {};
                hr = link->GetPath(buf, MAX_PATH, &find, SLGP_UNCPRIORITY);
                if (SUCCEEDED(hr)) {
                    target.path = buf;
                    target.attributes = find.dwFileAttributes;
                }
            }
            SafeRelease(file);
        }
        SafeRelease(link);
    }
    // The last HRESULT of the chain, so a failure in creating, loading, resolving or reading the
    // path all show up here.
    target.result = hr;
    return target;
}

namespace {

bool HasExtensionNoCase(const std::string& path, const char* ext) {
    const size_t n = lstrlenA(ext);
    return path.size() >= n && lstrcmpiA(path.c_str() + path.size() - n, ext) == 0;
}

// The stored target and icon of a shell link, as written in the file.
bool LinkNamesNetwork(const std::string& path) {
    IShellLinkA* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<void**>(&link))))
        return false;
    bool remote = false;
    IPersistFile* file = nullptr;
    wchar_t wide[MAX_PATH];
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
        ToWideInto(path, wide, MAX_PATH) && SUCCEEDED(file->Load(wide, STGM_READ))) {
        char text[MAX_PATH] = {};
        int index = 0;
        if (SUCCEEDED(link->GetPath(text, MAX_PATH, nullptr, SLGP_RAWPATH)) && IsNetworkPath(text)) remote = true;
        // Cleared so that a failing GetIconLocation cannot leave the target path in text to be
        // tested a second time.
        text[0] = 0;
        if (SUCCEEDED(link->GetIconLocation(text, MAX_PATH, &index)) && IsNetworkPath(text)) remote = true;
    }
    SafeRelease(file);
    SafeRelease(link);
    return remote;
}

bool InternetShortcutNamesNetwork(const std::string& path) {
    char text[1024] = {};
    // Both keys are read from the [InternetShortcut] section of the file as an INI file; the first
    // remote one is enough.
    for (const char* key : {"IconFile", "URL"}) {
        text[0] = 0;
        GetPrivateProfileStringA("InternetShortcut", key, "", text, sizeof(text), path.c_str());
        if (IsNetworkPath(text)) return true;
    }
    return false;
}

} // namespace

bool ReachesNetwork(const std::string& path) {
    // The path itself is tested before its extension, so a shortcut stored on another machine is
    // never opened to read it.
    if (IsNetworkPath(path)) return true;
    if (HasExtensionNoCase(path, ".lnk")) return LinkNamesNetwork(path);
    if (HasExtensionNoCase(path, ".url")) return InternetShortcutNamesNetwork(path);
    return false;
}

int SpecialFolderIconSize() {
    return IsWindowsVistaOrLater() ? 64 : 48;
}

clSpecialFolderInfo GetSpecialFolderInfo(int csidl, int size) {
    clSpecialFolderInfo info;
    LPITEMIDLIST list = nullptr;
    if (FAILED(SHGetFolderLocation(nullptr, csidl, nullptr, 0, &list)) || !list) return info;
    bool ok = false;
    {
        clParentBinding binding(list);
        if (binding.parent) {
            const bool normal = NameOf(binding.parent, binding.child, SHGDN_NORMAL, info.displayName);
            const bool parsing = NameOf(binding.parent, binding.child, SHGDN_FORPARSING, info.parsingName);
            clExtractor extractor(binding.parent, binding.child);
            // All three must succeed: both names, an extractor and its icon location; any failure
            // leaves success false with whatever names were read.
            if (normal && parsing && extractor.IsValid() && SUCCEEDED(extractor.Locate(MAX_PATH, MAX_PATH))) {
                HICON large = nullptr, small = nullptr;
                // The large edge is size and the small edge 16; the small icon is not wanted and
                // is destroyed at once.
                const HRESULT hr = extractor.Extract(&large, &small, MAKELONG(size, 16));
                if (small) DestroyIcon(small);
                // S_FALSE asks the caller to extract the icon itself: nothing came back.
                if (hr == S_OK && large) {
                    info.icon = large;
                    ok = true;
                } else if (large) {
                    DestroyIcon(large);
                }
            }
        }
    }
    CoTaskMemFree(list);
    info.success = ok;
    return info;
}

std::vector<clIconImage> LoadExecutableIcons(const std::string& path) {
    std::vector<clIconImage> images;
    // Loading from another machine would reach it, so a network path gives no images.
    if (IsNetworkPath(path)) return images;
    // As a data file the module's resources can be read without running any of its code.
    HMODULE module = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) return images;
    EnumResourceNamesA(module, MAKEINTRESOURCEA(3) /* RT_ICON */, IconNameProc,
                       reinterpret_cast<LONG_PTR>(&images));
    FreeLibrary(module);
    return images;
}

void DestroyIconImages(std::vector<clIconImage>& images) {
    for (clIconImage& image : images)
        if (image.icon) DestroyIcon(image.icon);
    images.clear();
}

void SortIconImagesLargestFirst(std::vector<clIconImage>& images) {
    std::stable_sort(images.begin(), images.end(), [](const clIconImage& a, const clIconImage& b) {
        if (a.width != b.width) return a.width > b.width;
        return a.bitCount > b.bitCount;
    });
}

HICON FindLargestExecutableIcon(const std::string& path) {
    std::vector<clIconImage> images = LoadExecutableIcons(path);
    SortIconImagesLargestFirst(images);
    // A copy is needed because DestroyIconImages destroys every original, including the front one.
    HICON copy = images.empty() ? nullptr : CopyIcon(images.front().icon);
    DestroyIconImages(images);
    return copy;
}

SIZE GetIconSize(HICON icon) {
    SIZE size = {0, 0};
    ICONINFO info = {};
    if (!icon || !GetIconInfo(icon, &info)) return size;
    BITMAP bm;
    if (info.hbmColor && GetObject(info.hbmColor, sizeof(bm), &bm)) {
        size.cx = bm.bmWidth;
        size.cy = bm.bmHeight;
    }
    // The mask can widen the result even when a colour bitmap exists, since each dimension takes
    // the larger value.
    if (info.hbmMask && GetObject(info.hbmMask, sizeof(bm), &bm)) {
        // A monochrome icon keeps its AND and XOR masks one above the other.
        const LONG height = info.hbmColor ? bm.bmHeight : bm.bmHeight / 2;
        size.cx = std::max(size.cx, bm.bmWidth);
        size.cy = std::max(size.cy, height);
    }
    // GetIconInfo hands over new copies of both bitmaps, which the caller must delete.
    DeleteIconBitmaps(info);
    return size;
}

Gdiplus::Bitmap* IconToBitmap(HICON icon) {
    ICONINFO info = {};
    if (!icon || !GetIconInfo(icon, &info)) return nullptr;
    // The icon's own size: the mask of a monochrome icon is twice as tall, and taking its height would
    // stretch the icon over both halves.
    const SIZE size = GetIconSize(icon);
    const int w = size.cx, h = size.cy;
    Gdiplus::Bitmap* bitmap = nullptr;
    if (w > 0 && h > 0) {
        clDibCanvas image(w, h), mask(w, h);
        if (image.bits && mask.bits) {
            // DrawIconEx writes the colour into the zeroed section; an icon with its own alpha
            // leaves nonzero alpha bytes.
            DrawIconEx(image.dc, 0, 0, icon, w, h, 0, nullptr, DI_NORMAL);
            if (info.hbmMask) {
                HDC maskDC = CreateCompatibleDC(mask.dc);
                HGDIOBJ old = SelectObject(maskDC, info.hbmMask);
                // Only the top h rows are copied, which for a monochrome icon is its AND mask.
                BitBlt(mask.dc, 0, 0, w, h, maskDC, 0, 0, SRCCOPY);
                SelectObject(maskDC, old);
                DeleteDC(maskDC);
            }
            // GDI may batch drawing, so it is flushed before the section's bits are read directly.
            GdiFlush();
            const size_t count = static_cast<size_t>(w) * h;
            bool anyAlpha = false;
            for (size_t i = 0; i < count && !anyAlpha; ++i)
                anyAlpha = image.bits[i * 4 + 3] != 0;
            if (!anyAlpha) {
                // An icon of the old kind: its mask says which pixels show.
                const auto* maskPixels = reinterpret_cast<const uint32_t*>(mask.bits);
                for (size_t i = 0; i < count; ++i)
                    if (maskPixels[i] == 0) image.bits[i * 4 + 3] = 255;
            }
            const uint8_t* bits = image.bits;
            bitmap =
                BitmapFromRows(w, h, [&](int r) { return bits + static_cast<size_t>(h - 1 - r) * w * 4; });
        }
    }
    DeleteIconBitmaps(info);
    return bitmap;
}

void IconToClBitmap(HICON icon, clBitmap& picture) {
    // unique_ptr deletes the GDI+ picture once its pixels have been copied out.
    std::unique_ptr<Gdiplus::Bitmap> bitmap(IconToBitmap(icon));
    if (!bitmap) {
        picture.Resize(0, 0);
        return;
    }
    CopyIntoClBitmap(bitmap.get(), picture);
}

HICON ExtractIdListIcon(const clIdList& list) {
    clParentBinding binding(list.Get());
    if (!binding.parent) return nullptr;
    clExtractor extractor(binding.parent, binding.child);
    // The wide buffer is MAX_PATH characters while the ANSI one gets 1024; an icon located on
    // another machine is refused before any extraction.
    if (!extractor.IsValid() || FAILED(extractor.Locate(1024, MAX_PATH)) || extractor.LocatedOnNetwork())
        return nullptr;
    // Sizes are tried from 128 down, and the first that yields a large icon is returned.
    for (int s : kIconSizes) {
        HICON large = nullptr, small = nullptr;
        const UINT sizes = MAKELONG(s, 16);
        HRESULT hr = extractor.Extract(&large, nullptr, sizes);
        // Some extractors insist on a slot for the small icon.
        if (hr == E_INVALIDARG) hr = extractor.Extract(&large, &small, sizes);
        // S_FALSE means the extractor wants the caller to extract; the located file is then read
        // with ExtractIconEx.
        if (hr == S_FALSE) hr = extractor.ExtractFromFile(&large) ? S_OK : E_FAIL;
        if (SUCCEEDED(hr) && small) DestroyIcon(small);
        if (large) return large;
    }
    return nullptr;
}

void ChooseJumboPicture(const clBitmap& drawn, const clBitmap& converted, clBitmap& result) {
    const auto is256 = [](const clBitmap& b) { return b.GetWidth() == 256 && b.GetHeight() == 256; };
    if (!is256(drawn) || !is256(converted)) return;
    clBitmap drawnCentre, convertedCentre;
    // (256 - 48) / 2 = 104, so both copies are the 48 x 48 square in the centre.
    drawn.CopyRegion(104, 104, 48, 48, drawnCentre);
    converted.CopyRegion(104, 104, 48, 48, convertedCentre);
    const auto brightness = [](const clBitmap& b) {
        // Starting at 1 keeps the division below defined when the centre is entirely black.
        double sum = 1.0;
        for (int r = 0; r < b.GetHeight(); ++r) {
            const uint8_t* p = b.GetRow(r);
            if (!p) break;
            for (int i = 0; i < b.GetWidth(); ++i, p += 4)
                sum += (p[0] + p[1] + p[2]) / 3;
        }
        return sum;
    };
    // An image list that only has a small icon centres it in the jumbo square; its drawing then is
    // much brighter in the centre than the stretched icon, and the centre alone is the better picture.
    if (brightness(drawnCentre) / brightness(convertedCentre) < 2) {
        result.Resize(256, 256);
        drawn.CopyTo(result);
    } else {
        result.Resize(48, 48);
        drawnCentre.CopyTo(result);
    }
}

void GetIdListPictureFromImageList(const clIdList& list, clBitmap& picture) {
    picture.Resize(0, 0);
    const int index = SystemIconIndex(list);
    IImageList* images = SystemImageList(SHIL_EXTRALARGE);
    if (!images) return;
    HICON icon = ImageListIcon(images, index);
    SafeRelease(images);
    if (!icon) return;
    // The width is taken from the icon before conversion and is the bar an executable icon must
    // beat.
    const int w = GetIconSize(icon).cx;
    IconToClBitmap(icon, picture);
    DestroyIcon(icon);
    // A shortcut is compared against its resolved target's executable icon; a non-shortcut only
    // when the list reports an executable target.
    if (list.GetAttributes() & SFGAO_LINK) {
        const clShortcutTarget target = ResolveShortcut(list.GetParsingName());
        if (SUCCEEDED(target.result)) UseLargerExecutableIcon(target.path, w, picture);
    } else if (list.IsExecutableTarget()) {
        UseLargerExecutableIcon(list.GetParsingName(), w, picture);
    }
}

void GetIdListPicture(const clIdList& list, clBitmap& picture) {
    // Tested before any shell call so that no lookup touches a remote machine; the result is then
    // 0 x 0.
    if (ReachesNetwork(list.GetParsingName())) {
        picture.Resize(0, 0);
        return;
    }
    if (!IsWindowsVistaOrLater()) {
        GetIdListPictureFromImageList(list, picture);
        return;
    }
    picture.Resize(0, 0);
    if (HICON icon = ExtractIdListIcon(list)) {
        IconToClBitmap(icon, picture);
        DestroyIcon(icon);
    }
    const int w = picture.GetWidth();
    // 128 is the largest size ExtractIdListIcon asks for, so at that width nothing below can
    // improve the picture.
    if (w >= 128) return;

    if (list.GetAttributes() & SFGAO_LINK) {
        const std::string name = list.GetParsingName();
        // An empty parsing name leaves the extracted picture as it is.
        if (name.empty()) return;
        const clShortcutTarget target = ResolveShortcut(name);
        if (SUCCEEDED(target.result)) UseLargerExecutableIcon(target.path, w, picture);
        return;
    }

    const int index = SystemIconIndex(list);
    IImageList* images = SystemImageList(SHIL_JUMBO);
    if (!images) return;
    HICON icon = ImageListIcon(images, index);
    if (!icon) {
        SafeRelease(images);
        return;
    }
    const SIZE jumbo = GetIconSize(icon);
    // A jumbo icon no wider than the current picture replaces it outright, without the brightness
    // comparison.
    if (jumbo.cx <= w) {
        IconToClBitmap(icon, picture);
        DestroyIcon(icon);
        SafeRelease(images);
        return;
    }
    clBitmap drawn, converted;
    // Drawn at the icon's own size into the memory DC of an off-screen picture, flushed before the
    // pixels are read.
    drawn.Resize(jumbo.cx, jumbo.cy);
    IMAGELISTDRAWPARAMS params = {};
    params.cbSize = sizeof(params);
    params.himl = reinterpret_cast<HIMAGELIST>(images);
    params.i = index;
    params.hdcDst = drawn.GetMemoryDC();
    params.cx = params.cy = jumbo.cx;
    params.fStyle = ILD_TRANSPARENT;
    images->Draw(&params);
    GdiFlush();
    // The image list is released only after drawing, since Draw goes through it.
    SafeRelease(images);
    IconToClBitmap(icon, converted);
    DestroyIcon(icon);
    ChooseJumboPicture(drawn, converted, picture);
}

Gdiplus::Bitmap* ClBitmapToBitmap(const clBitmap& picture) {
    const int w = picture.GetWidth(), h = picture.GetHeight();
    // An empty picture or one without pixels gives null rather than a 0-sized GDI+ picture.
    if (w < 1 || h < 1 || !picture.GetPixels()) return nullptr;
    return BitmapFromRows(w, h, [&](int r) { return picture.GetRow(r); });
}

Gdiplus::Bitmap* IdListToBitmap(const clIdList& list) {
    clBitmap scratch;
    // scratch only lives for the copy; the returned GDI+ picture holds its own pixels.
    GetIdListPicture(list, scratch);
    return ClBitmapToBitmap(scratch);
}

bool IsRecycleBinNotEmpty() {
    SHQUERYRBINFO info = {};
    info.cbSize = sizeof(info);
    // A null root asks about the recycle bins of all drives; a failed query reads as zero items.
    if (FAILED(SHQueryRecycleBinA(nullptr, &info))) info.i64NumItems = 0;
    return info.i64NumItems != 0;
}

clShellMenu ShellContextMenu(const clIdList& list, HWND owner, UINT firstId) {
    clShellMenu result;
    if (list.IsEmpty()) return result;
    clParentBinding binding(list.Get());
    if (!binding.parent) return result;
    IContextMenu* handler = nullptr;
    LPCITEMIDLIST child = binding.child;
    if (FAILED(binding.parent->GetUIObjectOf(owner, 1, &child, IID_IContextMenu, nullptr,
                                             reinterpret_cast<void**>(&handler))) ||
        !handler)
        return result;
    HMENU menu = CreatePopupMenu();
    // Command ids run from firstId up to 0x7FFF; on failure the menu and handler are freed here,
    // while on success both pass to the caller through result.
    if (!menu || FAILED(handler->QueryContextMenu(menu, 0, firstId, 0x7FFF, CMF_NORMAL))) {
        if (menu) DestroyMenu(menu);
        handler->Release();
        return result;
    }
    result.menu = menu;
    result.handler = handler;
    return result;
}
