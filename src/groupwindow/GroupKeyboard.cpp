/*
 * Keeps one group window's keyboard focus and answers a screen reader about the same items. Keys
 * reach OnKey, which builds the current walk (the group's focusable items, or the opened stack's
 * members while m_inStack holds), finds the focused item in it, then either handles a command key
 * or asks MoveFocus for the next index. SetFocus then turns the ring, updates the member windows
 * and the hint, marks the group for repaint and raises a focus event. The accessible object
 * created on WM_GETOBJECT calls back through the clIAccessibleSource methods, whose child indexes
 * count from 0 over AccessibleItems. The render thread reads the atomic focus fields in Compose to
 * draw the ring over a copy of the group's picture.
 */
#include "groupwindow/GroupKeyboard.h"
#include "core/DpiScale.h"
#include "core/Settings.h"
#include "groups/GroupEnvironment.h"
#include "groupwindow/GroupFocus.h"
#include "groups/Group.h"
#include "groups/GroupHost.h"
#include "items/StackPopup.h"
#include "items/HighContrast.h"
#include "items/LinkItem.h"
#include "items/PlainItems.h"
#include "items/StackItem.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Delimiters and the placeholder of a drag are no stops for the keyboard nor children for a reader.
bool Focusable(const clItem* item) {
    return item && !dynamic_cast<const clDelimiterItem*>(item) && !dynamic_cast<const clEmptyItem*>(item);
}

// Gives the position of the first match in list, or -1 when item is absent.
int IndexIn(const std::vector<clItem*>& list, const clItem* item) {
    const auto it = std::find(list.begin(), list.end(), item);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

} // namespace

// Holds only a reference, so the window must outlive this keyboard.
clGroupKeyboard::clGroupKeyboard(clIKeyboardWindow& window) : m_window(window) {}

clGroupKeyboard::~clGroupKeyboard() {
    Disconnect();
}

// Calling it again does nothing once m_accessible is null. Clients still holding the object are
// cut off before this side drops its reference.
void clGroupKeyboard::Disconnect() {
    if (!m_accessible) return;
    m_accessible->Disconnect();
    m_accessible->Release();
    m_accessible = nullptr;
}

LRESULT clGroupKeyboard::OnGetObject(WPARAM wParam, LPARAM lParam) {
    // Answers only the client object request, and only while a group is shown. Returning 0 lets
    // HandleMessage pass the message on to default handling. The object is created once and kept
    // until Disconnect.
    if (static_cast<LONG>(lParam) != static_cast<LONG>(OBJID_CLIENT) || !m_window.GetGroup()) return 0;
    if (!m_accessible) m_accessible = new clGroupAccessible(this);
    return LresultFromObject(__uuidof(IAccessible), wParam, m_accessible);
}

HWND clGroupKeyboard::AccessibleWindow() const {
    return m_window.GetHandle();
}

std::string clGroupKeyboard::AccessibleName() const {
    const clGroup* group = m_window.GetGroup();
    return group ? AccessibleGroupName(group->GetName(), group->GetLayoutIndex()) : std::string();
}

// m_inStack alone is not enough, because the popup can close elsewhere (OnMove in the window
// closes it when a drag starts). The walk falls back to the group once the popup is closed or
// holds no stack.
bool clGroupKeyboard::InStack() const {
    const clStackPopup& popup = m_window.GetStackPopup();
    return m_inStack && popup.IsOpen() && popup.GetStack();
}

// Stack members are taken as they are, without the Focusable filter. Group items skip delimiters
// and drag placeholders. The walk is empty when no group is shown.
std::vector<clItem*> clGroupKeyboard::Walk() const {
    std::vector<clItem*> walk;
    if (InStack()) {
        for (clLinkItem* member : m_window.GetStackPopup().GetMembers())
            walk.push_back(member);
        return walk;
    }
    const clGroup* group = m_window.GetGroup();
    if (!group) return walk;
    for (clItem* item : group->GetItems())
        if (Focusable(item)) walk.push_back(item);
    return walk;
}

