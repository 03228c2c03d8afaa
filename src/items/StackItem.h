// Several link items under one slot of a group. In the group it shows its first member's picture with a
// small white marker under it; a click spreads the members out in the stack window.
#pragma once
#include "items/Item.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class clLinkItem;
struct clUngroupTarget;

class clStackItem : public clItem {
public:
    enum ShowMode : int32_t { kFollowSetting = -1, kVertical = 0, kHorizontal = 1, kFan = 2 };

    clStackItem();
    ~clStackItem() override;

    // A copy of the member list; the members stay owned by the stack.
    std::vector<clLinkItem*> GetItems() const;
    int32_t GetShowMode() const { return m_showMode; }
    void SetShowMode(int32_t mode) { m_showMode = mode; }
    // Adopts the item and puts it last at the link items' starting size; an item already in the stack
    // is left alone.
    void AddItem(clLinkItem* item);
    // The same at index (clamped to the list).
    void InsertItem(clLinkItem* item, int index);
    // Sends a file a drop moved into the files folder back to the desktop (through the owner group), then
    // deletes the member. When that move fails or is cancelled the member stays, with its file, and the
    // answer is false; false too for items that are not members. Without an owner group nothing can
    // move the file, so a member that holds one stays.
    bool RemoveItem(clLinkItem* item);
    // The same with an explicit destination for the file.
    bool RemoveItemTo(clLinkItem* item, const clUngroupTarget& target);
    // Takes the member out and deletes it; its file, wherever it is, is left alone.
    void DeleteMember(clLinkItem* item);

    clItem* Clone() const override;
    bool IsStack() const override { return true; }
    clStackItem* AsStack() override { return this; }
    void DrawShown(Gdiplus::Graphics& g, const clPointD& c, const clSizeD& size, int alpha,
                   const clLookSettings& look) override;

private:
    int32_t m_showMode = kFollowSetting;
    // Under m_itemsLock.
    int IndexOfLocked(const clLinkItem* item) const;

    std::vector<std::unique_ptr<clLinkItem>> m_items;
    // The render thread draws the first member while the interface thread may change the list.
    mutable std::mutex m_itemsLock;
};

// The size every member takes when it joins a stack.
constexpr double kStackMemberSize = 40;
