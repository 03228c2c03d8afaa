/*
 * Opens a stack as a row, column or fan of member windows beside its group, and runs their mouse
 * handling. clStackPopup takes its members from a clStackItem, has the StackLayout functions work
 * out the cells, creates one layered clStackItemWnd per member and animates them out from the
 * collapsed cell, then back to the stack on Close. Each member window keeps a back pointer to the
 * popup. A click launches the member's path, and a right click runs Item Properties or Remove Item
 * through the popup. Close and RemoveItem dispose member windows while their handlers may still be
 * running, so handlers that call them first copy what they need into locals.
 */
#include "items/StackPopup.h"
#include "core/DpiScale.h"
#include "core/Languages.h"
#include "core/Settings.h"
#include "items/ItemOwner.h"
#include "items/Drawing.h"
#include "items/HighContrast.h"
#include "items/ItemLook.h"
#include "items/LinkItem.h"
#include "items/StackItem.h"

#include <windowsx.h>
#include <shellapi.h>
#include <algorithm>
#include <cstdlib>

namespace {

const char kClassName[] = "TessalyStackItemWnd";
enum : UINT_PTR { TIMER_HOVER = 1 };
// The hover timer polls the cursor to notice it leaving the window; nothing else here ends the
// hovered state.
const UINT kHoverPeriodMs = 50;
// A launch blinks for 20 paints 30 ms apart, about 600 ms during which the thread sleeps between
// paints.
const int kLaunchBlinkPaints = 20;
const DWORD kLaunchBlinkPaintMs = 30;

int Width(const RECT& r) {
    return r.right - r.left;
}
int Height(const RECT& r) {
    return r.bottom - r.top;
}

} // namespace

HMENU BuildStackItemMenu(bool propertiesAvailable) {
    HMENU menu = CreatePopupMenu();
    // Item Properties is greyed when the popup cannot edit properties; Remove Item is always
    // enabled.
    const UINT properties = MF_STRING | (propertiesAvailable ? 0 : MF_GRAYED);
    AppendMenuA(menu, properties, ID_STACK_ITEM_PROPERTIES, Translate("Item Properties").c_str());
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING, ID_STACK_REMOVE_ITEM, Translate("Remove Item").c_str());
    return menu;
}

