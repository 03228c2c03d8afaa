// Windows that show styles: a scrolling base window, the scrolling list of style previews of the style
// picker, and the single clickable picture of one style that opens the picker.
#pragma once
#include "framework/Dialog.h"
#include "framework/Wnd.h"
#include "items/Bitmap.h"

#include <windows.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Gdiplus {
class Image;
}
class clStyleGallery;
class clStylePreview;

// ---- Scrolling rules, kept apart from the window so they can be checked on their own ----

struct clScrollSizes {
    SIZE total, page, line;
};
// Negative totals become 0, negative pages and lines 1; a page of 0 becomes a tenth of the total, then a
// line of 0 a tenth of the page, per direction.
clScrollSizes NormaliseScrollSizes(SIZE total, SIZE page, SIZE line);
// Which bars a content of total needs in client; a bar taken by one direction narrows the other.
std::pair<bool, bool> ScrollBarsNeeded(SIZE total, const RECT& client, int hBarHeight, int vBarWidth);
// The position a scroll-bar request asks for, before the bar clamps it; pos itself for requests that do
// not move (4, 8 and unknown codes).
int ScrollRequestTarget(int request, int pos, int line, int page, int trackPos);
// The vertical position that puts the middle of a cell in the middle of a view of viewHeight.
int CentredScrollPos(int pos, int cellTop, int cellHeight, int viewHeight);

// ---- Cell layout of the style list ----

struct clStyleCell {
    std::string name;
    const clStylePreview* preview = nullptr;
};
using clStyleSection = std::vector<clStyleCell>;

struct clStyleListMetrics {
    int leftMargin = 15, topMargin = 15, rightMargin = 15, bottomMargin = 15;
    int hGap = 15, vGap = 15, sectionGap = 25;
};
// Cell rectangles in content coordinates, section after section; contentSize gets the scrollable size.
std::vector<RECT> LayoutStyleCells(const std::vector<int>& sectionSizes, int clientWidth, SIZE cell,
                                   const clStyleListMetrics& metrics, SIZE* contentSize);
// Index of the first rectangle holding p (left and top inclusive); -1 between cells.
int CellAt(const std::vector<RECT>& cells, POINT p);
// Extra width on each side that gives a cell of cell size, with margin pixels above and below, the
// control's aspect ratio.
int PreviewSidePadding(int controlWidth, int controlHeight, SIZE cell, int margin = 10);

// ---- Windows ----

struct clScrollEvent {
    int hRequest, vRequest;
    int hPos, vPos;
    int oldHPos, oldVPos;
};

class CScrollWnd : public CWnd {
public:
    virtual bool Create(HWND parent, int childId);
    virtual void SetScrollSizes(SIZE total, SIZE page, SIZE line, bool redraw);
    virtual void OnScrollChanged(const clScrollEvent& event);
    // Low byte: horizontal request, high byte: vertical request; 0xFF is none.
    virtual void HandleScroll(UINT requests, int thumbPos);

    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

    bool HasHorizontalBar() const { return m_hasHBar; }
    bool HasVerticalBar() const { return m_hasVBar; }
    int ScrollPos(int bar) const;
    SIZE TotalSize() const { return m_total; }

protected:
    bool CreateChild(HWND parent, int childId, DWORD extraStyle);

    SIZE m_total = {300, 300};
    SIZE m_page = {1, 1};
    SIZE m_line = {1, 1};
    bool m_hasHBar = false;
    bool m_hasVBar = false;
    SIZE m_lastSize = {-1, -1};
};

class clGroupStylesViewCtrl : public CScrollWnd {
public:
    bool Create(HWND parent, int childId) override;
    void OnScrollChanged(const clScrollEvent& event) override;
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

    void SetCellSize(SIZE size);
    void SetSections(const std::vector<clStyleSection>& sections);
    void SetPreview(const std::string& name, const clStylePreview* preview);
    void SelectStyle(const std::string& name);
    const std::string& SelectedStyle() const { return m_selected; }
    void AddListener(HWND window, UINT message);
    void ScrollToStyle(const std::string& name);
    void Redraw();

    const std::vector<std::pair<RECT, clStyleCell>>& Layout() const { return m_layout; }
    const clBitmap& BackBuffer() const { return m_backBuffer; }
    // Composes the visible cells into the back buffer.
    void Compose();

    HWND notifyWindow = nullptr;
    UINT doubleClickMessage = 0;

private:
    void DoLayout();
    void MakeBackground(int width, int height);
    // Takes the margins for the DPI the control is shown at.
    void ApplyDpi();

    clBitmap m_backBuffer, m_background, m_topBand, m_bottomBand;
    SIZE m_cellSize = {50, 50};
    std::vector<clStyleSection> m_sections;
    clStyleListMetrics m_metrics;
    RECT m_selectionInflation = {7, 7, 7, 7};
    std::vector<std::pair<RECT, clStyleCell>> m_layout;
    std::string m_selected;
    std::vector<std::pair<HWND, UINT>> m_listeners;
};

class CGroupStyleViewCtrl : public CDialog {
public:
    // The previews come from the gallery, which outlives the control.
    explicit CGroupStyleViewCtrl(const clStyleGallery& gallery);
    ~CGroupStyleViewCtrl() override;

    void ShowStyle(int kind, const std::string& name);
    const std::string& StyleName() const { return m_styleName; }
    const clBitmap& BackBuffer() const { return m_backBuffer; }

    HWND notifyWindow = nullptr;
    UINT clickMessage = 0;

protected:
    INT_PTR HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}
    void OnCancel() override {}

private:
    void Render();

    clBitmap m_backBuffer;
    const clStyleGallery& m_gallery;
    int m_kind = 0;
    std::string m_styleName;
    bool m_pressed = false;
    HCURSOR m_cursor;
    std::unique_ptr<Gdiplus::Image> m_frameImage;
};
