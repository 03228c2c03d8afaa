/*
 * Keeps an ordered list of owned items, lays them out, magnifies the ones near the pointer, finds
 * items under a point and renders them into an off-screen picture over a cached background. The
 * host window, when set, supplies the paint lock shared with the render thread: methods change
 * layout, name or style under that lock and call SetModified after it, which sets m_modified and
 * signals the render. Changes that may resize the group take the size first and hand it to
 * Recentre. Settings, styles and ungrouping come from the environment given at construction.
 */
#include "groups/Group.h"

#include "core/DpiScale.h"
#include "core/OwnedView.h"
#include "core/Settings.h"
#include "groups/GroupEnvironment.h"
#include "groups/GroupItemKinds.h"
#include "groups/GroupPaint.h"
#include "items/PlainItems.h"
#include "core/RenderSignal.h"
#include "styles/StyleRenderer.h"

#include <algorithm>
#include <cmath>

namespace {

double Distance(const clPointD& a, const clPointD& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace

// Stable, so items of equal width keep their list order.
std::vector<clItem*> SortedByWidth(std::vector<clItem*> items) {
    std::stable_sort(items.begin(), items.end(),
                     [](clItem* a, clItem* b) { return a->GetSize().width < b->GetSize().width; });
    return items;
}

std::vector<clItem*> SortedByHeight(std::vector<clItem*> items) {
    // Among equally tall items the delimiters go first, so a hit test walking from the largest down finds
    // the ordinary items before a delimiter whose box reaches over them.
    std::stable_sort(items.begin(), items.end(), [](clItem* a, clItem* b) {
        double ha = a->GetSize().height, hb = b->GetSize().height;
        if (ha != hb) return ha < hb;
        return a->IsDelimiter() && !b->IsDelimiter();
    });
    return items;
}

// Scales s toward the magnified size as d falls from radius to 0. With s 48, magnified 96, base 48
// and radius 33.6, large is 96; d 12 gives 96 − 48·12/33.6 ≈ 78.86, which rounds to 79 and then
// down to the even 78; d 0 gives 96, and d from radius up returns s unchanged.
double MagnifiedSize(double s, double d, double magnified, double base, double radius) {
    if (d >= radius) return s;
    const double large = s * magnified / base;
    double v = large + (s - large) * d / radius;
    if (v > large) v = large;
    int rounded = static_cast<int>(std::floor(v + 0.5));
    // Halving and doubling the int drops an odd size by one, so a magnified result is even.
    return static_cast<double>((rounded / 2) * 2);
}

// Distance runs from the item's centre minus reach and is floored at 0, so items within reach get
// s scaled by magnified over cell; items at or beyond 0.7 of a cell keep their size, and touched
// items become square from their width.
void MagnifyItemsNear(const std::vector<clItem*>& sortedSmallestFirst, const clPointD& p, double magnified,
                      double cell, double reach) {
    const double radius = 0.7 * cell;
    for (clItem* item : sortedSmallestFirst) {
        const clPointD c = item->GetPosition();
        const double d = std::max(0.0, std::hypot(c.x - p.x, c.y - p.y) - reach);
        const double s = item->GetSize().width;
        if (d < radius) {
            const double v = MagnifiedSize(s, d, magnified, cell, radius);
            item->SetSize({v, v});
        }
    }
}

// Strict comparisons: a point on the box edge is outside.
bool BoxContains(const clItem* item, const clPointD& p) {
    const clPointD c = item->GetPosition();
    const clSizeD s = item->GetSize();
    return p.x > c.x - s.width / 2 && p.x < c.x + s.width / 2 && p.y > c.y - s.height / 2 &&
           p.y < c.y + s.height / 2;
}

clGroup::clGroup(clIGroupEnvironment& environment) : m_environment(environment) {}

clGroup::~clGroup() {
    // The environment is told while the items still exist.
    m_environment.GroupGoes(this);
    DeleteAllItems();
}

void clGroup::DeleteAllItems() {
    m_items.clear();
    m_ownBackgroundImage.reset();
}

void clGroup::SetWindow(clIGroupHost* window) {
    m_window = window;
}
clIGroupHost* clGroup::GetWindow() const {
    return m_window;
}

void clGroup::SetName(const std::string& name) {
    {
        // The render thread draws the name.
        clPaintLockHold hold(GetPaintLock());
        // The lock covers only the assignment; SetModified runs after release, as in the other
        // methods that lock.
        m_name = name;
    }
    SetModified();
}

std::string clGroup::GetName() const {
    return m_name;
}
void clGroup::SetPositionLocked(int locked) {
    m_positionLocked = locked;
}
int clGroup::IsPositionLocked() const {
    return m_positionLocked;
}
void clGroup::SetIconSizeMode(int mode) {
    // Any nonzero mode is stored as -1, which GetIconSize reads as following the global setting; 0
    // uses m_ownIconSize.
    m_iconSizeMode = mode == 0 ? 0 : -1;
}
int clGroup::GetIconSizeMode() const {
    return m_iconSizeMode;
}
void clGroup::SetOwnIconSize(int size) {
    m_ownIconSize = size;
}

int clGroup::GetIconSize() const {
    return m_iconSizeMode != 0 ? m_environment.Settings().GetItemIconSize() : m_ownIconSize;
}

int clGroup::GetIconPixels() const {
    return ScaleLength(GetIconSize(), m_dpi);
}

int clGroup::Scaled(int length96) const {
    return ScaleLength(length96, m_dpi);
}

int clGroup::CaptionBand() const {
    return m_name.empty() ? 0 : Scaled(kCaptionBand);
}

void clGroup::SetDpi(unsigned dpi) {
    // 0 falls back to kBaseDpi, and an unchanged DPI returns before taking the lock.
    if (dpi == 0) dpi = kBaseDpi;
    if (dpi == m_dpi) return;
    {
        clPaintLockHold hold(GetPaintLock());
        m_dpi = dpi;
        m_backgroundChanged = 1;
        // Items keep the pixel sizes of the old DPI until they are placed again.
        Relayout();
        FitPictureToSize();
    }
}

void clGroup::SetStyle(const clGroupStyle& style) {
    clPaintLockHold hold(GetPaintLock());
    // With a host window m_modified is cleared here and set again, with a render signal, by the
    // final SetModified; without one the flag is left as it was.
    if (m_window) m_modified = 0;
    m_ownStyle = style;
    m_ownBackgroundImage.reset();
    m_scaledSkin.Clear();
    // A built-in style leaves m_ownBackgroundImage empty after the reset above.
    if (!style.builtIn) m_ownBackgroundImage = LoadStyleImage(style.backgroundImagePath);
    m_backgroundChanged = 1;
    if (m_window) SetModified();
}

clGroupStyle clGroup::GetStyle() const {
    return m_ownStyle;
}

void clGroup::SetStyleMode(int mode) {
    // Nonzero becomes -1, under which StyleInUse and PrepareBackground use the environment's
    // active style.
    m_styleMode = mode == 0 ? 0 : -1;
    m_backgroundChanged = 1;
    SetModified();
}

int clGroup::GetStyleMode() const {
    return m_styleMode;
}

void clGroup::SetFrameMode(int followGlobal) {
    m_frameFollowsGlobal = followGlobal;
    SetModified();
}

int clGroup::GetFrameMode() const {
    return m_frameFollowsGlobal;
}

void clGroup::SetShowFrame(int show) {
    m_showFrame = show;
    SetModified();
}

int clGroup::GetShowFrame() const {
    return m_showFrame;
}

void clGroup::SetReflectionMode(int followGlobal) {
    m_reflectionFollowsGlobal = followGlobal;
    SetModified();
}

int clGroup::GetReflectionMode() const {
    return m_reflectionFollowsGlobal;
}

void clGroup::SetShowReflection(int show) {
    m_showReflection = show;
    SetModified();
}

int clGroup::GetShowReflection() const {
    return m_showReflection;
}
int clGroup::GetItemCount() const {
    return static_cast<int>(m_items.size());
}

void clGroup::AppendItem(clItem* item) {
    if (!item) return;
    // The size is taken before adding so Recentre can shift the window by half the growth.
    const RECT oldSize = GetSize();
    item->SetOwner(this);
    m_items.emplace_back(item);
    Relayout();
    Recentre(oldSize);
}

void clGroup::InsertItem(clItem* item, int index) {
    if (!item) return;
    // Appends, then rotates the new last entry to the clamped index: with four items already
    // present, index -3 becomes 0 and 99 becomes 4, the end.
    AppendItem(item);
    const int last = GetItemCount() - 1;
    MoveEntry(last, std::max(0, std::min(index, last)));
    Relayout();
}

void clGroup::RemoveItem(clItem* item) {
    const RECT oldSize = GetSize();
    const int index = IndexOf(item);
    // An item not in the list returns before anything changes; erasing the entry deletes the item.
    if (index < 0) return;
    // In a batch the caller has stopped the rendering around all of it.
    const clRenderPause pause(m_batchMode ? nullptr : m_window);
    item->StopBlink();
    m_items.erase(m_items.begin() + index);
    Relayout();
    Recentre(oldSize);
}

clLookSettings clGroup::ItemLook() const {
    clLookSettings look = ReadLookSettings(m_environment.Settings());
    look.dpi = m_dpi;
    return look;
}

clUngroupTarget clGroup::UngroupTarget() const {
    return DefaultUngroupTarget(m_environment.Settings().GetFilesFolder());
}

int clGroup::UngroupItem(clItem* item) {
    return UngroupItemTo(item, UngroupTarget());
}

int clGroup::UngroupItemTo(clItem* item, const clUngroupTarget& target) {
    if (!item) return 0;
    return m_environment.UngroupItem(*this, item, target);
}

bool clGroup::FindStackMember(const clItem* member, int& index, int& memberIndex) const {
    for (size_t i = 0; i < m_items.size(); ++i) {
        // index and memberIndex are written only on a match; the first item whose stack members
        // include member wins.
        const std::vector<clItem*> members = GetStackMembers(m_items[i].get());
        auto found = std::find(members.begin(), members.end(), member);
        if (found == members.end()) continue;
        index = static_cast<int>(i);
        memberIndex = static_cast<int>(found - members.begin());
        return true;
    }
    return false;
}

int clGroup::ReplaceItem(clItem* oldItem, clItem* newItem) {
    clPaintLockHold hold(GetPaintLock());
    const int index = IndexOf(oldItem);
    if (index < 0 || !newItem) return 0;
    // The caller keeps the old item.
    m_items[index].release();
    m_items[index].reset(newItem);
    newItem->SetOwner(this);
    SetModified();
    return 1;
}

int clGroup::UngroupAllItems() {
    return UngroupAllItemsTo(UngroupTarget());
}

int clGroup::UngroupAllItemsTo(const clUngroupTarget& target) {
    return m_environment.UngroupAllItems(*this, target);
}

void clGroup::EnsurePlaceholder(const clSizeD* size) {
    clPaintLockHold hold(GetPaintLock());
    const RECT oldSize = GetSize();
    // At most one placeholder exists; when one is present, size is ignored and only Recentre and
    // SetModified run.
    if (!FindPlaceholder()) {
        auto placeholder = std::make_unique<clEmptyItem>();
        if (size) {
            placeholder->SetSize(*size);
            placeholder->SetHasOwnSize(true);
        }
        placeholder->SetOwner(this);
        m_items.push_back(std::move(placeholder));
    }
    Recentre(oldSize);
    SetModified();
}

void clGroup::RemovePlaceholders() {
    clPaintLockHold hold(GetPaintLock());
    const RECT oldSize = GetSize();
    // Removes and deletes every placeholder.
    m_items.erase(std::remove_if(m_items.begin(), m_items.end(),
                                 [](const std::unique_ptr<clItem>& item) { return item->IsPlaceholder(); }),
                  m_items.end());
    Recentre(oldSize);
    SetModified();
}

clItem* clGroup::FindPlaceholder() const {
    for (const std::unique_ptr<clItem>& item : m_items)
        if (item->IsPlaceholder()) return item.get();
    return nullptr;
}

int clGroup::GetOrientation() const {
    return 0;
}
int clGroup::IsBackgroundAt(const clPointD& p) {
    return ItemAt(p) == nullptr ? 1 : 0;
}
void clGroup::Relayout() {
    Layout(nullptr);
}
int clGroup::GetHintPlacement() const {
    return kHintAboveItem;
}

int clGroup::NeedsRepaint() const {
    // True when the group or any item has asked for a redraw.
    if (m_modified) return 1;
    for (const std::unique_ptr<clItem>& item : m_items)
        if (item->needsRedraw) return 1;
    return 0;
}

void clGroup::MarkModified() {
    SetModified();
}

void clGroup::SetModified() {
    m_modified = 1;
    SignalRender();
}

void clGroup::OnHover(UINT keyFlags, const clPointD& p) {
    (void)keyFlags;
    {
        clPaintLockHold hold(GetPaintLock());
        Layout(&p);
    }
    SetModified();
}

void clGroup::OnWheel(int delta) {
    (void)delta;
}

void clGroup::OnMouseLeave() {
    {
        clPaintLockHold hold(GetPaintLock());
        Relayout();
    }
    SetModified();
}

int clGroup::StackMoveRule(const clPointD& p, clItem* target, int a, int b) {
    // Lets the placeholder pass a stack only once the pointer crosses the stack's centre in the
    // direction of travel: moving from index 2 to 5 past a stack centred at x 300, x 310 gives 1
    // and x 290 gives 0.
    if (a < 0 || b < 0 || a == b) return 0;
    const double cx = target->GetPosition().x;
    if ((a < b && p.x > cx) || (a > b && p.x < cx)) return 1;
    return 0;
}

void clGroup::MovePlaceholder(const clPointD& p) {
    clPaintLockHold hold(GetPaintLock());
    clItem* placeholder = FindPlaceholder();
    clItem* target = ItemAt(p);
    if (target && placeholder && target != placeholder) {
        int move = 1;
        // A placeholder with its own size moves only within a seventh of the target's width from
        // its centre, 10 for a width of 70; without one, StackMoveRule decides over a stack.
        if (placeholder->HasOwnSize() && Distance(p, target->GetPosition()) > target->GetSize().width / 7)
            move = 0;
        const int a = IndexOf(placeholder);
        const int b = IndexOf(target);
        if (target->IsStack() && !placeholder->HasOwnSize()) move = StackMoveRule(p, target, a, b);
        if (move == 1 && a >= 0 && b >= 0 && a != b) MoveEntry(a, b);
    }
    Layout(&p);
    // The lock is released before SetModified signals the render.
    hold.Release();
    SetModified();
}

void clGroup::MarkBackgroundChanged() {
    m_backgroundChanged = 1;
    SignalRender();
}

int clGroup::RefreshRecycleBins() {
    for (const std::unique_ptr<clItem>& item : m_items)
        if (item->IsRecycleBin()) item->Refresh();
    // Returns the item count, not the number of recycle bins refreshed.
    return GetItemCount();
}

void clGroup::Recentre(const RECT& oldSize) {
    if (!m_window) return;
    const RECT now = GetSize();
    const int oldWidth = oldSize.right - oldSize.left, oldHeight = oldSize.bottom - oldSize.top;
    const int newWidth = now.right - now.left, newHeight = now.bottom - now.top;
    if (newWidth == oldWidth && newHeight == oldHeight) return;
    // Shifts by half the change in each dimension: growing from 200×100 to 260×100 moves it 30
    // left; integer division turns a growth of 5 into 2.
    POINT stored = m_window->GetStoredPosition();
    stored.x -= (newWidth - oldWidth) / 2;
    stored.y -= (newHeight - oldHeight) / 2;
    m_window->SetStoredPosition(stored);
}

void clGroup::SetBatchMode(int batch) {
    m_batchMode = batch;
}

std::vector<clItem*> clGroup::GetItems() const {
    // Plain pointers; the group keeps ownership.
    return PlainPointers(m_items);
}

clItem* clGroup::GetItem(int index) const {
    if (index < 0 || index >= GetItemCount()) return nullptr;
    return m_items[index].get();
}

int clGroup::IndexOf(const clItem* item) const {
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].get() == item) return static_cast<int>(i);
    return -1;
}

