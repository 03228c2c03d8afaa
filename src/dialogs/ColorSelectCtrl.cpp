/*
 * Holds the current colour in m_color and shows it three ways: trackbars, number fields and a
 * swatch. A trackbar move, an edited field or a colour picked from the swatch updates the other
 * views. It then redraws the swatch and sends the owner WM_COMMAND with commandId. SetColor
 * updates everything without telling the owner. m_updating stops the EN_CHANGE notices caused by
 * the control's own field writes from being handled as typing.
 */
#include "dialogs/ColorSelectCtrl.h"
#include "core/DpiScale.h"
#include "resources/SettingsResources.h"

#include <commctrl.h>
#include <commdlg.h>

#include <cstdlib>
#include <string>

namespace {

const int kTrackbars[3] = {IDC_COLOR_RED, IDC_COLOR_GREEN, IDC_COLOR_BLUE};
const int kEdits[3] = {IDC_COLOR_RED_EDIT, IDC_COLOR_GREEN_EDIT, IDC_COLOR_BLUE_EDIT};

int ChannelOfTrackbar(int id) {
    for (int i = 0; i < 3; ++i)
        if (kTrackbars[i] == id) return i;
    return -1;
}

int ChannelOfEdit(int id) {
    for (int i = 0; i < 3; ++i)
        if (kEdits[i] == id) return i;
    return -1;
}

} // namespace

// Example: for 0x00336699, channel 0 gives 0x99, 1 gives 0x66 and 2 gives 0x33.
int ColorChannel(uint32_t color, int channel) {
    return static_cast<int>((color >> (8 * channel)) & 0xFF);
}

uint32_t WithColorChannel(uint32_t color, int channel, int value) {
    const int shift = 8 * channel;
    // The channel's byte is cleared and the new value is masked to 8 bits. So
    // WithColorChannel(0x808080, 2, 0x10) gives 0x108080, and a value of 300 would store 44.
    return (color & ~(0xFFu << shift)) | ((static_cast<uint32_t>(value) & 0xFFu) << shift);
}

uint32_t ComposeColor(int red, int green, int blue) {
    // No masking: a part outside 0-255 spills into its neighbour. The callers pass trackbar
    // positions, which are limited to 0-255. ComposeColor(1, 2, 3) gives 0x030201.
    return static_cast<uint32_t>(red) + static_cast<uint32_t>(green) * 256u +
           static_cast<uint32_t>(blue) * 65536u;
}

clChannelInput ReadChannelText(const std::string& text) {
    // Reads only leading digits: "12x" gives 12 uncorrected, "abc" gives 0 uncorrected, "300"
    // gives 255 corrected and "-5" gives 0 corrected.
    const long number = std::strtol(text.c_str(), nullptr, 10);
    if (number < 0) return {0, true};
    if (number > 255) return {255, true};
    return {static_cast<int>(number), false};
}

RECT ColorSwatchRect(const RECT& client, unsigned dpi) {
    // Example: a client area 40 high at 96 DPI gives side 22, top (40 - 22) / 2 = 9 and left 5, so
    // the swatch is {5, 9, 27, 31}.
    const int side = ScaleLength(22, dpi);
    const int top = client.top + (client.bottom - client.top - side) / 2;
    const int left = client.left + ScaleLength(5, dpi);
    return {left, top, left + side, top + side};
}

// ---------------------------------------------------------------------------------------------

CColorSelectCtrl::CColorSelectCtrl() : CDialog(IDD_COLOR_SELECT) {}

BOOL CColorSelectCtrl::OnInitDialog() {
    for (int i = 0; i < 3; ++i) {
        // The ranges are set before any position, so SetColor's values are not clipped to the
        // trackbar's default range.
        SendDlgItemMessageA(m_hWnd, kTrackbars[i], TBM_SETRANGEMIN, FALSE, 0);
        SendDlgItemMessageA(m_hWnd, kTrackbars[i], TBM_SETRANGEMAX, FALSE, 255);
        // Three characters are the most a value of 0-255 needs.
        SendDlgItemMessageA(m_hWnd, kEdits[i], EM_SETLIMITTEXT, 3, 0);
    }
    RECT client = {};
    GetClientRect(m_hWnd, &client);
    m_swatch = ColorSwatchRect(client, WindowDpi(m_hWnd));
    SetColor(0x808080);
    return TRUE;
}

void CColorSelectCtrl::SetColor(uint32_t color) {
    m_color = color;
    // Before the window exists, only m_color changes.
    if (!m_hWnd) return;
    // Guards the SetItemText calls below, whose EN_CHANGE would otherwise run OnEditChanged and
    // notify the owner.
    m_updating = true;
    for (int i = 0; i < 3; ++i) {
        const int value = ColorChannel(color, i);
        SendDlgItemMessageA(m_hWnd, kTrackbars[i], TBM_SETPOS, TRUE, value);
        SetItemText(kEdits[i], std::to_string(value));
    }
    m_updating = false;
    RedrawSwatch();
}

