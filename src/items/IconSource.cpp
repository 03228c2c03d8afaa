/*
 * Keeps an icon source's fields consistent with its kind: each setter first resets every field, so
 * only the fields of the chosen kind hold values, and the queries read just those fields.
 */
#include "items/IconSource.h"

namespace {

bool EqualsNoCase(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    // Both strings must end together: "ab" against "abc" stops the loop with b[2] still 'c', so
    // the result is false.
    return i == a.size() && b[i] == 0;
}

} // namespace

void clIconSource::Reset() {
    kind = kFile;
    source.clear();
    iconIndex = 0;
    specialFolder = 0;
    idList.Release();
}

void clIconSource::SetSpecialFolder(int32_t csidl) {
    Reset();
    kind = kSpecialFolder;
    specialFolder = csidl;
}

void clIconSource::SetIdList(const clIdList& list) {
    clIdList copy(list); // the list may be our own
    Reset();
    kind = kIdList;
    idList = std::move(copy);
}

bool clIconSource::IsEmpty() const {
    switch (kind) {
    case kFile:
        return source.empty();
    case kSpecialFolder:
        return false;
    case kIdList:
        return idList.IsEmpty();
    default:
        return true;
    }
}

bool clIconSource::IsExecutable() const {
    if (kind != kFile || source.empty()) return false;
    // rfind takes the last dot, so "setup.exe.txt" yields ".txt" and is not executable.
    size_t dot = source.rfind('.');
    if (dot == std::string::npos) return false;
    std::string ext = source.substr(dot);
    return EqualsNoCase(ext, ".exe") || EqualsNoCase(ext, ".dll");
}
