// Painting pieces the layouts share: the caption picture, the reflection scratch picture and the
// conversions between GDI+ and the group picture.
#pragma once
#include "items/Bitmap.h"
#include "items/ItemLook.h"

#include <windows.h>
#include <gdiplus.h>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class clItem;

// The caption band below a named line or circle group: caption height 14 plus 5.
constexpr int kCaptionHeight = 14;
constexpr int kCaptionBand = kCaptionHeight + 5;

// The group name in white with a soft dark shadow, rendered once and blended onto the group picture.
class clGroupCaption {
public:
    // Makes the picture again when the name differs from the last one, or (when widthMatters) the picture
    // width does.
    void Update(const std::string& name, int pictureWidth, bool widthMatters);
    // Blends the caption centred at the bottom of target, bottomOffset pixels above its lower edge.
    void DrawOnto(clBitmap& target, int bottomOffset) const;
    int GetCaptionWidth() const { return m_captionWidth; }
    const clBitmap& GetPicture() const { return m_picture; }

private:
    void Make(const std::string& name, int pictureWidth);

    std::string m_drawnCaption;
    int m_drawnWidth = 0;
    bool m_made = false;
    int m_captionWidth = 0;
    clBitmap m_picture;
};

// The picture each item is drawn into, at (w / 2, h / 2), before it and its reflection are blended onto the
// group picture. Most repaints show most items at the sizes they had before, so the upright and reflected
// pixels of every item are kept and copied back instead of drawn again, and only the corner the last item
// used is cleared rather than the whole picture.
class clReflectionScratch {
public:
    // Starts a repaint with a w x h scratch picture.
    void Begin(int w, int h);
    // Leaves item, size w x h, drawn alone in the scratch picture, and returns the picture.
    Gdiplus::Bitmap* Upright(clItem* item, double w, double h);
    // Turns the picture Upright left into the item's reflection: with reflect the first time, from the
    // kept pixels afterwards.
    template <class Reflect> Gdiplus::Bitmap* Reflected(Reflect reflect) {
        if (!m_current->reflectedKept) {
            reflect(m_bitmap.get());
            m_current->reflectedKept = Keep(m_current->reflected);
        } else {
            Restore(m_current->reflected);
        }
        return m_bitmap.get();
    }
    // Forgets the items the repaint did not draw.
    void End();

private:
    struct Look {
        double w = 0, h = 0;
        int alpha = 0, inFrame = 0, blinking = 0, phase = 0;
        clLookSettings settings;
        bool operator==(const Look& o) const;
    };
    struct Kept {
        Look look;
        std::vector<uint32_t> upright, reflected;
        bool reflectedKept = false, used = false;
    };

    bool Keep(std::vector<uint32_t>& pixels);
    void Restore(const std::vector<uint32_t>& pixels);
    void ClearUsed();

    std::unique_ptr<Gdiplus::Bitmap> m_bitmap;
    // The corner an item (drawn or restored) covers, and the corner that may hold pixels that are not clear.
    int m_regionW = 0, m_regionH = 0, m_usedW = 0, m_usedH = 0;
    std::unordered_map<clItem*, Kept> m_kept;
    Kept* m_current = nullptr;
};

// Items drawn straight onto the group picture. An item without a frame is one picture blended onto the
// group picture, so it is drawn once onto a clear layer and that layer, kept while the item looks the same,
// is blended where the item stands: the same pixels, without scaling and recolouring the picture every
// repaint. Framed items are several blends and are drawn as they are.
class clItemLayers {
public:
    void Begin();
    // Draws item at its own position onto the group picture, whose Graphics is g.
    void Draw(clItem* item, Gdiplus::Graphics& g, clBitmap& picture);
    // Forgets the items the repaint did not draw.
    void End();

private:
    struct Kept {
        double x = 0, y = 0, w = 0, h = 0;
        int alpha = 0, blinking = 0, phase = 0;
        // The part of the picture the item covers.
        int left = 0, top = 0, right = 0, bottom = 0;
        std::vector<uint32_t> pixels;
        bool used = false;
    };

    std::unordered_map<clItem*, Kept> m_kept;
    clBitmap m_layer;
};

// ANSI text (the program's strings) as UTF-16 for GDI+.
std::wstring WidenAnsi(const std::string& text);
