// Painting pieces the layouts share: the caption picture and what names the reflection clip.
#pragma once
#include "items/Bitmap.h"

#include <windows.h>
#include <gdiplus.h>
#include <string>

// The caption band below a named line or circle group: caption height 14 plus 5.
constexpr int kCaptionHeight = 14;
constexpr int kCaptionBand = kCaptionHeight + 5;

// The group name in white with a soft dark shadow, rendered once and blended onto the group picture.
class clGroupCaption {
public:
    // Makes the picture again when the name differs from the last one, or (when widthMatters) the picture
    // width does, or the DPI changed; true when it did.
    bool Update(const std::string& name, int pictureWidth, bool widthMatters);
    // The caption is drawn at dpi from the next Update on.
    void SetDpi(unsigned dpi) {
        if (dpi != m_dpi) m_made = false;
        m_dpi = dpi;
    }
    // Blends the caption centred at the bottom of target, bottomOffset pixels above its lower edge, only
    // within area.
    void DrawOnto(clBitmap& target, int bottomOffset, const RECT& area) const;
    int GetCaptionWidth() const { return m_captionWidth; }
    const clBitmap& GetPicture() const { return m_picture; }

private:
    void Make(const std::string& name, int pictureWidth);

    std::string m_drawnCaption;
    int m_drawnWidth = 0;
    bool m_made = false;
    int m_captionWidth = 0;
    unsigned m_dpi = 96;
    clBitmap m_picture;
};

// What names the reflection clip (when clipped): its figure; a different name makes the clip mask again.
std::string ReflectionContext(Gdiplus::GraphicsPath& clip, bool clipped);
