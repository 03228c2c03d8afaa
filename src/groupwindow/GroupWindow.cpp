/*
 * Shows one group on screen as a layered popup window. Its own render thread paints the picture,
 * while mouse, keyboard, DPI, display and drag messages are handled on the window's thread.
 * HandleMessage routes input to OnPress, OnMove and OnRelease (clicks, item drags, moving the
 * whole group) and to the clGroupKeyboard. Changes mark the group modified or raise the render
 * signal. RenderLoop paints under m_paintLock and sleeps on that signal. StopRendering runs before
 * the group or window goes and around a DPI change of the group. The file also keeps the click,
 * drag and z-order rules that need no window.
 */
#include "groupwindow/GroupWindow.h"
#include "core/ThreadGuard.h"
#include "core/DpiScale.h"
#include "core/Settings.h"
#include "groups/GroupDpi.h"
#include "groups/GroupPlacement.h"
#include "groups/GroupEnvironment.h"
#include "groupwindow/GroupFocus.h"
#include "groupwindow/GroupHint.h"
#include "groupwindow/ItemDragging.h"
#include "files/RemovalHistory.h"
#include "items/Drawing.h"
#include "items/LinkItem.h"
#include "items/PlainItems.h"
#include "core/RenderSignal.h"
#include "items/StackItem.h"

#include <mmsystem.h>
#include <windowsx.h>
#include <cstdlib>