// Unlike Walk, this always starts from the group and inserts the members right after the open
// stack item, whether or not the keyboard is inside the stack. Example: items A, S, B with S open
// on members m1 and m2 give A, S, m1, m2, B, so child 3 is m2.
std::vector<clItem*> clGroupKeyboard::AccessibleItems() const {
    std::vector<clItem*> items;
    const clGroup* group = m_window.GetGroup();
    if (!group) return items;
    const clStackPopup& popup = m_window.GetStackPopup();
    for (clItem* item : group->GetItems()) {
        if (!Focusable(item)) continue;
        items.push_back(item);
        if (popup.IsOpen() && item == popup.GetStack())
            for (clLinkItem* member : popup.GetMembers())
                items.push_back(member);
    }
    return items;
}

// A member's rectangle comes from its own popup window. A group item's rectangle is relative to
// the window and is shifted by the window's top-left corner.
std::vector<clAccessibleEntry> clGroupKeyboard::AccessibleEntries() const {
    std::vector<clAccessibleEntry> entries;
    RECT window = {0, 0, 0, 0};
    GetWindowRect(m_window.GetHandle(), &window);
    for (clItem* item : AccessibleItems()) {
        clAccessibleEntry entry;
        entry.name = item->GetCaption();
        // Only links carry a description, namely their path.
        if (auto* link = dynamic_cast<clLinkItem*>(item)) entry.description = link->GetPath();
        if (const clStackItemWnd* member = MemberWindow(item)) {
            entry.screen = member->GetScreenRect();
        } else {
            entry.screen = item->GetRect();
            OffsetRect(&entry.screen, window.left, window.top);
        }
        // An item is reported as focused only while the ring shows, not merely because m_focus
        // points at it.
        entry.focused = m_hasFocus && item == m_focus;
        entries.push_back(entry);
    }
    return entries;
}

bool clGroupKeyboard::AccessibleDoDefault(int index) {
    // The index is checked against the current list here and again in RunAccessibleAction, because
    // the list can change before the posted message arrives.
    if (index < 0 || index >= static_cast<int>(AccessibleItems().size())) return false;
    // The reader waits for the answer: the launch runs after it, from the window's own queue.
    return PostMessageA(m_window.GetHandle(), WM_GROUP_ACCESSIBLE_ACTION, static_cast<WPARAM>(index), 0) != 0;
}

// Runs on the window's thread from WM_GROUP_ACCESSIBLE_ACTION. The index is checked against a
// fresh list and dropped without effect when out of range.
void clGroupKeyboard::RunAccessibleAction(int index) {
    const std::vector<clItem*> items = AccessibleItems();
    if (index >= 0 && index < static_cast<int>(items.size())) Activate(items[index]);
}

// A reader choosing a member of the open popup puts the keyboard inside the stack, so later arrows
// walk the members. m_hasFocus follows the real window focus, so the ring and the focus event
// appear only if the window owns the keyboard.
bool clGroupKeyboard::AccessibleFocus(int index) {
    const std::vector<clItem*> items = AccessibleItems();
    if (index < 0 || index >= static_cast<int>(items.size())) return false;
    m_inStack = MemberWindow(items[index]) != nullptr;
    m_keyboardMode = true;
    m_hasFocus = GetFocus() == m_window.GetHandle();
    SetFocus(items[index]);
    return true;
}

// Only members of an open popup have a window; null input, group items and a closed popup all give
// null. The code uses this to tell a member from a group item.
clStackItemWnd* clGroupKeyboard::MemberWindow(const clItem* item) const {
    const clStackPopup& popup = m_window.GetStackPopup();
    if (!item || !popup.IsOpen()) return nullptr;
    for (clStackItemWnd* wnd : popup.GetWindows())
        if (wnd && wnd->GetItem() == item) return wnd;
    return nullptr;
}

int clGroupKeyboard::FocusIndex(const std::vector<clItem*>& walk) const {
    return IndexIn(walk, m_focus);
}

// previous is kept only when it is another window, so taking the focus again from itself keeps the
// earlier Escape target. The last focused item stays focused if it is still in the walk; otherwise
// the first item gets it, or nothing for an empty walk.
void clGroupKeyboard::TakeFocus(HWND previous) {
    const HWND hwnd = m_window.GetHandle();
    if (previous != hwnd) m_previous = previous;
    m_keyboardMode = true;
    m_inStack = false;
    SetForegroundWindow(hwnd);
    ::SetFocus(hwnd);
    m_hasFocus = true;
    const std::vector<clItem*> walk = Walk();
    SetFocus(FocusIndex(walk) >= 0 ? m_focus.load() : walk.empty() ? nullptr : walk.front());
}

