/*
 * Pure helpers fix scroll sizes, pick scroll bars, map scroll requests and lay out the style
 * cells, and the three window classes build on them. CScrollWnd stores total, page and line sizes,
 * shows the bars the content needs, and turns WM_HSCROLL and WM_VSCROLL into one packed request
 * for HandleScroll, which moves the bars and passes the old and new positions to OnScrollChanged.
 * clGroupStylesViewCtrl keeps sections of named cells and copies them, with their rectangles, into
 * m_layout. On WM_SIZE it builds the background and fade bands that Compose copies into the back
 * buffer on each paint; clicks select a style and post to listeners. CGroupStyleViewCtrl asks the
 * gallery to draw one style into a composite with the control's aspect ratio, stretches it over
 * its client area, and posts a message when clicked.
 */
#include "dialogs/StyleViewCtrl.h"
#include "core/DpiScale.h"
#include "core/Settings.h"
#include "items/Drawing.h"
#include "resources/StyleResources.h"
#include "dialogs/StyleGallery.h"
#include "styles/StyleRenderer.h"

#include <gdiplus.h>
#include <windowsx.h>
#include <algorithm>
#include <cmath>

// ---- Scrolling rules ----

clScrollSizes NormaliseScrollSizes(SIZE total, SIZE page, SIZE line) {
    clScrollSizes s;
    s.total = {std::max<LONG>(total.cx, 0), std::max<LONG>(total.cy, 0)};
    s.page = {page.cx < 0 ? 1 : page.cx, page.cy < 0 ? 1 : page.cy};
    s.line = {line.cx < 0 ? 1 : line.cx, line.cy < 0 ? 1 : line.cy};
    if (s.page.cx == 0) s.page.cx = s.total.cx / 10;
    if (s.page.cy == 0) s.page.cy = s.total.cy / 10;
    if (s.line.cx == 0) s.line.cx = s.page.cx / 10;
    if (s.line.cy == 0) s.line.cy = s.page.cy / 10;
    return s;
}

std::pair<bool, bool> ScrollBarsNeeded(SIZE total, const RECT& client, int hBarHeight, int vBarWidth) {
    RECT r = client;
    bool h = false, v = false;
    // Three rounds settle the case where one bar's room makes the other one necessary.
    for (int round = 0; round < 3; ++round) {
        // Width is tested against r, which a vertical bar from the previous round may have
        // narrowed. Example: client 100x100, bars 17, total 90x110. Round 0 gives no h, then v
        // (110 > 100), so the width becomes 83. Round 1 gives h (90 > 83). Round 2 changes
        // nothing, so both bars are shown.
        h = total.cx > r.right - r.left;
        // Edges are always set from client's own edges, so repeated rounds never take a bar's room
        // twice.
        if (h) r.bottom = client.bottom - hBarHeight;
        v = total.cy > r.bottom - r.top;
        if (v) r.right = client.right - vBarWidth;
    }
    return {h, v};
}

// SB_THUMBPOSITION and SB_ENDSCROLL fall to default and keep pos. SB_BOTTOM asks for the largest
// int, and the bar's clamping turns that into its last position.
int ScrollRequestTarget(int request, int pos, int line, int page, int trackPos) {
    switch (request) {
    case SB_LINEUP:
        return pos - line;
    case SB_LINEDOWN:
        return pos + line;
    case SB_PAGEUP:
        return pos - page;
    case SB_PAGEDOWN:
        return pos + page;
    case SB_THUMBTRACK:
        return trackPos;
    case SB_TOP:
        return 0;
    case SB_BOTTOM:
        return 0x7FFFFFFF;
    default:
        return pos;
    }
}

int CentredScrollPos(int pos, int cellTop, int cellHeight, int viewHeight) {
    // With pos 0, a cell at 400 that is 80 high and a view 300 high give c = 440 and the result
    // 290, so the cell's middle lands on view row 150.
    const int c = cellTop + cellHeight / 2;
    return pos - (viewHeight / 2 - c);
}