namespace {

const char kClassName[] = "TessalyGroupWindow";
// A 50 ms poll stands in for leave notifications; OnLeaveTimer checks whether the cursor has left.
enum : UINT_PTR { TIMER_LEAVE = 1 };
// How long items shown scaled must stand still before they are drawn exactly.
constexpr uint32_t kSettleMs = 150;

// One time for all group windows: a second click within the double-click time does not launch again.
DWORD g_lastClickLaunch = 0;
// Marks that any launch happened at all, since g_lastClickLaunch starts at 0.
bool g_anyClickLaunch = false;

// The coordinates are signed, so points left of or above the window come through negative.
POINT PointFromLParam(LPARAM lParam) { return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

}  // namespace

// A click moves under 7 pixels on each axis and lasts under 400 ms; the unsigned time difference
// stays correct across a timer wrap. Example: press (10,10) and release (16,3) give dx 6 and dy 7,
// so it is no click.
bool IsClick(POINT press, POINT release, DWORD pressTime, DWORD releaseTime) {
    return std::abs(release.x - press.x) < 7 && std::abs(release.y - press.y) < 7 && releaseTime - pressTime < 400;
}

// A drag needs more than 7 pixels on one axis, so a move of exactly 7 is neither a click nor a
// drag.
bool StartsItemDrag(POINT press, POINT p) { return std::abs(p.x - press.x) > 7 || std::abs(p.y - press.y) > 7; }

// Shift keeps the group on its row and Ctrl on its column; with both held the delta is zero.
POINT GroupMoveDelta(POINT press, POINT p, UINT keys) {
    POINT d = {p.x - press.x, p.y - press.y};
    if (keys & MK_SHIFT) d.y = 0;
    if (keys & MK_CONTROL) d.x = 0;
    return d;
}

// Topmost only on Windows 7 or later in show-desktop mode, otherwise the bottom.
// WM_WINDOWPOSCHANGING applies this on every position change.
HWND GroupInsertAfter(bool windows7, bool showDesktop) {
    return windows7 && showDesktop ? HWND_TOPMOST : HWND_BOTTOM;
}

// The keyboard gets this window as its clIKeyboardWindow. Dropped shell ID lists go with the drop
// point to DropObjects.
clGroupWindow::clGroupWindow(clIGroupEnvironment& environment)
    : m_environment(environment), m_stackPopup(environment.Settings()) {
    RegisterWindowClass(kClassName, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, LoadCursor(nullptr, IDC_ARROW));
    m_arrowCursor = LoadCursor(nullptr, IDC_ARROW);
    m_sizeCursor = LoadCursor(nullptr, IDC_SIZEWE);
    m_cursor = m_arrowCursor;
    m_keyboard = std::make_unique<clGroupKeyboard>(*this);
    m_dropTarget.SetDropHandler(
        [this](const std::vector<clIdList>& lists, POINT pt) { DropObjects(lists, &pt); });
}

// The reader is cut off and the render thread stopped before the group is freed, because both read
// it.
clGroupWindow::~clGroupWindow() {
    m_keyboard->Disconnect();
    StopRendering();
    ForgetStack();  // its member windows show items of the group about to go
    m_group.reset();
    m_dropTarget.Revoke();
    if (m_hWnd) DestroyWindow();
}

void clGroupWindow::OnDisposeDeferred() {
    // The object outlives its window until the handler under which it went returns; nothing may paint
    // into or drop onto it meanwhile, nor a screen reader ask about it.
    m_keyboard->Disconnect();
    // These are the destructor's first steps, without freeing the group or window. The destructor
    // repeats them, and the early returns in Disconnect and StopRendering make the second run do
    // nothing.
    StopRendering();
    ForgetStack();
    m_dropTarget.Revoke();
}

// A layered tool window, which gets no taskbar button. It is topmost under the same condition as
// GroupInsertAfter. The 200x100 size is replaced when RenderCycle finds the group's size differs.
bool clGroupWindow::Create(HWND parent) {
    DWORD ex = WS_EX_LAYERED | WS_EX_TOOLWINDOW;
    if (IsWindows7OrLater() && m_environment.IsShowDesktopMode()) ex |= WS_EX_TOPMOST;
    if (!CreateEx(ex, kClassName, "", WS_POPUP, 0, 0, 200, 100, parent)) return false;
    CGroupDropTarget::InitializeOnce();
    m_dropTarget.Register(m_hWnd);
    m_hint.Create();
    // The DPI is applied once the window exists, so the DPI of its own monitor can be read.
    ApplyDpi(WindowDpi(m_hWnd));
    // Edits in the stack popup mark this window for saving.
    m_stackPopup.SetNeedsSaveCallback([this] { MarkNeedsSave(); });
    if (m_environment.HasDialogs())
        m_stackPopup.SetPropertiesEditor(
            [this](HWND owner, clLinkItem* item) { return m_environment.EditItemProperties(owner, item); });
    return true;
}

// Takes ownership and deletes any previous group. The group learns its window so it can reach it.
void clGroupWindow::SetGroup(clGroup* group) {
    m_group.reset(group);
    if (m_group) m_group->SetWindow(this);
}

// The hint and the popup always take the DPI; the group takes it only when it differs. Rendering
// is stopped around that change and restarted only if it had been running.
void clGroupWindow::ApplyDpi(unsigned dpi) {
    m_hint.SetDpi(dpi);
    m_stackPopup.SetDpi(dpi);
    if (!m_group || m_group->GetDpi() == dpi) return;
    // The group changes its measures and picture: nothing may paint meanwhile.
    const bool rendering = m_renderRunning != 0;
    if (rendering) StopRendering();
    m_group->SetDpi(dpi);
    if (rendering) StartRendering();
}

// The open stack and the hint are dropped first, because their places belong to the old DPI. The
// window keeps the group's new size at a position derived from the suggested rectangle and the
// current arrangement.
void clGroupWindow::OnDpiChanged(unsigned dpi, const RECT& suggested) {
    ForgetStack();
    HideItemHint();
    ApplyDpi(dpi);
    if (!m_group) return;
    const RECT size = m_group->GetSize();
    const SIZE extent = {size.right - size.left, size.bottom - size.top};
    const POINT at = DpiChangedPosition(CurrentArrangement(), suggested, extent);
    SetPosition({at.x, at.y, at.x + extent.cx, at.y + extent.cy}, true);
    m_group->MarkModified();
}

// Kept apart from the window rectangle, so the render thread can resize the window at the position
// last set.
void clGroupWindow::SetStoredPosition(POINT position) {
    m_storedX = position.x;
    m_storedY = position.y;
}

// repaint false skips redrawing for the resizes from RenderCycle, which presents the picture
// itself.
void clGroupWindow::SetPosition(const RECT& rect, bool repaint) {
    SetStoredPosition({rect.left, rect.top});
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    if (!repaint) flags |= SWP_NOREDRAW;
    // Synchronous also from the render thread: the group must see its new size (WM_SIZE) before the
    // thread paints. The user-interface thread serves sent messages while it waits for that thread.
    SetWindowPos(m_hWnd, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, flags);
}

// At most one render thread runs, and m_renderRunning is also its stop flag.
void clGroupWindow::StartRendering() {
    if (m_renderRunning) return;
    m_renderRunning = 1;
    m_renderThread = CreateThread(nullptr, 0, &clGroupWindow::RenderThreadProc, this, 0, nullptr);
}

void clGroupWindow::StopRendering() {
    if (!m_renderRunning) return;
    m_renderRunning = 0;
    SignalRender();  // wake the thread if it sleeps
    if (m_renderThread) {
        // The render thread may be inside a call that sends to this (the window's) thread, such as the
        // layered update moving the window: serve sent messages while waiting, or both would stall.
        const DWORD deadline = GetTickCount() + 3000;
        // Each time only sent messages woke the wait, they are served and the wait resumes with
        // the time left. The loop stops on the thread's end, on the timeout or on failure.
        // Example: after 1 s of serving messages, the next wait gets 2000 ms.
        for (;;) {
            DWORD now = GetTickCount();
            // The signed cast turns a passed deadline into 0 instead of a huge unsigned wait.
            DWORD left = static_cast<int>(deadline - now) > 0 ? deadline - now : 0;
            DWORD r = MsgWaitForMultipleObjects(1, &m_renderThread, FALSE, left, QS_SENDMESSAGE);
            if (r != WAIT_OBJECT_0 + 1) break;
            MSG msg;
            // With PM_NOREMOVE and PM_QS_SENDMESSAGE only sent messages are delivered; posted ones
            // stay queued.
            PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        }
        CloseHandle(m_renderThread);
        m_renderThread = nullptr;
    }
}

DWORD WINAPI clGroupWindow::RenderThreadProc(void* self) {
    // self is the window passed to CreateThread and must live until StopRendering returns.
    return GuardThreadBody("render", [self] { static_cast<clGroupWindow*>(self)->RenderLoop(); });
}

void clGroupWindow::RenderLoop() {
    while (m_renderRunning) {
        // Read the change count before looking for work, so a change made in between wakes us.
        const uint64_t seen = RenderGeneration();
        int cycles = 0;
        // At most three cycles run back to back, and none while the group is being moved;
        // OnRelease signals once the move ends.
        while (cycles < 3 && m_renderRunning && !m_moving && NeedsRepaintLocked()) {
            RenderCycle();
            ++cycles;
        }
        // Three cycles in a row mean work keeps coming, so the thread yields 1 ms before the next
        // batch.
        if (cycles == 3) {
            Sleep(1);
        } else if (m_renderRunning && ShowsScaledItemsLocked()) {
            // Items changing size are shown scaled from a larger picture; once nothing has changed for a
            // moment they are drawn exactly, after which the wait has no limit again.
            WaitForRender(seen, kSettleMs);
            // Items settle only when nothing changed during the wait and no stop was asked for.
            if (RenderGeneration() == seen && m_renderRunning) {
                clPaintLockHold hold(&m_paintLock);
                m_group->SettleItems();
            }
        } else if (m_renderRunning) {
            // Nothing to paint: sleep until something changes. No time limit, so a window at rest never
            // wakes; every change raises the render signal.
            WaitForRender(seen, 0xFFFFFFFFu);
        }
    }
}

// The paint lock keeps the group from being read while the user-interface thread changes it.
bool clGroupWindow::ShowsScaledItemsLocked() {
    clPaintLockHold hold(&m_paintLock);
    return m_group->ShowsScaledItems();
}

bool clGroupWindow::NeedsRepaintLocked() {
    clPaintLockHold hold(&m_paintLock);
    return m_group->NeedsRepaint() != 0;
}

// Runs on the render thread. The window is first resized to the group's size at the stored
// position, so WM_SIZE reaches the group before painting; painting and presenting then happen
// under the paint lock.
void clGroupWindow::RenderCycle() {
    if (!m_renderRunning) return;
    RECT size;
    {
        // Released before the window moves: the move waits for the user-interface thread, which may be
        // waiting for this lock.
        clPaintLockHold hold(&m_paintLock);
        size = m_group->GetSize();
    }
    const int w = size.right - size.left, h = size.bottom - size.top;
    RECT r;
    GetWindowRect(m_hWnd, &r);
    if (r.right - r.left != w || r.bottom - r.top != h) {
        r = {m_storedX, m_storedY, m_storedX + w, m_storedY + h};
        SetPosition(r, false);
    }
    // r is the resized rectangle at the stored position, or the window rectangle as read when its
    // size already matched.
    clPaintLockHold hold(&m_paintLock);
    m_group->Paint();
    clBitmap& picture = m_group->GetPicture();
    const HDC source = m_keyboard->Compose(picture);
    // The flag tells the presenter whether the source is the group's own picture or the keyboard's
    // copy with the ring.
    m_presenter.Present(m_hWnd, source, {r.left, r.top}, {w, h}, source == picture.GetMemoryDC(),
                        m_group->GetChangedRect());
}

// A press on the background of a movable group starts moving the window and clears m_buttonDown. A
// press on an item, or on a locked group, records the item under it, possibly null. The capture
// keeps mouse messages coming when the pointer leaves the window.
void clGroupWindow::OnPress(POINT p) {
    m_buttonDown = 1;
    m_pressTime = timeGetTime();
    SetCapture(m_hWnd);
    m_press = p;
    m_moving = 0;
    const clPointD pd = {double(p.x), double(p.y)};
    if (!m_group->IsBackgroundAt(pd) || m_group->IsPositionLocked()) {
        m_pressedItem = m_group->ItemAt(pd);
    } else {
        m_moving = 1;
        m_buttonDown = 0;
    }
}

void clGroupWindow::OnMove(UINT keys, POINT p) {
    // The first move starts the leave poll, and OnLeaveTimer stops it.
    if (!m_hoverTracking) {
        m_hoverTracking = 1;
        SetTimer(m_hWnd, TIMER_LEAVE, 50, nullptr);
    }
    // An item drag starts once the pointer passes the 7-pixel threshold with an item pressed. The
    // popup closes and rendering pauses while the drag takes the item out.
    if (m_buttonDown && !m_itemDrag && StartsItemDrag(m_press, p) && m_pressedItem) {
        const clRenderPause pause(this);
        m_stackPopup.Close();
        HideItemHint();
        m_itemDrag = 1;
        clIItemDrag& drag = ItemDragOf(m_environment);
        drag.StartDrag(m_pressedItem);
        // Another drag still running refuses this one; the window must not wait for its end.
        if (drag.GetDraggedItem() != m_pressedItem) m_itemDrag = 0;
    }
    // During an item drag a move only places the placeholder; hover and hints are skipped.
    if (m_itemDrag) {
        m_group->MovePlaceholder({double(p.x), double(p.y)});
        return;
    }
    const clPointD pd = {double(p.x), double(p.y)};
    m_group->OnHover(keys, pd);
    clItem* item = m_group->ItemAt(pd);
    // Hints change only when the item under the pointer changes and hints are enabled.
    if (item != m_hoveredItem) {
        const bool hints = m_environment.Settings().get_show_hint() != 0;
        if (m_hoveredItem && hints) HideItemHint();
        if (item && hints) ShowItemHint(item);
    }
    m_hoveredItem = item;
    // Delimiters show the west-east size cursor, which WM_SETCURSOR applies.
    m_cursor = item && item->IsDelimiter() ? m_sizeCursor : m_arrowCursor;
    // The delta is taken from m_press in client coordinates, and the window follows the pointer,
    // so each move adds only the new offset. Example: press at (10,10) and pointer at (15,12) move
    // the window by (5,2), after which the pointer is at (10,10) in the client area again.
    if (m_moving) {
        POINT d = GroupMoveDelta(m_press, p, keys);
        RECT r;
        GetWindowRect(m_hWnd, &r);
        OffsetRect(&r, d.x, d.y);
        SetPosition(r, true);
    }
}

// Every group window goes to the bottom, not only this one.
void clGroupWindow::MoveToBottom() {
    for (clGroupWindow* w : m_environment.GroupWindows())
        SetWindowPos(w->m_hWnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOCOPYBITS);
}

// A stack opens on every click. A link launches on a single click only when double-click start is
// off.
void clGroupWindow::OnRelease(POINT p) {
    m_buttonDown = 0;
    if (!m_itemDrag && IsClick(m_press, p, m_pressTime, timeGetTime())) {
        clItem* item = m_group->ItemAt({double(p.x), double(p.y)});
        if (item && item->IsStack()) {
            Launch(item);
        } else if (!m_environment.Settings().get_dbl_click_item_start() && item) {
            const DWORD now = timeGetTime();
            // A launch is skipped if another happened, in any group window, within the
            // double-click time plus 100 ms. Example: with a double-click time of 500 and launches
            // at 1000 and 1550, 550 > 600 is false, so the second does not launch.
            if (!g_anyClickLaunch || now - g_lastClickLaunch > GetDoubleClickTime() + 100) {
                g_anyClickLaunch = true;
                g_lastClickLaunch = now;
                Launch(item);
            } else {
                // A quick second click: let the first launch settle, then keep the groups behind it.
                for (int i = 0; i < 100; ++i) {
                    // About one second of 10 ms sleeps, dispatching every queued message of this
                    // thread in between.
                    Sleep(10);
                    MSG msg;
                    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                        TranslateMessage(&msg);
                        DispatchMessageA(&msg);
                    }
                }
                MoveToBottom();
            }
        }
    }
    ReleaseCapture();
    // A finished group move is saved.
    if (m_moving) MarkNeedsSave();
    m_moving = 0;
    SignalRender();  // painting was held while the group moved
}