// A focus the window gets without keyboard use (m_keyboardMode false) shows no ring, and losing
// the focus hides the hint. Marking the group modified makes the render thread redraw with or
// without the ring.
void clGroupKeyboard::OnFocusChanged(bool focused) {
    m_hasFocus = focused && m_keyboardMode;
    if (!m_hasFocus) m_window.HideHint();
    for (clStackItemWnd* wnd : m_window.GetStackPopup().GetWindows())
        if (wnd) wnd->SetKeyFocus(m_hasFocus && wnd->GetItem() == m_focus);
    if (clGroup* group = m_window.GetGroup()) group->MarkModified();
}

// The item is stored before the group check, so the ring target changes even with no group shown.
void clGroupKeyboard::SetFocus(clItem* item) {
    m_focus = item;
    clGroup* group = m_window.GetGroup();
    if (!group) return;
    clStackItemWnd* member = MemberWindow(item);
    // Only group items turn the ring, and only in layout index 1; null and members of the open
    // stack leave it alone.
    if (item && !member && group->GetLayoutIndex() == 1) {
        // The ring brings the focused item to its front, one place per turn.
        const int turns = RingTurnsToFront(group->IndexOf(item), group->GetItemCount());
        // Each turn is one wheel step of 120, and its sign follows the sign of turns. For example,
        // turns -2 sends two steps of -120.
        for (int i = 0; i < std::abs(turns); ++i)
            group->OnWheel(turns > 0 ? 120 : -120);
    }
    // A member window shows key focus only when it holds item and the window has the focus. Other
    // members drop their hints.
    for (clStackItemWnd* wnd : m_window.GetStackPopup().GetWindows()) {
        if (!wnd) continue;
        wnd->SetKeyFocus(m_hasFocus && wnd->GetItem() == item);
        if (wnd->GetItem() != item) wnd->HideHint();
    }
    // The group's hint is hidden every time and shown again only for the new item when hints are
    // on.
    m_window.HideHint();
    if (m_hasFocus && item && m_window.Environment().Settings().get_show_hint()) {
        if (member) {
            member->ShowHint();
        } else {
            m_window.ShowHintFor(item);
        }
    }
    group->MarkModified();
    // The event counts children from 1, because 0 is the object itself, hence child + 1. No event
    // is raised when the window lacks the focus or the item is not a reader child.
    const int child = IndexIn(AccessibleItems(), item);
    if (m_hasFocus && child >= 0)
        NotifyWinEvent(EVENT_OBJECT_FOCUS, m_window.GetHandle(), OBJID_CLIENT, child + 1);
}

// Returns false for keys the window should handle itself: every key when no group is shown, any
// Ctrl combination, plain F10, and keys MoveFocus does not take.
bool clGroupKeyboard::OnKey(UINT key) {
    clGroup* group = m_window.GetGroup();
    if (!group) return false;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    if (control) return false; // Ctrl+Z and friends belong to the window
    const bool wasShown = m_hasFocus;
    m_keyboardMode = true;
    // A key that arrives while the ring was hidden still turns it on when the window holds the
    // keyboard.
    m_hasFocus = GetFocus() == m_window.GetHandle() || wasShown;
    const std::vector<clItem*> walk = Walk();
    const int current = FocusIndex(walk);
    switch (key) {
    case VK_TAB:
        FocusOtherGroup(shift ? -1 : 1);
        return true;
    case VK_RETURN:
    case VK_SPACE:
        // Enter and Space are consumed even when nothing is focused.
        if (current >= 0) Activate(walk[current]);
        return true;
    case VK_DELETE:
        if (current >= 0) RemoveFocused();
        return true;
    case VK_APPS:
        ShowMenu();
        return true;
    case VK_F10:
        // Only Shift+F10 opens the menu, like the Apps key; plain F10 goes back to the window.
        if (!shift) return false;
        ShowMenu();
        return true;
    case VK_ESCAPE:
        if (InStack()) {
            LeaveStack();
        } else {
            GiveBack();
        }
        return true;
    }
    // Which arrows move, and how, depends on the popup's mode inside a stack and on the group's
    // layout otherwise.
    const clFocusLayout layout = InStack()
                                     ? FocusLayoutOfStack(m_window.GetStackPopup().GetLayoutState().mode)
                                     : FocusLayoutOfGroup(group->GetLayoutIndex());
    const int next = MoveFocus(layout, static_cast<int>(walk.size()), current, key);
    // -1 means the key is no move key for this layout, so the window tries its own handling.
    if (next < 0) return false;
    // An arrow that lands on the same index still sets the focus when the ring was hidden, so the
    // ring, hint and focus event appear on the current item.
    if (next != current || !wasShown) SetFocus(walk[next]);
    return true;
}