std::vector<RECT> LayoutStyleCells(const std::vector<int>& sectionSizes, int clientWidth, SIZE cell,
                                   const clStyleListMetrics& m, SIZE* contentSize) {
    std::vector<RECT> cells;
    int x = m.leftMargin, y = m.topMargin, widest = 0, lowest = 0;
    for (int count : sectionSizes) {
        for (int i = 0; i < count; ++i) {
            RECT r;
            // A cell stays on the row only while its right edge is strictly left of clientWidth -
            // rightMargin. With client 200, cell 50, margins and gaps 15, cells at x 15 and 80
            // fit, while 145 (ending at 195) wraps, so each row holds two cells.
            if (x + cell.cx < clientWidth - m.rightMargin) {
                r = {x, y, x + cell.cx, y + cell.cy};
            } else {
                y += cell.cy + m.vGap;
                r = {m.leftMargin, y, m.leftMargin + cell.cx, y + cell.cy};
            }
            x = r.right + m.hGap;
            // The last cell of a section closes its row, so the next section starts at leftMargin
            // on a fresh row.
            if (i == count - 1) {
                y = r.bottom + m.vGap;
                x = m.leftMargin;
            }
            widest = std::max<int>(widest, r.right);
            lowest = std::max<int>(lowest, r.bottom);
            cells.push_back(r);
        }
        // Added after every section, empty ones too, so sections sit vGap + sectionGap apart.
        y += m.sectionGap;
    }
    // With no cells at all, the content is just rightMargin by bottomMargin.
    if (contentSize) *contentSize = {widest + m.rightMargin, lowest + m.bottomMargin};
    return cells;
}

int CellAt(const std::vector<RECT>& cells, POINT p) {
    for (size_t i = 0; i < cells.size(); ++i)
        if (p.x >= cells[i].left && p.x < cells[i].right && p.y >= cells[i].top && p.y < cells[i].bottom)
            return static_cast<int>(i);
    return -1;
}

int PreviewSidePadding(int controlWidth, int controlHeight, SIZE cell, int margin) {
    // A zero or negative height returns 0 before any division.
    if (controlHeight <= 0) return 0;
    const double r = static_cast<double>(controlWidth) / controlHeight;
    // Control 300x100 (ratio 3), cell 100x60, margin 10: 3*80 - 100 = 140, halved and rounded
    // gives 70, so the composite is 240x80. A control narrower than the cell's ratio gives a
    // negative padding, and the composite then becomes narrower than the cell.
    return static_cast<int>(std::floor((r * (cell.cy + 2 * margin) - cell.cx) / 2.0 + 0.5));
}

// ---- CScrollWnd ----

namespace {

const char kScrollClass[] = "TessalyScrollWnd";

void RedrawNow(HWND hwnd) {
    // RDW_UPDATENOW paints before returning instead of waiting for a queued WM_PAINT.
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// The grey of the list's background gradient at row y of a picture h rows high.
Gdiplus::Color BackgroundGrey(int y, int h, int alpha) {
    // Runs from 128 at the top to 64 at the bottom, like the list's background gradient: row 200
    // of 400 gives 96.
    const int grey = h > 0 ? 128 - (64 * y) / h : 128;
    return Gdiplus::Color(static_cast<BYTE>(alpha), static_cast<BYTE>(grey), static_cast<BYTE>(grey),
                          static_cast<BYTE>(grey));
}

// height is where the gradient ends, which need not be the bitmap's height; rows past it mirror
// back.
void FillVertical(clBitmap& b, int height, Gdiplus::Color top, Gdiplus::Color bottom) {
    b.Fill(0);
    Gdiplus::Graphics g(b.GetMemoryDC());
    // Source copy writes the colours' alpha straight into the pixels, which the fade bands need
    // for their alpha of 255 to 0.
    g.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
    Gdiplus::LinearGradientBrush brush(Gdiplus::Point(0, 0), Gdiplus::Point(0, height), top, bottom);
    // Flipping instead of repeating keeps the row at the end point from taking the start colour.
    brush.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
    g.FillRectangle(&brush, 0, 0, b.GetWidth(), b.GetHeight());
    // Both flushes finish the drawing before the bitmap's pixels are copied or blended elsewhere.
    g.Flush(Gdiplus::FlushIntentionSync);
    GdiFlush();
}

} // namespace

bool CScrollWnd::CreateChild(HWND parent, int childId, DWORD extraStyle) {
    // CS_DBLCLKS is what lets WM_LBUTTONDBLCLK reach the list.
    RegisterWindowClass(kScrollClass, CS_DBLCLKS);
    return CreateEx(0, kScrollClass, "", WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL | extraStyle, 0, 0,
                    m_total.cx, m_total.cy, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(childId)));
}

