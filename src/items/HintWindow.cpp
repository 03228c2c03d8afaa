/*
 * Measures and draws an item's hint in one of three looks (shadowed text, framed panel, or a note
 * with an optional pointer toward the item), or a plain panel in high-contrast mode, into a
 * clBitmap sized in pixels at the fonts' DPI, and shows it in a layered window. ShowAt measures,
 * moves and draws, then starts a thread that waits the delay and fades in; Hide starts a thread
 * that fades out from the step reached. Both threads share m_step, m_alpha and the stop flags, and
 * each ShowAt or Hide ends the running threads first.
 */
#include "items/HintWindow.h"
#include "core/ThreadGuard.h"
#include "core/DpiScale.h"
#include "core/WideText.h"
#include "items/Drawing.h"
#include "items/HighContrast.h"

#include <algorithm>
#include <cstdlib>

namespace {

const char kClassName[] = "TessalyHintWindow";

// The note's outline: corner box, pointer depth and pointer width.
const int kCorner = 14;
const int kPointerDepth = 5;
const int kPointerWidth = 10;

// Subtracts the offset: an item rectangle in screen coordinates minus the hint's corner gives it
// in hint coordinates.
RECT Offset(const RECT& r, int dx, int dy) {
    return {r.left - dx, r.top - dy, r.right - dx, r.bottom - dy};
}

void PutText(Gdiplus::Graphics& g, const std::wstring& text, const Gdiplus::Font* font, float x, float y,
             const Gdiplus::Color& color) {
    Gdiplus::SolidBrush brush(color);
    g.DrawString(text.c_str(), static_cast<INT>(text.size()), font, Gdiplus::PointF(x, y), &brush);
}

// Drawing happens in 96-DPI units: a surface of pixels at the fonts' DPI is drawn on through a scaled
// Graphics, so text and outlines stay sharp at any DPI.
float HintScale(const clHintFonts& fonts) {
    // At 144 DPI this is 1.5, so a length of 10 units covers 15 pixels.
    return static_cast<float>(fonts.GetDpi()) / kBaseDpi;
}

void ScaleToDpi(Gdiplus::Graphics& g, const clHintFonts& fonts) {
    // At 96 DPI no transform is set and one unit stays one pixel.
    if (fonts.GetDpi() != kBaseDpi) g.ScaleTransform(HintScale(fonts), HintScale(fonts));
}

// GDI+ may still hold drawing for the DC; the pixel filters read the section directly.
void Settle(Gdiplus::Graphics& g) {
    // Called at the end of every look, so the surface is complete before Blur or a layered push
    // reads it.
    g.Flush(Gdiplus::FlushIntentionSync);
    GdiFlush();
}

// Each pass draws the black text again over the blurred result of the last and blurs the whole
// surface, so the halo builds up; the white text then lands one unit up and left of the black, on
// top of the halo.
void DrawShadowLook(clBitmap& surface, const clHintFonts& fonts, const std::wstring& text) {
    const Gdiplus::Font* font = fonts.ForType(kHintTextWithShadow);
    const auto hint = static_cast<Gdiplus::TextRenderingHint>(fonts.GetRenderingHint());
    // Three blurred passes of the black text make the halo soft and wide enough to read white on white.
    for (int pass = 0; pass < 3; ++pass) {
        {
            // The Graphics lives in its own block so it is gone before Blur works on the surface.
            Gdiplus::Graphics g(surface.GetMemoryDC());
            ScaleToDpi(g, fonts);
            g.SetTextRenderingHint(hint);
            PutText(g, text, font, 2, 4, Gdiplus::Color(255, 0, 0, 0));
            Settle(g);
        }
        surface.Blur();
    }
    Gdiplus::Graphics g(surface.GetMemoryDC());
    ScaleToDpi(g, fonts);
    g.SetTextRenderingHint(hint);
    PutText(g, text, font, 1, 3, Gdiplus::Color(255, 255, 255, 255));
    Settle(g);
}

void DrawFrameLook(clBitmap& surface, const clHintFonts& fonts, const std::wstring& text) {
    // Pixel size over the scale gives the extent in 96-DPI units the scaled Graphics draws in: at
    // scale 1.5 a 150-pixel-wide surface is 100 units wide.
    const float w = surface.GetWidth() / HintScale(fonts), h = surface.GetHeight() / HintScale(fonts);
    Gdiplus::Graphics g(surface.GetMemoryDC());
    ScaleToDpi(g, fonts);
    g.SetTextRenderingHint(static_cast<Gdiplus::TextRenderingHint>(fonts.GetRenderingHint()));
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    Gdiplus::GraphicsPath path;
    AddRoundRectPath(path, 0, 0, w, h, 3);
    // The fill runs from a light centre to a darker grey at the edge; one surround colour serves
    // the whole outline.
    Gdiplus::PathGradientBrush panel(&path);
    panel.SetCenterColor(Gdiplus::Color(250, 240, 240, 240));
    Gdiplus::Color surround(210, 180, 180, 180);
    INT count = 1;
    panel.SetSurroundColors(&surround, &count);
    Gdiplus::Pen light(Gdiplus::Color(128, 250, 250, 250), 1);
    // The panel is filled and given a light outline one unit in, then a dark outline one unit
    // further in.
    DrawRoundRect(g, &light, 1, 1, w - 2, h - 2, 3, &panel);
    Gdiplus::Pen dark(Gdiplus::Color(128, 32, 32, 32), 1);
    DrawRoundRect(g, &dark, 2, 2, w - 4, h - 4, 3);
    PutText(g, text, fonts.ForType(kHintTextInFrame), 5, 5, Gdiplus::Color(250, 48, 48, 48));
    Settle(g);
}

// The note's outline around its body, with the pointer on the side the item lies.
void AddNotePath(Gdiplus::GraphicsPath& path, int width, int height, int direction, int itemCentreX) {
    // By default the body stops 7 units above the picture's bottom, the room a pointer below uses;
    // a pointer above moves the gap to the top (5 units), a left pointer moves the left edge in by
    // 5, a right pointer ends the body 7 short of the width.
    int left = 0, top = 0, right = width - 2, bottom = height - 7;
    if (direction == kHintPointerAbove) {
        top = 5;
        bottom = height - 2;
    } else if (direction == kHintPointerLeft) {
        left = 5;
    } else if (direction == kHintPointerRight) {
        right = width - 7;
    }
    const int d = kCorner, p = kPointerDepth, q = kPointerWidth / 2;
    const int px = HintPointerX(itemCentreX, left, right, width);
    // m is the vertical middle between the side arcs, where a left or right pointer's tip sits.
    const int m = (top + d + bottom - d) / 2;
    auto line = [&path](int x1, int y1, int x2, int y2) {
        path.AddLine(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                     static_cast<float>(y2));
    };
    auto arc = [&path, d](int x, int y, float start) { path.AddArc(x, y, d, d, start, 90); };

    // Each side is one straight edge or an edge broken by a triangle of depth p and base 2q, with
    // a corner arc between sides, traced clockwise from the top.
    if (direction == kHintPointerAbove) {
        line(left + d / 2, top, px - q, top);
        line(px - q, top, px, top - p);
        line(px, top - p, px + q, top);
        line(px + q, top, right - d / 2, top);
    } else {
        line(left + d, top, right - d, top);
    }
    arc(right - d, top, 270);
    if (direction == kHintPointerRight) {
        line(right, m - q, right + p, m);
        line(right + p, m, right, m + q);
    } else {
        line(right, top + d, right, bottom - d);
    }
    arc(right - d, bottom - d, 0);
    if (direction == kHintPointerBelow) {
        line(right - d / 2, bottom, px + q, bottom);
        line(px + q, bottom, px, bottom + p);
        line(px, bottom + p, px - q, bottom);
        line(px - q, bottom, left + d / 2, bottom);
    } else {
        line(right - 2 * d, bottom, left + d, bottom);
    }
    arc(left, bottom - d, 90);
    if (direction == kHintPointerLeft) {
        line(left, m + q, left - p, m);
        line(left - p, m, left, m - q);
    } else {
        line(left, bottom - d, left, top + d);
    }
    arc(left, top, 180);
    path.CloseFigure();
}

void DrawNoteLook(clBitmap& surface, const clHintFonts& fonts, const std::wstring& text,
                  const RECT& itemPixels, int pointerAllowed, int pointerMode) {
    const unsigned dpi = fonts.GetDpi();
    // Sizes and the item are converted back to 96-DPI units, the space the scaled Graphics draws
    // in, before the pointer is chosen and the outline built.
    const int w = UnscaleLength(surface.GetWidth(), dpi), h = UnscaleLength(surface.GetHeight(), dpi);
    const RECT item = {UnscaleLength(itemPixels.left, dpi), UnscaleLength(itemPixels.top, dpi),
                       UnscaleLength(itemPixels.right, dpi), UnscaleLength(itemPixels.bottom, dpi)};
    const int direction = HintNotePointer({w, h}, item, pointerAllowed, pointerMode);
    Gdiplus::Graphics g(surface.GetMemoryDC());
    ScaleToDpi(g, fonts);
    g.SetTextRenderingHint(static_cast<Gdiplus::TextRenderingHint>(fonts.GetRenderingHint()));
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    Gdiplus::GraphicsPath path;
    // A top or bottom pointer aims at the item's horizontal centre.
    AddNotePath(path, w, h, direction, item.left + (item.right - item.left) / 2);
    // The body darkens from grey at the top to black at the bottom, both at alpha 220.
    Gdiplus::LinearGradientBrush body(Gdiplus::Point(0, 0), Gdiplus::Point(0, h),
                                      Gdiplus::Color(220, 92, 92, 92), Gdiplus::Color(220, 0, 0, 0));
    g.FillPath(&body, &path);
    Gdiplus::Pen outline(Gdiplus::Color(128, 255, 255, 255), 1);
    g.DrawPath(&outline, &path);
    const POINT origin = HintNoteTextOrigin(direction);
    const Gdiplus::Font* font = fonts.ForType(kHintTextNote);
    // A black copy one unit down and right, under the white text, gives it a drop shadow.
    PutText(g, text, font, static_cast<float>(origin.x + 1), static_cast<float>(origin.y + 1),
            Gdiplus::Color(250, 0, 0, 0));
    PutText(g, text, font, static_cast<float>(origin.x), static_cast<float>(origin.y),
            Gdiplus::Color(220, 255, 255, 255));
    Settle(g);
}

} // namespace

