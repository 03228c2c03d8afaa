#include "groupwindow/GroupDropTarget.h"
#include "groups/GroupEnvironment.h"
#include "core/Languages.h"
#include "core/PathText.h"
#include "core/WideText.h"
#include "core/Settings.h"
#include "groups/Group.h"
#include "files/GroupFiles.h"
#include "items/Item.h"
#include "items/LinkItem.h"

#include <gdiplus.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shlwapi.h>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>

namespace {

bool g_initialized = false;
CLIPFORMAT g_format = 0;
std::string g_controlPanelKey;

FORMATETC ShellIdListFormatEtc() {
    FORMATETC f = {};
    f.cfFormat = ShellIdListFormat();
    f.ptd = nullptr;
    f.dwAspect = DVASPECT_CONTENT;
    f.lindex = -1;
    f.tymed = TYMED_HGLOBAL;
    return f;
}

bool OffersShellIdList(IDataObject* data) {
    if (!data) return false;
    FORMATETC f = ShellIdListFormatEtc();
    return data->QueryGetData(&f) == S_OK;
}

// How many times its own size the lists built from a drop block may take.
constexpr size_t kDropBlockGrowth = 64;

UINT ReadUint(const unsigned char* p) {
    UINT v;
    std::memcpy(&v, p, sizeof(v));
    return v;
}

// The well-formed list at offset, copied out so its items are aligned whatever the offset was.
bool ReadListAt(const unsigned char* bytes, size_t size, UINT offset, clIdList& list) {
    if (offset >= size) return false;
    const int end = FindIdListTerminator(bytes + offset, size - offset);
    if (end < 0) return false;
    std::vector<unsigned char> copy(bytes + offset, bytes + offset + end + 2);
    list = clIdList(reinterpret_cast<LPCITEMIDLIST>(copy.data()));
    return true;
}

std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::wstring ParsingName(IShellFolder* parent, LPCITEMIDLIST child, SHGDNF flags) {
    STRRET sr = {};
    if (FAILED(parent->GetDisplayNameOf(child, flags, &sr))) return std::wstring();
    wchar_t* text = nullptr;
    if (FAILED(StrRetToStrW(&sr, child, &text)) || !text) return std::wstring();
    std::wstring result = text;
    CoTaskMemFree(text);
    return result;
}

std::string FileNameOf(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string CommonDesktopFolder() {
    char path[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathA(nullptr, CSIDL_COMMON_DESKTOPDIRECTORY, nullptr, SHGFP_TYPE_CURRENT, path)))
        return std::string();
    return path;
}

clItem* MakeDroppedItem(const std::string& path, const clIdList& list) {
    if (!path.empty() && IsDroppedImageFile(path)) return CreateLinkItem(path);
    // A moved file whose new place the shell cannot name still has its path.
    if (list.IsEmpty() && !path.empty()) return CreateLinkItem(path);
    return CreateIdListItem(list);
}

} // namespace

CLIPFORMAT ShellIdListFormat() {
    if (!g_format) g_format = static_cast<CLIPFORMAT>(RegisterClipboardFormatA("Shell IDList Array"));
    return g_format;
}

std::string ControlPanelKey() {
    return g_controlPanelKey;
}

void CGroupDropTarget::InitializeOnce() {
    if (g_initialized) return;
    ShellIdListFormat();
    if (IsWindows7OrLater()) {
        clIdList controls;
        controls.FromSpecialFolder(CSIDL_CONTROLS);
        g_controlPanelKey = controls.ToHex();
    }
    g_initialized = true;
}

DWORD CGroupDropTarget::OnDragEnter(IDataObject*, DWORD, POINT) {
    return DROPEFFECT_COPY;
}

DWORD CGroupDropTarget::OnDragOver(IDataObject* data, DWORD, POINT) {
    if (!OffersShellIdList(data)) return DROPEFFECT_NONE;
    SendMessageA(GetWindow(), WM_GROUP_DRAG_OVER, 0, 0);
    return DROPEFFECT_COPY;
}

void CGroupDropTarget::OnDragLeave() {}