bool clGroup::IsFrameOn() const {
    // A nonzero follow flag reads the global setting; otherwise the group's own flag decides.
    return m_frameFollowsGlobal != 0 ? m_environment.Settings().get_icon_in_frame() != 0 : m_showFrame != 0;
}

bool clGroup::IsReflectionOn() const {
    return m_reflectionFollowsGlobal != 0 ? m_environment.Settings().get_reflection() != 0
                                          : m_showReflection != 0;
}

clPaintLock* clGroup::GetPaintLock() const {
    // Null without a host window.
    return m_window ? &m_window->GetPaintLock() : nullptr;
}

const clGroupStyle& clGroup::StyleInUse() const {
    // Falls back to the own style when the environment has no active one for this layout.
    if (m_styleMode == -1) {
        const clGroupStyle* active = m_environment.Styles().ActiveStyle(GetLayoutIndex());
        if (active) return *active;
    }
    return m_ownStyle;
}

bool clGroup::StyleInUseIsBuiltIn() const {
    if (m_styleMode == -1) return m_environment.Styles().IsActiveBuiltIn(GetLayoutIndex()) != 0;
    return m_ownStyle.builtIn != 0;
}

bool clGroup::StyleInUseHasReflectionClip() const {
    if (m_styleMode == -1) return m_environment.Styles().ActiveHasReflectionClip(GetLayoutIndex()) != 0;
    return m_ownStyle.hasReflectionClip != 0;
}

