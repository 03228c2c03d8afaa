/*
 * Keeps one list of styles per layout kind, built-in styles first and then the folder styles, and
 * hands them out. Load clears every list and fills it again. Find is a linear search by exact name
 * that returns the first match, and FindStyle and ApplyStyle build on it: one copies the match,
 * the other gives the renderer the match or the fallback.
 */
#include "styles/StyleLibrary.h"

#include "styles/StyleRenderer.h"

namespace {

clGroupStyle MakeBuiltIn(const char* name, int32_t group, int32_t offset) {
    clGroupStyle style;
    style.name = name;
    style.groupNumber = group;
    // The same inset goes on all four sides, e.g. vertical "Internal1" is inset 5 everywhere.
    style.leftOffset = style.topOffset = style.rightOffset = style.bottomOffset = offset;
    style.builtIn = 1;
    return style;
}

} // namespace

std::vector<clGroupStyle> BuiltInStyles(int kind) {
    switch (kind) {
    case kStyleKindLine:
        return {MakeBuiltIn("Circle Stand", -1, 0), MakeBuiltIn("Internal1", -2, 0),
                MakeBuiltIn("Internal2", -3, 0)};
    case kStyleKindCircle:
        return {MakeBuiltIn("Circle Stand", -1, 0)};
    case kStyleKindVertical:
        return {MakeBuiltIn("Internal1", -1, 5), MakeBuiltIn("Internal2", -2, 4)};
    default:
        return {};
    }
}

std::vector<clGroupStyle> LoadFolderStyles(const std::string& stylesFolder, int kind) {
    std::vector<clGroupStyle> styles;
    if (!IsStyleKind(kind)) return styles;
    // E.g. a styles folder "styles" and kind 2 give "styles\vertical\"; Load then gets each
    // subfolder with a trailing backslash.
    const std::string kindFolder = stylesFolder + "\\" + StyleKindFolder(kind) + "\\";
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((kindFolder + "*.*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return styles;
    do {
        const std::string entry = found.cFileName;
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || entry == "." || entry == "..") continue;
        clGroupStyle style;
        // A folder whose Load fails is skipped, and one that loads takes its folder name.
        if (style.Load(kindFolder + entry + "\\")) {
            style.name = entry;
            styles.push_back(style);
        }
    } while (FindNextFileA(find, &found));
    FindClose(find);
    return styles;
}

clStyleLibrary::clStyleLibrary(const std::string& stylesFolder) : m_stylesFolder(stylesFolder) {
    m_fallback.builtIn = 1;
}

void clStyleLibrary::Load() {
    for (std::vector<clGroupStyle>& list : m_styles)
        list.clear();
    // Built-ins are put in before folder styles, so a folder style sharing a built-in's name is
    // never found by name.
    for (int kind = 0; kind < kStyleKindCount; ++kind)
        m_styles[kind] = BuiltInStyles(kind);
    for (int kind = 0; kind < kStyleKindCount; ++kind) {
        std::vector<clGroupStyle> folderStyles = LoadFolderStyles(m_stylesFolder, kind);
        m_styles[kind].insert(m_styles[kind].end(), folderStyles.begin(), folderStyles.end());
    }
}

bool clStyleLibrary::StylesOfKind(int kind, std::vector<const clGroupStyle*>& out) const {
    out.clear();
    if (!IsStyleKind(kind)) return false;
    for (const clGroupStyle& style : m_styles[kind])
        out.push_back(&style);
    return true;
}

// Does no kind check; every caller checks IsStyleKind first, because kind indexes m_styles
// directly.
const clGroupStyle* clStyleLibrary::Find(int kind, const std::string& name) const {
    for (const clGroupStyle& style : m_styles[kind])
        if (style.name == name) return &style;
    return nullptr;
}

bool clStyleLibrary::FindStyle(int kind, const std::string& name, clGroupStyle& out) const {
    if (!IsStyleKind(kind)) return false;
    if (const clGroupStyle* style = Find(kind, name)) out = *style;
    // Returns true for any known kind, even when no style matched.
    return true;
}

bool clStyleLibrary::ApplyStyle(int kind, const std::string& name, clStyleRenderer& renderer) const {
    if (!IsStyleKind(kind)) return false;
    const clGroupStyle* style = Find(kind, name);
    // The fallback is a blank built-in record.
    renderer.SetActiveStyle(kind, style ? *style : m_fallback);
    return true;
}