bool CGroupDropTarget::OnDrop(IDataObject* data, DWORD, POINT pt) {
    if (!OffersShellIdList(data)) return false;
    FORMATETC f = ShellIdListFormatEtc();
    STGMEDIUM medium = {};
    if (data->GetData(&f, &medium) != S_OK) return false;
    std::vector<clIdList> lists;
    bool read = false;
    if (medium.tymed == TYMED_HGLOBAL && medium.hGlobal) {
        if (const void* bytes = GlobalLock(medium.hGlobal)) {
            read = ParseShellIdListArray(bytes, GlobalSize(medium.hGlobal), lists);
            GlobalUnlock(medium.hGlobal);
        }
    }
    ReleaseStgMedium(&medium);
    if (!read) return false;

    const HWND hwnd = GetWindow();
    if (m_onDrop) m_onDrop(lists, pt);

    // Dropping from the Control Panel leaves its window in a drag mode that Escape ends.
    if (NeedsEscapeAfterDrop(lists.size(), IsWindows7OrLater(), g_controlPanelKey,
                             lists.empty() ? std::string() : lists[0].ToHex())) {
        const HWND previous = SetFocus(hwnd);
        const BYTE scan = LOBYTE(VkKeyScanA(VK_ESCAPE));
        keybd_event(VK_ESCAPE, scan, 0, 0);
        keybd_event(VK_ESCAPE, scan, KEYEVENTF_KEYUP, 0);
        SetFocus(previous);
    }
    return true;
}

bool ParseShellIdListArray(const void* data, size_t size, std::vector<clIdList>& lists) {
    lists.clear();
    const auto* bytes = static_cast<const unsigned char*>(data);
    if (!bytes || size < sizeof(UINT)) return false;
    const UINT count = ReadUint(bytes);
    // The count and its n + 1 offsets must all lie inside the block.
    if (count >= (size / sizeof(UINT)) - 1) return false;
    const size_t table = sizeof(UINT) * (size_t(count) + 2);
    std::vector<UINT> offsets(size_t(count) + 1);
    for (size_t i = 0; i < offsets.size(); ++i) {
        offsets[i] = ReadUint(bytes + sizeof(UINT) * (i + 1));
        // Every list lies after the table; one inside it would be read out of the offsets themselves.
        if (offsets[i] < table) return false;
    }
    // Each child joins a copy of the parent, so children naming one list over and over would build far
    // more than the block holds; no drag source names an object twice.
    std::vector<UINT> children(offsets.begin() + 1, offsets.end());
    std::sort(children.begin(), children.end());
    if (std::adjacent_find(children.begin(), children.end()) != children.end()) return false;
    clIdList parent;
    if (!ReadListAt(bytes, size, offsets[0], parent)) return false;
    // Children at distinct offsets can still overlap (every item of one long list starts a shorter one), so
    // the copies made are bounded as well. A real drop from a deep folder builds a few dozen times its block.
    const size_t budget = size * kDropBlockGrowth;
    const size_t parentBytes = parent.GetByteSize();
    size_t built = 0;
    std::vector<clIdList> result;
    result.reserve(count);
    for (UINT i = 0; i < count; ++i) {
        clIdList child;
        if (!ReadListAt(bytes, size, offsets[i + 1], child)) return false;
        built += parentBytes + child.GetTotalSize() + 2;
        if (built > budget) return false;
        clIdList absolute = parent;
        absolute.Append(child);
        result.push_back(std::move(absolute));
    }
    lists = std::move(result);
    return true;
}

bool NeedsEscapeAfterDrop(size_t objectCount, bool windows7, const std::string& controlPanelKey,
                          const std::string& objectHex) {
    if (objectCount != 1 || !windows7) return false;
    return controlPanelKey.empty() || objectHex.compare(0, controlPanelKey.size(), controlPanelKey) == 0;
}

