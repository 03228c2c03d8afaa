#include "items/StackItem.h"
#include "core/DpiScale.h"
#include "core/OwnedView.h"
#include "items/ItemOwner.h"
#include "items/ItemLook.h"
#include "items/LinkItem.h"

#include <algorithm>
#include <climits>

clStackItem::clStackItem() = default;

clStackItem::~clStackItem() = default;

std::vector<clLinkItem*> clStackItem::GetItems() const {
    std::lock_guard<std::mutex> hold(m_itemsLock);
    return PlainPointers(m_items);
}

int clStackItem::IndexOfLocked(const clLinkItem* item) const {
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].get() == item) return static_cast<int>(i);
    return -1;
}

void clStackItem::AddItem(clLinkItem* item) {
    InsertItem(item, INT_MAX);
}

void clStackItem::InsertItem(clLinkItem* item, int index) {
    if (!item) return;
    {
        std::lock_guard<std::mutex> hold(m_itemsLock);
        if (IndexOfLocked(item) >= 0) return;
        item->SetSize({kStackMemberSize, kStackMemberSize});
        const int at = std::max(0, std::min(index, static_cast<int>(m_items.size())));
        m_items.emplace(m_items.begin() + at, item);
    }
    RequestRedraw();
}

bool clStackItem::RemoveItem(clLinkItem* item) {
    // Without an owner no file can move, whatever the target says.
    return RemoveItemTo(item, GetOwner() ? GetOwner()->UngroupTarget() : clUngroupTarget());
}

bool clStackItem::RemoveItemTo(clLinkItem* item, const clUngroupTarget& target) {
    {
        std::lock_guard<std::mutex> hold(m_itemsLock);
        if (IndexOfLocked(item) < 0) return false;
    }
    if (clIItemOwner* owner = GetOwner()) {
        // The member is not in the group's own list, so the group only puts its file back.
        if (!owner->ReleaseMember(item, target)) return false;
    } else if (!item->GetSourcePath().empty() && item->GetSourcePath() != item->GetPath()) {
        return false;
    }
    DeleteMember(item);
    return true;
}

void clStackItem::DeleteMember(clLinkItem* item) {
    std::unique_ptr<clLinkItem> gone;
    {
        // Taken out under the lock so a drawing render thread is done with it before it goes.
        std::lock_guard<std::mutex> hold(m_itemsLock);
        const int index = IndexOfLocked(item);
        if (index < 0) return;
        gone = std::move(m_items[index]);
        m_items.erase(m_items.begin() + index);
    }
    gone.reset();
    RequestRedraw();
}

clItem* clStackItem::Clone() const {
    auto* copy = new clStackItem();
    for (clLinkItem* member : GetItems()) {
        std::unique_ptr<clItem> clone(member->Clone());
        if (clLinkItem* link = ::AsLink(clone.get())) {
            clone.release();
            copy->AddItem(link);
        }
    }
    copy->SetCaption(m_caption);
    copy->SetShowMode(m_showMode);
    return copy;
}

void clStackItem::DrawShown(Gdiplus::Graphics& g, const clPointD& c, const clSizeD& size, int alpha,
                            const clLookSettings& look) {
    std::lock_guard<std::mutex> hold(m_itemsLock);
    const double w = size.width, h = size.height;
    const int x = RoundHalfUp(c.x - w / 2);
    const int y = RoundHalfUp(c.y - h / 2);
    // An empty stack always shows its plate and contour, so it can be found and dropped onto.
    const bool frame = IsInFrame() || m_items.empty();
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    // Corners, lines, insets and the marker are as large on the screen as the DPI makes everything else.
    const float k = LookScale(look);
    if (frame) DrawItemPlate(g, x, y, w, h, alpha, look.itemColor, k);
    const int inset = FrameInset(look);
    const int side = RoundHalfUp(2 * k);
    const Gdiplus::Rect icon = frame ? Gdiplus::Rect(RoundHalfUp(x + inset), RoundHalfUp(y + inset),
                                                     RoundHalfUp(w - 2 * inset), RoundHalfUp(h - 2 * inset))
                                     : Gdiplus::Rect(RoundHalfUp(x + side), RoundHalfUp(y),
                                                     RoundHalfUp(w - 2 * side), RoundHalfUp(h - 2 * side));
    if (!m_items.empty()) m_items.front()->DrawPictureInto(g, icon, alpha);
    if (frame && look.glass) DrawItemGlass(g, x, y, w, h, alpha, k);
    if (frame) DrawItemContour(g, x, y, w, h, alpha, look.itemContourColor, k);

    // The marker: a small white downward triangle centred just under the icon.
    const float top = static_cast<float>(icon.Y + icon.Height) + k;
    const float cx = static_cast<float>(icon.X + icon.Width / 2);
    Gdiplus::GraphicsPath marker;
    marker.AddLine(cx - 3 * k, top, cx + 3 * k, top);
    marker.AddLine(cx + 3 * k, top, cx, top + 2 * k);
    marker.AddLine(cx, top + 2 * k, cx - 3 * k, top);
    const Gdiplus::Color white(static_cast<BYTE>(std::clamp(alpha, 0, 255)), 255, 255, 255);
    Gdiplus::Pen pen(white, k);
    Gdiplus::SolidBrush brush(white);
    g.DrawPath(&pen, &marker);
    g.FillPath(&brush, &marker);
    needsRedraw = 0;
}