RECT StackWorkArea() {
    // Starts as the primary screen's size; SPI_GETWORKAREA then replaces it with the work area,
    // which leaves out the taskbar.
    RECT work = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

// ---------------------------------------------------------------------------------------------------------
// clStackItemWnd

clStackItemWnd::clStackItemWnd(clStackPopup* popup, clLinkItem* item, SIZE size)
    : m_popup(popup), m_item(item), m_size(size) {
    RegisterWindowClass(kClassName, CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW),
                        static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
    // Paint sizes the surface again, so it always matches m_size.
    m_surface.Resize(m_size.cx, m_size.cy);
}

// The window itself goes with the base, which first detaches it so no message reaches a half-destroyed
// object.
clStackItemWnd::~clStackItemWnd() = default;

bool clStackItemWnd::Create() {
    // Layered for per-pixel alpha, a tool window so no taskbar button appears, topmost over the
    // group; Open moves it to its cell afterwards.
    if (!CreateEx(WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kClassName, "", WS_POPUP, 0, 0, m_size.cx,
                  m_size.cy, nullptr))
        return false;
    // The hint takes the popup's DPI before it is created; without a popup it keeps its default.
    if (m_popup) m_hint.SetDpi(m_popup->GetDpi());
    m_hint.Create();
    // A layered window shows nothing until UpdateLayered has been called, so the first paint
    // happens here.
    Paint();
    return true;
}

RECT clStackItemWnd::GetScreenRect() const {
    RECT r = {0, 0, 0, 0};
    // A zero rectangle when the window was never created.
    if (m_hWnd) GetWindowRect(m_hWnd, &r);
    return r;
}

void clStackItemWnd::Paint() {
    if (!m_hWnd) return;
    const int w = m_size.cx, h = m_size.cy;
    m_surface.Resize(w, h);
    // Cleared to transparent on each paint because the layered window takes its alpha from the
    // surface pixels.
    m_surface.Fill(0);
    {
        Gdiplus::Graphics g(m_surface.GetMemoryDC());
        if (m_hovered || m_keyFocus) {
            // A soft glow, white in the middle and grey at the rim.
            Gdiplus::GraphicsPath path;
            AddRoundRectPath(path, 0, 0, static_cast<float>(w), static_cast<float>(h), 3);
            Gdiplus::PathGradientBrush glow(&path);
            glow.SetCenterColor(Gdiplus::Color(255, 255, 255, 255));
            Gdiplus::Color rim(100, 150, 150, 150);
            int count = 1;
            glow.SetSurroundColors(&rim, &count);
            g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
            DrawRoundRect(g, nullptr, 2, 2, static_cast<float>(w - 4), static_cast<float>(h - 4), 5, &glow);
        }
        if (m_keyFocus) {
            // Without a popup the ring is drawn at scale 1; the ring is inset by one scale unit on
            // every side.
            const float scale = m_popup ? static_cast<float>(m_popup->GetDpi()) / kBaseDpi : 1.0f;
            DrawKeyFocusRing(g, scale, scale, w - 2 * scale, h - 2 * scale, scale);
        }
        if (m_item) {
            m_item->SetAlpha(m_alpha);
            // The item is centred in the window, e.g. a 48 by 48 cell puts it at (24, 24); its
            // alpha follows the window's fade.
            m_item->SetPosition({static_cast<double>(w / 2), static_cast<double>(h / 2)});
            if (m_popup) {
                // Look settings are read again on each paint with the popup's DPI; without a popup
                // the item is not drawn.
                clLookSettings look = ReadLookSettings(m_popup->Settings());
                look.dpi = m_popup->GetDpi();
                m_item->Draw(g, look);
            }
        }
    }
    // The surface goes out at full constant alpha; fading comes only from the item alpha set
    // above.
    UpdateLayered(m_hWnd, m_surface, 255);
}

void clStackItemWnd::SetKeyFocus(bool focused) {
    // Repaints only when the focus state actually changes.
    if (m_keyFocus == (focused ? 1 : 0)) return;
    m_keyFocus = focused ? 1 : 0;
    Paint();
}

void clStackItemWnd::SetAlpha(int alpha) {
    // Clamped to 0..255 before it reaches the item.
    m_alpha = std::max(0, std::min(255, alpha));
    Paint();
}

void clStackItemWnd::ShowHint() {
    if (!m_popup || !m_item || !m_hint.GetSafeHwnd()) return;
    const clSettings& settings = m_popup->Settings();
    if (!settings.get_show_hint()) return;
    m_hint.SetText(m_item->GetCaption());
    const SIZE size = m_hint.Measure(settings.get_item_hint_type());
    // The gap is scaled for the DPI: 0 for hint type 0, otherwise 5 at the base DPI.
    const int gap = ScaleLength(StackHintGap(settings.get_item_hint_type()), m_popup->GetDpi());
    // The direction stored by Open or the last RemoveItem puts the hint away from the group side
    // the cells lie on.
    const int direction = m_popup ? m_popup->GetLayoutState().direction : kStackHintRight;
    const RECT rect = GetScreenRect();
    const POINT at = StackHintPosition(direction, rect, size, gap, StackWorkArea());
    clHintRequest request;
    request.x = at.x;
    request.y = at.y;
    request.delay = 0;
    request.itemRect = rect;
    m_hint.ShowAt(request);
}

void clStackItemWnd::HideHint() {
    if (m_hint.GetSafeHwnd()) m_hint.Hide();
}

void clStackItemWnd::Dispose(clStackItemWnd* wnd) {
    if (!wnd) return;
    if (wnd->m_hWnd) {
        // Stops the timer, releases capture and hides the window, so no hover or drag carries on
        // once the window is disposed.
        KillTimer(wnd->m_hWnd, TIMER_HOVER);
        if (GetCapture() == wnd->m_hWnd) ReleaseCapture();
        ShowWindow(wnd->m_hWnd, SW_HIDE);
    }
    if (wnd->m_hint.GetSafeHwnd()) ShowWindow(wnd->m_hint.GetSafeHwnd(), SW_HIDE);
    // Clearing these makes any handler still on the stack find no popup or item; RunMenuCommand
    // checks m_disposed for this reason.
    wnd->m_popup = nullptr;
    wnd->m_item = nullptr;
    wnd->m_disposed = true;
    // A click may close the stack and a menu command remove this very member while its handler still runs:
    // the window then goes at once, and with it a dialog it owns (Item Properties of a member that is about
    // to go ends as cancelled), and the object once the outermost handler has returned.
    CWnd::Dispose(wnd);
}

LRESULT clStackItemWnd::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    // Once disposed, messages get only default handling and never reach the member handlers.
    return m_disposed ? Default(msg, wParam, lParam) : Dispatch(msg, wParam, lParam);
}

