// Items in one horizontal row standing on a panel, magnified near the pointer, with optional reflections
// under them and the group name as a caption at the bottom.
#pragma once
#include "groups/Group.h"

// The metrics of a row at icon size S.
struct clLineMetrics {
    int panelHeight; // H = floor((S + 10) * 15 / 17)
    int cell;        // C = S + 10
    int magnified;   // M = floor((S + 10) * 1.7 + 0.5)
};
clLineMetrics LineMetrics(int iconSize);
// The same for an icon size in 96-DPI units at dpi: each measure scaled from its 96-DPI value, so the
// fixed margins grow with the icons.
clLineMetrics LineMetricsAt(int iconSize96, unsigned dpi);
// A row is never narrower than this, in 96-DPI units.
constexpr int kLineMinimumRowWidth = 100;
// The minimum row width in pixels at dpi.
int LineMinimumRowWidthAt(unsigned dpi);
// The panel for a row of rowWidth pixels (the minimum row width applies).
RECT LinePanelRect(int rowWidth, const clLineMetrics& m, int minimumRowWidth = kLineMinimumRowWidth);

class clGroupLine : public clGroup {
public:
    explicit clGroupLine(clIGroupEnvironment& environment);
    ~clGroupLine() override;

    std::string GetTypeName() const override { return "group_line"; }
    int GetLayoutIndex() const override { return 0; }
    int GetOrientation() const override { return 0; }
    int GetHintPlacement() const override { return kHintAboveItem; }
    void AppendItem(clItem* item) override;
    void RemoveItem(clItem* item) override;
    void Layout(const clPointD* point) override;
    RECT GetSize() override;
    clSizeD GetMagnifiedCellSize() override;
    clItem* ItemAt(const clPointD& p) override;
    void Paint() override;

    // Row width W_r: item widths (own or cell) plus spacings between them.
    int RowWidth();
    RECT PanelRect();
    const clLineMetrics& Metrics();
    // The rectangle the background is drawn into for the style in use.
    RECT BackgroundRect();

private:
    void RefreshMetrics();
    void GetBackgroundRects(RECT& image, RECT& builtIn) override;
    void ShowReflection(clItem* item) override;

    int m_minimumRowWidth = kLineMinimumRowWidth;
    int m_spacing = 5;
    int m_placingCell = 34;
    clLineMetrics m_metrics{};
};