bool PathSurvivesAsText(const std::wstring& full) {
    if (full.empty() || full.find_first_of(L"*?") != std::wstring::npos) return false;
    const std::string text = ToAnsi(full.c_str());
    if (text.empty() || ToWide(text) != full) return false;
    // Every part as Windows would take it: "x." and "x " name "x".
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\\', start);
        const std::string part =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // The empty parts of "\\server" and a drive's "C:" are not names.
        if (!part.empty() && !(start == 0 && part.size() == 2 && part[1] == ':') &&
            !NameSurvivesWindows(part))
            return false;
        if (end == std::string::npos) return true;
        start = end + 1;
    }
}

std::string FileSystemPathOf(const clIdList& list, bool* cut, bool* lost, std::wstring* lostName) {
    if (cut) *cut = false;
    if (lost) *lost = false;
    if (list.IsEmpty() || list.GetByteSize() == 0) return std::string();
    IShellFolder* parent = nullptr;
    LPCITEMIDLIST child = nullptr;
    if (FAILED(SHBindToParent(list.Get(), IID_IShellFolder, reinterpret_cast<void**>(&parent), &child)) ||
        !parent)
        return std::string();
    std::string path;
    SFGAOF attributes = SFGAO_FILESYSTEM;
    if (SUCCEEDED(parent->GetAttributesOf(1, &child, &attributes)) && (attributes & SFGAO_FILESYSTEM)) {
        // The parsing names come as text of any length (a MAX_PATH buffer would cut long paths into
        // the path of some other object).
        std::wstring full = ParsingName(parent, child, SHGDN_FORPARSING);
        const std::wstring name = ParsingName(parent, child, SHGDN_INFOLDER | SHGDN_FORPARSING);
        const bool whole = !name.empty() && full.size() >= name.size() &&
                           full.compare(full.size() - name.size(), name.size(), name) == 0;
        if (!whole) {
            if (cut) *cut = true;
        } else if (!PathSurvivesAsText(full)) {
            if (lost) *lost = true;
            if (lostName) *lostName = full;
        } else {
            path = ToAnsi(full.c_str());
        }
    }
    parent->Release();
    return path;
}

bool LiesInDesktopFolder(const std::string& path, const std::string& userDesktop,
                         const std::string& commonDesktop) {
    for (const std::string* folder : {&userDesktop, &commonDesktop}) {
        if (!folder->empty() && LiesDirectlyIn(path, *folder)) return true;
    }
    return false;
}

bool HasImageExtension(const std::string& path) {
    const std::string name = Lower(FileNameOf(path));
    const size_t dot = name.find_last_of('.');
    if (dot == std::string::npos) return false;
    const std::string ext = name.substr(dot);
    for (const char* image : {".png", ".jpg", ".jpeg", ".jpe", ".bmp", ".gif", ".tif", ".tiff"}) {
        if (ext == image) return true;
    }
    return false;
}

bool IsDroppedImageFile(const std::string& path) {
    if (path.empty() || !HasImageExtension(path)) return false;
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
    std::unique_ptr<Gdiplus::Image> image(Gdiplus::Image::FromFile(ToWide(path).c_str(), FALSE));
    return image && image->GetLastStatus() == Gdiplus::Ok && image->GetWidth() > 0 && image->GetHeight() > 0;
}

clDropAction DecideDropAction(const clDropObjectFacts& facts) {
    if (facts.pathCut || facts.nameLost) return clDropAction::kSkip;
    // The shell's move and delete stop at 260 characters: such an object is neither deleted nor moved,
    // but it still becomes an item where it is.
    const bool shellCanMove = facts.path.size() < kDropPathLimit;
    if (facts.ontoRecycleBin)
        return facts.path.empty() || !facts.exists || !shellCanMove ? clDropAction::kSkip
                                                                    : clDropAction::kDeleteToBin;
    if (facts.removeFromSource && !facts.path.empty() && facts.inDesktopFolder && facts.exists &&
        shellCanMove)
        return clDropAction::kMoveIntoFiles;
    return clDropAction::kMakeItem;
}