LRESULT clStackItemWnd::Dispatch(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_TIMER:
        if (wParam == TIMER_HOVER) OnHoverTimer();
        return 0;
    case WM_LBUTTONDOWN:
        OnButtonDown(FromClient(lParam));
        return 0;
    case WM_NCLBUTTONDOWN:
        OnButtonDown(FromScreen(lParam));
        return 0;
    case WM_LBUTTONUP:
        OnButtonUp(FromClient(lParam));
        return 0;
    case WM_NCLBUTTONUP:
        OnButtonUp(FromScreen(lParam));
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(FromClient(lParam));
        return 0;
    case WM_NCMOUSEMOVE:
        OnMouseMove(FromScreen(lParam));
        return 0;
    case WM_RBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
        OnRightButtonDown();
        return 0;
    default:
        return Default(msg, wParam, lParam);
    }
}

POINT clStackItemWnd::FromClient(LPARAM lParam) const {
    // Converts to window-relative coordinates through the screen, so client and non-client
    // messages give handlers the same kind of point.
    POINT p = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ClientToScreen(m_hWnd, &p);
    const RECT r = GetScreenRect();
    return POINT{p.x - r.left, p.y - r.top};
}

POINT clStackItemWnd::FromScreen(LPARAM lParam) const {
    const RECT r = GetScreenRect();
    // Non-client mouse messages already carry screen coordinates.
    return POINT{GET_X_LPARAM(lParam) - r.left, GET_Y_LPARAM(lParam) - r.top};
}

void clStackItemWnd::OnButtonDown(POINT p) {
    // The press is recorded so that a release can launch and a move can start a drag.
    m_pressed = 1;
    m_press = p;
}

void clStackItemWnd::OnMouseMove(POINT p) {
    // A drag starts once the cursor moves more than kStackDragThreshold from the press on either
    // axis; capture keeps mouse messages coming after it leaves the window.
    if (m_pressed && !m_dragging &&
        (std::abs(p.x - m_press.x) > kStackDragThreshold ||
         std::abs(p.y - m_press.y) > kStackDragThreshold)) {
        SetCapture(m_hWnd);
        m_dragging = 1;
    }
    // The first move after hover ended starts the poll timer and shows the hint and glow.
    if (!m_hovered) {
        m_hovered = 1;
        SetTimer(m_hWnd, TIMER_HOVER, kHoverPeriodMs, nullptr);
        ShowHint();
        Paint();
    }
}

void clStackItemWnd::OnHoverTimer() {
    // Hover is kept while a menu or dialog is up or a drag is running.
    if (m_menuOpen || m_dragging) return;
    POINT cursor;
    GetCursorPos(&cursor);
    const RECT r = GetScreenRect();
    if (PtInRect(&r, cursor)) return;
    KillTimer(m_hWnd, TIMER_HOVER);
    m_hovered = 0;
    // Clears the press as well, so a press that wandered out cannot launch on a later release.
    m_pressed = 0;
    HideHint();
    Paint();
}