// 255 / 15 is 17, so the steps run 0, 17, ..., 221, and the last, which would be 238, is forced to
// 255.
std::array<int, kHintFadeSteps> HintFadeTable() {
    std::array<int, kHintFadeSteps> table{};
    for (int i = 0; i < kHintFadeSteps; ++i)
        table[i] = i * (255 / kHintFadeSteps);
    table[kHintFadeSteps - 1] = 255;
    return table;
}

int NormalizeHintType(int type) {
    // Any other value, such as -1 or 5, draws as the shadowed text.
    return type == kHintTextInFrame || type == kHintTextNote ? type : kHintTextWithShadow;
}

SIZE HintSizeForText(int type, int textWidth, int textHeight) {
    switch (NormalizeHintType(type)) {
    case kHintTextInFrame:
        // Example: a 60 x 16 text gives 72 x 26 framed, 82 x 31 as a note and 68 x 24 shadowed; a
        // 10-wide note text still gives width 36.
        return {textWidth + 12, textHeight + 10};
    case kHintTextNote:
        return {std::max(textWidth + 22, 36), textHeight + 15};
    default:
        return {textWidth + 8, textHeight + 8};
    }
}

int HintPointerDirection(SIZE hint, const RECT& item) {
    // Both centres use integer halves in hint coordinates.
    const int hintX = hint.cx / 2, hintY = hint.cy / 2;
    const int itemX = item.left + (item.right - item.left) / 2,
              itemY = item.top + (item.bottom - item.top) / 2;
    const int dx = itemX - hintX, dy = itemY - hintY;
    // Example: a 100 x 40 hint has centre (50, 20); an item centred at (90, 30) gives dx 40 and dy
    // 10, so the pointer goes right; one centred at (60, 45) has dy 25, past the 20 threshold, so
    // it goes below whatever dx is.
    if (dy > 20) return kHintPointerBelow;
    if (std::abs(dx) > std::abs(dy)) return dx > 0 ? kHintPointerRight : kHintPointerLeft;
    if (std::abs(dx) < std::abs(dy)) return dy > 0 ? kHintPointerBelow : kHintPointerAbove;
    // Reached only when |dx| equals |dy| and dy is at most 20, which includes an item centred on
    // the hint.
    return kHintPointerNone;
}

