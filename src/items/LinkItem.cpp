/*
 * Makes the items that stand for a path, a special folder or a shell ID list, and finds a picture
 * for each. Depending on the icon source, the picture comes from an executable's icons, an image
 * file, the shell's picture for an ID list or the shell's icon, with unknown.png as the last
 * resort. SetPicture replaces the picture under m_pictureLock, which the drawing calls also hold.
 * It also raises needsRedraw, which makes clItemSprites drop the item's kept pictures. The
 * recycle-bin item redoes its icon once a change of the bin's emptiness has lasted a settling
 * time. LaunchLinkItem opens the path and falls back to the ID list when that fails.
 */
#include "items/LinkItem.h"
#include "core/WideText.h"
#include "core/Settings.h"
#include "items/ItemLook.h"
#include "items/Drawing.h"
#include "core/RenderSignal.h"
#include "items/ShellServices.h"

#include <mmsystem.h>
#include <vector>

namespace {

// Draws the whole of image into dest of a new w x h picture; the edges are sampled from the image itself
// rather than from the transparent outside.
Gdiplus::Bitmap* Redraw(Gdiplus::Image* image, int w, int h, const Gdiplus::Rect& dest) {
    // The caller owns the returned bitmap.
    auto* out = new Gdiplus::Bitmap(w, h, PixelFormat32bppARGB);
    Gdiplus::Graphics g(out);
    g.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
    g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    Gdiplus::ImageAttributes attributes;
    attributes.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
    g.DrawImage(image, dest, 0, 0, static_cast<INT>(image->GetWidth()), static_cast<INT>(image->GetHeight()),
                Gdiplus::UnitPixel, &attributes);
    return out;
}

// Pictures wider than the limit are redrawn into the whole of the limit's square.
Gdiplus::Bitmap* LimitWidth(Gdiplus::Bitmap* picture) {
    // Only the width is checked: a wider picture is stretched to the full square whatever its
    // proportions, and a tall narrow one passes unchanged.
    if (!picture || static_cast<int>(picture->GetWidth()) <= kLinkPictureLimit) return picture;
    Gdiplus::Bitmap* small = Redraw(picture, kLinkPictureLimit, kLinkPictureLimit,
                                    Gdiplus::Rect(0, 0, kLinkPictureLimit, kLinkPictureLimit));
    // The input picture is consumed: it is either returned or deleted.
    delete picture;
    return small;
}

Gdiplus::Bitmap* PictureFromIdList(const clIdList& list) {
    return LimitWidth(IdListToBitmap(list));
}

Gdiplus::Bitmap* PictureFromIcon(HICON icon) {
    // No icon gives no picture.
    return icon ? IconToBitmap(icon) : nullptr;
}

bool SameTextNoCase(const std::string& a, const std::string& b) {
    // Lengths of -1 compare up to the terminating nulls, ignoring case under the system locale.
    return CompareStringA(LOCALE_SYSTEM_DEFAULT, NORM_IGNORECASE, a.c_str(), -1, b.c_str(), -1) == CSTR_EQUAL;
}

} // namespace

// Keeps the proportions, gives the longer side the whole limit and centres the result. A 400x200
// picture gets a width of limit and a height of limit/2, placed at (0, limit/4). The 64-bit
// product keeps limit * h from overflowing.
Gdiplus::Rect FitIntoLinkSquare(int w, int h) {
    const int limit = kLinkPictureLimit;
    int dw, dh;
    if (h < w) {
        dw = limit;
        dh = static_cast<int>(static_cast<long long>(limit) * h / w);
    } else {
        dh = limit;
        dw = static_cast<int>(static_cast<long long>(limit) * w / h);
    }
    return Gdiplus::Rect((limit - dw) / 2, (limit - dh) / 2, dw, dh);
}

Gdiplus::Bitmap* LoadImageFilePicture(const std::string& path) {
    std::unique_ptr<Gdiplus::Bitmap> image = LoadCheckedPicture(path);
    if (!image) return nullptr;
    const int w = static_cast<int>(image->GetWidth()), h = static_cast<int>(image->GetHeight());
    // Images within the limit on both sides are copied at their own size. A larger one is fitted
    // into the square.
    if (w <= kLinkPictureLimit && h <= kLinkPictureLimit)
        return Redraw(image.get(), w, h, Gdiplus::Rect(0, 0, w, h));
    return Redraw(image.get(), kLinkPictureLimit, kLinkPictureLimit, FitIntoLinkSquare(w, h));
}

Gdiplus::Bitmap* LoadFallbackPicture() {
    // Ownership passes to LimitWidth, which may return a redrawn picture instead.
    return LimitWidth(LoadCheckedPicture(clSettings::GetProgramFolder() + "\\unknown.png").release());
}

