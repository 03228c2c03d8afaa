/*
 * Lays out a group as one vertical column of items centred in a narrow panel. Cell and magnified
 * sizes come from the icon size and the DPI; the column length comes from those sizes plus
 * spacings, and the panel size and item centres follow from both. GetSize, Metrics and
 * GetMagnifiedCellSize recompute the metrics on each call, so every layout and paint uses the icon
 * size and DPI of now. Adding or removing an item also refits the picture to the new size.
 */
#include "groups/GroupVertical.h"
#include "core/DpiScale.h"
#include "groups/GroupEnvironment.h"

#include "styles/StyleRenderer.h"

#include <algorithm>
#include <cmath>

clVerticalMetrics VerticalMetrics(int s) {
    clVerticalMetrics m;
    m.cell = s + 10;
    // Rounds to the nearest whole pixel. For S = 32: cell 42, and 42 * 1.7 + 0.5 = 71.9, so
    // magnified is 71.
    m.magnified = static_cast<int>(std::floor((s + 10) * 1.7 + 0.5));
    return m;
}

clVerticalMetrics VerticalMetricsAt(int iconSize96, unsigned dpi) {
    const clVerticalMetrics m = VerticalMetrics(iconSize96);
    // Both measures are first worked out at 96 DPI, including the rounding of magnified, and only
    // then scaled to dpi.
    return {ScaleLength(m.cell, dpi), ScaleLength(m.magnified, dpi)};
}

clGroupVertical::clGroupVertical(clIGroupEnvironment& environment) : clGroup(environment) {
    RefreshMetrics();
    OnResize(RECT{0, 0, 100, 200});
}

clGroupVertical::~clGroupVertical() = default;

void clGroupVertical::RefreshMetrics() {
    m_metrics = VerticalMetricsAt(GetIconSize(), m_dpi);
    m_spacing = Scaled(kItemSpacing);
    // Items without their own size are placed at this cell size by PlacedSize.
    m_placingCell = m_metrics.cell;
}

const clVerticalMetrics& clGroupVertical::Metrics() {
    RefreshMetrics();
    return m_metrics;
}

clSizeD clGroupVertical::PlacedSize(clItem* item) const {
    if (!item->HasOwnSize()) return {double(m_placingCell), double(m_placingCell)};
    // A delimiter lies across the column; so does the placeholder of a dragged delimiter, the only other
    // item with its own size, which keeps the column length (counted by own widths) true while dragging.
    const clSizeD own = item->GetSize();
    // Width and height are swapped, so an item's own width becomes its length along the column.
    return {own.height, own.width};
}

int clGroupVertical::ColumnLength() {
    int length = 0;
    for (const std::unique_ptr<clItem>& item : m_items)
        length += (item->HasOwnSize() ? static_cast<int>(item->GetSize().width) : m_metrics.cell) + m_spacing;
    // n items have only n - 1 gaps. For example, three cells of 42 with spacing 5 give 3 * 47 - 5
    // = 136. With no items the result is -m_spacing.
    return length - m_spacing;
}

RECT clGroupVertical::GetSize() {
    RefreshMetrics();
    const int C = m_metrics.cell, M = m_metrics.magnified;
    const int margin = Scaled(20);
    // The second term keeps a minimum height of two cells and one spacing for short or empty
    // columns. M - C leaves room for a magnified item to overhang. For example, with C 42, M 71,
    // margin 20 and spacing 5, the minimum height is 5 + 84 + 29 + 20 = 138.
    const int height = std::max(ColumnLength() + (M - C) + margin, m_spacing + 2 * C + (M - C) + margin);
    return RECT{0, 0, M + margin, height};
}

void clGroupVertical::Layout(const clPointD* point) {
    const RECT r = GetSize();
    // Centres the column vertically in the panel. Each item's centre is then offset plus the
    // lengths before it plus half its own length.
    const int offset = (r.bottom - ColumnLength()) / 2;
    double y = 0;
    for (const std::unique_ptr<clItem>& item : m_items) {
        const clSizeD size = PlacedSize(item.get());
        item->SetPosition({r.right / 2.0, offset + y + size.height / 2});
        y += size.height + m_spacing;
        item->SetSize(size);
    }
    // Without a pointer, items stay at their placed size and nothing is magnified.
    if (!point) return;
    MagnifyItemsNear(SortedByHeight(GetItems()), *point, m_metrics.magnified, m_placingCell,
                     ScaleLength(7.0, m_dpi));
}

clSizeD clGroupVertical::GetMagnifiedCellSize() {
    RefreshMetrics();
    return {double(m_metrics.magnified), double(m_metrics.magnified)};
}

clItem* clGroupVertical::ItemAt(const clPointD& p) {
    return LargestItemAt(SortedByHeight(GetItems()), p);
}

void clGroupVertical::AppendItem(clItem* item) {
    clGroup::AppendItem(item);
    FitPictureToSize();
}

void clGroupVertical::RemoveItem(clItem* item) {
    clGroup::RemoveItem(item);
    FitPictureToSize();
}

void clGroupVertical::GetBackgroundRects(RECT& image, RECT& builtIn) {
    builtIn = {0, 0, m_picture.GetWidth(), m_picture.GetHeight()};
    image = WindowOrPictureRect();
}

void clGroupVertical::Paint() {
    PaintItems(SortedByHeight(GetItems()), GetMagnifiedCellSize().height, kNoReflections, CaptionUse::kNone);
    m_modified = 0;
}