int HintNotePointer(SIZE hint, const RECT& item, int pointerAllowed, int pointerMode) {
    // An item of zero width counts as no item at all.
    if (!pointerMode || !pointerAllowed || item.right - item.left == 0) return kHintPointerNone;
    return HintPointerDirection(hint, item);
}

int HintPointerX(int itemCentreX, int left, int right, int width) {
    // Example: width 100 with a body over 0..98 keeps the pointer between 14 and 84, so an item
    // centred at 200 gets 84 and one at -30 gets 14; a result outside 0..width falls back to the
    // middle.
    int px = std::max(itemCentreX, left + kCorner);
    px = std::min(px, right - kCorner);
    if (px < 0 || px > width) px = width / 2;
    return px;
}

POINT HintNoteTextOrigin(int direction) {
    // The text starts lower under a pointer above and further right beside a pointer on the left,
    // clear of the gap the body leaves for it.
    switch (direction) {
    case kHintPointerAbove:
        return {9, 9};
    case kHintPointerLeft:
        return {11, 4};
    case kHintPointerRight:
        return {6, 4};
    default:
        return {9, 4};
    }
}

// The three fonts are owned here and deleted in the destructor, which is why copying is deleted.
clHintFonts::clHintFonts()
    : m_shadow(new Gdiplus::Font(L"Arial", 16, Gdiplus::FontStyleBold, Gdiplus::UnitPixel)),
      m_frame(new Gdiplus::Font(L"Arial", 14, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel)),
      m_note(new Gdiplus::Font(L"Arial", 14, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel)) {}

