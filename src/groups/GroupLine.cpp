/*
 * Lays out a line group as a single row. Its metrics come from the icon size and DPI. RowWidth
 * adds up the item widths, and PanelRect and GetSize wrap that row in margins taken from the
 * magnified cell. Layout centres each item on the panel, then magnifies the items near the
 * pointer. Most public methods call RefreshMetrics first, so a changed icon size or DPI takes
 * effect at once; RowWidth and PanelRect use the metrics as last refreshed. Adding or removing an
 * item refits the picture to the new size.
 */
#include "groups/GroupLine.h"
#include "core/DpiScale.h"
#include "groups/GroupEnvironment.h"

#include "items/Drawing.h"
#include "items/PlainItems.h"
#include "styles/StyleRenderer.h"

#include <algorithm>
#include <cmath>

namespace {

bool StartsWithInternal(const std::string& name) {
    return name.compare(0, 8, "Internal") == 0;
}

} // namespace

// Example: s = 32 gives cell 42, panel height 42 * 15 / 17 = 37 in integer division, and magnified
// floor(71.4 + 0.5) = 71.
clLineMetrics LineMetrics(int s) {
    clLineMetrics m;
    m.cell = s + 10;
    m.panelHeight = (s + 10) * 15 / 17;
    m.magnified = static_cast<int>(std::floor((s + 10) * 1.7 + 0.5));
    return m;
}

// Scales each measure already derived at 96 DPI, not the icon size itself, so each measure is
// rounded once at the target DPI.
clLineMetrics LineMetricsAt(int iconSize96, unsigned dpi) {
    const clLineMetrics m = LineMetrics(iconSize96);
    return {ScaleLength(m.panelHeight, dpi), ScaleLength(m.cell, dpi), ScaleLength(m.magnified, dpi)};
}

int LineMinimumRowWidthAt(unsigned dpi) {
    return ScaleLength(kLineMinimumRowWidth, dpi);
}

// With M = 71 and a row 200 wide: left 17, top 53, right 200 + 17 + 35 = 252, bottom 37 + 53 = 90.
RECT LinePanelRect(int rowWidth, const clLineMetrics& m, int minimumRowWidth) {
    const int M = m.magnified;
    RECT p;
    p.left = M / 4;
    p.top = 3 * M / 4;
    p.right = std::max(rowWidth, minimumRowWidth) + M / 4 + M / 2;
    p.bottom = m.panelHeight + 3 * M / 4;
    return p;
}

clGroupLine::clGroupLine(clIGroupEnvironment& environment) : clGroup(environment) {
    RefreshMetrics();
    OnResize(RECT{0, 0, 200, 100});
}

clGroupLine::~clGroupLine() {}

void clGroupLine::RefreshMetrics() {
    m_metrics = LineMetricsAt(GetIconSize(), m_dpi);
    m_minimumRowWidth = LineMinimumRowWidthAt(m_dpi);
    m_spacing = Scaled(kItemSpacing);
    m_placingCell = m_metrics.cell;
}

const clLineMetrics& clGroupLine::Metrics() {
    RefreshMetrics();
    return m_metrics;
}

// An empty group gives minus one spacing (e.g. -5); PanelRect and GetSize raise it to the minimum
// row width.
int clGroupLine::RowWidth() {
    int width = 0;
    for (const std::unique_ptr<clItem>& item : m_items)
        width += (item->HasOwnSize() ? static_cast<int>(item->GetSize().width) : m_metrics.cell) + m_spacing;
    return width - m_spacing;
}

RECT clGroupLine::PanelRect() {
    return LinePanelRect(RowWidth(), m_metrics, m_minimumRowWidth);
}

// The width is the row (at least the minimum) plus M/2 on each side; the height is the panel plus
// a full M plus the caption band.
RECT clGroupLine::GetSize() {
    RefreshMetrics();
    const int M = m_metrics.magnified;
    const int width = std::max(RowWidth(), m_minimumRowWidth) + 2 * (M / 2);
    const int height = m_metrics.panelHeight + M + CaptionBand();
    return RECT{0, 0, width, height};
}

