// The two small layered windows of an item drag: the tracing window that carries the dragged item's
// picture under the pointer, and the vanishing window that plays a puff where an item was dropped out of
// every group. Both draw only through their own pictures and the layered update; neither paints on
// window messages nor takes mouse input.
#pragma once
#include "framework/Wnd.h"
#include "items/Bitmap.h"

#include <windows.h>
#include <cstdint>

// The frames of an animation strip: square frames stacked top to bottom; a strip wider than high is one
// frame of its full size.
struct clFrameStrip {
    int count = 1;
    int width = 0;
    int height = 0;
};
clFrameStrip ComputeFrames(int stripWidth, int stripHeight);
// Frame i's rectangle (left, top, right, bottom) inside the strip.
RECT FrameSourceRect(const clFrameStrip& frames, int index);
// The top-left corner that centres a w x h window on the pointer (integer halves).
POINT CentredOnPointer(POINT cursor, int w, int h);

// Follows the pointer with a picture.
class clMouseTracingWnd : public CWnd {
public:
    clMouseTracingWnd();
    ~clMouseTracingWnd() override;

    // Shows a copy of source; the window takes its size from its current top-left corner.
    void SetPicture(const clBitmap& source);
    // Centres the window on the pointer, shows it and starts following; nothing when already shown.
    void Show();
    // Stops following and hides; nothing when hidden.
    void Hide();
    bool IsActive() const { return m_active != 0; }
    const clBitmap& GetPicture() const { return m_picture; }

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    bool Create();
    void FollowPointer(bool repaint);

    int32_t m_active = 0;
    clBitmap m_picture;
};

// Plays a strip of frames once, at whatever rectangle the window has.
class clDisappearingWnd : public CWnd {
public:
    clDisappearingWnd();
    ~clDisappearingWnd() override;

    // Takes a new strip; ignored while playing. An empty source gives a transparent 32 x 32 strip.
    void SetPicture(const clBitmap& strip);
    // Moves the window without repainting; where the next animation plays.
    void MoveTo(const RECT& rect);
    // Runs the animation once: one frame per 70 ms tick, hidden at the tick after the last frame.
    void Play();
    bool IsPlaying() const { return m_playing != 0; }
    int GetFrameIndex() const { return m_frameIndex; }
    const clFrameStrip& GetFrames() const { return m_frames; }
    const clBitmap& GetSurface() const { return m_surface; }

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    bool Create();
    void Tick();
    // Frame i into the surface and onto the screen; a negative index shows nothing.
    void DrawFrame(int index);

    int32_t m_playing = 0;
    int32_t m_frameIndex = 0;
    clFrameStrip m_frames;
    clBitmap m_strip;
    clBitmap m_surface;
};

// Timer periods of the two windows.
constexpr UINT kTracingPeriodMs = 10;
constexpr UINT kVanishPeriodMs = 70;
