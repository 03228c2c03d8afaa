// The base of everything a group shows: common data, the virtual interface, the blink animation and
// the rectangle an item covers.
#pragma once
#include "items/IconSource.h"

#include <windows.h>
#include <gdiplus.h>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

class clIItemOwner;
class clLinkItem;
class clStackItem;
struct clLookSettings;

struct clPointD {
    double x = 0, y = 0;
};

struct clSizeD {
    double width = 0, height = 0;
};

// floor(v + 0.5): halves round up, also below zero.
int RoundHalfUp(double v);
// The rectangle of an item centred on pos: top-left (round(x - w / 2), round(y - h / 2)), size (round(w),
// round(h)).
RECT ItemRectAt(const clPointD& pos, const clSizeD& size);

class clItem {
public:
    clItem();
    virtual ~clItem();
    clItem(const clItem&) = delete;
    clItem& operator=(const clItem&) = delete;

    virtual clItem* Clone() const = 0;
    virtual void SetOwner(clIItemOwner* owner);
    virtual clIItemOwner* GetOwner() const;
    virtual void SetPosition(const clPointD& pos);
    virtual clPointD GetPosition() const;
    // Ignored while the item has its own size.
    virtual void SetSize(const clSizeD& size);
    virtual clSizeD GetSize() const;
    virtual bool HasOwnSize() const;
    virtual void SetHasOwnSize(bool hasOwnSize);
    virtual bool IsStack() const;
    virtual void SetAlpha(int alpha);
    virtual int GetAlpha() const;
    virtual void SetCaption(const std::string& caption);
    virtual std::string GetCaption() const;
    virtual void SetIconSource(const clIconSource& source);
    virtual clIconSource GetIconSource() const;
    virtual void ResetIcon();
    virtual void SetInFrame(bool inFrame);
    virtual bool IsInFrame() const;
    // Draws the item centred on c (which need not be its own position, e.g. for a reflection) at size and
    // alpha (which need not be its own either: a picture kept for another size), with the look the drawer
    // read for this picture. Draws from the arguments only, so the item's own state stays what the
    // interface thread reads.
    virtual void DrawShown(Gdiplus::Graphics& g, const clPointD& c, const clSizeD& size, int alpha,
                           const clLookSettings& look) = 0;
    // DrawShown at the item's own size and alpha.
    void DrawAt(Gdiplus::Graphics& g, const clPointD& c, const clLookSettings& look) {
        DrawShown(g, c, GetSize(), GetAlpha(), look);
    }
    // DrawAt at the item's own position.
    void Draw(Gdiplus::Graphics& g, const clLookSettings& look) { DrawAt(g, GetPosition(), look); }
    virtual bool IsRecycleBin() const;
    virtual bool IsDelimiter() const { return false; }
    // The drop-position placeholder a drag leaves in a group.
    virtual bool IsPlaceholder() const { return false; }
    // The item itself when it is a link or a stack, else null.
    virtual clLinkItem* AsLink() { return nullptr; }
    virtual clStackItem* AsStack() { return nullptr; }
    virtual void Refresh();

    // Three pulses on a short-lived thread; a blink already running is not restarted.
    void StartBlink();
    // Ends a running blink and waits for its thread; returns at once when idle.
    void StopBlink();
    bool IsBlinking() const { return m_blinkRunning != 0; }
    int GetBlinkPhase() const { return m_blinkPhase; }

    // The rectangle the item covers at its own position and size.
    RECT GetRect() const { return ItemRectAt(GetPosition(), GetSize()); }

    // Set whenever the item's look changes (blink steps, icon changes); cleared by drawing; the group
    // polls it from its render thread to decide whether to repaint.
    std::atomic<int32_t> needsRedraw{1};
    // Sets needsRedraw and wakes the render threads, which otherwise sleep until the next change.
    void RequestRedraw();

protected:
    clPointD m_position;
    clSizeD m_size;
    clIItemOwner* m_owner = nullptr;
    int32_t m_alpha = 255;
    std::string m_caption;
    clIconSource m_iconSource;
    int32_t m_hasOwnSize = 0;
    int32_t m_inFrame = 0;
    std::atomic<int32_t> m_blinkRunning{0};
    std::thread m_blinkThread;
    std::atomic<int32_t> m_blinkPhase{0};
};

// One blink: three cycles counting the phase 0..15 and back to 0, one step every kBlinkStepMs.
constexpr int kBlinkSteps = 96;
constexpr int kBlinkStepMs = 30;
// The phase shown at step 0..kBlinkSteps-1.
int BlinkPhaseAt(int step);
// The blink's step loop: before each step it checks running (and ends with phase 0 when it is clear),
// stores the phase, raises needsRedraw and calls sleep(kBlinkStepMs); at the end it clears running and phase.
void RunBlink(std::atomic<int32_t>& running, std::atomic<int32_t>& phase, std::atomic<int32_t>& needsRedraw,
              const std::function<void(int)>& sleep);

// Link items for the three kinds of target. They are defined together with clLinkItem (and
// clRecycleBinItem, which CreateIdListItem makes for the recycle bin's list, see IsRecycleBinIdList).
clLinkItem* CreateLinkItem(const std::string& path);
clLinkItem* CreateSpecialFolderItem(int csidl);
clLinkItem* CreateIdListItem(const clIdList& list);
// True when the list is byte for byte the recycle bin's list.
bool IsRecycleBinIdList(const clIdList& list);

// The item as a link or a stack; null for any other kind and for no item.
inline clLinkItem* AsLink(clItem* item) {
    return item ? item->AsLink() : nullptr;
}
inline const clLinkItem* AsLink(const clItem* item) {
    return item ? const_cast<clItem*>(item)->AsLink() : nullptr;
}
inline clStackItem* AsStack(clItem* item) {
    return item ? item->AsStack() : nullptr;
}
inline const clStackItem* AsStack(const clItem* item) {
    return item ? const_cast<clItem*>(item)->AsStack() : nullptr;
}
