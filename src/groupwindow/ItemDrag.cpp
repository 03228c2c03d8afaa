/*
 * Carries an item with the mouse between group windows, into stacks, or out of every group.
 * StartDrag draws the dragged picture, enters the owner group, which swaps the item for a
 * placeholder, and starts a 10 ms thread timer. Poll then calls Track while the left button is
 * held and Drop once it is released. Track finds the window under the cursor and turns crossings
 * into EnterGroup, MoveInGroup and LeaveGroup, which move placeholders and switch the feedback
 * picture. Drop hands the item to DropIntoGroup or DropOutside and marks the windows involved for
 * saving. The timer, the dragging flag and the polled controller are file-scope globals, so one
 * drag runs at a time.
 */
#include "groupwindow/ItemDrag.h"
#include "core/DpiScale.h"
#include "core/Settings.h"
#include "core/WideText.h"
#include "groups/GroupEnvironment.h"
#include "groupwindow/GroupWindow.h"
#include "items/LinkItem.h"
#include "items/PlainItems.h"
#include "items/StackItem.h"

#include <string>

namespace {

// One drag at a time for the whole process; the poll's thread timer.
bool g_dragging = false;
UINT_PTR g_pollTimer = 0;
// The controller whose drag the poll timer follows (a thread timer carries no object).
clItemDragController* g_polled = nullptr;

// An image that fails to load reports width and height 0. It is then dropped, and null is returned
// so callers can test for a missing picture.
std::unique_ptr<Gdiplus::Image> LoadProgramImage(const char* name) {
    const std::string path = clSettings::GetProgramFolder() + "\\" + name;
    const std::wstring wide = ToWide(path);
    std::unique_ptr<Gdiplus::Image> image(new Gdiplus::Image(wide.c_str()));
    if (image->GetWidth() == 0 && image->GetHeight() == 0) image.reset();
    return image;
}

// Puts the item where the group's placeholder stands; without a placeholder it goes last, so a drop
// never loses the item.
void LandAtPlaceholder(clGroup& group, clItem* item) {
    // If there is no placeholder, or ReplaceItem fails, the placeholder is kept. The item is then
    // appended unless IndexOf shows it is already in the group, so it is never added twice.
    clItem* placeholder = group.FindPlaceholder();
    if (placeholder && group.ReplaceItem(placeholder, item)) {
        delete placeholder;
        return;
    }
    if (group.IndexOf(item) >= 0) return;
    // Only the append runs under a render pause. The replace path above has none here.
    const clRenderPause pause(group.GetWindow());
    group.AppendItem(item);
}

} // namespace

// Screen cursor minus the window's top-left corner. For example, cursor (500, 300) over a window
// at (450, 280) gives (50, 20).
clPointD WindowPoint(POINT cursor, POINT origin) {
    return {double(cursor.x - origin.x), double(cursor.y - origin.y)};
}

// Scans from the end, so the last rectangle that contains the cursor wins. With rectangles {A, B}
// both holding the cursor the result is 1; with none it is -1.
int TopmostWindowAt(const std::vector<RECT>& windowRects, POINT cursor) {
    for (int i = static_cast<int>(windowRects.size()) - 1; i >= 0; --i)
        if (PtInRect(&windowRects[i], cursor)) return i;
    return -1;
}

// In its own group the dragged item is swapped for an empty item of the same size, and a
// delimiter's placeholder keeps that size as its own. The placeholder is deleted if the swap
// fails. In another group a placeholder is made sure of, sized like the delimiter when the item is
// one.
int EnterDragGroup(clGroup& group, clItem* dragged) {
    if (dragged->GetOwner() == &group) {
        // Only the first time: on coming back the placeholder from the start still holds the place.
        if (group.IndexOf(dragged) >= 0) {
            clEmptyItem* placeholder = new clEmptyItem();
            placeholder->SetSize(dragged->GetSize());
            if (dragged->IsDelimiter()) placeholder->SetHasOwnSize(true);
            if (!group.ReplaceItem(dragged, placeholder)) delete placeholder;
        }
        return kDragOwnGroup;
    }
    if (dragged->IsDelimiter()) {
        const clSizeD size = dragged->GetSize();
        group.EnsurePlaceholder(&size);
    } else {
        group.EnsurePlaceholder();
    }
    return kDragOtherGroup;
}

