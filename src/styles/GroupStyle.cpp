/*
 * Loads a group style from a folder's style.ini: the group number, background and separator
 * pictures, the background's border offsets and widths, the reflection clip text and the caption
 * offset. Picture names are kept only when they resolve to a file inside the folder. The clip text
 * is parsed lazily on the first BuildReflectionClip and cached until ResetClip, which Load calls
 * first so that a reloaded style is parsed again. Coordinates in the style are given for a
 * 34-pixel reference and scaled by (iconSize + 10) / 34.
 */
#include "styles/GroupStyle.h"

#include "core/Settings.h"

#include <gdiplus.h>
#include <cmath>

namespace {

// Every scaled coordinate rounds half up.
int RoundHalfUp(double v) {
    // Negative halves round up too: -2.5 gives floor(-2.0) = -2.
    return static_cast<int>(std::floor(v + 0.5));
}

const char* const kKindFolders[kStyleKindCount] = {"line", "circle", "vertical"};

bool IsFile(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Reads one value the way the system's profile reader does, into a buffer of 512 bytes.
std::string ReadProfileText(const std::string& ini, const char* section, const char* key) {
    // A missing key gives the empty default, and a longer value comes back cut to fit the buffer.
    char buffer[512] = {};
    GetPrivateProfileStringA(section, key, "", buffer, sizeof(buffer), ini.c_str());
    return buffer;
}

void ReadProfileInt(const std::string& ini, const char* section, const char* key, int32_t& field) {
    std::string text = ReadProfileText(ini, section, key);
    // A missing or empty key leaves the field with the value it already had.
    if (!text.empty()) field = ParseStyleInt(text.c_str());
}

void RemoveAll(std::string& text, const std::string& what) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at))
        text.erase(at, what.size());
}

// The integers after a clip keyword: every keyword and blank removed, then split at each comma.
std::vector<int32_t> ClipIntegers(const std::string& text, const std::string& keyword) {
    // Example: "polyline 1, 2,3" becomes "1,2,3" and gives {1, 2, 3}. Text with no comma at all
    // gives an empty list, even if it holds one number.
    std::string rest = text;
    RemoveAll(rest, keyword);
    RemoveAll(rest, " ");
    std::vector<int32_t> values;
    if (rest.find(',') == std::string::npos) return values;
    size_t start = 0;
    for (;;) {
        size_t comma = rest.find(',', start);
        values.push_back(ParseStyleInt(rest.substr(start, comma - start).c_str()));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return values;
}

// The full form of a path as Windows resolves it, or empty.
std::string FullPath(const std::string& path) {
    char buffer[MAX_PATH * 2] = {};
    // The return value is the needed size when the buffer is too small, so anything not below the
    // buffer size is taken as failure.
    const DWORD n = GetFullPathNameA(path.c_str(), sizeof(buffer), buffer, nullptr);
    return n > 0 && n < sizeof(buffer) ? std::string(buffer, n) : std::string();
}

// The named picture, when it stays inside the folder also after Windows has resolved both.
std::string ContainedSkinFile(const std::string& folderPath, const std::string& name) {
    const std::string joined = SkinFilePath(folderPath, name);
    if (joined.empty()) return joined;
    const std::string folder = FullPath(folderPath), full = FullPath(joined);
    // The full picture path must be longer than the full folder path and begin with it, compared
    // case-insensitively. A name that climbs out of the folder after resolution is refused.
    if (folder.empty() || full.size() <= folder.size() ||
        CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, folder.c_str(), static_cast<int>(folder.size()),
                       full.c_str(), static_cast<int>(folder.size())) != CSTR_EQUAL)
        return std::string();
    return joined;
}

} // namespace

std::string SkinFilePath(const std::string& folderPath, const std::string& name) {
    // Rejects names that are empty, hold a drive colon or start with a slash. Each component
    // between slashes must be non-empty and not only dots and blanks, so "a//b", "..\x", "a/ /b"
    // and a trailing slash all fail. The result is folderPath and name joined with no separator
    // added, the same way Load builds the style.ini path.
    if (name.empty() || folderPath.empty() || name.find(':') != std::string::npos || name[0] == '\\' ||
        name[0] == '/')
        return std::string();
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("\\/", start);
        if (end == std::string::npos) end = name.size();
        const std::string part = name.substr(start, end - start);
        if (part.empty() || part.find_first_not_of(". ") == std::string::npos) return std::string();
        start = end + 1;
    }
    return folderPath + name;
}

bool IsStyleKind(int kind) {
    return kind >= 0 && kind < kStyleKindCount;
}

const char* StyleKindFolder(int kind) {
    // An out-of-range kind gives an empty folder name instead of indexing the table.
    return IsStyleKind(kind) ? kKindFolders[kind] : "";
}

int32_t ParseStyleInt(const char* text) {
    return ParseSettingsInt(text);
}

int ScaleReferencePixels(int32_t v, int iconSize) {
    // Example: iconSize 48 and v 10 give 58 * 10 / 34 = 17.06, which rounds to 17. An icon size of
    // 24 keeps values unchanged.
    return RoundHalfUp((iconSize + 10) * (v / 34.0));
}

double ReferenceScale(int iconSize) {
    return (iconSize + 10) / 34.0;
}

