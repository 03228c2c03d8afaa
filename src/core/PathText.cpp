#include "core/PathText.h"

#include <windows.h>

std::string NormalisedPath(std::string path) {
    for (char& c : path)
        if (c == '/') c = '\\';
    while (path.size() > 1 && path.back() == '\\')
        path.pop_back();
    return path;
}

bool SamePath(const std::string& a, const std::string& b) {
    const std::string na = NormalisedPath(a), nb = NormalisedPath(b);
    return na.size() == nb.size() && lstrcmpiA(na.c_str(), nb.c_str()) == 0;
}

bool LiesInFolder(const std::string& path, const std::string& folder) {
    const std::string p = NormalisedPath(path), f = NormalisedPath(folder);
    if (f.empty() || p.size() <= f.size() + 1 || p[f.size()] != '\\') return false;
    return lstrcmpiA(p.substr(0, f.size()).c_str(), f.c_str()) == 0;
}

bool LiesDirectlyIn(const std::string& path, const std::string& folder) {
    const std::string p = NormalisedPath(path), f = NormalisedPath(folder);
    return LiesInFolder(p, f) && p.find('\\', f.size() + 1) == std::string::npos;
}

std::string LastPathPart(const std::string& path) {
    const std::string trimmed = NormalisedPath(path);
    const size_t slash = trimmed.find_last_of('\\');
    return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}
