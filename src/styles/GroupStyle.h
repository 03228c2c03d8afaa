// One group skin: drawn by code (built in) or a folder holding style.ini and a background image that is
// stretched around the group by nine-slice scaling. Also the style.ini number rules and the reflection clip.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>
#include <vector>

namespace Gdiplus {
class GraphicsPath;
}

// Layout kinds as the styles know them; anything else is refused by every style operation.
enum : int { kStyleKindLine = 0, kStyleKindCircle = 1, kStyleKindVertical = 2, kStyleKindCount = 3 };
bool IsStyleKind(int kind);
// Subfolder of the styles folder for a kind ("line", "circle", "vertical"); empty for an unknown kind.
const char* StyleKindFolder(int kind);

enum : int32_t { kClipNone = 0, kClipPolyline = 1, kClipEllipse = 2 };

// A style.ini number: leading blanks, optional sign, digits up to the first other character; 0 otherwise.
int32_t ParseStyleInt(const char* text);
// Reference pixels are pixels at icon size 24; at icon size S a value v becomes (S + 10) * (v / 34), half up.
int ScaleReferencePixels(int32_t v, int iconSize);
// The factor the layouts hand to BuildReflectionClip: (S + 10) / 34.
double ReferenceScale(int iconSize);

// The figure a "clip_path" text describes, in unscaled reference pixels.
struct clClipFigure {
    int32_t kind = kClipNone;
    std::vector<POINT> points;        // polyline: at least 3
    int32_t insets[4] = {0, 0, 0, 0}; // ellipse: left, top, right, bottom
};
clClipFigure ParseClipText(const std::string& text);
// Places polyline points on a reference rectangle: non-negative values count from the left/top edge,
// negative ones from the right/bottom edge.
std::vector<POINT> PlaceClipPoints(const std::vector<POINT>& points, const RECT& reference, double scale);
// The rectangle the clip ellipse is inscribed in.
RECT PlaceClipEllipse(const int32_t insets[4], const RECT& reference, double scale);

// A picture a style.ini names (image=), joined to the style's folder (which ends with a backslash); empty
// when the name could reach outside that folder: a parent step (or any part made of dots and blanks,
// which Windows trims to one), a leading slash, a drive, a server or a stream (any colon).
std::string SkinFilePath(const std::string& folderPath, const std::string& name);

class clGroupStyle {
public:
    // Fills the record from folderPath + "style.ini" (folderPath ends with a backslash). Fails when there is
    // no style.ini (record untouched) or no file at the resolved background image path.
    bool Load(const std::string& folderPath);
    void ResetClip();
    // Parses the clip text once per record; a text that fails to parse is not tried again.
    void EnsureClipParsed();
    // Adds the reflection figure to the path; false when the style has no valid figure.
    bool BuildReflectionClip(Gdiplus::GraphicsPath& path, const RECT& reference, double scale);
    int32_t CaptionBottomOffset() const;

    bool operator==(const clGroupStyle& other) const { return name == other.name; }
    bool operator!=(const clGroupStyle& other) const { return name != other.name; }

    std::string name;
    std::string backgroundImagePath;
    std::string separatorImagePath;
    int32_t groupNumber = 0;
    int32_t leftOffset = 0, topOffset = 0, rightOffset = 0, bottomOffset = 0;
    int32_t leftWidth = 0, topHeight = 0, rightWidth = 0, bottomHeight = 0;
    int32_t builtIn = 0;
    int32_t hasReflectionClip = 0;
    std::string clipText;
    int32_t captionBottomOffset = 0;
    int32_t clipKind = kClipNone;
    int32_t clipParsed = 0;
    std::vector<POINT> clipPoints;
    int32_t clipInsets[4] = {0, 0, 0, 0};
};