void clStackItemWnd::OnButtonUp(POINT p) {
    const bool wasPressed = m_pressed != 0;
    m_pressed = 0;
    const RECT r = GetScreenRect();
    const POINT screen = {p.x + r.left, p.y + r.top};
    // Launches only when the release lands inside, follows a press and no drag started.
    if (PtInRect(&r, screen) && wasPressed && !m_dragging) {
        Launch();
    } else if (m_dragging) {
        ReleaseCapture();
        m_dragging = 0;
        m_pressed = 0;
    }
}

void clStackItemWnd::Launch() {
    clLinkItem* item = m_item;
    // The path is copied because Close disposes this window and clears m_item.
    const std::string path = item ? item->GetPath() : std::string();
    HideHint();
    Paint();
    if (item) {
        item->StartBlink();
        for (int i = 0; i < kLaunchBlinkPaints; ++i) {
            Paint();
            Sleep(kLaunchBlinkPaintMs);
        }
        item->StopBlink();
    }
    // Closing lets go of every member window, this one included; nothing of this window is used after it.
    if (m_popup) m_popup->Close();
    // Opened with the shell's default verb only after the popup has closed, using the local copy.
    if (!path.empty()) ShellExecuteA(nullptr, nullptr, path.c_str(), nullptr, nullptr, SW_SHOW);
}

void clStackItemWnd::OnRightButtonDown() {
    HMENU menu = BuildStackItemMenu(m_popup && m_popup->CanEditProperties());
    const RECT r = GetScreenRect();
    m_menuOpen = 1;
    const UINT command = static_cast<UINT>(
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, r.right, r.top, 0, m_hWnd, nullptr));
    m_menuOpen = 0;
    DestroyMenu(menu);
    RunMenuCommand(command);
}

void clStackItemWnd::RunMenuCommand(UINT command) {
    // Kept in locals because both commands can lead to this window being disposed.
    clStackPopup* popup = m_popup;
    clLinkItem* item = m_item;
    if (!popup || !item) return;
    if (command == ID_STACK_ITEM_PROPERTIES) {
        // Clicks inside the dialog are clicks outside the stack; it must stay open under its dialog.
        m_menuOpen = 1;
        const bool edited = popup->EditProperties(m_hWnd, item);
        m_menuOpen = 0;
        // The popup may have let go of this window meanwhile (Exit); then only the locals are left.
        if (edited && !m_disposed) popup->MarkNeedsSave();
    } else if (command == ID_STACK_REMOVE_ITEM) {
        // Removing lets go of this window; only the locals are used afterwards.
        popup->RemoveItem(item);
        // popup is a local, so this call does not depend on the window still existing.
        popup->MarkNeedsSave();
    }
}

// ---------------------------------------------------------------------------------------------------------
// clStackPopup

clStackPopup::clStackPopup(const clSettings& settings) : m_settings(settings) {}

clStackPopup::~clStackPopup() {
    // Windows are disposed without the closing animation.
    DestroyWindows();
}

void clStackPopup::SetStack(clStackItem* stack) {
    // The open windows belong to the stack shown; switching stacks under them would leave them with the
    // wrong stack for closing and removing.
    if (m_open && stack != m_stack) Close();
    m_stack = stack;
    // A snapshot of the member pointers; Open takes a fresh one.
    m_members = stack ? stack->GetItems() : std::vector<clLinkItem*>();
}

std::vector<clStackItemWnd*> clStackPopup::GetWindows() const {
    return m_windows;
}

void clStackPopup::MarkNeedsSave() {
    if (m_needsSave) m_needsSave();
}

HWND clStackPopup::GroupHandle() const {
    if (!m_stack) return nullptr;
    clIItemOwner* owner = m_stack->GetOwner();
    HWND wnd = owner ? owner->GetOwnerWindow() : nullptr;
    // Only a live group window counts; otherwise callers fall back to the collapsed cell.
    return wnd && IsWindow(wnd) ? wnd : nullptr;
}

