// Every style of every layout kind: the built-in ones first, then the folder styles found at start.
#pragma once
#include "styles/GroupStyle.h"

#include <string>
#include <vector>

class clStyleRenderer;

class clStyleLibrary {
public:
    // An empty library over a styles folder of its own (no trailing backslash); Load fills it.
    explicit clStyleLibrary(const std::string& stylesFolder);

    void Load();
    // Out list gets one pointer per style of the kind, in list order; false for an unknown kind.
    bool StylesOfKind(int kind, std::vector<const clGroupStyle*>& out) const;
    // Copies the first style of the kind named exactly so; out stays as it was when none is.
    bool FindStyle(int kind, const std::string& name, clGroupStyle& out) const;
    // Makes the named style (or, when none has that name, the fallback) the active one of its kind.
    bool ApplyStyle(int kind, const std::string& name, clStyleRenderer& renderer) const;

    const clGroupStyle& Fallback() const { return m_fallback; }
    const std::string& StylesFolder() const { return m_stylesFolder; }

private:
    const clGroupStyle* Find(int kind, const std::string& name) const;

    std::string m_stylesFolder;
    clGroupStyle m_fallback;
    std::vector<clGroupStyle> m_styles[kStyleKindCount];
};

// The code-drawn styles of a kind, in their fixed order; empty for an unknown kind.
std::vector<clGroupStyle> BuiltInStyles(int kind);
// The folder styles of a kind below a styles folder, in the order the folder enumeration returns them.
std::vector<clGroupStyle> LoadFolderStyles(const std::string& stylesFolder, int kind);