// Read back from the trackbars rather than from m_color.
uint32_t CColorSelectCtrl::GetColor() const {
    int parts[3] = {};
    for (int i = 0; i < 3; ++i)
        parts[i] = static_cast<int>(SendDlgItemMessageA(m_hWnd, kTrackbars[i], TBM_GETPOS, 0, 0));
    return ComposeColor(parts[0], parts[1], parts[2]);
}

void CColorSelectCtrl::OnTrackbar(HWND trackbar) {
    const int channel = ChannelOfTrackbar(GetDlgCtrlID(trackbar));
    // A scroll from a control not in kTrackbars is ignored.
    if (channel < 0) return;
    const int value = static_cast<int>(SendMessageA(trackbar, TBM_GETPOS, 0, 0));
    m_color = WithColorChannel(m_color, channel, value);
    m_updating = true;
    SetItemText(kEdits[channel], std::to_string(value));
    m_updating = false;
    RedrawSwatch();
    NotifyOwner();
}

void CColorSelectCtrl::OnEditChanged(int channel) {
    const clChannelInput input = ReadChannelText(GetItemText(kEdits[channel]));
    // A held number is written back under m_updating, so its own EN_CHANGE is not handled as
    // typing.
    if (input.corrected) {
        m_updating = true;
        SetItemText(kEdits[channel], std::to_string(input.value));
        m_updating = false;
    }
    // TBM_SETPOS sends no WM_HSCROLL, so moving the trackbar here does not start OnTrackbar.
    SendDlgItemMessageA(m_hWnd, kTrackbars[channel], TBM_SETPOS, TRUE, input.value);
    m_color = WithColorChannel(m_color, channel, input.value);
    RedrawSwatch();
    NotifyOwner();
}

bool CColorSelectCtrl::PickColor(uint32_t& color) {
    // The dialog's sixteen custom colours are remembered for as long as the program runs.
    static COLORREF customColors[16] = {};
    CHOOSECOLORA choose = {};
    choose.lStructSize = sizeof(choose);
    choose.hwndOwner = m_hWnd;
    choose.rgbResult = color;
    choose.lpCustColors = customColors;
    // CC_RGBINIT starts the dialog on the current colour, and CC_FULLOPEN opens the custom-colour
    // part.
    choose.Flags = CC_RGBINIT | CC_FULLOPEN;
    if (!ChooseColorA(&choose)) return false;
    color = choose.rgbResult;
    return true;
}

void CColorSelectCtrl::OnSwatchPressed(POINT p) {
    if (!PtInRect(&m_swatch, p)) return;
    uint32_t color = m_color;
    if (!PickColor(color)) return;
    // The dialog may outlive the selector when the program is asked to end meanwhile.
    if (!m_hWnd) return;
    // SetColor tells nobody, so the owner is told separately.
    SetColor(color);
    NotifyOwner();
}

void CColorSelectCtrl::Paint(HDC dc) const {
    // A brush is made for each paint and deleted once the fill is done.
    HBRUSH fill = CreateSolidBrush(m_color);
    FillRect(dc, &m_swatch, fill);
    DeleteObject(fill);
    FrameRect(dc, &m_swatch, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // A black outer frame with a white one a pixel inside keeps the swatch's edge visible on any
    // colour.
    RECT inner = m_swatch;
    InflateRect(&inner, -1, -1);
    FrameRect(dc, &inner, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

void CColorSelectCtrl::RedrawSwatch() {
    if (!m_hWnd) return;
    InvalidateRect(m_hWnd, &m_swatch, TRUE);
    // UpdateWindow paints at once, so the swatch follows a dragged trackbar without waiting for an
    // idle paint.
    UpdateWindow(m_hWnd);
}

void CColorSelectCtrl::NotifyOwner() const {
    // lParam 0 tells the owner the command comes from no control window.
    if (owner) SendMessageA(owner, WM_COMMAND, static_cast<WPARAM>(commandId), 0);
}

INT_PTR CColorSelectCtrl::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case kDpiChangedAfterParent: {
        // The dialog moved to a monitor of another DPI and was scaled: the swatch follows.
        RECT client = {};
        GetClientRect(m_hWnd, &client);
        m_swatch = ColorSwatchRect(client, WindowDpi(m_hWnd));
        InvalidateRect(m_hWnd, nullptr, TRUE);
        // FALSE lets the default handling of the notice go on.
        return FALSE;
    }
    case WM_HSCROLL:
        // A null lParam is a window scroll bar, not a trackbar, and is left to the base class.
        if (lParam) {
            OnTrackbar(reinterpret_cast<HWND>(lParam));
            return TRUE;
        }
        return FALSE;
    case WM_COMMAND: {
        const int channel = ChannelOfEdit(LOWORD(wParam));
        if (channel >= 0 && HIWORD(wParam) == EN_CHANGE) {
            // TRUE is returned even when the notice is ignored, so the selector's own writes go no
            // further.
            if (!m_updating) OnEditChanged(channel);
            return TRUE;
        }
        break;
    }
    case WM_LBUTTONDOWN:
        // The coordinates are cast to short first, so negative values keep their sign.
        OnSwatchPressed({static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
        return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(m_hWnd, &ps);
        Paint(dc);
        EndPaint(m_hWnd, &ps);
        return TRUE;
    }
    }
    return CDialog::HandleMessage(msg, wParam, lParam);
}