RECT clGroup::WindowOrPictureRect() const {
    HWND wnd = m_window ? m_window->GetHandle() : nullptr;
    RECT r;
    // The window's size placed at the origin, or the picture's size when there is no window or its
    // rectangle cannot be read.
    if (wnd && GetWindowRect(wnd, &r)) return RECT{0, 0, r.right - r.left, r.bottom - r.top};
    return RECT{0, 0, m_picture.GetWidth(), m_picture.GetHeight()};
}

void clGroup::ApplyFrameToItems() {
    const bool frame = IsFrameOn();
    for (const std::unique_ptr<clItem>& item : m_items)
        item->SetInFrame(frame);
}

void clGroup::MoveEntry(int a, int b) {
    const int count = GetItemCount();
    if (a < 0 || b < 0 || a >= count || b >= count || a == b) return;
    // std::rotate moves entry a to b and shifts those between by one: a 1, b 3 turns A B C D into
    // A C D B; a 3, b 1 turns it into A D B C.
    if (a < b)
        std::rotate(m_items.begin() + a, m_items.begin() + a + 1, m_items.begin() + b + 1);
    else
        std::rotate(m_items.begin() + b, m_items.begin() + a, m_items.begin() + a + 1);
}

clItem* LargestItemAt(const std::vector<clItem*>& sortedSmallestFirst, const clPointD& p) {
    // Walks from the largest down so the largest box containing p wins; in SortedByHeight's order,
    // equally tall ordinary items are met before delimiters.
    for (auto it = sortedSmallestFirst.rbegin(); it != sortedSmallestFirst.rend(); ++it)
        if (BoxContains(*it, p)) return *it;
    return nullptr;
}