// A member launches through its own window, and the focus then returns to the stack item that held
// the popup. A group item launches through the window. If that opened its stack, the keyboard
// enters it on the first member. If the launch closed the stack (Launch toggles), the focus stays
// on the stack item.
void clGroupKeyboard::Activate(clItem* item) {
    if (clStackItemWnd* member = MemberWindow(item)) {
        // Read before the member's launch closes the popup.
        clStackItem* stack = m_window.GetStackPopup().GetStack();
        m_window.HideHint();
        member->Launch(); // closes the stack
        m_inStack = false;
        SetFocus(stack);
        return;
    }
    m_window.Launch(item);
    if (!item || !item->IsStack()) return;
    const clStackPopup& popup = m_window.GetStackPopup();
    if (popup.IsOpen() && popup.GetStack() == item) {
        m_inStack = true;
        const std::vector<clLinkItem*> members = popup.GetMembers();
        // An empty stack leaves the focus on its own item.
        SetFocus(members.empty() ? item : members.front());
    } else {
        m_inStack = false;
        SetFocus(item);
    }
}

// A member is removed from the popup and saved with it; if that leaves the popup closed or empty,
// the keyboard returns to the stack item. A group item is ungrouped with rendering paused. The
// window first forgets any open stack, so no popup keeps showing members of an item that leaves.
void clGroupKeyboard::RemoveFocused() {
    const std::vector<clItem*> walk = Walk();
    const int index = FocusIndex(walk);
    if (index < 0) return;
    clItem* item = walk[index];
    clGroup* group = m_window.GetGroup();
    if (MemberWindow(item)) {
        clStackPopup& popup = m_window.GetStackPopup();
        popup.RemoveItem(static_cast<clLinkItem*>(item));
        popup.MarkNeedsSave();
        if (!popup.IsOpen() || popup.GetMembers().empty()) {
            LeaveStack();
            return;
        }
    } else {
        m_window.HideHint();
        m_window.ForgetStack();
        m_inStack = false;
        // The pause lasts to the end of this block, so the render thread does not paint while the
        // item list changes.
        const clRenderPause pause(&m_window.RenderHost());
        group->UngroupItem(item);
        m_window.MarkNeedsSave();
    }
    // The neighbour that took its place; the same item when it could not go.
    const std::vector<clItem*> after = Walk();
    if (after.empty()) {
        SetFocus(nullptr);
    } else {
        const int stays = IndexIn(after, item);
        // Example: removing index 2 of 5 leaves 4 items, and the focus goes to the new index 2,
        // the old neighbour after it. Removing the last of 3 gives min(2, 1) = 1.
        SetFocus(after[stays >= 0 ? stays : std::min(index, static_cast<int>(after.size()) - 1)]);
    }
}

// The menu comes from a simulated right click, so the keyboard and the mouse share one menu path.
void clGroupKeyboard::ShowMenu() {
    const std::vector<clItem*> walk = Walk();
    const int index = FocusIndex(walk);
    clItem* item = index >= 0 ? walk[index] : nullptr;
    m_window.HideHint();
    if (clStackItemWnd* member = MemberWindow(item)) {
        // A member gets lParam 0, that is the point (0,0) of its own window.
        SendMessageA(member->GetSafeHwnd(), WM_RBUTTONDOWN, 0, 0);
        return;
    }
    // The menu of the focused item, or of the background when nothing is focused.
    POINT p = {2, 2};
    // The item's position is truncated to whole pixels and used as a client point of the group
    // window.
    if (item) p = {static_cast<LONG>(item->GetPosition().x), static_cast<LONG>(item->GetPosition().y)};
    // HandleMessage turns this WM_RBUTTONDOWN into OnContextMenu at p.
    SendMessageA(m_window.GetHandle(), WM_RBUTTONDOWN, 0, MAKELPARAM(p.x, p.y));
}