bool CScrollWnd::Create(HWND parent, int childId) {
    // The plain scroll window has a border; the style list creates itself without one.
    return CreateChild(parent, childId, WS_BORDER);
}

int CScrollWnd::ScrollPos(int bar) const {
    if (!m_hWnd) return 0;
    // A hidden bar counts as position 0, whatever position the bar last held.
    if ((bar == SB_HORZ && !m_hasHBar) || (bar == SB_VERT && !m_hasVBar)) return 0;
    return GetScrollPos(m_hWnd, bar);
}

void CScrollWnd::SetScrollSizes(SIZE total, SIZE page, SIZE line, bool redraw) {
    const clScrollSizes s = NormaliseScrollSizes(total, page, line);
    m_total = s.total;
    m_page = s.page;
    m_line = s.line;
    // Sizes are kept even without a window, and the first WM_SIZE applies them.
    if (!m_hWnd) return;
    // The client area as it would be without bars, so the answer does not depend on the bars shown now.
    RECT client;
    GetClientRect(m_hWnd, &client);
    if (m_hasHBar) client.bottom += GetSystemMetrics(SM_CYHSCROLL);
    if (m_hasVBar) client.right += GetSystemMetrics(SM_CXVSCROLL);
    const auto bars =
        ScrollBarsNeeded(m_total, client, GetSystemMetrics(SM_CYHSCROLL), GetSystemMetrics(SM_CXVSCROLL));
    m_hasHBar = bars.first;
    m_hasVBar = bars.second;
    RECT r = client;
    if (m_hasHBar) r.bottom -= GetSystemMetrics(SM_CYHSCROLL);
    if (m_hasVBar) r.right -= GetSystemMetrics(SM_CXVSCROLL);
    const int sizes[2][2] = {{m_total.cx, r.right - r.left}, {m_total.cy, r.bottom - r.top}};
    const int bar[2] = {SB_HORZ, SB_VERT};
    for (int i = 0; i < 2; ++i) {
        // Only a direction whose content exceeds the view gets a range: height 900 in a view of
        // 300 gives range 0..899 and page 300.
        if (sizes[i][0] <= sizes[i][1]) continue;
        SCROLLINFO info = {
            sizeof(info), SIF_RANGE | SIF_PAGE, 0, sizes[i][0] - 1, static_cast<UINT>(sizes[i][1]), 0, 0};
        SetScrollInfo(m_hWnd, bar[i], &info, redraw);
    }
    ShowScrollBar(m_hWnd, SB_HORZ, m_hasHBar);
    ShowScrollBar(m_hWnd, SB_VERT, m_hasVBar);
}

void CScrollWnd::OnScrollChanged(const clScrollEvent&) {}

void CScrollWnd::HandleScroll(UINT requests, int thumbPos) {
    (void)thumbPos; // the bar's own tracking position is the more precise one
    // Byte 0xFF is outside the codes 0..8, so that direction keeps its position and reports -1.
    // WM_VSCROLL with SB_LINEDOWN packs to 0x01FF, giving {255, 1}.
    const int req[2] = {static_cast<int>(requests & 0xFF), static_cast<int>((requests >> 8) & 0xFF)};
    const int bar[2] = {SB_HORZ, SB_VERT};
    const SIZE line = m_line, page = m_page;
    const int lines[2] = {line.cx, line.cy}, pages[2] = {page.cx, page.cy};
    int old[2], recorded[2];
    for (int i = 0; i < 2; ++i) {
        old[i] = GetScrollPos(m_hWnd, bar[i]);
        const bool known = req[i] >= 0 && req[i] <= 8;
        recorded[i] = known ? req[i] : -1;
        SCROLLINFO info = {sizeof(info), SIF_TRACKPOS, 0, 0, 0, 0, 0};
        GetScrollInfo(m_hWnd, bar[i], &info);
        const int target =
            known ? ScrollRequestTarget(req[i], old[i], lines[i], pages[i], info.nTrackPos) : old[i];
        if (target != old[i]) SetScrollPos(m_hWnd, bar[i], target, TRUE);
    }
    // New positions are read back from the bars, so the event reports clamped values rather than
    // the targets.
    clScrollEvent event = {
        recorded[0], recorded[1], GetScrollPos(m_hWnd, SB_HORZ), GetScrollPos(m_hWnd, SB_VERT),
        old[0],      old[1]};
    OnScrollChanged(event);
}

