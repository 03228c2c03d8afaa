// A group: the ordered, owned list of items with the settings that decide how it is laid out and drawn.
// The three layouts derive from clGroup and give it geometry and painting.
#pragma once
#include "groups/GroupHost.h"
#include "groups/GroupPaint.h"
#include "groups/GroupPlaces.h"
#include "items/Bitmap.h"
#include "items/Item.h"
#include "items/ItemLook.h"
#include "items/ItemOwner.h"
#include "items/ItemSprites.h"
#include "styles/GroupStyle.h"
#include "styles/StyleRenderer.h"

#include <windows.h>
#include <gdiplus.h>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TiXmlElement;
class clIGroupEnvironment;
struct clItemRecord;

// Hint placement and orientation constants of the layouts.
enum : int { kHintAboveItem = 0, kHintBelowWindow = 1, kHintAboveGroup = 2, kHintBesideGroup = 3 };
// The gap between neighbouring items of a row or column, in 96-DPI units.
constexpr int kItemSpacing = 5;

class clGroup : public clIItemOwner {
public:
    explicit clGroup(clIGroupEnvironment& environment);
    virtual ~clGroup();
    clGroup(const clGroup&) = delete;
    clGroup& operator=(const clGroup&) = delete;

    virtual void DeleteAllItems();
    virtual std::string GetTypeName() const = 0;
    virtual int GetLayoutIndex() const = 0;
    virtual void SetWindow(clIGroupHost* window);
    virtual clIGroupHost* GetWindow() const;
    virtual void SetName(const std::string& name);
    virtual std::string GetName() const;
    virtual void SetPositionLocked(int locked);
    virtual int IsPositionLocked() const;
    // 0 stays 0, every other value becomes -1 (follow the global icon size).
    virtual void SetIconSizeMode(int mode);
    virtual int GetIconSizeMode() const;
    virtual void SetOwnIconSize(int size);
    // The effective icon size S, in 96-DPI units as settings and the store keep it.
    int GetIconSize() const override;
    // S in pixels at the group's DPI.
    int GetIconPixels() const;
    // The DPI the group is drawn at (its window's); a change lays the group out again at the new size.
    void SetDpi(unsigned dpi);
    unsigned GetDpi() const override { return m_dpi; }
    // A length in 96-DPI units as pixels at the group's DPI.
    int Scaled(int length96) const;
    virtual void SetStyle(const clGroupStyle& style);
    virtual clGroupStyle GetStyle() const;
    // 0 stays 0, every other value becomes -1 (draw with the active style of the layout kind).
    virtual void SetStyleMode(int mode);
    virtual int GetStyleMode() const;
    virtual void SetFrameMode(int followGlobal);
    virtual int GetFrameMode() const;
    virtual void SetShowFrame(int show);
    virtual int GetShowFrame() const;
    virtual void SetReflectionMode(int followGlobal);
    virtual int GetReflectionMode() const;
    virtual void SetShowReflection(int show);
    virtual int GetShowReflection() const;
    virtual int GetItemCount() const;
    // Adopts the item and puts it last. The caller stops the window's rendering around it.
    virtual void AppendItem(clItem* item);
    // Adopts the item and puts it at index (clamped to the list); the caller stops the window's rendering.
    void InsertItem(clItem* item, int index);
    // Deletes the item; an item that is not in the list is left alone.
    virtual void RemoveItem(clItem* item);
    // Moves a file that a drop took into the files folder back to the desktop, then removes the item;
    // 1 when the item left the group. When the file cannot go back (the move failed or was cancelled)
    // the item stays and the answer is 0; a stack then keeps just the members whose files stayed.
    virtual int UngroupItem(clItem* item);
    // Puts newItem in oldItem's place (oldItem is not deleted); 0 when oldItem is not in the list.
    virtual int ReplaceItem(clItem* oldItem, clItem* newItem);
    // Ungroups every item; the number of items kept because their files could not go back.
    virtual int UngroupAllItems();
    // Appends a placeholder unless the list has one; with a size, the placeholder keeps that size.
    virtual void EnsurePlaceholder(const clSizeD* size = nullptr);
    virtual void RemovePlaceholders();
    virtual clItem* FindPlaceholder() const;
    int GetOrientation() const override;
    // clIItemOwner
    bool ReleaseMember(clItem* member, const clUngroupTarget& target) override;
    HWND GetOwnerWindow() const override;
    // The desktop and the files folder of the environment's settings.
    clUngroupTarget UngroupTarget() const override;
    clIGroupEnvironment& Environment() const { return m_environment; }
    virtual int IsBackgroundAt(const clPointD& p);
    // Places every item; with a point, magnifies the items near it.
    virtual void Layout(const clPointD* point) = 0;
    virtual void Relayout();
    // The window's new size arrived: the picture takes the size the group needs and items are placed anew.
    virtual void OnResize(const RECT& rect);
    // (0, 0, width, height) of the picture the group needs now.
    virtual RECT GetSize() = 0;
    virtual clSizeD GetMagnifiedCellSize() = 0;
    // Hit test in picture coordinates.
    virtual clItem* ItemAt(const clPointD& p) = 0;
    virtual int GetHintPlacement() const;
    virtual int NeedsRepaint() const;
    virtual void MarkModified();
    virtual void Paint() = 0;
    virtual void OnHover(UINT keyFlags, const clPointD& p);
    virtual void OnWheel(int delta);
    virtual void OnMouseLeave();
    virtual void MovePlaceholder(const clPointD& p);
    virtual void MarkBackgroundChanged();
    virtual int RefreshRecycleBins();