// The stack is read before Close. The focus returns to it only if it is still in the group,
// otherwise nothing is focused.
void clGroupKeyboard::LeaveStack() {
    clStackPopup& popup = m_window.GetStackPopup();
    clStackItem* stack = popup.GetStack();
    if (popup.IsOpen()) popup.Close();
    m_inStack = false;
    clGroup* group = m_window.GetGroup();
    SetFocus(group && group->IndexOf(stack) >= 0 ? stack : nullptr);
}

// Ends keyboard mode so no ring shows, and hands the foreground back to the window that had it
// before TakeFocus. With no live previous window, the focus is only dropped.
void clGroupKeyboard::GiveBack() {
    m_window.HideHint();
    m_keyboardMode = false;
    m_hasFocus = false;
    if (clGroup* group = m_window.GetGroup()) group->MarkModified();
    if (m_previous && IsWindow(m_previous)) {
        SetForegroundWindow(m_previous);
    } else {
        ::SetFocus(nullptr);
    }
}

// Nothing happens when NextGroup gives -1 or lands back on this keyboard. Otherwise this window's
// ring goes away, and the other window gets the same previous window, so Escape there returns to
// where the keyboard came from, not to this group.
void clGroupKeyboard::FocusOtherGroup(int step) {
    const std::vector<clGroupKeyboard*> keyboards = m_window.GroupKeyboards();
    const auto it = std::find(keyboards.begin(), keyboards.end(), this);
    const int current = it == keyboards.end() ? -1 : static_cast<int>(it - keyboards.begin());
    const int next = NextGroup(static_cast<int>(keyboards.size()), current, step);
    if (next < 0 || keyboards[next] == this) return;
    m_window.HideHint();
    m_keyboardMode = false;
    m_hasFocus = false;
    if (clGroup* group = m_window.GetGroup()) group->MarkModified();
    keyboards[next]->TakeFocus(m_previous);
}

// Runs on the render thread inside RenderCycle's paint lock. When no ring is drawn it returns the
// group's own picture DC, and RenderCycle detects that case by comparing DCs.
HDC clGroupKeyboard::Compose(clBitmap& picture) {
    // m_focus is read once, so every check below applies to the same pointer even if the
    // user-interface thread changes it.
    const clItem* focus = m_focus;
    // Inside a stack no ring is drawn here, because the member windows show key focus themselves
    // through SetKeyFocus.
    if (!m_hasFocus || m_inStack || !focus) return picture.GetMemoryDC();
    // The focused item may have left the group meanwhile: it is looked at only once it is found there.
    const clGroup* group = m_window.GetGroup();
    if (!group || group->IndexOf(focus) < 0 || !Focusable(focus)) return picture.GetMemoryDC();
    // m_composed is resized only when the picture's size changed; the full copy then overwrites
    // it.
    if (m_composed.GetWidth() != picture.GetWidth() || m_composed.GetHeight() != picture.GetHeight())
        m_composed.Resize(picture.GetWidth(), picture.GetHeight());
    picture.CopyTo(m_composed);
    const RECT r = focus->GetRect();
    {
        Gdiplus::Graphics g(m_composed.GetMemoryDC());
        // The scaled margin is added on each side, so the ring is twice the margin wider and
        // taller than the item.
        const int margin = group->Scaled(4);
        DrawKeyFocusRing(g, static_cast<float>(r.left - margin), static_cast<float>(r.top - margin),
                         static_cast<float>(r.right - r.left + 2 * margin),
                         static_cast<float>(r.bottom - r.top + 2 * margin),
                         static_cast<float>(group->GetDpi()) / kBaseDpi);
        // GDI+ and then GDI are flushed, so all drawing is in the bitmap before the presenter
        // reads its DC.
        g.Flush(Gdiplus::FlushIntentionSync);
    }
    GdiFlush();
    return m_composed.GetMemoryDC();
}