int clStackPopup::GroupOrientation() const {
    clIItemOwner* owner = m_stack ? m_stack->GetOwner() : nullptr;
    // Without an owner the stack is laid out as in a line or circle group (0).
    return owner ? owner->GetOrientation() : 0;
}

RECT clStackPopup::GetGroupRect() const {
    HWND wnd = GroupHandle();
    if (!wnd) return CollapsedStackCell(m_anchor, m_cell);
    RECT r;
    GetWindowRect(wnd, &r);
    return r;
}

RECT clStackPopup::GetStackRect() const {
    HWND wnd = GroupHandle();
    if (!wnd) return CollapsedStackCell(m_anchor, m_cell);
    RECT window;
    GetWindowRect(wnd, &window);
    // The stack's position is in group window coordinates; e.g. centre (100, 50) and size 40 by 40
    // in a window at (300, 200) gives (380, 230, 420, 270).
    const clPointD c = m_stack->GetPosition();
    const clSizeD s = m_stack->GetSize();
    RECT r = {static_cast<LONG>(c.x - s.width / 2), static_cast<LONG>(c.y - s.height / 2),
              static_cast<LONG>(c.x + s.width / 2), static_cast<LONG>(c.y + s.height / 2)};
    OffsetRect(&r, window.left, window.top);
    return r;
}