void clGroup::FitPictureToSize() {
    const RECT size = GetSize();
    ResizePicture(size.right, size.bottom);
    SetModified();
}

bool clGroup::ReflectionClip(int styleKind, int pw, int ph, Gdiplus::GraphicsPath& clip) const {
    // Returns false with an empty clip under the active built-in style; the reference rectangle's
    // height is the picture's minus the caption band, 180 for 200 with a 20-pixel band.
    if (m_styleMode == -1 && m_environment.Styles().IsActiveBuiltIn(styleKind)) return false;
    // A copy: building the clip may parse the style's clip text, and the active record is shared.
    clGroupStyle style = StyleInUse();
    const RECT reference = {0, 0, pw, ph - CaptionBand()};
    return style.BuildReflectionClip(clip, reference, ScaleLength(ReferenceScale(GetIconSize()), m_dpi));
}

void clGroup::ApplyReflectionClip(int styleKind) {
    ReflectionClipKept& kept = m_reflectionClip;
    // Built once and kept until PrepareBackground clears made; the figure is kept only when a clip
    // was built, the context either way.
    if (!kept.made) {
        auto figure = std::make_unique<Gdiplus::GraphicsPath>();
        const bool clipped = ReflectionClip(styleKind, m_picture.GetWidth(), m_picture.GetHeight(), *figure);
        kept.context = ReflectionContext(*figure, clipped);
        kept.figure = clipped ? std::move(figure) : nullptr;
        kept.made = true;
    }
    m_sprites.SetReflectionClip(kept.figure.get(), kept.context);
}