void clGroupLine::Layout(const clPointD* point) {
    RefreshMetrics();
    const RECT panel = PanelRect();
    const int rowWidth = RowWidth();
    // Centres the row inside the panel, so when the row is shorter than the minimum width the
    // slack is split evenly on both sides.
    const int offset = ((panel.right - panel.left) - rowWidth) / 2;
    const double panelHeight = panel.bottom - panel.top;
    double x = 0;
    for (const std::unique_ptr<clItem>& item : m_items) {
        // Items without their own size get the square placing cell; items with one keep it. Each
        // item's size is written back along with its position.
        double w = m_placingCell, h = m_placingCell;
        if (item->HasOwnSize()) {
            const clSizeD own = item->GetSize();
            w = own.width;
            h = own.height;
        }
        const double cx = panel.left + offset + x + w / 2;
        x += w + m_spacing;
        // Places the item half its height above the panel's middle, raised a further 2 scaled
        // pixels.
        const double cy = panel.top + panelHeight / 2 - h / 2 - Scaled(2);
        item->SetPosition({cx, cy});
        item->SetSize({w, h});
    }
    // Without a pointer the plain layout stands; with one, the items near it grow toward the
    // magnified cell size.
    if (!point) return;
    MagnifyItemsNear(SortedByWidth(GetItems()), *point, m_metrics.magnified, m_placingCell,
                     ScaleLength(7.0, m_dpi));
}

clSizeD clGroupLine::GetMagnifiedCellSize() {
    RefreshMetrics();
    return {double(m_metrics.magnified), double(m_metrics.magnified)};
}

// Uses the same width-sorted order that Paint draws in.
clItem* clGroupLine::ItemAt(const clPointD& p) {
    return LargestItemAt(SortedByWidth(GetItems()), p);
}

void clGroupLine::AppendItem(clItem* item) {
    clGroup::AppendItem(item);
    FitPictureToSize();
}

void clGroupLine::RemoveItem(clItem* item) {
    clGroup::RemoveItem(item);
    FitPictureToSize();
}

// When m_styleMode is -1, the active line style decides: a built-in one draws onto the panel, any
// other onto the whole picture minus the caption band. Styles whose name starts with "Internal"
// get their top moved to 5 scaled pixels. A group's own built-in style is handled the same way
// using its own name. An own style that is not built in gets the whole area.
RECT clGroupLine::BackgroundRect() {
    RefreshMetrics();
    RECT whole = WindowOrPictureRect();
    whole.bottom -= CaptionBand();
    if (m_styleMode == -1) {
        const clGroupStyle* active = m_environment.Styles().ActiveStyle(kStyleKindLine);
        RECT rect = m_environment.Styles().IsActiveBuiltIn(kStyleKindLine) ? PanelRect() : whole;
        if (active && StartsWithInternal(active->name)) rect.top = Scaled(5);
        return rect;
    }
    if (m_ownStyle.builtIn) {
        RECT rect = PanelRect();
        if (StartsWithInternal(m_ownStyle.name)) rect.top = Scaled(5);
        return rect;
    }
    return whole;
}

void clGroupLine::GetBackgroundRects(RECT& image, RECT& builtIn) {
    // The line layout uses one rectangle for both the image and the built-in background.
    image = builtIn = BackgroundRect();
}

void clGroupLine::ShowReflection(clItem* item) {
    const clPointD c = item->GetPosition();
    const clSizeD size = item->GetSize();
    const double w = size.width, h = size.height;
    // The reflection starts at the item's left and bottom edges and is one pixel wider and taller
    // than the item.
    m_sprites.DrawReflection(item, clItemSprites::kReflectHalf, RoundHalfUp(c.x - w / 2),
                             RoundHalfUp(c.y + h / 2), int(w + 1), int(h + 1));
}

void clGroupLine::Paint() {
    PaintItems(SortedByWidth(GetItems()), GetMagnifiedCellSize().width, kStyleKindLine, CaptionUse::kToWidth);
    m_modified = 0;
}
