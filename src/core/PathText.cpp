/*
 * Normalises Windows path text without touching the disk, and builds comparisons on the result.
 * NormalisedPath splits off a root with SplitRoot, resolves the parts after it and joins them
 * again. SamePath, LiesInFolder, LiesDirectlyIn and ParentFolder all work on normalised text, so
 * two spellings of one path get the same answer.
 */
#include "core/PathText.h"

#include <windows.h>

#include <vector>

namespace {

// The part of a path that ".." never climbs above: "C:", "\\server\share" or "" for a rooted or
// relative path; rest is what follows it.
void SplitRoot(const std::string& path, std::string& root, std::string& rest) {
    // A colon as second character makes a drive root whether or not a backslash follows: "C:x"
    // gives root "C:" and rest "x".
    if (path.size() >= 2 && path[1] == ':') {
        root = path.substr(0, 2);
        rest = path.substr(2);
        return;
    }
    if (path.compare(0, 2, "\\\\") == 0) {
        // "\\server\share": both names belong to the root.
        size_t end = path.find('\\', 2);
        // With only "\\server" there is no second backslash; end stays npos and the whole path
        // becomes the root.
        if (end != std::string::npos) end = path.find('\\', end + 1);
        root = path.substr(0, end);
        rest = end == std::string::npos ? std::string() : path.substr(end);
        return;
    }
    root.clear();
    rest = path;
}

std::string WithoutTrailingDotsAndSpaces(std::string part) {
    // "..." and "  " would vanish whole; Windows keeps such parts as they are only as "." and "..".
    while (!part.empty() && (part.back() == '.' || part.back() == ' '))
        part.pop_back();
    return part;
}

} // namespace

std::string NormalisedPath(std::string path) {
    for (char& c : path)
        if (c == '/') c = '\\';
    std::string root, rest;
    SplitRoot(path, root, rest);
    const bool rooted = !rest.empty() && rest[0] == '\\';
    std::vector<std::string> parts;
    size_t start = 0;
    // Runs until start passes the end, so the last part is handled without a trailing backslash;
    // empty parts from doubled or trailing separators are skipped.
    while (start <= rest.size()) {
        size_t end = rest.find('\\', start);
        if (end == std::string::npos) end = rest.size();
        const std::string raw = rest.substr(start, end - start);
        start = end + 1;
        if (raw.empty() || raw == ".") continue;
        // With nothing to climb, ".." is dropped under any root and kept only in a plain relative
        // path: "\a\..\.." gives "\" and "a\..\..\b" gives "..\b".
        if (raw == "..") {
            if (!parts.empty() && parts.back() != "..")
                parts.pop_back();
            else if (!rooted && root.empty())
                parts.push_back(raw);
            continue;
        }
        const std::string part = WithoutTrailingDotsAndSpaces(raw);
        if (!part.empty()) parts.push_back(part);
    }
    std::string out = root;
    // A drive root gets its backslash before parts even when the input had none: "C:a" becomes
    // "C:\a".
    if (rooted || (!root.empty() && root.size() == 2 && !parts.empty())) out += '\\';
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out += '\\';
        out += parts[i];
    }
    // A drive's root keeps its backslash; nothing else ends in one.
    if (out.size() == 2 && out[1] == ':' && rooted) out += '\\';
    return out;
}

bool SamePath(const std::string& a, const std::string& b) {
    const std::string na = NormalisedPath(a), nb = NormalisedPath(b);
    return na.size() == nb.size() && lstrcmpiA(na.c_str(), nb.c_str()) == 0;
}

bool LiesInFolder(const std::string& path, const std::string& folder) {
    const std::string p = NormalisedPath(path);
    std::string f = NormalisedPath(folder);
    if (f.empty()) return false;
    if (f.back() == '\\') f.pop_back(); // a drive's root
    // Needs a backslash right after the folder and at least one character after it. With
    // "C:\files", "C:\files\a" passes while "C:\filesX" and "C:\files" do not; "C:\" is cut to
    // "C:", so "C:\a" passes.
    if (p.size() <= f.size() + 1 || p[f.size()] != '\\') return false;
    return lstrcmpiA(p.substr(0, f.size()).c_str(), f.c_str()) == 0;
}

bool LiesDirectlyIn(const std::string& path, const std::string& folder) {
    if (!LiesInFolder(path, folder)) return false;
    const std::string p = NormalisedPath(path);
    std::string f = NormalisedPath(folder);
    if (!f.empty() && f.back() == '\\') f.pop_back();
    // No further backslash after the folder's separator means exactly one level down.
    return p.find('\\', f.size() + 1) == std::string::npos;
}

std::string LastPathPart(const std::string& path) {
    std::string trimmed = path;
    for (char& c : trimmed)
        if (c == '/') c = '\\';
    // Trailing separators go but one character stays: "a\b\" gives "b" and "C:\" gives "C:".
    while (trimmed.size() > 1 && trimmed.back() == '\\')
        trimmed.pop_back();
    const size_t slash = trimmed.find_last_of('\\');
    return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

std::string ParentFolder(const std::string& path) {
    std::string p = NormalisedPath(path);
    // A normalised path ends in a backslash only as "C:\" or "\", neither of which has a parent.
    if (!p.empty() && p.back() == '\\') return std::string();
    const size_t slash = p.find_last_of('\\');
    if (slash == std::string::npos) return std::string();
    std::string parent = p.substr(0, slash);
    // A parent of just "C:" becomes the drive root "C:\".
    if (parent.size() == 2 && parent[1] == ':') parent += '\\';
    // "\\server\share" alone is a root, not a folder inside one.
    if (parent.size() < 2 || parent == "\\") return std::string();
    return parent;
}

bool NameSurvivesWindows(const std::string& name) {
    // Also refuses names Windows would trim: "a." or "a " would name "a".
    if (name.empty() || name == "." || name == "..") return false;
    return name.back() != '.' && name.back() != ' ';
}
