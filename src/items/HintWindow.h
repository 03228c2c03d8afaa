// The hint beside an item: its caption in one of three looks, in a layered window that fades in after a
// delay and fades out when hidden, each fade on a short worker thread.
#pragma once
#include "framework/Wnd.h"
#include "items/Bitmap.h"

#include <windows.h>
#include <gdiplus.h>
#include <array>
#include <atomic>
#include <cstdint>
#include <string>

// What the owner asks for: where the hint goes, how long it waits, and which item it belongs to.
struct clHintRequest {
    int32_t x = 0, y = 0;         // the hint window's top-left corner, screen coordinates
    int32_t delay = 0;            // milliseconds before the fade-in starts
    RECT itemRect = {0, 0, 0, 0}; // the item, screen coordinates
    int32_t pointerAllowed = 1;   // 0: this note carries no pointer
};

// The looks, as the setting item_hint_type names them.
enum : int { kHintTextWithShadow = 0, kHintTextInFrame = 1, kHintTextNote = 2 };
// Where the item lies seen from the hint, and so where the note's pointer goes.
enum : int {
    kHintPointerNone = 0,
    kHintPointerBelow = 1,
    kHintPointerAbove = 2,
    kHintPointerLeft = 3,
    kHintPointerRight = 4
};

const int kHintFadeSteps = 15;
// 200 ms over the fade steps.
const int kHintFadeStepMs = 200 / kHintFadeSteps;

// The constant alpha of each fade step: i * 17, the last step fully opaque.
std::array<int, kHintFadeSteps> HintFadeTable();

// A look value as drawn: 1 frame, 2 note, anything else the shadowed text.
int NormalizeHintType(int type);

// The hint's size for a measured text w x h: the look's margins, and a note never narrower than 36.
SIZE HintSizeForText(int type, int textWidth, int textHeight);

// The side of a W x H hint on which the item lies; item is in hint coordinates. A clearly lower item wins
// over any sideways offset; an item exactly diagonal gets no pointer.
int HintPointerDirection(SIZE hint, const RECT& item);

// The pointer the note really draws: none for an item of no width, when the request forbids it, or when the
// window's pointer mode is off.
int HintNotePointer(SIZE hint, const RECT& item, int pointerAllowed, int pointerMode);

// The x of a top or bottom pointer on a body spanning left..right of a hint width wide: the item's centre
// kept clear of the rounded corners, or the middle when that leaves the picture.
int HintPointerX(int itemCentreX, int left, int right, int width);

// Where the note's text starts for a pointer direction.
POINT HintNoteTextOrigin(int direction);

// The three fonts of the looks (Arial, sizes in pixels) and the text rendering they are measured and drawn
// with.
class clHintFonts {
public:
    clHintFonts();
    ~clHintFonts();
    clHintFonts(const clHintFonts&) = delete;
    clHintFonts& operator=(const clHintFonts&) = delete;

    const Gdiplus::Font* ForType(int type) const;
    int GetRenderingHint() const { return m_renderingHint; }
    // Hints are laid out in 96-DPI units and drawn at this DPI.
    void SetDpi(unsigned dpi) { m_dpi = dpi ? dpi : 96; }
    unsigned GetDpi() const { return m_dpi; }

private:
    Gdiplus::Font* m_shadow;
    Gdiplus::Font* m_frame;
    Gdiplus::Font* m_note;
    int m_renderingHint = Gdiplus::TextRenderingHintAntiAliasGridFit;
    unsigned m_dpi = 96;
};

// The hint size for text in a look, measured on dc, in pixels at the fonts' DPI.
SIZE MeasureHint(HDC dc, const clHintFonts& fonts, const std::string& text, int type);

// The hint in the system's tooltip colours (back, fore) on an opaque panel with a border, for the
// high-contrast mode; it fills the surface at the size it has.
void DrawHighContrastHint(clBitmap& surface, const clHintFonts& fonts, const std::string& text, COLORREF back,
                          COLORREF fore);
// Draws the hint into surface, which takes the measured size. item is in hint coordinates; it only matters
// to the note. An empty text leaves a clear picture of the measured size.
void DrawHint(clBitmap& surface, const clHintFonts& fonts, const std::string& text, int type,
              const RECT& item, int pointerAllowed, int pointerMode);

class clHintWindow : public CWnd {
public:
    clHintWindow();
    ~clHintWindow() override;

    bool Create();
    // A different text lets the next ShowAt draw again even while the hint is up.
    void SetText(const std::string& text);
    // The size the hint will take with the current text in the given look (kept for the next ShowAt).
    SIZE Measure(int hintType);
    void ShowAt(const clHintRequest& request);
    void Hide();
    void SetPointerMode(int mode) { m_pointerMode = mode ? 1 : 0; }
    // The DPI of the screen the hint shows on; from the next Measure on.
    void SetDpi(unsigned dpi) { m_fonts.SetDpi(dpi); }

    const std::string& GetHintText() const { return m_text; }
    int IsShown() const { return m_shown; }
    int GetStep() const { return m_step; }
    // The constant alpha last handed to the layered window.
    int GetAlpha() const { return m_alpha; }
    const clBitmap& GetSurface() const { return m_surface; }

private:
    static DWORD WINAPI ShowThreadProc(void* self);
    static DWORD WINAPI HideThreadProc(void* self);
    void FadeIn();
    void FadeOut();
    void Push(int alpha);
    static void EndThread(HANDLE& thread, std::atomic<int32_t>& stop);
    void EndThreads();

    clHintRequest m_request;
    int32_t m_shown = 0;
    HANDLE m_showThread = nullptr;
    HANDLE m_hideThread = nullptr;
    std::atomic<int32_t> m_stopShow{1};
    std::atomic<int32_t> m_stopHide{1};
    std::atomic<int32_t> m_step{0};
    int32_t m_stepCount = kHintFadeSteps;
    std::atomic<int32_t> m_delay{0};
    std::atomic<int32_t> m_alpha{0};
    clHintFonts m_fonts;
    std::string m_text;
    clBitmap m_surface;
    // Measuring gets a DC of its own: the fade threads hand the surface's DC to the window meanwhile.
    HDC m_measureDC = nullptr;
    int32_t m_hintType = kHintTextNote;
    int32_t m_pointerMode = 1;
};
