/*
 * Manages a shell item identifier list held in one block from the COM task allocator. Each item
 * starts with a 2-byte count of its own length, and a zero count ends the list. Every copy goes
 * through CopyBytes, which writes the two terminator bytes itself, so sizes are measured without
 * them. FromHex checks bytes from text with FindIdListTerminator before keeping them, and the name
 * and attribute queries hand the list to shell calls.
 */
#include "items/IdList.h"
#include "core/WideText.h"

#include <shellapi.h>
#include <shlwapi.h>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

USHORT ReadCount(const unsigned char* p) {
    USHORT cb;
    // memcpy rather than a cast: items follow each other at any byte offset, so a count may be
    // unaligned.
    std::memcpy(&cb, p, 2);
    return cb;
}

LPITEMIDLIST CopyBytes(const void* bytes, UINT itemBytes) {
    // Room for the items plus two zero bytes: with itemBytes 10 the block is 12 bytes, and the
    // count read at offset 10 is 0.
    auto* p = static_cast<unsigned char*>(CoTaskMemAlloc(itemBytes + 2));
    if (!p) return nullptr;
    if (itemBytes) std::memcpy(p, bytes, itemBytes);
    p[itemBytes] = 0;
    p[itemBytes + 1] = 0;
    return reinterpret_cast<LPITEMIDLIST>(p);
}

std::string StrRetText(STRRET& sr, LPCITEMIDLIST child) {
    // Names of any length: a fixed buffer would cut a long path into the path of another object.
    char* text = nullptr;
    if (FAILED(StrRetToStrA(&sr, child, &text)) || !text) return std::string();
    std::string name = text;
    CoTaskMemFree(text);
    return name;
}

} // namespace

UINT IdListByteSize(LPCITEMIDLIST list) {
    if (!list) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(list);
    UINT size = 0;
    // Adds each item's count until a zero count: items of 14 and 20 bytes give 34.
    for (USHORT cb; (cb = ReadCount(p + size)) != 0;)
        size += cb;
    return size;
}

int FindIdListTerminator(const unsigned char* bytes, size_t size) {
    size_t offset = 0;
    while (offset + 2 <= size) {
        USHORT cb = ReadCount(bytes + offset);
        if (cb == 0) return static_cast<int>(offset);
        // A count below 2 would never advance; one past the end would read outside the buffer. An item of
        // just its count names nothing, and the shell's name lookup takes time doubling with each one.
        if (cb < kSmallestIdItem || offset + cb > size) return -1;
        offset += cb;
    }
    return -1;
}

clIdList::clIdList(LPCITEMIDLIST list) {
    if (list) m_list = CopyBytes(list, IdListByteSize(list));
}

clIdList::clIdList(const clIdList& other) : clIdList(static_cast<LPCITEMIDLIST>(other.m_list)) {}

clIdList::clIdList(clIdList&& other) noexcept : m_list(other.m_list) {
    other.m_list = nullptr;
}

clIdList& clIdList::operator=(const clIdList& other) {
    if (this != &other) {
        // The copy is made before Attach releases the current block, so the old list is freed only
        // once the new one exists.
        LPITEMIDLIST copy = other.m_list ? CopyBytes(other.m_list, other.GetByteSize()) : nullptr;
        Attach(copy);
    }
    return *this;
}

clIdList& clIdList::operator=(clIdList&& other) noexcept {
    if (this != &other) {
        Release();
        m_list = other.m_list;
        other.m_list = nullptr;
    }
    return *this;
}

clIdList::~clIdList() {
    Release();
}

void clIdList::Attach(LPITEMIDLIST list) {
    if (list == m_list) return;
    Release();
    m_list = list;
}

void clIdList::Release() {
    if (m_list) CoTaskMemFree(m_list);
    m_list = nullptr;
}

UINT clIdList::GetByteSize() const {
    return IdListByteSize(m_list);
}

UINT clIdList::GetTotalSize() const {
    UINT size = GetByteSize();
    // An empty holder has no terminator to count; otherwise 34 bytes of items give 36.
    return size ? size + 2 : 0;
}

bool clIdList::Equals(const clIdList& other) const {
    UINT a = GetByteSize(), b = other.GetByteSize();
    if (a != b) return false;
    // Two empty lists are equal; with equal sizes, comparing a bytes covers every item but not the
    // terminators, which are zero in both.
    return a == 0 || std::memcmp(m_list, other.m_list, a) == 0;
}

void clIdList::Append(const clIdList& other) {
    if (IsEmpty() && other.IsEmpty()) return;
    UINT a = GetByteSize(), b = other.GetByteSize();
    // Builds the joined items in a scratch buffer because CopyBytes wants one contiguous source;
    // the result gets a single terminator after both lists.
    std::vector<unsigned char> bytes(a + b);
    if (a) std::memcpy(bytes.data(), m_list, a);
    if (b) std::memcpy(bytes.data() + a, other.m_list, b);
    Attach(CopyBytes(bytes.data(), a + b));
}

