/*
 * Turns a folder path into a comparison key in five steps: convert to UTF-16, use backslashes,
 * resolve to a full path, expand short names where the path exists, then drop doubled and trailing
 * backslashes and upper-case it. The containment test, the work-folder hash and the instance mutex
 * name are all built on that key, so every spelling of one folder gives the same answer. The
 * temporary-folder helpers gather the user's temp locations and test a program folder against
 * them. The write probe walks up to the nearest existing folder and tries a throwaway file there.
 */
#include "core/WorkFolderIdentity.h"
#include "core/WideText.h"

#include <windows.h>

#include <cstdio>

namespace {

// Deeper than any real path: the walk up to an existing folder ends there whatever it meets.
const int kMaxDepth = 512;

// Two calls: the first asks for the size, the second fills the buffer. On any failure, or if the
// path grew between the calls, the input comes back unchanged rather than empty.
std::wstring FullPath(const std::wstring& path) {
    const DWORD n = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (n == 0) return path;
    std::wstring full(n, L'\0');
    const DWORD written = GetFullPathNameW(path.c_str(), n, &full[0], nullptr);
    if (written == 0 || written >= n) return path;
    full.resize(written);
    return full;
}

// Unlike FullPath, this returns empty on failure, and WithLongNames reads that as "this part does
// not exist".
std::wstring LongPath(const std::wstring& path) {
    const DWORD n = GetLongPathNameW(path.c_str(), nullptr, 0);
    if (n == 0) return std::wstring();
    std::wstring longer(n, L'\0');
    const DWORD written = GetLongPathNameW(path.c_str(), &longer[0], n);
    if (written == 0 || written >= n) return std::wstring();
    longer.resize(written);
    return longer;
}

// Matches "C:" or "C:\" only; a longer path, or one with no colon at index 1, is not a root.
bool IsDriveRoot(const std::wstring& path) {
    return (path.size() == 2 || (path.size() == 3 && path[2] == L'\\')) && path[1] == L':';
}

// Long names for the part that exists; a folder not made yet keeps its own last parts as written.
std::wstring WithLongNames(const std::wstring& full) {
    // Trace: for C:\LONGNA~1\New\Sub where only C:\LONGNA~1 exists, the tail grows to "\New\Sub"
    // and the result is the long name of C:\LONGNA~1 followed by "\New\Sub".
    std::wstring head = full, tail;
    for (int depth = 0; depth < kMaxDepth && !head.empty(); ++depth) {
        const std::wstring longer = LongPath(head);
        if (!longer.empty()) {
            // A head that ends in a backslash, such as "C:\", loses the tail's leading one, so
            // "C:\" joined with "\New" gives "C:\New".
            if (!tail.empty() && !longer.empty() && longer.back() == L'\\') return longer + tail.substr(1);
            return longer + tail;
        }
        if (IsDriveRoot(head)) break;
        const size_t cut = head.find_last_of(L'\\');
        // No separator, or only a leading one, leaves nothing shorter to try.
        if (cut == std::wstring::npos || cut == 0) break;
        tail = head.substr(cut) + tail;
        head.resize(cut);
        // "C:" alone means the current folder on that drive, so the root is asked for as "C:\".
        if (head.size() == 2 && head[1] == L':') head += L'\\';
    }
    return full;
}

std::string ToAnsiString(const std::wstring& text) {
    return ToAnsi(text.c_str());
}

// A length outside 1..MAX_PATH+1 is treated as a failure and gives an empty string.
std::wstring TempPathOfSystem() {
    wchar_t buf[MAX_PATH + 2] = {};
    const DWORD n = GetTempPathW(MAX_PATH + 1, buf);
    return n > 0 && n <= MAX_PATH + 1 ? std::wstring(buf, n) : std::wstring();
}

// An unset variable, or one of 1024 characters or more, gives empty and is skipped by
// TemporaryFolders.
std::wstring Environment(const wchar_t* name) {
    wchar_t buf[1024] = {};
    const DWORD n = GetEnvironmentVariableW(name, buf, 1024);
    return n > 0 && n < 1024 ? std::wstring(buf, n) : std::wstring();
}

} // namespace

std::wstring FolderKey(const std::string& path) {
    std::wstring wide = ToWide(path);
    if (wide.empty()) return wide;
    for (wchar_t& c : wide)
        if (c == L'/') c = L'\\';
    // Slashes are replaced first because the walk and IsDriveRoot only know backslashes.
    std::wstring key = WithLongNames(FullPath(wide));
    // Doubled separators name the same folder; a UNC path keeps its two leading ones.
    std::wstring single;
    // The i > 1 test keeps indexes 0 and 1, so "\\server\share" keeps its leading pair while
    // "C:\a\\b" becomes "C:\a\b".
    for (size_t i = 0; i < key.size(); ++i)
        if (!(key[i] == L'\\' && i > 1 && key[i - 1] == L'\\')) single += key[i];
    // "C:\" ends up as "C:", the two-character form that IsDriveRoot also accepts.
    while (!single.empty() && single.back() == L'\\')
        single.pop_back();
    if (!single.empty()) CharUpperBuffW(&single[0], static_cast<DWORD>(single.size()));
    return single;
}