clClipFigure ParseClipText(const std::string& text) {
    clClipFigure figure;
    if (text.find("polyline") != std::string::npos) {
        std::vector<int32_t> values = ClipIntegers(text, "polyline");
        // Three points at the least; a lone trailing x gets y = 0.
        if (values.size() >= 6) {
            // Example: seven values gain a trailing 0 and make four points, while six make three.
            if (values.size() % 2) values.push_back(0);
            for (size_t i = 0; i < values.size(); i += 2)
                figure.points.push_back(POINT{values[i], values[i + 1]});
            figure.kind = kClipPolyline;
        }
    }
    // Ellipse is checked after polyline, so a text naming both becomes an ellipse when it has at
    // least four values.
    if (text.find("ellipse") != std::string::npos) {
        std::vector<int32_t> values = ClipIntegers(text, "ellipse");
        if (values.size() >= 4) {
            for (int i = 0; i < 4; ++i)
                figure.insets[i] = values[i];
            figure.kind = kClipEllipse;
        }
    }
    return figure;
}

std::vector<POINT> PlaceClipPoints(const std::vector<POINT>& points, const RECT& reference, double scale) {
    std::vector<POINT> placed;
    placed.reserve(points.size());
    for (const POINT& p : points) {
        // A negative coordinate is measured from the right or bottom edge. With reference
        // {0,0,100,50} and scale 2, point (-5, 3) lands at (90, 6).
        LONG x = RoundHalfUp(p.x * scale) + (p.x < 0 ? reference.right : reference.left);
        LONG y = RoundHalfUp(p.y * scale) + (p.y < 0 ? reference.bottom : reference.top);
        placed.push_back(POINT{x, y});
    }
    return placed;
}

RECT PlaceClipEllipse(const int32_t insets[4], const RECT& reference, double scale) {
    // Each inset moves its own side inward by the scaled amount, in the order left, top, right,
    // bottom.
    return RECT{
        reference.left + RoundHalfUp(insets[0] * scale), reference.top + RoundHalfUp(insets[1] * scale),
        reference.right - RoundHalfUp(insets[2] * scale), reference.bottom - RoundHalfUp(insets[3] * scale)};
}

bool clGroupStyle::Load(const std::string& folderPath) {
    const std::string ini = folderPath + "style.ini";
    if (!IsFile(ini)) return false;
    // Fields whose keys are missing keep the values they had before this call. Only the parsed
    // clip is cleared, so a changed clip text is parsed again.
    ResetClip();

    ReadProfileInt(ini, "StyleGroup", "group", groupNumber);
    std::string image = ReadProfileText(ini, "background", "image");
    // A style names its own pictures only: one reaching elsewhere leaves the style without a background.
    if (!image.empty()) backgroundImagePath = ContainedSkinFile(folderPath, image);
    ReadProfileInt(ini, "background", "left_offset", leftOffset);
    ReadProfileInt(ini, "background", "top_offset", topOffset);
    ReadProfileInt(ini, "background", "right_offset", rightOffset);
    ReadProfileInt(ini, "background", "bottom_offset", bottomOffset);
    ReadProfileInt(ini, "background", "left_width", leftWidth);
    ReadProfileInt(ini, "background", "top_height", topHeight);
    ReadProfileInt(ini, "background", "right_width", rightWidth);
    ReadProfileInt(ini, "background", "bottom_height", bottomHeight);
    std::string separator = ReadProfileText(ini, "separator", "image");
    if (!separator.empty()) separatorImagePath = ContainedSkinFile(folderPath, separator);
    std::string clip = ReadProfileText(ini, "reflection", "clip_path");
    if (!clip.empty()) {
        clipText = clip;
        hasReflectionClip = 1;
    }
    ReadProfileInt(ini, "Name", "bottom_offset", captionBottomOffset);

    // This checks whatever backgroundImagePath holds, including an earlier value when the image
    // key is empty. Without a background file the style fails and its reflection clip is switched
    // off.
    if (!IsFile(backgroundImagePath)) {
        hasReflectionClip = 0;
        return false;
    }
    return true;
}

void clGroupStyle::ResetClip() {
    clipParsed = 0;
    clipPoints.clear();
    for (int32_t& inset : clipInsets)
        inset = 0;
}

void clGroupStyle::EnsureClipParsed() {
    // The figure is parsed once per ResetClip. Text that gives no figure leaves the points and
    // insets cleared, and clipKind is set to kClipNone.
    if (clipParsed) return;
    clClipFigure figure = ParseClipText(clipText);
    clipKind = figure.kind;
    if (figure.kind == kClipNone) {
        ResetClip();
    } else {
        clipPoints = figure.points;
        for (int i = 0; i < 4; ++i)
            clipInsets[i] = figure.insets[i];
    }
    clipParsed = 1;
}

bool clGroupStyle::BuildReflectionClip(Gdiplus::GraphicsPath& path, const RECT& reference, double scale) {
    EnsureClipParsed();
    if (clipKind == kClipPolyline) {
        std::vector<POINT> placed = PlaceClipPoints(clipPoints, reference, scale);
        if (placed.size() < 3) return false;
        path.StartFigure();
        // Each point is joined to the next, and the last is joined back to the first, closing the
        // outline.
        for (size_t i = 0; i < placed.size(); ++i) {
            const POINT& a = placed[i];
            const POINT& b = placed[(i + 1) % placed.size()];
            path.AddLine(static_cast<INT>(a.x), a.y, b.x, b.y);
        }
        path.CloseFigure();
        return true;
    }
    if (clipKind == kClipEllipse) {
        RECT r = PlaceClipEllipse(clipInsets, reference, scale);
        path.AddEllipse(static_cast<INT>(r.left), r.top, r.right - r.left, r.bottom - r.top);
        return true;
    }
    return false;
}

int32_t clGroupStyle::CaptionBottomOffset() const {
    // A built-in style always uses an offset of 10, whatever was loaded.
    return builtIn ? 10 : captionBottomOffset;
}