clHintFonts::~clHintFonts() {
    delete m_shadow;
    delete m_frame;
    delete m_note;
}

const Gdiplus::Font* clHintFonts::ForType(int type) const {
    switch (NormalizeHintType(type)) {
    case kHintTextInFrame:
        return m_frame;
    case kHintTextNote:
        return m_note;
    default:
        return m_shadow;
    }
}

SIZE MeasureHint(HDC dc, const clHintFonts& fonts, const std::string& text, int type) {
    int w = 0, h = 0;
    const std::wstring wide = ToWide(text);
    // Text that yields no wide characters measures 0 x 0, so the hint still takes its look's
    // margins.
    if (!wide.empty()) {
        Gdiplus::Graphics g(dc);
        g.SetTextRenderingHint(static_cast<Gdiplus::TextRenderingHint>(fonts.GetRenderingHint()));
        Gdiplus::StringFormat format;
        Gdiplus::CharacterRange range(0, static_cast<INT>(wide.size()));
        format.SetMeasurableCharacterRanges(1, &range);
        Gdiplus::Region region;
        // One character range spanning the whole text is measured, and its bounds are truncated to
        // whole units.
        Gdiplus::RectF layout(0, 0, 1000, 1000);
        if (g.MeasureCharacterRanges(wide.c_str(), static_cast<INT>(wide.size()), fonts.ForType(type), layout,
                                     &format, 1, &region) == Gdiplus::Ok) {
            Gdiplus::RectF bounds;
            region.GetBounds(&bounds, &g);
            w = static_cast<int>(bounds.Width);
            h = static_cast<int>(bounds.Height);
        }
    }
    // The margins are added in 96-DPI units, and only the finished size is converted for the
    // fonts' DPI.
    const SIZE size = HintSizeForText(type, w, h);
    return {ScaleLength(static_cast<int>(size.cx), fonts.GetDpi()),
            ScaleLength(static_cast<int>(size.cy), fonts.GetDpi())};
}