void clStackPopup::Open(POINT anchor, SIZE cell) {
    if (m_open || !m_stack) return;
    // Members may have been dropped onto the stack since it was set.
    m_members = m_stack->GetItems();
    // An empty stack opens nothing, and m_open stays 0.
    if (m_members.empty()) return;
    m_anchor = anchor;
    m_cell = cell;
    DestroyWindows();

    const RECT collapsed = CollapsedStackCell(anchor, cell);
    const int mode = EffectiveStackShowMode(m_stack->GetShowMode(), m_settings.get_stack_show_mode());
    const int orientation = GroupOrientation();
    const clStackLayoutResult layout = LayoutStack(
        mode, orientation, anchor, cell, static_cast<int>(m_members.size()), GetGroupRect(), StackWorkArea());
    // Kept so RemoveItem can lay out the remaining members the same way and hints can follow the
    // direction.
    m_layout = clStackLayoutState{mode, layout.direction, orientation};

    // Members are drawn at the member size scaled for the DPI, inside cells of size cell.
    const double memberSize = ScaleLength(kStackMemberSize, m_dpi);
    for (clLinkItem* member : m_members) {
        member->SetInFrame(true);
        member->SetSize({memberSize, memberSize});
        auto* wnd = new clStackItemWnd(this, member, cell);
        if (wnd->Create())
            SetWindowPos(wnd->GetSafeHwnd(), nullptr, collapsed.left, collapsed.top, Width(collapsed),
                         Height(collapsed), SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
        // Pushed even when Create fails, so m_windows stays in member order and matches
        // layout.targets index by index in Animate.
        m_windows.push_back(wnd);
    }
    // All windows fly from the collapsed cell to their targets without fading.
    Animate(std::vector<RECT>(m_windows.size(), collapsed), layout.targets, false);
    m_open = 1;
}

void clStackPopup::Close() {
    if (m_windows.empty() || !m_open) return;
    std::vector<RECT> from;
    for (clStackItemWnd* wnd : m_windows)
        from.push_back(wnd->GetScreenRect());
    // Back into the stack where it is now, which may have moved with its group since it opened.
    const RECT stack = GetStackRect();
    const POINT centre = {stack.left + Width(stack) / 2, stack.top + Height(stack) / 2};
    const int w = Width(from.front()), h = Height(from.front());
    // Home is centred on the stack with the first window's size; e.g. centre (400, 250) and 48 by
    // 48 gives (376, 226, 424, 274).
    const RECT home = {centre.x - w / 2, centre.y - h / 2, centre.x - w / 2 + w, centre.y - h / 2 + h};
    // Fades as it flies back: alpha falls by 37 a step and reaches 0 on the last step.
    Animate(from, std::vector<RECT>(m_windows.size(), home), true);
    DestroyWindows();
    m_open = 0;
}

void clStackPopup::RemoveItem(clLinkItem* item) {
    if (!m_open) return;
    // The member's file goes back to the desktop first; if it cannot, the member and its window stay.
    // Its window still shows the item meanwhile, which the stack deletes only once the file is back.
    if (m_stack && !m_stack->RemoveItem(item)) return;
    m_members.erase(std::remove(m_members.begin(), m_members.end(), item), m_members.end());
    auto found = std::find_if(m_windows.begin(), m_windows.end(),
                              [item](clStackItemWnd* wnd) { return wnd->GetItem() == item; });
    if (found != m_windows.end()) {
        clStackItemWnd* wnd = *found;
        m_windows.erase(found);
        clStackItemWnd::Dispose(wnd);
        if (!m_windows.empty()) {
            // The remaining members are laid out again for their new count, and they fly from
            // where they are now.
            const clStackLayoutResult layout =
                LayoutStack(m_layout.mode, m_layout.orientation, m_anchor, m_cell,
                            static_cast<int>(m_windows.size()), GetGroupRect(), StackWorkArea());
            m_layout.direction = layout.direction;
            std::vector<RECT> from;
            for (clStackItemWnd* rest : m_windows)
                from.push_back(rest->GetScreenRect());
            Animate(from, layout.targets, false);
        }
    }
    // Removing the last member closes the popup without an animation.
    if (m_windows.empty()) m_open = 0;
}

void clStackPopup::CloseIfMouseOutside() {
    if (!m_open) return;
    POINT cursor;
    GetCursorPos(&cursor);
    CloseIfOutside(cursor);
}

void clStackPopup::CloseIfOutside(POINT screen) {
    if (!m_open) return;
    for (clStackItemWnd* wnd : m_windows) {
        const RECT r = wnd->GetScreenRect();
        // A menu or dialog open over any member window keeps the stack open.
        if (PtInRect(&r, screen) || wnd->IsMenuOpen()) return;
    }
    const RECT stack = GetStackRect();
    // The stack's own cell counts as inside, so pointing back at the stack does not close it.
    if (PtInRect(&stack, screen)) return;
    Close();
}

void clStackPopup::Animate(const std::vector<RECT>& from, const std::vector<RECT>& to, bool fade) {
    // The smallest size of the three vectors bounds the loop, so mismatched lengths never index
    // past an end.
    const size_t count = std::min({m_windows.size(), from.size(), to.size()});
    // Shown without activation: opening a stack must not take the keyboard, and hiding an active window
    // again costs the system a search for the next one to activate, for every member.
    for (size_t j = 0; j < count; ++j)
        ShowWindow(m_windows[j]->GetSafeHwnd(), SW_SHOWNOACTIVATE);
    // 10 steps of 10 ms each, about 100 ms during which the thread only sleeps; windows keep their
    // starting size throughout.
    for (int step = 0; step < kStackAnimationSteps; ++step) {
        for (size_t j = 0; j < count; ++j) {
            clStackItemWnd* wnd = m_windows[j];
            if (fade) wnd->SetAlpha(StackAnimationAlpha(step));
            const POINT p = StackAnimationPoint(from[j], to[j], step);
            SetWindowPos(wnd->GetSafeHwnd(), nullptr, p.x, p.y, Width(from[j]), Height(from[j]),
                         SWP_NOZORDER | SWP_NOACTIVATE);
        }
        Sleep(kStackAnimationStepMs);
    }
}

void clStackPopup::DestroyWindows() {
    std::vector<clStackItemWnd*> windows;
    // Swapped out first, so m_windows is already empty while each window is disposed.
    windows.swap(m_windows);
    for (clStackItemWnd* wnd : windows)
        clStackItemWnd::Dispose(wnd);
}