// ---- clLinkItem ----

clLinkItem::clLinkItem(const std::string& path) {
    m_targetKind = kPath;
    m_size = clSizeD{40, 40};
    // The shell's path functions work on buffers of MAX_PATH characters; a longer path (a long web
    // address, a deep folder) still makes an item, named by its last part.
    // What is on another machine shows the generic picture and its file name: asking the shell for its
    // name or icon would log on to that machine at every start.
    if (ReachesNetwork(path)) {
        // Network targets are never passed to the shell. They are named from their last path part.
        m_caption = LongPathCaption(path);
    } else if (!path.empty() && path.size() < MAX_PATH) {
        if (SHGetFileInfoA(path.c_str(), static_cast<DWORD>(-1), &m_shellInfo, sizeof(m_shellInfo),
                           SHGFI_ICON | SHGFI_DISPLAYNAME))
            m_caption = m_shellInfo.szDisplayName;
        else {
            // On failure any icon handle is destroyed, so a null hIcon always means no shell icon.
            if (m_shellInfo.hIcon) DestroyIcon(m_shellInfo.hIcon);
            m_shellInfo.hIcon = nullptr;
        }
    } else if (!path.empty()) {
        m_caption = LongPathCaption(path);
    }
    LoadPathIcon(path);
    m_path = path;
}

clLinkItem::clLinkItem(int32_t specialFolder) {
    m_targetKind = kSpecialFolder;
    m_specialFolder = specialFolder;
    m_iconSource.SetSpecialFolder(specialFolder);
    m_size = clSizeD{40, 40};
    // The icon is destroyed right after the picture is made from it.
    clSpecialFolderInfo info = GetSpecialFolderInfo(specialFolder, SpecialFolderIconSize());
    if (info.success) SetPicture(PictureFromIcon(info.icon));
    if (info.icon) DestroyIcon(info.icon);
    m_caption = info.displayName;
    m_path = info.parsingName;
    SetFallbackPictureIfNone();
}

clLinkItem::clLinkItem(const clIdList& list) {
    m_targetKind = kIdList;
    m_idList = list;
    m_iconSource.SetIdList(list);
    m_size = clSizeD{40, 40};
    const auto names = m_idList.GetNames();
    m_caption = names.first;
    m_path = names.second;
    // An empty ID list gets no icon source and so shows the fallback picture.
    if (!m_idList.IsEmpty()) SetIconSource(clIconSource(m_iconSource));
    SetFallbackPictureIfNone();
}

void clLinkItem::Repoint(const std::string& path) {
    m_path = path;
    // Only ID-list items look their target up again. The picture is not reloaded here.
    if (m_targetKind != kIdList) return;
    clIdList list;
    list.FromParsingName(path);
    // A path the shell cannot parse turns the item into a path item.
    if (list.IsEmpty()) {
        m_targetKind = kPath;
        m_idList = clIdList();
        return;
    }
    m_idList = list;
    if (m_iconSource.IsIdList()) m_iconSource.SetIdList(list);
}

clLinkItem::~clLinkItem() {
    // The shell icon handle belongs to the item.
    if (m_shellInfo.hIcon) DestroyIcon(m_shellInfo.hIcon);
    m_shellInfo.hIcon = nullptr;
}

// Takes ownership of picture, which may be null. The old picture is freed under the lock, so a
// drawing in progress never sees it freed.
void clLinkItem::SetPicture(Gdiplus::Bitmap* picture) {
    {
        std::lock_guard<std::mutex> hold(m_pictureLock);
        m_picture.reset(picture);
    }
    needsRedraw = 1;
    SignalRender();
}

void clLinkItem::SetFallbackPictureIfNone() {
    if (!m_picture) SetPicture(LoadFallbackPicture());
}

void clLinkItem::LoadPathIcon(const std::string& path) {
    m_iconSource.Reset();
    // A path the shell cannot take whole would be cut to another file's name.
    if (path.size() >= MAX_PATH || ReachesNetwork(path)) {
        SetPicture(nullptr);
        SetFallbackPictureIfNone();
        return;
    }
    const std::string target = ResolveShortcut(path).path;
    // A folder's picture comes from the shell through its ID list, and is kept when one results.
    if (IsDirectory(path)) {
        clIdList list;
        list.FromParsingName(path);
        if (!list.IsEmpty()) {
            clIconSource source;
            source.SetIdList(list);
            SetIconSource(source);
            if (m_picture) return;
        }
    }
    clIconSource source;
    // An index of -1 makes SetIconSource choose the largest image of an executable.
    source.iconIndex = -1;
    // A shortcut shows its target's icon. The path itself is used only when the shell gave it an
    // icon.
    if (!target.empty()) {
        source.source = target;
        SetIconSource(source);
    } else if (m_shellInfo.hIcon) {
        source.source = path;
        SetIconSource(source);
    }
    if (!m_picture) {
        if (m_shellInfo.hIcon) SetPicture(PictureFromIcon(m_shellInfo.hIcon));
        SetFallbackPictureIfNone();
    }
}