void DrawHighContrastHint(clBitmap& surface, const clHintFonts& fonts, const std::string& text, COLORREF back,
                          COLORREF fore) {
    const float w = surface.GetWidth() / HintScale(fonts), h = surface.GetHeight() / HintScale(fonts);
    Gdiplus::Graphics g(surface.GetMemoryDC());
    ScaleToDpi(g, fonts);
    g.SetTextRenderingHint(static_cast<Gdiplus::TextRenderingHint>(fonts.GetRenderingHint()));
    const Gdiplus::Color backColor(255, GetRValue(back), GetGValue(back), GetBValue(back));
    const Gdiplus::Color foreColor(255, GetRValue(fore), GetGValue(fore), GetBValue(fore));
    Gdiplus::SolidBrush panel(backColor);
    // The border is drawn one unit in from the right and bottom so it stays inside the w x h
    // panel.
    g.FillRectangle(&panel, 0.0f, 0.0f, w, h);
    Gdiplus::Pen border(foreColor, 1);
    g.DrawRectangle(&border, 0.0f, 0.0f, w - 1.0f, h - 1.0f);
    PutText(g, ToWide(text), fonts.ForType(kHintTextInFrame), 5, 5, foreColor);
    Settle(g);
}

void DrawHint(clBitmap& surface, const clHintFonts& fonts, const std::string& text, int type,
              const RECT& item, int pointerAllowed, int pointerMode) {
    const SIZE size = MeasureHint(surface.GetMemoryDC(), fonts, text, type);
    surface.Resize(size.cx, size.cy);
    if (text.empty()) {
        // Nothing to show, but the picture keeps the window's size, so every later push succeeds and
        // replaces whatever the window showed before.
        surface.Fill(0);
        return;
    }
    // High-contrast mode replaces all three looks with the panel in the system's tooltip colours.
    if (IsHighContrastOn()) {
        DrawHighContrastHint(surface, fonts, text, GetSysColor(COLOR_INFOBK), GetSysColor(COLOR_INFOTEXT));
        return;
    }
    surface.Fill(0x00010101);
    const std::wstring wide = ToWide(text);
    switch (NormalizeHintType(type)) {
    case kHintTextInFrame:
        DrawFrameLook(surface, fonts, wide);
        break;
    case kHintTextNote:
        DrawNoteLook(surface, fonts, wide, item, pointerAllowed, pointerMode);
        break;
    default:
        DrawShadowLook(surface, fonts, wide);
        break;
    }
}

clHintWindow::clHintWindow() {
    // The measuring DC is a memory DC compatible with the screen, kept for the object's whole
    // life.
    RegisterWindowClass(kClassName, CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW));
    HDC screen = GetDC(nullptr);
    m_measureDC = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
}

clHintWindow::~clHintWindow() {
    // The fade threads push the surface to the window, so they are stopped before the DC and the
    // window go.
    EndThreads();
    if (m_measureDC) DeleteDC(m_measureDC);
    if (m_hWnd) DestroyWindow();
}

bool clHintWindow::Create() {
    return CreateEx(WS_EX_NOACTIVATE | WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kClassName, "",
                    WS_POPUP, 0, 0, 0, 0, nullptr);
}

void clHintWindow::SetText(const std::string& text) {
    // Clearing m_shown is what lets ShowAt, which returns early while shown, draw the new text.
    if (text != m_text) m_shown = 0;
    m_text = text;
}

SIZE clHintWindow::Measure(int hintType) {
    m_hintType = hintType;
    return MeasureHint(m_measureDC, m_fonts, m_text, m_hintType);
}

