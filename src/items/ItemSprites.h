// The finished pictures of a group's items (icon, plate, glass, contour, reflection), kept as premultiplied
// pixels per size and composed onto the group picture without GDI+. GDI+ draws an item only when it shows a
// look not seen before; while the magnification or a turn changes sizes every frame, in-between sizes are
// scaled from one picture drawn at the largest size the layout gives.
#pragma once
#include "items/ItemLook.h"
#include "items/PixelCompose.h"

#include <windows.h>
#include <gdiplus.h>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class clBitmap;
class clItem;

// How far past its box an item's drawing may reach (anti-aliased plate and contour edges).
constexpr int kSpriteMargin = 3;

class clItemSprites {
public:
    enum Reflection { kReflectHalf, kReflectFull };

    // Starts a repaint of picture with items drawn in look; largest is the largest width or height an item
    // takes in the layout.
    void Begin(clBitmap& picture, const clLookSettings& look, double largest);
    // The figure reflections are clipped to (null: none); the mask is made again only when context, which
    // names the figure, or the picture size differs from the last call.
    void SetReflectionClip(Gdiplus::GraphicsPath* clip, const std::string& context);
    // Shows the item at its place (blended by Compose, in the order of these calls).
    void DrawUpright(clItem* item);
    // Shows the item's reflection (w x h pixels of its box, turned as kind says) with its top-left at (x,
    // y), within the reflection clip.
    void DrawReflection(clItem* item, Reflection kind, int x, int y, int w, int h);
    // Forgets the items the repaint did not draw.
    void End();
    // After End: blends what the repaint showed, only within area; the picture there must hold the
    // background. A repaint that composes only ChangedRect() over the picture of the last one gives the
    // picture a whole repaint would.
    void Compose(const RECT& area);
    // After End: the part of the picture where the items' pixels may differ from the last repaint's (the old
    // and new places of every item that moved, looks different, came, went or changed its turn in the
    // drawing order); the whole picture when the clip or the picture size changed. Empty when nothing did.
    RECT ChangedRect() const { return m_changed; }
    // After End: some item was shown scaled from its picture at the largest size.
    bool ShowsScaled() const { return m_showsScaled; }
    // The next repaint draws items exactly that it would show scaled again at the same size.
    void SettleNext() { m_settle = true; }
    // The picture's pixels were made anew (even at the size it had): the next repaint changes all of it.
    void PictureRemade() { m_wholeChanged = true; }

private:
    struct Look {
        double w = 0, h = 0;
        int alpha = 0, inFrame = 0, blinking = 0, phase = 0;
        clLookSettings settings;
        bool operator==(const Look& o) const;
    };
    struct Sprite {
        Look look;
        clPixelPicture picture;
        // The item's box starts here in the picture.
        int boxX = 0, boxY = 0;
        bool valid = false;
        // Counts every making of the pixels, so a repaint can tell a picture that changed in place.
        uint64_t version = 0, reflectionVersion = 0;
        clPixelPicture reflection;
        int reflectionKind = -1, reflectionW = 0, reflectionH = 0;
    };
    // Where an item's pictures went in one repaint.
    struct Placed {
        RECT upright = {0, 0, 0, 0}, reflection = {0, 0, 0, 0};
        uint64_t uprightVersion = 0, reflectionVersion = 0;
        int alpha = 0, order = -1;
        bool operator==(const Placed& o) const;
    };
    struct Entry {
        Placed last, now;
        Sprite exact[2];
        int nextExact = 0;
        Sprite source, scaled;
        // The source averaged down to half its size, for sizes below half of it.
        clPixelPicture half;
        uint64_t halfVersion = 0;
        bool used = false;
    };

    Look LookOf(clItem* item) const;
    // The picture that shows item now, and the alpha to blend it with.
    Sprite& Resolve(clItem* item, int& alpha);
    void DrawExact(clItem* item, const Look& look, Sprite& out);
    void MakeMask(Gdiplus::GraphicsPath* clip);

    void NoteChange(const RECT& r);
    // Keeps the blend of picture at (x, y) for Compose and notes the item's turn and alpha; returns where
    // the item's pictures go in this repaint.
    Placed& Show(clItem* item, const clPixelPicture& picture, int x, int y, int alpha, bool masked);

    // One blend of a repaint, kept until Compose.
    struct Blend {
        const clPixelPicture* picture;
        int x, y, alpha;
        bool masked;
    };
    std::vector<Blend> m_blends;

    std::unordered_map<clItem*, Entry> m_entries;
    uint64_t m_versions = 0;
    int m_order = 0;
    RECT m_changed = {0, 0, 0, 0};
    bool m_wholeChanged = true;
    bool m_showsScaled = false, m_settle = false;
    int m_lastW = -1, m_lastH = -1;
    clLookSettings m_look;
    double m_largest = 0;
    clBitmap* m_picture = nullptr;
    clPixelView m_target;
    clPixelMask m_mask;
    std::string m_maskContext;
    int m_maskW = -1, m_maskH = -1;
    bool m_clipped = false, m_lastClipped = false;
    // The item resolved last, so its reflection uses the same picture.
    clItem* m_currentItem = nullptr;
    Sprite* m_current = nullptr;
    int m_currentAlpha = 255;
    // Where GDI+ draws an item before its pixels are kept.
    std::unique_ptr<clBitmap> m_scratch;
};
