/*
 * Runs two topmost layered pop-up windows for drag feedback, shown without activation.
 * clMouseTracingWnd holds a picture, and while it is shown a timer re-centres it on the cursor
 * each tick; SetPicture may swap the picture at any time. clDisappearingWnd takes a vertical strip
 * of square frames and is placed with MoveTo. Its Play then steps through the frames on its timer
 * before the window hides itself. ComputeFrames, FrameSourceRect and CentredOnPointer hold the
 * plain geometry, apart from any window.
 */
#include "items/DragFeedback.h"
#include "items/Drawing.h"

namespace {

const char kTracingClass[] = "TessalyDragTracing";
const char kVanishClass[] = "TessalyDragVanish";
// One timer id serves both classes; timer ids are per window, so they do not collide.
enum : UINT_PTR { TIMER_TICK = 1 };

// Pop-up windows: an overlapped window would get a caption and with it a minimum size far above a
// small item's picture.
bool RegisterFeedbackClass(const char* name) {
    return CWnd::RegisterWindowClass(name, CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS,
                                     LoadCursor(nullptr, IDC_ARROW),
                                     static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
}

// An exact copy of premultiplied pixels when the target is transparent.
void CopyOnto(clBitmap& target, const clBitmap& source, int w, int h) {
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(target.GetMemoryDC(), 0, 0, w, h, source.GetMemoryDC(), 0, 0, w, h, blend);
}

SIZE WindowSize(HWND wnd) {
    RECT r;
    GetWindowRect(wnd, &r);
    return {r.right - r.left, r.bottom - r.top};
}

} // namespace

clFrameStrip ComputeFrames(int stripWidth, int stripHeight) {
    clFrameStrip f;
    f.count = 1;
    f.width = stripWidth;
    f.height = stripHeight;
    // Frames are stacked top to bottom, each as tall as the strip is wide: a 32 x 160 strip gives
    // 5 frames of 32 x 32.
    if (stripWidth > 0) f.count = stripHeight / stripWidth;
    if (stripWidth < stripHeight) f.height = stripWidth;
    // A strip wider than high, such as 40 x 20, yields 0 here and is treated as one frame of the
    // full height.
    if (f.count == 0) f.count = 1;
    return f;
}

RECT FrameSourceRect(const clFrameStrip& frames, int index) {
    // Example: frame height 32, index 2 covers rows 64 to 96.
    const int top = index * frames.height;
    return {0, top, frames.width, top + frames.height};
}

POINT CentredOnPointer(POINT cursor, int w, int h) {
    // Example: cursor (100, 100) with a 40 x 30 picture puts the top-left at (80, 85).
    return {cursor.x - w / 2, cursor.y - h / 2};
}

// ---------------------------------------------------------------------------------------------------------
// clMouseTracingWnd

clMouseTracingWnd::clMouseTracingWnd() {
    m_picture.Resize(32, 32);
    // A placeholder picture, so Create has a size before any SetPicture.
    m_picture.Fill(0x64646464);
    Create();
}

clMouseTracingWnd::~clMouseTracingWnd() {
    Hide();
}

bool clMouseTracingWnd::Create() {
    RegisterFeedbackClass(kTracingClass);
    if (!CreateEx(WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kTracingClass, "", WS_POPUP, 0, 0,
                  m_picture.GetWidth(), m_picture.GetHeight(), nullptr))
        return false;
    UpdateLayered(m_hWnd, m_picture, 200);
    return true;
}

void clMouseTracingWnd::SetPicture(const clBitmap& source) {
    const int w = source.GetWidth(), h = source.GetHeight();
    bool timerRan = false;
    // Only a running timer is stopped, and only that one is restarted at the end, so a hidden
    // window gets no timer.
    if (m_active && m_hWnd) {
        KillTimer(m_hWnd, TIMER_TICK);
        timerRan = true;
    }
    m_picture.Resize(w, h);
    m_picture.Fill(0);
    CopyOnto(m_picture, source, w, h);
    if (!m_hWnd) return;
    RECT r;
    GetWindowRect(m_hWnd, &r);
    // The window is resized in place; while shown, the next tick re-centres it on the cursor.
    if (r.right - r.left != w || r.bottom - r.top != h)
        SetWindowPos(m_hWnd, nullptr, r.left, r.top, w, h, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    UpdateLayered(m_hWnd, m_picture, 200);
    if (timerRan) SetTimer(m_hWnd, TIMER_TICK, kTracingPeriodMs, nullptr);
}

void clMouseTracingWnd::FollowPointer(bool repaint) {
    POINT cursor;
    GetCursorPos(&cursor);
    // Uses the window's current size, which SetPicture keeps equal to the picture's.
    const SIZE size = WindowSize(m_hWnd);
    const POINT at = CentredOnPointer(cursor, size.cx, size.cy);
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    if (!repaint) flags |= SWP_NOREDRAW;
    SetWindowPos(m_hWnd, nullptr, at.x, at.y, size.cx, size.cy, flags);
}

void clMouseTracingWnd::Show() {
    if (m_active || !m_hWnd) return;
    // Placed on the cursor before it appears, so it never shows at a stale spot.
    FollowPointer(true);
    // Shown without taking the activation: the user's window keeps it, and hiding a window that holds it
    // makes the system look for a successor, which can stall the drop for seconds.
    ShowWindow(m_hWnd, SW_SHOWNOACTIVATE);
    m_active = 1;
    SetTimer(m_hWnd, TIMER_TICK, kTracingPeriodMs, nullptr);
}

void clMouseTracingWnd::Hide() {
    if (!m_active) return;
    if (m_hWnd) {
        ShowWindow(m_hWnd, SW_HIDE);
        KillTimer(m_hWnd, TIMER_TICK);
    }
    m_active = 0;
}

LRESULT clMouseTracingWnd::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_TIMER) {
        // Moves without redraw; only the position changes, not the layered content.
        FollowPointer(false);
        return 0;
    }
    return CWnd::HandleMessage(msg, wParam, lParam);
}