LRESULT CScrollWnd::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_HSCROLL:
        HandleScroll(LOWORD(wParam) | 0xFF00, static_cast<short>(HIWORD(wParam)));
        return 0;
    case WM_VSCROLL:
        HandleScroll(LOWORD(wParam) * 256 + 0xFF, static_cast<short>(HIWORD(wParam)));
        return 0;
    case WM_SIZE: {
        const SIZE size = {LOWORD(lParam), HIWORD(lParam)};
        // m_lastSize starts at {-1, -1}, so the first WM_SIZE always runs; the stored sizes are
        // then set again so the bars are chosen for the new client area.
        if (m_hWnd && (size.cx != m_lastSize.cx || size.cy != m_lastSize.cy)) {
            m_lastSize = size;
            SetScrollSizes(m_total, m_page, m_line, true);
        }
        return 0;
    }
    case WM_MOUSEWHEEL:
        // Wheel messages stop here; the style list scrolls on them itself.
        return 0;
    }
    return CWnd::HandleMessage(msg, wParam, lParam);
}

// ---- clGroupStylesViewCtrl ----

bool clGroupStylesViewCtrl::Create(HWND parent, int childId) {
    if (!CreateChild(parent, childId, 0)) return false;
    // The DPI is read from the window, so it is applied only once the window exists.
    ApplyDpi();
    return true;
}

void clGroupStylesViewCtrl::ApplyDpi() {
    // Margins and the selection's frame grow with the dialog's DPI, as the previews do.
    const unsigned dpi = WindowDpi(m_hWnd);
    // MakeBackground's fade bands are topMargin minus the selection inflation high, so these two
    // values change together: with the header's defaults 15 and 7 that is 8 rows.
    m_metrics.leftMargin = m_metrics.topMargin = m_metrics.rightMargin = m_metrics.bottomMargin =
        m_metrics.hGap = m_metrics.vGap = ScaleLength(15, dpi);
    m_metrics.sectionGap = ScaleLength(25, dpi);
    const int inflation = ScaleLength(7, dpi);
    m_selectionInflation = {inflation, inflation, inflation, inflation};
}

void clGroupStylesViewCtrl::OnScrollChanged(const clScrollEvent&) {
    Redraw();
}

void clGroupStylesViewCtrl::Redraw() {
    if (m_hWnd) RedrawNow(m_hWnd);
}

void clGroupStylesViewCtrl::SetCellSize(SIZE size) {
    // A zero size is ignored and the previous cell size stays.
    if (size.cx == 0 || size.cy == 0) return;
    m_cellSize = size;
    DoLayout();
    Redraw();
}

void clGroupStylesViewCtrl::SetSections(const std::vector<clStyleSection>& sections) {
    m_sections = sections;
    m_layout.clear();
    DoLayout();
    Redraw();
}

void clGroupStylesViewCtrl::SetPreview(const std::string& name, const clStylePreview* preview) {
    // The sections are updated as well as the layout, so a later DoLayout keeps the preview;
    // within a section only the first cell of that name changes.
    for (clStyleSection& section : m_sections) {
        for (clStyleCell& cell : section) {
            if (cell.name != name) continue;
            cell.preview = preview;
            break;
        }
    }
    for (auto& entry : m_layout)
        if (entry.second.name == name) entry.second.preview = preview;
    Redraw();
}

void clGroupStylesViewCtrl::SelectStyle(const std::string& name) {
    const bool changed = name != m_selected;
    // The name is stored either way, but listeners hear only of a change; the message carries no
    // data, so they read SelectedStyle. No redraw happens here.
    m_selected = name;
    if (!changed) return;
    for (const auto& listener : m_listeners)
        PostMessageA(listener.first, listener.second, 0, 0);
}