// Links launch, blinking if the setting asks for it. A stack toggles its popup: clicking the open
// stack closes it, and otherwise the popup opens at the stack's position in screen coordinates
// with one scaled cell as its size.
void clGroupWindow::Launch(clItem* item) {
    if (!item) return;
    if (auto* link = AsLink(item)) {
        LaunchLinkItem(*link, m_environment.Settings().get_blink_item_on_start() != 0);
        return;
    }
    auto* stack = AsStack(item);
    if (!stack) return;
    if (m_stackPopup.GetStack() == stack && m_stackPopup.IsOpen()) {
        m_stackPopup.Close();
        return;
    }
    m_stackPopup.SetStack(stack);
    const clPointD c = stack->GetPosition();
    POINT anchor = {static_cast<LONG>(c.x), static_cast<LONG>(c.y)};
    ClientToScreen(m_hWnd, &anchor);
    const int cell = m_group->Scaled(kStackCellSize);
    m_stackPopup.Open(anchor, {cell, cell});
    HideItemHint();
}

void clGroupWindow::ShowItemHint(clItem* item) {
    // The opened stack shows its members' own hints.
    if (item == m_stackPopup.GetStack() && m_stackPopup.IsOpen()) return;
    m_hint.SetText(item->GetCaption());
    const SIZE size = m_hint.Measure(m_environment.Settings().get_item_hint_type());
    RECT window;
    GetWindowRect(m_hWnd, &window);
    const int placement = m_group->GetHintPlacement();
    if (placement == kHintAboveGroup) m_hint.SetPointerMode(0);
    const clGroupHintPlace place =
        PlaceGroupHint(placement, item->GetPosition(), item->GetSize().height,
                       m_group->GetMagnifiedCellSize(), window, size, m_environment.WorkArea(), m_group->GetDpi());
    clHintRequest request;
    request.x = place.position.x;
    request.y = place.position.y;
    // The hint appears after 300 ms.
    request.delay = 300;
    request.itemRect = place.itemRect;
    request.pointerAllowed = place.pointerAllowed;
    m_hint.ShowAt(request);
}

