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
    // Starts a repaint with a w x h scratch picture, items drawn in look.
    void Begin(int w, int h, const clLookSettings& look);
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
    clLookSettings m_look;
    // The corner an item (drawn or restored) covers, and the corner that may hold pixels that are not clear.
    int m_regionW = 0, m_regionH = 0, m_usedW = 0, m_usedH = 0;
    std::unordered_map<clItem*, Kept> m_kept;
    Kept* m_current = nullptr;
};

// Items (and their reflections) blended onto the group picture. An item without a frame is one picture
// blended onto the group picture, and so is a reflection, so each is drawn once, where it stands, onto a
// clear layer of the picture's size, and the part of the layer it covers is kept while the item stays put and
// looks the same; repaints blend that part back: the same pixels without scaling, recolouring and reflecting
// the picture again. (Drawing happens at the item's own place because GDI+'s scaling rounds differently at
// other places.) Framed items are several blends and are drawn as they are.
class clItemLayers {
public:
    // Starts a repaint of picture with items drawn in look; context names whatever else the drawing depends
    // on (the reflection clip), and a different one forgets all kept layers.
    void Begin(clBitmap& picture, const clLookSettings& look, const std::string& context = std::string());
    // Draws item at its own position onto the group picture, whose Graphics is g.
    void Draw(clItem* item, Gdiplus::Graphics& g);
    // True when the item stands and looks as when its layers were kept; asked once per item and repaint,
    // before any of its parts is blended.
    bool Unchanged(clItem* item);
    // Blends part (0 or 1) of the item, drawn within area by draw(layer Graphics) when not kept.
    template <class Draw> void Blend(clItem* item, int part, bool unchanged, const RECT& area, Draw draw) {
        Part& kept = m_kept[item].parts[part];
        if (unchanged && kept.valid) {
            Put(kept);
        } else {
            Clear(area, kept);
            {
                Gdiplus::Graphics lg(m_layer.GetMemoryDC());
                draw(lg);
                lg.Flush(Gdiplus::FlushIntentionSync);
            }
            Keep(kept);
        }
        BlendOnto(kept);
    }
    // Forgets the items the repaint did not draw.
    void End();

private:
    struct Part {
        // The part of the picture the drawing covers.
        int left = 0, top = 0, right = 0, bottom = 0;
        std::vector<uint32_t> pixels;
        bool valid = false;
    };
    struct Kept {
        double x = 0, y = 0, w = 0, h = 0;
        int alpha = 0, blinking = 0, phase = 0;
        clLookSettings settings;
        Part parts[2];
        bool used = false;
    };

    void Clear(const RECT& area, Part& part);
    void Keep(Part& part);
    void Put(const Part& part);
    void BlendOnto(const Part& part);

    std::unordered_map<clItem*, Kept> m_kept;
    std::string m_context;
    clLookSettings m_look;
    clBitmap m_layer;
    clBitmap* m_picture = nullptr;
};

// The layer context of repaints with reflections under clip (when clipped): the clip's figure.
std::string ReflectionContext(Gdiplus::GraphicsPath& clip, bool clipped);
// The part of the picture an item of w x h centred at c and its reflection below it may cover.
RECT ReflectedItemArea(const clPointD& c, double w, double h);