void clLinkItem::SetIconSource(const clIconSource& source) {
    // Special folders always take the shell's icon, whatever source was set before.
    if (source.IsSpecialFolder()) {
        m_iconSource = source;
        clSpecialFolderInfo info = GetSpecialFolderInfo(source.specialFolder, SpecialFolderIconSize());
        SetPicture(info.success ? PictureFromIcon(info.icon) : nullptr);
        if (info.icon) DestroyIcon(info.icon);
        SetFallbackPictureIfNone();
        return;
    }
    // The same image of the same executable: the picture would come out the same.
    if (!source.IsEmpty() && source.IsExecutable() && SameTextNoCase(source.source, m_iconSource.source) &&
        source.iconIndex == m_iconSource.iconIndex)
        return;

    m_iconSource = source;
    Gdiplus::Bitmap* picture = nullptr;
    // The generic picture is used, and nothing is read from the network.
    if (source.kind == clIconSource::kFile && ReachesNetwork(source.source)) {
        // Chosen or stored as a network path: the generic picture, never the one from there.
        SetPicture(nullptr);
        SetFallbackPictureIfNone();
        return;
    }
    if (source.IsExecutable()) {
        std::vector<clIconImage> images = LoadExecutableIcons(source.source);
        if (!images.empty()) {
            HICON icon = nullptr;
            if (source.iconIndex >= 0) {
                // An index past the last image shows the first; the stored index stays as given.
                const size_t at =
                    static_cast<size_t>(source.iconIndex) < images.size() ? source.iconIndex : 0;
                icon = images[at].icon;
            } else {
                std::vector<clIconImage> sorted = images;
                SortIconImagesLargestFirst(sorted);
                // The chosen image's position is stored, so the same source set again stops early
                // at the check above.
                m_iconSource.iconIndex = sorted.front().position;
                icon = sorted.front().icon;
            }
            picture = LimitWidth(IconToBitmap(icon));
            // All loaded icons are destroyed once the picture has been made.
            DestroyIconImages(images);
        }
    } else if (source.IsIdList()) {
        if (source.idList.IsValid()) picture = PictureFromIdList(source.idList);
    } else if (source.kind == clIconSource::kFile && IsDirectory(source.source) && m_shellInfo.hIcon) {
        clIdList list;
        list.FromParsingName(source.source);
        if (!list.IsEmpty()) picture = PictureFromIdList(list);
    } else if (source.kind == clIconSource::kFile) {
        picture = LoadImageFilePicture(source.source);
        if (!picture && !source.source.empty()) {
            // Any other file shows the largest picture the shell has for it rather than its 32-pixel icon.
            clIdList list;
            list.FromParsingName(source.source);
            if (!list.IsEmpty()) picture = PictureFromIdList(list);
        }
    }
    // The shell's small icon is the last try before the fallback picture.
    if (!picture && m_shellInfo.hIcon) picture = PictureFromIcon(m_shellInfo.hIcon);
    SetPicture(picture);
    SetFallbackPictureIfNone();
}

void clLinkItem::ResetIcon() {
    switch (m_targetKind) {
    case kPath:
        // Clearing first means the picture check in LoadPathIcon sees only a freshly found
        // picture.
        SetPicture(nullptr);
        LoadPathIcon(m_path);
        break;
    case kSpecialFolder: {
        m_iconSource.SetSpecialFolder(m_specialFolder);
        // A temporary item finds the picture. Its picture is cloned because the temporary frees
        // its own when it goes out of scope.
        clLinkItem fresh(m_specialFolder);
        Gdiplus::Bitmap* picture = fresh.GetPicture();
        SetPicture(picture ? picture->Clone(0, 0, static_cast<INT>(picture->GetWidth()),
                                            static_cast<INT>(picture->GetHeight()), PixelFormat32bppARGB)
                           : nullptr);
        break;
    }
    case kIdList:
        m_iconSource.SetIdList(m_idList);
        // Kept at the size the shell delivers.
        SetPicture(IdListToBitmap(m_idList));
        break;
    default:
        SetPicture(nullptr);
        break;
    }
    SetFallbackPictureIfNone();
}

clItem* clLinkItem::Clone() const {
    clLinkItem* copy = nullptr;
    switch (m_targetKind) {
    case kSpecialFolder:
        copy = new clLinkItem(m_specialFolder);
        break;
    case kIdList:
        copy = new clLinkItem(m_idList);
        break;
    default:
        copy = new clLinkItem(m_path);
        break;
    }
    // The icon source is applied again so a chosen icon carries over. Path items apply it even
    // when it is empty. Copying the caption keeps a changed caption.
    if (m_targetKind == kPath || !m_iconSource.IsEmpty()) copy->SetIconSource(m_iconSource);
    copy->SetCaption(m_caption);
    return copy;
}