// ---------------------------------------------------------------------------------------------------------
// clDisappearingWnd

clDisappearingWnd::clDisappearingWnd() {
    m_strip.Resize(32, 32);
    m_strip.Fill(0);
    m_frames = ComputeFrames(32, 32);
    m_frameIndex = 0;
    Create();
}

clDisappearingWnd::~clDisappearingWnd() {
    // Only a playing window still has its timer running and is visible.
    if (m_playing && m_hWnd) {
        KillTimer(m_hWnd, TIMER_TICK);
        ShowWindow(m_hWnd, SW_HIDE);
    }
}

bool clDisappearingWnd::Create() {
    RegisterFeedbackClass(kVanishClass);
    return CreateEx(WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kVanishClass, "", WS_POPUP, 0, 0,
                    m_frames.width, m_frames.height, nullptr);
}

void clDisappearingWnd::SetPicture(const clBitmap& strip) {
    // Ignored mid-animation, so the playing strip is never swapped.
    if (m_playing) return;
    int w = strip.GetWidth(), h = strip.GetHeight();
    // An empty strip falls back to a 32 x 32 size.
    if (w == 0 || h == 0) w = h = 32;
    m_strip.Resize(w, h);
    m_strip.Fill(0);
    CopyOnto(m_strip, strip, w, h);
    m_frames = ComputeFrames(w, h);
}

void clDisappearingWnd::MoveTo(const RECT& rect) {
    if (!m_hWnd) return;
    SetWindowPos(m_hWnd, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
}

void clDisappearingWnd::Play() {
    if (m_playing || !m_hWnd) return;
    // Index -1 presents a cleared, fully transparent surface, so nothing stale shows when the
    // window appears.
    DrawFrame(-1);
    ShowWindow(m_hWnd, SW_SHOWNOACTIVATE);
    m_playing = 1;
    SetTimer(m_hWnd, TIMER_TICK, kVanishPeriodMs, nullptr);
}

void clDisappearingWnd::Tick() {
    // Each tick draws one frame: with 5 frames, ticks 1 to 5 draw them, and tick 6 hides the
    // window and resets it for the next Play.
    if (m_frameIndex < m_frames.count) {
        DrawFrame(m_frameIndex);
        ++m_frameIndex;
        return;
    }
    KillTimer(m_hWnd, TIMER_TICK);
    ShowWindow(m_hWnd, SW_HIDE);
    m_frameIndex = 0;
    m_playing = 0;
}

void clDisappearingWnd::DrawFrame(int index) {
    const SIZE size = WindowSize(m_hWnd);
    // The surface takes the window's size as set by MoveTo, and the frame is scaled to a square of
    // the window's width.
    m_surface.Resize(size.cx, size.cy);
    m_surface.Fill(0);
    if (index >= 0) {
        const RECT src = FrameSourceRect(m_frames, index);
        BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        // The square may reach below the surface; GDI clips it there.
        AlphaBlend(m_surface.GetMemoryDC(), 0, 0, size.cx, size.cx, m_strip.GetMemoryDC(), src.left, src.top,
                   src.right - src.left, src.bottom - src.top, blend);
    }
    UpdateLayered(m_hWnd, m_surface, 255);
}

LRESULT clDisappearingWnd::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_TIMER) {
        Tick();
        return 0;
    }
    return CWnd::HandleMessage(msg, wParam, lParam);
}