// Being over a stack gives kDragOverStack, and leaving the stack falls back to the own-group or
// other-group state. A delimiter always ends in kDragDelimiter, even over a stack, because that
// test runs last.
int MoveDragState(int state, bool overStack, bool ownGroup, bool delimiter) {
    if (overStack)
        state = kDragOverStack;
    else if (state == kDragOverStack)
        state = ownGroup ? kDragOwnGroup : kDragOtherGroup;
    if (delimiter) state = kDragDelimiter;
    return state;
}

// Plus means adding to another group and Arrow means going into a stack. The own group and
// delimiters get the plain picture.
clDragFeedback FeedbackInGroup(int state) {
    if (state == kDragOtherGroup) return clDragFeedback::Plus;
    if (state == kDragOverStack) return clDragFeedback::Arrow;
    return clDragFeedback::Plain;
}

clDragFeedback FeedbackOutside(bool removeOnDropOut) {
    return removeOnDropOut ? clDragFeedback::Minus : clDragFeedback::Item;
}

// Placeholders are removed only from a foreign group. The own group's placeholder keeps the place
// the item can return to.
int LeaveDragGroup(clGroup& group, clItem* dragged) {
    if (dragged->GetOwner() != &group) group.RemovePlaceholders();
    group.OnMouseLeave();
    return kDragOutside;
}

void MoveStackMembers(clItem* fromStack, clItem* toStack) {
    auto* from = AsStack(fromStack);
    auto* to = AsStack(toStack);
    if (!from || !to) return;
    // A stack owns its members and deletes them with itself, so the target takes copies that keep
    // everything the store knows of them, including where a moved file came from.
    for (clLinkItem* member : from->GetItems()) {
        auto* copy = AsLink(member->Clone());
        if (!copy) continue;
        copy->SetSourcePath(member->GetSourcePath());
        // The copy's owner is cleared before the stack takes it, just as a dropped link's owner is
        // in DropIntoGroup.
        copy->SetOwner(nullptr);
        to->AddItem(copy);
    }
}

// Over a stack, a link is added directly, while a dragged stack has its members copied across and
// is then deleted. Placeholders are cleared in both groups, and the dragged pointer is no longer
// valid in the stack case. Otherwise the item lands at the target's placeholder. The source's
// placeholders are cleared only when the groups differ, since within one group that placeholder is
// the landing spot.
clDropResult DropIntoGroup(clGroup& source, clGroup& target, clItem* dragged, const clPointD& p) {
    clItem* under = target.ItemAt(p);
    auto* stack = AsStack(under);
    auto* link = AsLink(dragged);
    // Only shortcuts and whole stacks go into a stack; anything else (a delimiter) lands beside it.
    if (stack && (link || dragged->IsStack())) {
        if (link) {
            link->SetOwner(nullptr);
            stack->AddItem(link);
        } else {
            MoveStackMembers(dragged, stack);
            delete dragged;
        }
        source.RemovePlaceholders();
        target.RemovePlaceholders();
        return clDropResult::IntoStack;
    }
    if (&source != &target) source.RemovePlaceholders();
    LandAtPlaceholder(target, dragged);
    return clDropResult::Landed;
}

// Without removal the item simply returns to its placeholder (Restored). With removal it is first
// put back, and then UngroupItemTo reports how many went. Nonzero gives Removed and zero gives
// Kept. In batch mode the pause is given null instead of the window.
clDropResult DropOutside(clGroup& source, clItem* dragged, bool remove, const clUngroupTarget& target) {
    if (!remove) {
        LandAtPlaceholder(source, dragged);
        return clDropResult::Restored;
    }
    const clRenderPause pause(source.GetBatchMode() ? nullptr : source.GetWindow());
    // Back in its place first: if its file (or a stack member's) cannot go back to the desktop, the item
    // stays there, a stack with just the members whose files stayed.
    LandAtPlaceholder(source, dragged);
    const int gone = source.UngroupItemTo(dragged, target);
    return gone ? clDropResult::Removed : clDropResult::Kept;
}

SIZE DragPictureSize(const clSizeD& itemSize, unsigned dpi) {
    const int margin = ScaleLength(10, dpi);
    return {RoundHalfUp(itemSize.width) + margin, RoundHalfUp(itemSize.height) + margin};
}

// An item-sized rectangle, rounded half up, placed where CentredOnPointer puts it for the cursor.
RECT VanishRect(POINT cursor, const clSizeD& itemSize) {
    const int w = RoundHalfUp(itemSize.width), h = RoundHalfUp(itemSize.height);
    const POINT at = CentredOnPointer(cursor, w, h);
    return {at.x, at.y, at.x + w, at.y + h};
}