void clHintWindow::ShowAt(const clHintRequest& request) {
    // A second ShowAt while shown does nothing until Hide or a different text clears m_shown.
    if (m_shown) return;
    m_shown = 1;
    m_request = request;
    // Any running fade is stopped before the surface is redrawn, since both threads push that
    // surface.
    EndThreads();

    const SIZE size = Measure(m_hintType);
    // Moved without repainting; the size must be right before any push because UpdateLayered takes
    // the window's current rectangle.
    if (m_hWnd) MoveWindow(m_hWnd, request.x, request.y, size.cx, size.cy, FALSE);
    const RECT item = Offset(request.itemRect, request.x, request.y);
    DrawHint(m_surface, m_fonts, m_text, m_hintType, item, request.pointerAllowed, m_pointerMode);
    // An empty text is pushed at full alpha at once, so the clear picture replaces the old hint
    // straight away rather than through the fade.
    if (m_text.empty() && m_hWnd) Push(255);

    // Shown without activation: a hint must never take the keyboard from the window the user works in.
    if (m_hWnd) ShowWindow(m_hWnd, SW_SHOWNOACTIVATE);
    EndThread(m_showThread, m_stopShow);

    m_delay = request.delay;
    // The stop flag starts at 1 and is reset here, before the thread starts, or the fade would end
    // at once.
    m_stopShow = 0;
    m_showThread = CreateThread(nullptr, 0, &clHintWindow::ShowThreadProc, this, 0, nullptr);
}

void clHintWindow::Hide() {
    if (!m_shown) return;
    EndThreads();
    // The fade-out starts from whatever step the fade-in reached, which may be mid-way.
    m_stopHide = 0;
    m_hideThread = CreateThread(nullptr, 0, &clHintWindow::HideThreadProc, this, 0, nullptr);
    m_shown = 0;
}

DWORD WINAPI clHintWindow::ShowThreadProc(void* self) {
    return GuardThreadBody("hint fade", [self] { static_cast<clHintWindow*>(self)->FadeIn(); });
}

DWORD WINAPI clHintWindow::HideThreadProc(void* self) {
    return GuardThreadBody("hint fade", [self] { static_cast<clHintWindow*>(self)->FadeOut(); });
}

void clHintWindow::FadeIn() {
    const auto table = HintFadeTable();
    // The delay is waited only from the invisible state; a fade-out cut short resumes at once.
    if (m_step == 0) {
        // The delay is slept in 10 ms slices with the stop flag checked between them: 500 ms is 50
        // slices, and a stop is seen within about 10 ms.
        const int slices = m_delay / 10;
        for (int i = 0; i < slices; ++i) {
            if (m_stopShow) {
                m_delay = 0;
                return;
            }
            Sleep(10);
        }
    }
    // m_step records each step as it is pushed, so a fade-out cut in mid-way starts from the alpha
    // on screen; each step sleeps 200 / 15 = 13 ms.
    for (int k = m_step; k < m_stepCount && !m_stopShow; ++k) {
        Push(table[k]);
        m_step = k;
        Sleep(kHintFadeStepMs);
    }
    m_delay = 0;
}

void clHintWindow::FadeOut() {
    const auto table = HintFadeTable();
    // Counting down to step 0, whose alpha is 0, leaves m_step at 0, so the next fade-in waits its
    // delay again.
    for (int k = m_step; k >= 0 && !m_stopHide; --k) {
        Push(table[k]);
        m_step = k;
        Sleep(kHintFadeStepMs);
    }
}

void clHintWindow::Push(int alpha) {
    // m_alpha is recorded even when there is no window yet.
    m_alpha = alpha;
    if (m_hWnd) UpdateLayered(m_hWnd, m_surface, alpha);
}

void clHintWindow::EndThread(HANDLE& thread, std::atomic<int32_t>& stop) {
    if (!thread) return;
    // The flag makes the fade loops end at their next check.
    stop = 1;
    // A thread that does not end in time is abandoned rather than waited on for ever.
    WaitForSingleObject(thread, 3000);
    // The handle is closed and cleared whether or not the thread ended, so later calls treat it as
    // gone.
    CloseHandle(thread);
    thread = nullptr;
}

void clHintWindow::EndThreads() {
    EndThread(m_showThread, m_stopShow);
    EndThread(m_hideThread, m_stopHide);
}