void clGroupStylesViewCtrl::AddListener(HWND window, UINT message) {
    // A window already listed keeps its first message.
    for (const auto& listener : m_listeners)
        if (listener.first == window) return;
    m_listeners.emplace_back(window, message);
}

void clGroupStylesViewCtrl::ScrollToStyle(const std::string& name) {
    // Without a vertical bar there is nothing to scroll to; an unknown name also does nothing.
    if (!m_hWnd || !m_hasVBar) return;
    for (const auto& entry : m_layout) {
        if (entry.second.name != name) continue;
        RECT client;
        GetClientRect(m_hWnd, &client);
        const int pos = CentredScrollPos(GetScrollPos(m_hWnd, SB_VERT), entry.first.top,
                                         entry.first.bottom - entry.first.top, client.bottom);
        SetScrollPos(m_hWnd, SB_VERT, pos, TRUE);
        Redraw();
        return;
    }
}

void clGroupStylesViewCtrl::DoLayout() {
    std::vector<int> counts;
    for (const clStyleSection& section : m_sections)
        counts.push_back(static_cast<int>(section.size()));
    RECT client = {0, 0, 0, 0};
    // Before the window exists the width is 0, so every cell gets a row of its own until WM_SIZE
    // lays them out again.
    if (m_hWnd) GetClientRect(m_hWnd, &client);
    SIZE content;
    const std::vector<RECT> cells = LayoutStyleCells(counts, client.right, m_cellSize, m_metrics, &content);
    m_layout.clear();
    size_t i = 0;
    for (const clStyleSection& section : m_sections)
        for (const clStyleCell& cell : section)
            m_layout.emplace_back(cells[i++], cell);
    // Zero page and line become a tenth of the content and a tenth of that.
    SetScrollSizes(content, {0, 0}, {0, 0}, true);
}

void clGroupStylesViewCtrl::MakeBackground(int width, int height) {
    // The bands cover the margin above and below the selection frames, so previews scrolling under
    // the edges fade into the background.
    const int band = m_metrics.topMargin - m_selectionInflation.top;
    m_backBuffer.Resize(width, height);
    m_background.Resize(width, height);
    m_topBand.Resize(width, band);
    m_bottomBand.Resize(width, band);
    FillVertical(m_background, height, Gdiplus::Color(255, 128, 128, 128), Gdiplus::Color(255, 64, 64, 64));
    // The top band goes from opaque background grey at row 0 to fully transparent; the bottom band
    // does the reverse, using the greys of the last rows.
    FillVertical(m_topBand, band - 1, BackgroundGrey(0, height, 255), BackgroundGrey(band - 1, height, 0));
    FillVertical(m_bottomBand, band - 1, BackgroundGrey(height - 1, height, 0),
                 BackgroundGrey(height - band, height, 255));
}

void clGroupStylesViewCtrl::Compose() {
    // Each frame starts from a fresh copy of the background, so nothing from the previous frame
    // stays.
    m_background.CopyTo(m_backBuffer);
    const int dx = ScrollPos(SB_HORZ), dy = ScrollPos(SB_VERT);
    const int height = m_backBuffer.GetHeight();
    {
        Gdiplus::Graphics g(m_backBuffer.GetMemoryDC());
        g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        for (const auto& entry : m_layout) {
            RECT r = entry.first;
            OffsetRect(&r, -dx, -dy);
            // Only vertical visibility is checked; cells partly visible still draw.
            if (r.bottom < 0 || r.top > height) continue;
            // The selection frame goes down before the picture, so the preview sits on top of it,
            // reaching inflation pixels beyond the cell on each side.
            if (entry.second.name == m_selected) {
                const RECT f = {r.left - m_selectionInflation.left, r.top - m_selectionInflation.top,
                                r.right + m_selectionInflation.right, r.bottom + m_selectionInflation.bottom};
                Gdiplus::LinearGradientBrush brush(Gdiplus::Point(0, f.top), Gdiplus::Point(0, f.bottom + 1),
                                                   Gdiplus::Color(200, 160, 160, 160),
                                                   Gdiplus::Color(200, 128, 128, 128));
                Gdiplus::Pen pen(Gdiplus::Color(200, 250, 250, 250), 1);
                DrawRoundRect(g, &pen, static_cast<float>(f.left), static_cast<float>(f.top),
                              static_cast<float>(f.right - f.left), static_cast<float>(f.bottom - f.top), 3,
                              &brush);
                g.Flush(Gdiplus::FlushIntentionSync);
            }
            // A preview the gallery has not made yet leaves an empty cell.
            if (entry.second.preview)
                BlendPicture(entry.second.preview->picture, m_backBuffer, r.left, r.top);
        }
    }
    // The bands go last, over every cell.
    BlendPicture(m_topBand, m_backBuffer, 0, 0);
    BlendPicture(m_bottomBand, m_backBuffer, 0, height - m_bottomBand.GetHeight());
}