void clGroup::PaintItems(const std::vector<clItem*>& order, double largest, int styleKind,
                         CaptionUse caption) {
    // Draws items in the given order, skipping delimiters, then composes only the changed area
    // unless a whole redraw is due; the caption is drawn last over that area.
    const bool withCaption = caption != CaptionUse::kNone;
    const bool named = withCaption && !m_name.empty();
    // A new background or caption changes pixels no item covers.
    bool whole = IsBackgroundChanged() != 0 || (withCaption && m_captionShown != named);
    // Tracked only when a caption is requested, so a kNone pass leaves it for the next captioned
    // one.
    if (withCaption) m_captionShown = named;
    PrepareBackground();
    ApplyFrameToItems();
    const bool reflections = styleKind != kNoReflections && IsReflectionOn() && StyleInUseHasReflectionClip();
    m_sprites.Begin(m_picture, ItemLook(), largest);
    // The clip is the figure the style gives for reflections; the items themselves stand above it, so it
    // applies to the reflections only.
    if (reflections) ApplyReflectionClip(styleKind);
    for (clItem* item : order) {
        if (item->IsDelimiter()) continue;
        m_sprites.DrawUpright(item);
        if (reflections) ShowReflection(item);
    }
    m_sprites.End();
    if (named) {
        m_caption.SetDpi(m_dpi);
        // A changed caption also forces a whole redraw.
        whole = m_caption.Update(m_name, m_picture.GetWidth(), caption == CaptionUse::kToWidth) || whole;
    }
    const RECT area = ComposeChanged(whole);
    if (named) m_caption.DrawOnto(m_picture, Scaled(StyleInUse().CaptionBottomOffset()), area);
}