    // The group store's content of this group (defined with the store reader and writer).
    std::string SaveToText();
    void LoadFromText(const std::string& text);
    void SaveToElement(TiXmlElement* element);
    void LoadFromElement(TiXmlElement* element);
    // The same with the items made from their records by makeItem (null: the record is left out).
    void LoadFromElement(TiXmlElement* element, const std::function<clItem*(const clItemRecord&)>& makeItem);

    // Keeps the group's centre in place after its size changed from oldSize.
    void Recentre(const RECT& oldSize);
    void SetBatchMode(int batch);
    int GetBatchMode() const { return m_batchMode; }

    // The ungroup operations with an explicit destination (the virtual ones use UngroupTarget).
    int UngroupItemTo(clItem* item, const clUngroupTarget& target);
    int UngroupAllItemsTo(const clUngroupTarget& target);

    // Item list access for the window, the drag controller and the context menu.
    // The items in list order; the group keeps owning them.
    std::vector<clItem*> GetItems() const;
    clItem* GetItem(int index) const;
    // -1 when the item is not in the list.
    int IndexOf(const clItem* item) const;
    // The place of the stack holding member and the member's place in it; false when no stack here has it.
    bool FindStackMember(const clItem* member, int& index, int& memberIndex) const;

    int GetOwnIconSize() const { return m_ownIconSize; }
    // The own background image loaded for an own folder style; null otherwise.
    Gdiplus::Image* GetOwnBackgroundImage() const { return m_ownBackgroundImage.get(); }
    // Derived on/off values from the group's own choices and the global settings.
    // The height of the caption band under a named group, in pixels; 0 without a name.
    int CaptionBand() const;
    bool IsFrameOn() const;
    bool IsReflectionOn() const;
    int IsModified() const { return m_modified; }
    int IsBackgroundChanged() const { return m_backgroundChanged; }
    clBitmap& GetPicture() { return m_picture; }
    // The part of the picture the last Paint may have changed; the window presents only that part.
    RECT GetChangedRect() const { return m_changedRect; }
    // True when the last Paint showed items scaled from a larger picture while they changed size; once they
    // stand still, SettleItems asks for a repaint that draws them exactly.
    bool ShowsScaledItems() const { return m_sprites.ShowsScaled(); }
    void SettleItems();
    // The window's paint lock, or null without a window.
    clPaintLock* GetPaintLock() const;
    // Where the user left the group on each arrangement of monitors; user-interface thread only.
    clGroupPlaces& Places() { return m_places; }

protected:
    // Sets modified and wakes the render thread.
    void SetModified();
    // How items look now, from the settings.
    clLookSettings ItemLook() const;
    // The style in use: the active style of the layout kind in global mode, else the own style.
    const clGroupStyle& StyleInUse() const;
    bool StyleInUseIsBuiltIn() const;
    bool StyleInUseHasReflectionClip() const;
    // (0, 0, w, h) of the window when there is one, else of the picture.
    RECT WindowOrPictureRect() const;
    // The figure reflections are drawn in for a picture of pw x ph (the caption band left out); false
    // when the style in use gives none (built-in styles draw no reflections).
    bool ReflectionClip(int styleKind, int pw, int ph, Gdiplus::GraphicsPath& clip) const;
    // Hands m_sprites (after its Begin) the reflection clip for the picture; the figure is built again only
    // when the background was drawn again, which every change the figure depends on makes happen (style,
    // DPI, the picture's size and with it the icon size and the caption band).
    void ApplyReflectionClip(int styleKind);
    // The style kind a layout without reflections names to PaintItems.
    static constexpr int kNoReflections = -1;
    // Whether a layout shows a named group's name under it; kToWidth: the caption is made again also
    // when the picture's width changed.
    enum class CaptionUse { kNone, kShown, kToWidth };
    // A layout's Paint: the background; the items of order (back to front) at their places, each followed
    // by its reflection (ShowReflection) when the group shows reflections and the style in use clips them
    // (styleKind names whose clip); the caption as the layout uses it; then only the part of the picture
    // that changed is composed again and presented. largest is the largest width or height an item takes
    // in the layout.
    void PaintItems(const std::vector<clItem*>& order, double largest, int styleKind, CaptionUse caption);
    // Hands m_sprites the item's reflection where the layout puts it.
    virtual void ShowReflection(clItem* item) { (void)item; }
    // Makes the background picture again when the style or the picture's size changed.
    void PrepareBackground();
    // Ends a Paint whose items went to m_sprites (after its End): only where the picture changed (all of it
    // when whole), the background is copied back and the items blended again. Returns that part, which the
    // window presents.
    RECT ComposeChanged(bool whole);
    void ResizePicture(int w, int h);
    // Where a folder style's image and a built-in figure are drawn in the picture.
    virtual void GetBackgroundRects(RECT& image, RECT& builtIn);
    // Gives the picture the size the group needs now and asks for a repaint.
    void FitPictureToSize();
    // Sets every item's in-frame flag to the group's frame-on value.
    void ApplyFrameToItems();
    // Reorders the list: a < b shifts a+1..b toward the front; b < a shifts b..a-1 toward the back; the
    // entry from a lands at b.
    void MoveEntry(int a, int b);
    // Whether the placeholder at index a passes the stack target at index b for the pointer p (1) or a drop
    // there goes into the stack (0).
    virtual int StackMoveRule(const clPointD& p, clItem* target, int a, int b);

