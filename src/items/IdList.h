// An owned shell item identifier list, with its conversions to and from the hexadecimal text kept in
// groups.txt.
#pragma once
#include <windows.h>
#include <shlobj.h>
#include <string>
#include <utility>

class clIdList {
public:
    clIdList() = default;
    // Copies the given list (a null list gives an empty holder).
    explicit clIdList(LPCITEMIDLIST list);
    clIdList(const clIdList& other);
    clIdList(clIdList&& other) noexcept;
    clIdList& operator=(const clIdList& other);
    clIdList& operator=(clIdList&& other) noexcept;
    ~clIdList();

    bool IsEmpty() const { return m_list == nullptr; }
    // The raw list, still owned by the holder.
    LPITEMIDLIST Get() const { return m_list; }
    // Takes ownership of a list allocated with the COM task allocator.
    void Attach(LPITEMIDLIST list);
    void Release();

    // Sum of the items' byte counts without the terminator; 0 for an empty holder.
    UINT GetByteSize() const;
    // Byte size plus the 2-byte terminator, or 0 when the byte size is 0.
    UINT GetTotalSize() const;
    bool Equals(const clIdList& other) const;
    // This list's items followed by the other's.
    void Append(const clIdList& other);

    void FromSpecialFolder(int csidl);
    void FromParsingName(const std::string& path);
    // Gives an empty holder for an empty, odd-length or malformed text, or one holding an empty item.
    void FromHex(const std::string& text);
    std::string ToHex() const;

    static clIdList RecycleBinIdList();

    DWORD GetAttributes() const;
    bool IsValid() const { return GetAttributes() != 0; }
    bool IsExecutableTarget() const;
    std::string GetDisplayName() const;
    // The normal display name and the parsing name.
    std::pair<std::string, std::string> GetNames() const;
    std::string GetParsingName() const;

private:
    LPITEMIDLIST m_list = nullptr;
};

// Length of the items of a raw list up to (not including) its terminator; the list must be well formed.
UINT IdListByteSize(LPCITEMIDLIST list);
// The smallest item count accepted: the count itself and at least one byte of the item.
constexpr USHORT kSmallestIdItem = 3;
// Checks that bytes [0, size) hold items whose counts stay inside the buffer and end with a terminator, and
// that no item is empty (a count below kSmallestIdItem); returns the offset of the terminator, or -1 when
// they do not.
int FindIdListTerminator(const unsigned char* bytes, size_t size);