void clGroupWindow::HideItemHint() {
    m_hint.Hide();
}

// Returns while a menu, item drag or group move runs, and while the cursor is inside the window
// over it or over no window. Otherwise hover ends: capture, poll and hovered item are cleared and
// the group is redrawn.
void clGroupWindow::OnLeaveTimer() {
    if (m_menuOpen || m_itemDrag || m_moving) return;
    POINT cursor;
    GetCursorPos(&cursor);
    RECT r;
    GetWindowRect(m_hWnd, &r);
    HWND under = WindowFromPoint(cursor);
    if (PtInRect(&r, cursor) && (under == m_hWnd || !under)) return;
    ReleaseCapture();
    KillTimer(m_hWnd, TIMER_LEAVE);
    m_hoverTracking = 0;
    m_hoveredItem = nullptr;
    m_group->OnMouseLeave();
    m_group->MarkModified();
    HideItemHint();
}

// m_menuOpen, set around RunContextMenu, keeps OnLeaveTimer from ending hover meanwhile.
void clGroupWindow::OnContextMenu(POINT p) {
    m_menuOpen = 1;
    RunContextMenu(p);
    m_menuOpen = 0;
}

LRESULT clGroupWindow::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_LBUTTONDOWN:
        OnPress(PointFromLParam(lParam));
        return 0;
    case WM_MOUSEMOVE:
        OnMove(static_cast<UINT>(wParam), PointFromLParam(lParam));
        return 0;
    case WM_LBUTTONUP:
        OnRelease(PointFromLParam(lParam));
        return 0;
    case WM_LBUTTONDBLCLK:
        if (m_environment.Settings().get_dbl_click_item_start()) {
            POINT p = PointFromLParam(lParam);
            Launch(m_group->ItemAt({double(p.x), double(p.y)}));
        }
        return 0;
    case WM_RBUTTONDOWN:
        OnContextMenu(PointFromLParam(lParam));
        return 0;
    case WM_RBUTTONUP:
        ReleaseCapture();
        m_moving = 0;
        return 0;
    // Non-client mouse messages come in screen coordinates. They are converted to client ones and
    // handled as the matching client messages with key state 0.
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_NCMOUSEMOVE:
    case WM_NCRBUTTONDOWN: {
        POINT p = PointFromLParam(lParam);
        ScreenToClient(m_hWnd, &p);
        const LPARAM client = MAKELPARAM(p.x, p.y);
        const UINT as = msg == WM_NCLBUTTONDOWN ? WM_LBUTTONDOWN
                        : msg == WM_NCLBUTTONUP ? WM_LBUTTONUP
                        : msg == WM_NCMOUSEMOVE ? WM_MOUSEMOVE
                                                : WM_RBUTTONDOWN;
        return HandleMessage(as, 0, client);
    }
    case WM_TIMER:
        if (wParam == TIMER_LEAVE) OnLeaveTimer();
        return 0;
    case WM_SETCURSOR:
        // Only the window's own cursor requests are answered; others go to default handling.
        if (reinterpret_cast<HWND>(wParam) == m_hWnd) {
            SetCursor(m_cursor);
            return TRUE;
        }
        break;
    case WM_CONTEXTMENU:
        // The menu runs from WM_RBUTTONDOWN, so this message is consumed.
        return 0;
    case WM_GETOBJECT:
        // 0 means the keyboard did not answer, and default handling then runs.
        if (LRESULT r = m_keyboard->OnGetObject(wParam, lParam)) return r;
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        m_keyboard->OnFocusChanged(msg == WM_SETFOCUS);
        return 0;
    case WM_GROUP_ACCESSIBLE_ACTION:
        m_keyboard->RunAccessibleAction(static_cast<int>(wParam));
        return 0;
    case WM_SYSKEYDOWN:
        // F10 arrives as a system key; only Shift+F10 is taken, and plain F10 falls through.
        if (wParam == VK_F10 && m_keyboard->OnKey(VK_F10)) return 0;
        break;
    case WM_KEYDOWN:
        // For keys the keyboard leaves, Ctrl+Z asks to undo the last removal and plain arrows turn
        // the group.
        if (m_keyboard->OnKey(static_cast<UINT>(wParam))) return 0;
        if (wParam == 'Z' && GetKeyState(VK_CONTROL) < 0) {
            if (clRemovalHistory* history = m_environment.RemovalHistory()) history->RequestUndo();
            return 0;
        }
        if (wParam == VK_LEFT) m_group->OnWheel(-120);
        else if (wParam == VK_RIGHT) m_group->OnWheel(120);
        return 0;
    case WM_SIZE: {
        // The group lays itself out for the new client size, which RenderCycle's resize waits for.
        RECT r = {0, 0, LOWORD(lParam), HIWORD(lParam)};
        if (m_group) m_group->OnResize(r);
        return 0;
    }
    case WM_WINDOWPOSCHANGING: {
        auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
        // Every position change is forced to the z-order of GroupInsertAfter. Before Windows 7 the
        // window always goes to the bottom without copying bits.
        if (IsWindows7OrLater()) {
            pos->hwndInsertAfter = GroupInsertAfter(true, m_environment.IsShowDesktopMode());
        } else {
            pos->flags |= SWP_NOCOPYBITS;
            pos->hwndInsertAfter = HWND_BOTTOM;
        }
        break;
    }
    case WM_DPICHANGED:
        OnDpiChanged(DpiOfChange(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    case WM_DISPLAYCHANGE:
        if (m_group) {
            m_group->MarkModified();
            PlaceForCurrentDisplays(*m_group, *this);
        }
        return 0;
    case WM_SETTINGCHANGE:
        // A work-area change places the group again and still goes on to default handling.
        if (wParam == SPI_SETWORKAREA && m_group) PlaceForCurrentDisplays(*m_group, *this);
        break;
    case WM_GROUP_REFRESH_BINS:
        if (m_group) m_group->RefreshRecycleBins();
        return 0;
    case WM_GROUP_DRAG_OVER: {
        POINT p;
        GetCursorPos(&p);
        ScreenToClient(m_hWnd, &p);
        clItem* item = m_group ? m_group->ItemAt({double(p.x), double(p.y)}) : nullptr;
        // Recycle bins blink under the pointer while objects are dragged over them.
        if (item && item->IsRecycleBin()) item->StartBlink();
        return 0;
    }
    }
    return CWnd::HandleMessage(msg, wParam, lParam);
}