    clIGroupEnvironment& m_environment;
    clBitmap m_picture;
    clBitmap m_backgroundCache;
    std::string m_name;
    int32_t m_positionLocked = 0;
    clIGroupHost* m_window = nullptr;
    std::vector<std::unique_ptr<clItem>> m_items;
    std::atomic<int32_t> m_modified{1};
    int32_t m_iconSizeMode = -1;
    int32_t m_ownIconSize = 24;
    std::unique_ptr<Gdiplus::Image> m_ownBackgroundImage;
    // The skin in use scaled to the group's DPI, kept while only the group's size changes.
    clScaledSkin m_scaledSkin;
    clGroupStyle m_ownStyle;
    int32_t m_styleMode = -1;
    std::atomic<int32_t> m_backgroundChanged{1};
    // Made again after every drawing of the background.
    struct ReflectionClipKept {
        std::unique_ptr<Gdiplus::GraphicsPath> figure; // null: not clipped
        std::string context;
        bool made = false;
    } m_reflectionClip;
    RECT m_changedRect = {0, 0, 0, 0};
    clItemSprites m_sprites;
    bool m_captionShown = false;
    clGroupCaption m_caption;
    int32_t m_frameFollowsGlobal = 1;
    int32_t m_showFrame = 0;
    int32_t m_reflectionFollowsGlobal = 1;
    int32_t m_showReflection = 1;
    int32_t m_batchMode = 0;
    std::atomic<unsigned> m_dpi{96};
    clGroupPlaces m_places;
    // Where the store put the group: what a group without a window (read and written back by a tool)
    // writes again.
    POINT m_readPosition = {0, 0};
};

// Items sorted by width (or height), smallest first; the list given is sorted, the group's own stays
// untouched.
std::vector<clItem*> SortedByWidth(std::vector<clItem*> items);
std::vector<clItem*> SortedByHeight(std::vector<clItem*> items);
// Hover magnification of one item size: grows linearly from s toward s * magnified / base as the distance
// d falls below radius, rounded half up and made even; s itself when d >= radius.
double MagnifiedSize(double s, double d, double magnified, double base, double radius);
// Magnifies the items (sorted smallest first) within 0.7 cells of p, their distance measured from the
// item centre less reach pixels (7 at 96 DPI); the items keep their aspect square.
void MagnifyItemsNear(const std::vector<clItem*>& sortedSmallestFirst, const clPointD& p, double magnified,
                      double cell, double reach = 7);
// The box centre +- size / 2 contains p strictly on both axes.
bool BoxContains(const clItem* item, const clPointD& p);
// The last item of a list sorted smallest first whose box contains p: magnified items win over neighbours.
clItem* LargestItemAt(const std::vector<clItem*>& sortedSmallestFirst, const clPointD& p);
// The group that holds the item; null when a stack or nothing holds it.
clGroup* OwnerGroup(const clItem* item);