void clGroup::PrepareBackground() {
    // Rebuilt when flagged or when its size no longer matches the picture; the kept reflection
    // clip is dropped with it so the next paint builds it again.
    if (m_backgroundChanged || m_backgroundCache.GetWidth() != m_picture.GetWidth() ||
        m_backgroundCache.GetHeight() != m_picture.GetHeight()) {
        m_backgroundCache.Resize(m_picture.GetWidth(), m_picture.GetHeight());
        // Alpha 1 keeps the whole window rectangle hit-testable on the desktop while it looks transparent.
        m_backgroundCache.Fill(0x01000000);
        m_backgroundChanged = 0;
        m_reflectionClip.made = false;
        RECT image, builtIn;
        GetBackgroundRects(image, builtIn);
        const int kind = GetLayoutIndex();
        const int s = GetIconSize();
        Gdiplus::Graphics g(m_backgroundCache.GetMemoryDC());
        const unsigned dpi = m_dpi;
        // Mode -1 draws the active style, picking the built-in or image rectangle by its kind; an
        // own style draws its built-in background or its loaded image.
        if (m_styleMode == -1) {
            const bool isBuiltIn = m_environment.Styles().IsActiveBuiltIn(kind) != 0;
            m_environment.Styles().DrawActiveBackground(g, isBuiltIn ? builtIn : image, kind, s, dpi,
                                                        &m_scaledSkin);
        } else if (m_ownStyle.builtIn) {
            clStyleRenderer::DrawStyleBackground(g, builtIn, kind, m_ownStyle, dpi);
        } else {
            clStyleRenderer::DrawImageBackground(g, image, m_ownBackgroundImage.get(), m_ownStyle, s, dpi,
                                                 &m_scaledSkin);
        }
        // Both flushes finish the drawing before the cache's pixels are copied into the picture.
        g.Flush(Gdiplus::FlushIntentionSync);
        GdiFlush();
    }
}

void clGroup::SettleItems() {
    m_sprites.SettleNext();
    SetModified();
}

void clGroup::ResizePicture(int w, int h) {
    // The same size does nothing; a new size tells the sprites the picture was remade.
    if (w == m_picture.GetWidth() && h == m_picture.GetHeight()) return;
    m_picture.Resize(w, h);
    m_sprites.PictureRemade();
}

RECT clGroup::ComposeChanged(bool whole) {
    const int w = m_picture.GetWidth(), h = m_picture.GetHeight();
    // Without whole, only the sprites' changed rectangle, clipped to the picture, is restored from
    // the background and recomposed.
    const RECT area = whole ? RECT{0, 0, w, h} : ClipRect(m_sprites.ChangedRect(), w, h);
    m_backgroundCache.CopyTo(m_picture, area);
    m_sprites.Compose(area);
    m_changedRect = area;
    return area;
}

void clGroup::GetBackgroundRects(RECT& image, RECT& builtIn) {
    image = builtIn = {0, 0, m_picture.GetWidth(), m_picture.GetHeight()};
}

void clGroup::OnResize(const RECT& rect) {
    (void)rect;
    // The rectangle is ignored; the picture follows GetSize.
    const RECT size = GetSize();
    ResizePicture(size.right - size.left, size.bottom - size.top);
    Relayout();
}

bool clGroup::ReleaseMember(clItem* member, const clUngroupTarget& target) {
    return UngroupItemTo(member, target) != 0;
}

HWND clGroup::GetOwnerWindow() const {
    return m_window ? m_window->GetHandle() : nullptr;
}

clGroup* OwnerGroup(const clItem* item) {
    // Null for a null item or an owner that is not a clGroup.
    return item ? dynamic_cast<clGroup*>(item->GetOwner()) : nullptr;
}