clDropContext DefaultDropContext(const clSettings& settings) {
    clDropContext context;
    context.removeFromSource = settings.get_remove_item_from_source() != 0;
    context.userDesktop = clSettings::GetDesktopFolder();
    context.commonDesktop = CommonDesktopFolder();
    context.filesFolder = settings.GetFilesFolder();
    context.deleteToBin = [](const std::string& path) { DeleteToRecycleBin(path); };
    context.addToStack = &AddDroppedItemToStack;
    return context;
}

bool DeleteToRecycleBin(const std::string& path) {
    if (path.empty() || path.size() >= kDropPathLimit) return false;
    if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
    std::string from = path;
    from.push_back('\0');
    SHFILEOPSTRUCTA op = {};
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    // No question for what goes to the bin, but the shell's own warning for what would be gone for good.
    op.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_WANTNUKEWARNING | FOF_SILENT | FOF_NOERRORUI |
                FOF_NOCONFIRMMKDIR;
    const bool deleted = SHFileOperationA(&op) == 0 && !op.fAnyOperationsAborted;
    // Not every shell announces what it sends to the bin (Wine does not), and the bin items follow the bin
    // through these announcements only.
    if (deleted) {
        const clIdList bin = clIdList::RecycleBinIdList();
        if (!bin.IsEmpty()) SHChangeNotify(SHCNE_UPDATEDIR, SHCNF_IDLIST, bin.Get(), nullptr);
    }
    return deleted;
}

std::wstring RefusedNamesMessage(const std::vector<std::wstring>& refused) {
    if (refused.empty()) return std::wstring();
    std::wstring text = ToWide(Translate("These objects have names that Tessaly cannot handle safely on this "
                                         "system, so they were left where they are:"));
    text += L"\r\n";
    for (size_t i = 0; i < refused.size() && i < 10; ++i)
        text += L"\r\n" + refused[i];
    if (refused.size() > 10) text += L"\r\n...";
    return text;
}

int PlaceDroppedObjects(clGroup& group, clItem* target, const std::vector<clIdList>& lists,
                        const clDropContext& context, std::vector<std::wstring>* refused) {
    const bool ontoStack = target && target->IsStack();
    const bool ontoBin = target && target->IsRecycleBin();
    int placed = 0;
    for (const clIdList& dropped : lists) {
        clIdList list = dropped;
        bool cut = false, lost = false;
        std::wstring lostName;
        std::string path = FileSystemPathOf(list, &cut, &lost, &lostName);
        const std::string source = path;
        if (lost && refused) refused->push_back(lostName);

        clDropObjectFacts facts;
        facts.path = path;
        facts.pathCut = cut;
        facts.nameLost = lost;
        facts.exists = !path.empty() && GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
        facts.ontoRecycleBin = ontoBin;
        facts.removeFromSource = context.removeFromSource;
        facts.inDesktopFolder = LiesInDesktopFolder(path, context.userDesktop, context.commonDesktop);
        const clDropAction action = DecideDropAction(facts);
        if (action == clDropAction::kSkip) continue;
        if (action == clDropAction::kDeleteToBin) {
            if (context.deleteToBin) context.deleteToBin(path);
            continue;
        }
        if (action == clDropAction::kMoveIntoFiles) {
            CreateDirectoryA(context.filesFolder.c_str(), nullptr);
            std::string moved;
            // Under a free name: a file of the same name already in files is never replaced.
            if (!MoveIntoFolder(path, context.filesFolder, context.moveFlags, moved)) continue;
            path = moved;
            clIdList fromPath;
            fromPath.Attach(ILCreateFromPathA(path.c_str()));
            if (fromPath.IsEmpty()) fromPath.FromParsingName(path);
            list = std::move(fromPath);
        }

        std::unique_ptr<clItem> item(MakeDroppedItem(path, list));
        if (!item) continue;
        if (auto* link = AsLink(item.get())) link->SetSourcePath(source);
        if (ontoStack) {
            // A stack that does not take the item leaves it to go here.
            if (!context.addToStack || !context.addToStack(target, item.get())) continue;
            item.release();
        } else {
            group.AppendItem(item.release());
        }
        ++placed;
    }
    return placed;
}