LRESULT clGroupStylesViewCtrl::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case kDpiChangedAfterParent:
        // The dialog moved to a monitor of another DPI; the system has already resized the control.
        ApplyDpi();
        DoLayout();
        Redraw();
        return 0;
    case WM_SIZE: {
        const int w = LOWORD(lParam), h = HIWORD(lParam);
        // A zero size, as when minimised, is skipped, so no bitmap is made 0 pixels wide.
        if (w > 0 && h > 0) {
            // The base handler runs first so the bars are settled before the client size is read.
            CScrollWnd::HandleMessage(msg, wParam, lParam);
            // The bars may have taken room; the pictures follow the client area that is left.
            RECT client;
            GetClientRect(m_hWnd, &client);
            MakeBackground(std::max<int>(client.right, 1), std::max<int>(client.bottom, 1));
            DoLayout();
            Redraw();
        }
        return 0;
    }
    case WM_ERASEBKGND:
        // Every pixel comes from the back buffer, so erasing would only cause flicker.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(m_hWnd, &ps);
        Compose();
        m_backBuffer.BlitTo(dc, 0, 0);
        EndPaint(m_hWnd, &ps);
        return 0;
    }
    case WM_LBUTTONDOWN: {
        SetFocus(m_hWnd);
        // Adding the scroll positions turns the client point into the content coordinates of
        // m_layout.
        const POINT p = {GET_X_LPARAM(lParam) + ScrollPos(SB_HORZ),
                         GET_Y_LPARAM(lParam) + ScrollPos(SB_VERT)};
        for (const auto& entry : m_layout) {
            const RECT& r = entry.first;
            if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom) {
                SelectStyle(entry.second.name);
                break;
            }
        }
        Redraw();
        // Breaking passes the click on to the base handler; the redraw happens even for a click
        // between cells.
        break;
    }
    case WM_LBUTTONDBLCLK:
        // The first click of the pair already selected the cell; this posts wherever the second
        // click lands.
        if (notifyWindow && doubleClickMessage) PostMessageA(notifyWindow, doubleClickMessage, 0, 0);
        break;
    case WM_MOUSEWHEEL:
        if (m_hasVBar) {
            const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
            // The position moves by the raw wheel delta in pixels: one notch toward the user
            // (-120) scrolls 120 down. OnScrollChanged is not called here.
            SetScrollPos(m_hWnd, SB_VERT, GetScrollPos(m_hWnd, SB_VERT) - delta, TRUE);
            Redraw();
        }
        return 0;
    }
    return CScrollWnd::HandleMessage(msg, wParam, lParam);
}

// ---- CGroupStyleViewCtrl ----

CGroupStyleViewCtrl::CGroupStyleViewCtrl(const clStyleGallery& gallery)
    : CDialog(IDD_STYLE_VIEW), m_gallery(gallery) {
    m_cursor = LoadCursor(nullptr, IDC_HAND);
    // A missing image leaves the pointer empty, and Render then draws a gradient frame instead.
    m_frameImage = LoadStyleImage(clSettings::GetProgramFolder() + "\\style_ctrl.png");
}

CGroupStyleViewCtrl::~CGroupStyleViewCtrl() = default;

void CGroupStyleViewCtrl::ShowStyle(int kind, const std::string& name) {
    m_kind = kind;
    m_styleName = name;
    // Before the window exists Render does nothing, and the first WM_SIZE draws the style.
    Render();
    if (m_hWnd) RedrawNow(m_hWnd);
}