// ---------------------------------------------------------------------------------------------------------
// clItemDragController

clItemDragController::clItemDragController(clIGroupEnvironment& environment) : m_environment(environment) {
    // The arrow picture is optional. The disappearance strip is drawn at its own size into a
    // picture first cleared to 0. Without that file the vanishing animation is given no picture.
    m_arrowImage = LoadProgramImage("arrow_down.png");
    std::unique_ptr<Gdiplus::Image> strip = LoadProgramImage("disappearance.png");
    if (strip) {
        const int w = static_cast<int>(strip->GetWidth()), h = static_cast<int>(strip->GetHeight());
        m_vanishPicture.Resize(w, h);
        m_vanishPicture.Fill(0);
        {
            Gdiplus::Graphics g(m_vanishPicture.GetMemoryDC());
            g.DrawImage(strip.get(), 0, 0, w, h);
        }
        m_vanishing.SetPicture(m_vanishPicture);
    }
}

// StopTimer acts only when this controller is the one being polled.
clItemDragController::~clItemDragController() {
    StopTimer();
}

clIItemDrag& ItemDragOf(clIGroupEnvironment& environment) {
    return environment.DragController();
}

bool clItemDragController::IsDragging() const {
    return g_dragging;
}

// The g_polled check keeps a controller from stopping a drag it does not own. Clearing g_dragging
// lets StartDrag run again.
void clItemDragController::StopTimer() {
    if (g_polled != this) return;
    if (g_pollTimer) KillTimer(nullptr, g_pollTimer);
    g_pollTimer = 0;
    g_dragging = false;
    g_polled = nullptr;
}

// A thread timer carries no object, so the controller is reached through g_polled. Any nonzero key
// state counts as the button still held. Once it reads zero, the timer is stopped before the drop
// runs.
void CALLBACK clItemDragController::Poll(HWND, UINT, UINT_PTR, DWORD) {
    if (!g_polled) return;
    clItemDragController& self = *g_polled;
    POINT cursor;
    GetCursorPos(&cursor);
    if (GetAsyncKeyState(VK_LBUTTON) != 0) {
        self.Track(cursor);
    } else {
        self.StopTimer();
        self.Drop(cursor);
    }
}

clGroupWindow* clItemDragController::OwnWindow() const {
    clGroup* owner = OwnerGroup(m_dragged);
    return owner ? dynamic_cast<clGroupWindow*>(owner->GetWindow()) : nullptr;
}

// Ignored while any drag runs in the process, or when item is null. Pictures use the owner group's
// DPI, or kBaseDpi for an item without one. An owner with a window is entered through EnterGroup;
// otherwise its group is entered directly. m_current stays null either way.
void clItemDragController::StartDrag(clItem* item) {
    if (g_dragging || !item) return;
    m_dragged = item;
    const clGroup* owner = OwnerGroup(item);
    clLookSettings look = ReadLookSettings(m_environment.Settings());
    look.dpi = owner ? owner->GetDpi() : kBaseDpi;
    DrawDragItemPicture(*item, look, m_pictures.item);
    m_tracing.SetPicture(m_pictures.item);
    m_feedbackKind = clDragFeedback::Item;
    m_tracing.Show();
    MakeFeedbackPictures(m_pictures, m_arrowImage.get(), owner ? owner->GetDpi() : kBaseDpi);
    if (clGroupWindow* own = OwnWindow())
        EnterGroup(own);
    else if (clGroup* owner = OwnerGroup(item))
        m_state = EnterDragGroup(*owner, item);
    g_dragging = true;
    g_polled = this;
    // A null window makes this a thread timer. Poll runs from this thread's message loop every 10
    // ms.
    g_pollTimer = SetTimer(nullptr, 0, 10, &clItemDragController::Poll);
}