void clIdList::FromSpecialFolder(int csidl) {
    Release();
    LPITEMIDLIST list = nullptr;
    if (SUCCEEDED(SHGetFolderLocation(nullptr, csidl, nullptr, 0, &list))) m_list = list;
}

void clIdList::FromParsingName(const std::string& path) {
    Release();
    IShellFolder* desktop = nullptr;
    if (FAILED(SHGetDesktopFolder(&desktop)) || !desktop) return;
    wchar_t wide[MAX_PATH] = {};
    LPITEMIDLIST list = nullptr;
    // The path must fit in MAX_PATH wide characters; only S_OK keeps the list, and a list returned
    // with any other result is freed.
    if (ToWideInto(path, wide, MAX_PATH) &&
        desktop->ParseDisplayName(nullptr, nullptr, wide, nullptr, &list, nullptr) == S_OK)
        m_list = list;
    else if (list)
        CoTaskMemFree(list);
    desktop->Release();
}

void clIdList::FromHex(const std::string& text) {
    Release();
    const size_t n = text.size();
    if (n == 0 || n % 2 != 0) return;
    std::vector<unsigned char> bytes(n / 2);
    for (size_t i = 0; i < bytes.size(); ++i) {
        char pair[3] = {text[2 * i], text[2 * i + 1], 0};
        unsigned int v = 0;
        // A pair sscanf cannot read becomes 0; a pair with one valid leading digit such as "3z"
        // reads as 3.
        if (std::sscanf(pair, "%x", &v) != 1) v = 0;
        bytes[i] = static_cast<unsigned char>(v & 255);
    }
    // The text comes from a file the user may have edited: a list whose counts run past its end would
    // make every later walk of it read outside the allocation.
    int end = FindIdListTerminator(bytes.data(), bytes.size());
    if (end < 0) return;
    // Keeps the items up to the terminator found; bytes after it are dropped, and CopyBytes adds a
    // fresh terminator.
    m_list = CopyBytes(bytes.data(), static_cast<UINT>(end));
}

std::string clIdList::ToHex() const {
    std::string text;
    // Writes the terminator too, so the text round-trips through FromHex: items of 34 bytes give
    // 72 hex digits.
    const UINT total = GetTotalSize();
    const auto* p = reinterpret_cast<const unsigned char*>(m_list);
    char buf[3];
    for (UINT i = 0; i < total; ++i) {
        std::snprintf(buf, sizeof(buf), "%.2x", p[i]);
        text += buf;
    }
    return text;
}

clIdList clIdList::RecycleBinIdList() {
    // Filled on first success; a failed lookup is tried again next time.
    static clIdList cache;
    if (cache.IsEmpty()) cache.FromSpecialFolder(CSIDL_BITBUCKET);
    // Returns a copy, so callers own their list and the cache is never handed out.
    return cache;
}

DWORD clIdList::GetAttributes() const {
    if (!m_list) return 0;
    SHFILEINFOA info = {};
    // SHGFI_PIDL makes the first argument the list itself rather than a path; a 0 result and no
    // attributes both give 0, which IsValid reads as invalid.
    if (!SHGetFileInfoA(reinterpret_cast<LPCSTR>(m_list), 0, &info, sizeof(info),
                        SHGFI_PIDL | SHGFI_ATTRIBUTES))
        return 0;
    return info.dwAttributes;
}

bool clIdList::IsExecutableTarget() const {
    if (!m_list) return false;
    SHFILEINFOA info = {};
    return SHGetFileInfoA(reinterpret_cast<LPCSTR>(m_list), 0, &info, sizeof(info),
                          SHGFI_PIDL | SHGFI_EXETYPE) != 0;
}

std::string clIdList::GetDisplayName() const {
    if (!m_list) return std::string();
    SHFILEINFOA info = {};
    if (!SHGetFileInfoA(reinterpret_cast<LPCSTR>(m_list), 0, &info, sizeof(info),
                        SHGFI_PIDL | SHGFI_DISPLAYNAME))
        return std::string();
    return info.szDisplayName;
}

std::pair<std::string, std::string> clIdList::GetNames() const {
    std::pair<std::string, std::string> names;
    if (!m_list) return names;
    IShellFolder* parent = nullptr;
    LPCITEMIDLIST child = nullptr;
    // SHBindToParent gives the parent folder and the last item relative to it; child points into
    // m_list and is not freed here.
    if (FAILED(SHBindToParent(m_list, IID_IShellFolder, reinterpret_cast<void**>(&parent), &child)) ||
        !parent)
        return names;
    STRRET sr = {};
    if (SUCCEEDED(parent->GetDisplayNameOf(child, SHGDN_NORMAL, &sr))) names.first = StrRetText(sr, child);
    sr = {};
    if (SUCCEEDED(parent->GetDisplayNameOf(child, SHGDN_FORPARSING, &sr)))
        names.second = StrRetText(sr, child);
    parent->Release();
    return names;
}

std::string clIdList::GetParsingName() const {
    return GetNames().second;
}