bool IsSameOrInsideFolder(const std::string& path, const std::string& folder) {
    const std::wstring inner = FolderKey(path), outer = FolderKey(folder);
    // An unconvertible path never matches, not even itself.
    if (inner.empty() || outer.empty()) return false;
    if (inner == outer) return true;
    // The backslash check stops "C:\WORK2" from counting as inside "C:\WORK".
    return inner.size() > outer.size() && inner.compare(0, outer.size(), outer) == 0 &&
           inner[outer.size()] == L'\\';
}

uint64_t WorkFolderHash(const std::string& workFolder) {
    // FNV-1a over the key's UTF-16 units: stable across processes and builds, unlike std::hash.
    uint64_t hash = 14695981039346656037ull;
    // Each UTF-16 unit is fed in two bytes, low byte first, so the hash depends only on the key's
    // units.
    for (wchar_t c : FolderKey(workFolder)) {
        for (int shift = 0; shift < 16; shift += 8) {
            hash ^= (static_cast<uint64_t>(c) >> shift) & 0xFF;
            hash *= 1099511628211ull;
        }
    }
    return hash;
}

std::string InstanceMutexName(const std::string& workFolder) {
    char name[64] = {};
    // Zero-padded to 16 hex digits, the name has a fixed length well inside the 64-character
    // buffer. "Local\" places the mutex in the session's own namespace.
    std::snprintf(name, sizeof(name), "Local\\Tessaly.WorkFolder.%016llx",
                  static_cast<unsigned long long>(WorkFolderHash(workFolder)));
    return name;
}

std::vector<std::string> TemporaryFolders() {
    std::vector<std::string> folders;
    // Repeats are kept when two sources name one folder; the loop in IsTemporaryProgramFolder only
    // pays an extra comparison for them.
    for (const std::wstring& folder : {TempPathOfSystem(), Environment(L"TEMP"), Environment(L"TMP")})
        if (!folder.empty()) folders.push_back(ToAnsiString(folder));
    return folders;
}

bool IsTemporaryProgramFolder(const std::string& programFolder, const std::vector<std::string>& tempFolders) {
    for (const std::string& temp : tempFolders) {
        // A whole drive set as the temporary folder says nothing about a program on it.
        if (IsDriveRoot(FolderKey(temp))) continue;
        if (IsSameOrInsideFolder(programFolder, temp)) return true;
    }
    return false;
}

bool FolderTakesNewFiles(const std::string& folder) {
    std::wstring existing = FullPath(ToWide(folder));
    // Example: for D:\data\new\sub where only D:\data exists, the probe goes into D:\data\.
    for (int depth = 0; depth < kMaxDepth && !existing.empty(); ++depth) {
        const DWORD attributes = GetFileAttributesW(existing.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES) {
            // A file where the folder should be: the folder can never be made.
            if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
            break;
        }
        const size_t cut = existing.find_last_of(L'\\');
        // No separator left means no part of the path exists.
        if (cut == std::wstring::npos) return false;
        existing.resize(cut);
    }
    if (existing.empty()) return false;
    if (existing.back() != L'\\') existing += L'\\';
    // The process id, tick count and attempt number make each name unlikely to clash. A clash
    // moves on to the next name; any other error means the folder refuses new files, and four
    // clashes also give false.
    for (int attempt = 0; attempt < 4; ++attempt) {
        wchar_t name[80] = {};
        swprintf(name, 80, L"~tessaly-write-test-%lu-%lu-%d.tmp", GetCurrentProcessId(), GetTickCount(),
                 attempt);
        const std::wstring probe = existing + name;
        // CREATE_NEW never opens an existing file, so the probe cannot touch one that is already
        // there.
        HANDLE file = CreateFileW(
            probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
            FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            if (GetLastError() == ERROR_FILE_EXISTS) continue;
            return false;
        }
        // Some media accept the name but not the bytes (full, or write-protected behind a cache).
        const char byte = 0;
        DWORD written = 0;
        const bool wrote = WriteFile(file, &byte, 1, &written, nullptr) && written == 1;
        CloseHandle(file);
        DeleteFileW(probe.c_str());
        return wrote;
    }
    return false;
}