void CGroupStyleViewCtrl::Render() {
    if (!m_hWnd) return;
    RECT client;
    GetClientRect(m_hWnd, &client);
    const int cw = std::max<int>(client.right, 1), ch = std::max<int>(client.bottom, 1);
    m_backBuffer.Resize(cw, ch);
    m_backBuffer.Fill(0xFF000000 | GetSysColor(COLOR_BTNFACE));
    // With no style name only the button-face fill shows.
    if (m_styleName.empty()) return;

    const SIZE cell = m_gallery.CellSize(m_kind);
    const int m = ScaleLength(10, WindowDpi(m_hWnd));
    const int p = PreviewSidePadding(cw, ch, cell, m);
    clBitmap composite;
    // Padding sets the width and the margin the height, so the composite has about the control's
    // aspect ratio and the stretch below keeps proportions.
    const int w = std::max<int>(cell.cx + 2 * p, 1), h = cell.cy + 2 * m;
    composite.Resize(w, h);
    composite.Fill(0);
    {
        Gdiplus::Graphics g(composite.GetMemoryDC());
        g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        if (m_frameImage) {
            g.DrawImage(m_frameImage.get(), 0, 0, w, h);
        } else {
            Gdiplus::LinearGradientBrush brush(Gdiplus::Point(0, 0), Gdiplus::Point(w, h),
                                               Gdiplus::Color(255, 220, 220, 220),
                                               Gdiplus::Color(255, 96, 96, 96));
            // The fill reaches one pixel past every edge so anti-aliasing leaves no partly covered
            // border pixel.
            g.FillRectangle(&brush, -1, -1, w + 2, h + 2);
        }
        g.Flush(Gdiplus::FlushIntentionSync);
    }
    // GDI+ and GDI drawing must be finished before RenderPreview draws into the same bitmap.
    GdiFlush();
    m_gallery.RenderPreview(composite, m_kind, m_styleName, POINT{p, m});

    // A format without alpha drops the composite's transparency before the stretch; the veil then
    // lightens the whole picture slightly.
    Gdiplus::Bitmap opaque(w, h, PixelFormat32bppRGB);
    {
        Gdiplus::Graphics g(&opaque);
        HDC dc = g.GetHDC();
        BitBlt(dc, 0, 0, w, h, composite.GetMemoryDC(), 0, 0, SRCCOPY);
        g.ReleaseHDC(dc);
        Gdiplus::SolidBrush veil(Gdiplus::Color(10, 255, 255, 255));
        g.FillRectangle(&veil, 0, 0, w, h);
    }
    Gdiplus::Graphics g(m_backBuffer.GetMemoryDC());
    g.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
    g.DrawImage(&opaque, 0, 0, cw, ch);
    Gdiplus::Pen pen(Gdiplus::Color(255, 255, 255, 255), 1);
    g.DrawRectangle(&pen, 0, 0, cw - 1, ch - 1);
    g.Flush(Gdiplus::FlushIntentionSync);
    GdiFlush();
}

INT_PTR CGroupStyleViewCtrl::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_SIZE:
        Render();
        // The buffer already holds the new picture, so the repaint is done without erasing.
        InvalidateRect(m_hWnd, nullptr, FALSE);
        return TRUE;
    case WM_ERASEBKGND:
        SetMsgResult(1);
        return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(m_hWnd, &ps);
        // Before the first render the buffer is empty and nothing is drawn.
        if (m_backBuffer.GetWidth() > 0) m_backBuffer.BlitTo(dc, 0, 0);
        EndPaint(m_hWnd, &ps);
        return TRUE;
    }
    case WM_LBUTTONDOWN:
        m_pressed = true;
        // Capturing the mouse lets the release arrive even outside the control.
        SetCapture(m_hWnd);
        return TRUE;
    case WM_LBUTTONUP:
        ReleaseCapture();
        // m_pressed makes a release count only after a press in this control; the message is
        // posted wherever the button comes up.
        if (m_pressed && notifyWindow && clickMessage) PostMessageA(notifyWindow, clickMessage, 0, 0);
        m_pressed = false;
        return TRUE;
    case WM_SETCURSOR:
        SetCursor(m_cursor);
        SetMsgResult(TRUE);
        return TRUE;
    }
    return CDialog::HandleMessage(msg, wParam, lParam);
}