// A null window gives a null entry, so positions match GroupWindows.
std::vector<clGroupKeyboard*> clGroupWindow::GroupKeyboards() const {
    std::vector<clGroupKeyboard*> keyboards;
    for (clGroupWindow* w : m_environment.GroupWindows())
        keyboards.push_back(w ? &w->GetKeyboard() : nullptr);
    return keyboards;
}

namespace {

// The window the keyboard goes back to: a group window that has it hands on its own one.
HWND PreviousOf(const std::vector<clGroupWindow*>& windows, HWND foreground) {
    for (clGroupWindow* w : windows)
        if (w && w->GetSafeHwnd() == foreground) return w->GetKeyboard().Previous();
    return foreground;
}

} // namespace

// Only visible windows with a readable rectangle take part, and the one nearest the cursor takes
// the keyboard; false when there is none. The previous window is whatever had the foreground. If
// that is a group window, its own previous window is passed on instead, so Escape leads past group
// windows.
bool FocusGroupNearPointer(const std::vector<clGroupWindow*>& all) {
    std::vector<clGroupWindow*> windows;
    std::vector<RECT> rects;
    for (clGroupWindow* w : all) {
        RECT r;
        if (!w || !IsWindowVisible(w->GetSafeHwnd()) || !GetWindowRect(w->GetSafeHwnd(), &r)) continue;
        windows.push_back(w);
        rects.push_back(r);
    }
    POINT cursor = {0, 0};
    GetCursorPos(&cursor);
    const int nearest = NearestWindow(rects, cursor);
    if (nearest < 0) return false;
    windows[nearest]->GetKeyboard().TakeFocus(PreviousOf(all, GetForegroundWindow()));
    return true;
}