// Window rectangles are gathered in the environment's order. Staying in the same window moves
// within it, and a new window leaves the old one and enters the new. Off every window, m_current
// is left. If m_current was never set, as right after StartDrag, the own window is left once;
// LeaveDragGroup returns kDragOutside, so this does not repeat.
void clItemDragController::Track(POINT cursor) {
    if (!m_dragged) return;
    const std::vector<clGroupWindow*> list = m_environment.GroupWindows();
    std::vector<RECT> rects;
    rects.reserve(list.size());
    for (clGroupWindow* w : list) {
        RECT r = {0, 0, 0, 0};
        GetWindowRect(w->GetHandle(), &r);
        rects.push_back(r);
    }
    const int found = TopmostWindowAt(rects, cursor);
    if (found >= 0) {
        clGroupWindow* window = list[found];
        if (window == m_current) {
            MoveInGroup(window, cursor);
        } else {
            if (m_current) LeaveGroup(m_current);
            m_current = window;
            EnterGroup(window);
        }
        return;
    }
    if (m_current) {
        LeaveGroup(m_current);
        m_current = nullptr;
    } else if (m_state != kDragOutside) {
        if (clGroupWindow* own = OwnWindow()) LeaveGroup(own);
    }
}

void clItemDragController::EnterGroup(clGroupWindow* window) {
    if (clGroup* group = window->GetGroup()) m_state = EnterDragGroup(*group, m_dragged);
}

// Works in window coordinates. The feedback picture is swapped only when its kind changes, and the
// placeholder follows the pointer.
void clItemDragController::MoveInGroup(clGroupWindow* window, POINT cursor) {
    clGroup* group = window->GetGroup();
    if (!group) return;
    RECT r;
    GetWindowRect(window->GetHandle(), &r);
    const clPointD p = WindowPoint(cursor, {r.left, r.top});
    clItem* under = group->ItemAt(p);
    m_state = MoveDragState(m_state, under && under->IsStack(), group == m_dragged->GetOwner(),
                            m_dragged->IsDelimiter());
    const clDragFeedback kind = FeedbackInGroup(m_state);
    if (kind != m_feedbackKind) ShowFeedback(kind);
    group->MovePlaceholder(p);
}

void clItemDragController::LeaveGroup(clGroupWindow* window) {
    if (clGroup* group = window->GetGroup()) m_state = LeaveDragGroup(*group, m_dragged);
    // Outside every group the feedback shows Minus when the setting removes items dropped out, and
    // the item picture otherwise.
    ShowFeedback(FeedbackOutside(m_environment.Settings().get_remove_item_on_drop_out() != 0));
}

void clItemDragController::ShowFeedback(clDragFeedback kind) {
    m_feedbackKind = kind;
    m_tracing.SetPicture(PictureFor(kind));
}

const clBitmap& clItemDragController::PictureFor(clDragFeedback kind) const {
    switch (kind) {
    case clDragFeedback::Plain:
        return m_pictures.plain;
    case clDragFeedback::Plus:
        return m_pictures.plus;
    case clDragFeedback::Arrow:
        return m_pictures.arrow;
    case clDragFeedback::Minus:
        return m_pictures.minus;
    default:
        return m_pictures.item;
    }
}

// The poll is stopped and the trace hidden before the drop. Clearing m_dragged afterwards makes
// any later Track or Drop return at once.
void clItemDragController::Drop(POINT cursor) {
    if (!m_dragged) return;
    StopTimer();
    m_tracing.Hide();
    DropAt(m_current, cursor);
    m_current = nullptr;
    m_dragged = nullptr;
}

// A null window means the drop fell outside every group. The item's size is read before
// DropOutside for the vanish rectangle. EndItemDrag clears the press state the drag came from, and
// both the own window and the target window are marked for saving.
void clItemDragController::DropAt(clGroupWindow* window, POINT cursor) {
    clGroup* source = OwnerGroup(m_dragged);
    clGroupWindow* own = OwnWindow();
    // A stack on the move may be merged away or deleted: its old window must not keep showing it.
    if (own && m_dragged->IsStack()) own->ForgetStack();
    if (source) {
        clGroup* target = window ? window->GetGroup() : nullptr;
        if (target) {
            RECT r;
            GetWindowRect(window->GetHandle(), &r);
            DropIntoGroup(*source, *target, m_dragged, WindowPoint(cursor, {r.left, r.top}));
        } else {
            const bool remove = m_environment.Settings().get_remove_item_on_drop_out() != 0;
            const clSizeD size = m_dragged->GetSize();
            // An item whose file could not go back to the desktop is back in its group: no puff for it.
            if (DropOutside(*source, m_dragged, remove, source->UngroupTarget()) == clDropResult::Removed) {
                if (own) own->MarkNeedsSave();
                m_vanishing.MoveTo(VanishRect(cursor, size));
                m_vanishing.Play();
            }
        }
    }
    if (own) {
        own->EndItemDrag();
        own->MarkNeedsSave();
    }
    if (window) window->MarkNeedsSave();
}