void clLinkItem::DrawShown(Gdiplus::Graphics& g, const clPointD& c, const clSizeD& size, int alpha,
                           const clLookSettings& look) {
    std::lock_guard<std::mutex> hold(m_pictureLock);
    // The lock keeps SetPicture from freeing the picture during drawing.
    DrawItemLook(g, *this, c, size, alpha, m_picture.get(), look);
}

void clLinkItem::DrawPictureInto(Gdiplus::Graphics& g, const Gdiplus::Rect& rect, int alpha) const {
    std::lock_guard<std::mutex> hold(m_pictureLock);
    if (m_picture) DrawItemPicture(g, m_picture.get(), rect, alpha, 0.0f);
}

// ---- clRecycleBinItem ----

clRecycleBinItem::clRecycleBinItem() : clLinkItem(clIdList::RecycleBinIdList()) {
    // 1 means the bin held something when the item was made.
    m_lastState = IsRecycleBinNotEmpty() ? 1 : 0;
    m_changeTime = 0;
}

clItem* clRecycleBinItem::Clone() const {
    auto* copy = new clRecycleBinItem();
    // The pending change time is not copied, so the copy starts with no pending change.
    copy->m_lastState = m_lastState;
    copy->SetCaption(m_caption);
    return copy;
}

void clRecycleBinItem::Refresh() {
    RefreshAt(timeGetTime(), [] { return IsRecycleBinNotEmpty(); });
}

void clRecycleBinItem::RefreshAt(DWORD now, const std::function<bool()>& binNotEmpty) {
    const int32_t state = binNotEmpty() ? 1 : 0;
    // A state equal to the shown one changes nothing and leaves any pending time as it is.
    if (state == m_lastState) return;
    // The first differing reading only starts the wait.
    if (m_changeTime == 0) {
        m_changeTime = now ? now : 1; // 0 means no change is pending
        return;
    }
    // Unsigned subtraction also measures across the wrap of timeGetTime. After a change noted at
    // 1000, every call before 1000 + kRecycleBinSettleMs returns here.
    if (now - m_changeTime < kRecycleBinSettleMs) return;
    // The bin is asked again, not taken from the reading above.
    m_lastState = binNotEmpty() ? 1 : 0;
    m_changeTime = 0;
    ResetIcon();
    needsRedraw = 1;
    SignalRender();
}

// ---- creation and launching ----

std::string LongPathCaption(const std::string& path) {
    std::string trimmed = path;
    // Trailing separators are removed, but a lone one is kept. "C:\a\b\" becomes "C:\a\b".
    while (trimmed.size() > 1 && (trimmed.back() == '\\' || trimmed.back() == '/'))
        trimmed.pop_back();
    const size_t slash = trimmed.find_last_of('\\');
    return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

clLinkItem* CreateLinkItem(const std::string& path) {
    return new clLinkItem(path);
}

clLinkItem* CreateSpecialFolderItem(int csidl) {
    return new clLinkItem(static_cast<int32_t>(csidl));
}

clLinkItem* CreateIdListItem(const clIdList& list) {
    // The recycle bin's ID list gets its own item type, which follows the bin's state.
    if (IsRecycleBinIdList(list)) return new clRecycleBinItem();
    return new clLinkItem(list);
}

bool ShouldRetryWithIdList(INT_PTR result, DWORD lastError, int32_t targetKind) {
    // ShellExecute signals failure with a value of 32 or less. A cancel by the user is not
    // retried, and only ID-list items have a list to retry with.
    return result <= 32 && lastError != ERROR_CANCELLED && targetKind == clLinkItem::kIdList;
}

void LaunchLinkItem(clLinkItem& item, bool blink) {
    if (blink) item.StartBlink();
    const INT_PTR result = reinterpret_cast<INT_PTR>(
        ShellExecuteA(nullptr, nullptr, item.GetPath().c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    // The error is read at once, before any other call can change it.
    const DWORD error = GetLastError();
    if (!ShouldRetryWithIdList(result, error, item.GetTargetKind())) return;
    const clIdList list = item.GetIdList();
    SHELLEXECUTEINFOA info = {};
    info.cbSize = sizeof(info);
    // The ID list chooses the target, and the shell shows no error UI. The result is not checked.
    info.fMask = SEE_MASK_INVOKEIDLIST | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = "open";
    info.lpIDList = list.Get();
    info.nShow = SW_SHOWNORMAL;
    ShellExecuteExA(&info);
}
