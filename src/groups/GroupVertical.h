// Items stacked in one column centred in a narrow panel; magnified near the pointer, without reflections
// or caption. Hints appear beside the group and stacks open beside it.
#pragma once
#include "groups/Group.h"

// The metrics of a column at icon size S.
struct clVerticalMetrics {
    int cell;      // C = S + 10
    int magnified; // M = floor((S + 10) * 1.7 + 0.5)
};
clVerticalMetrics VerticalMetrics(int iconSize);
// The same for an icon size in 96-DPI units at dpi, each measure scaled from its 96-DPI value.
clVerticalMetrics VerticalMetricsAt(int iconSize96, unsigned dpi);

class clGroupVertical : public clGroup {
public:
    explicit clGroupVertical(clIGroupEnvironment& environment);
    ~clGroupVertical() override;

    std::string GetTypeName() const override { return "group_vertical"; }
    int GetLayoutIndex() const override { return 2; }
    int GetOrientation() const override { return 1; }
    int GetHintPlacement() const override { return kHintBesideGroup; }
    void AppendItem(clItem* item) override;
    void RemoveItem(clItem* item) override;
    void Layout(const clPointD* point) override;
    RECT GetSize() override;
    clSizeD GetMagnifiedCellSize() override;
    clItem* ItemAt(const clPointD& p) override;
    void Paint() override;

    // Column length L_c: item lengths (own or cell) plus spacings between them.
    int ColumnLength();
    const clVerticalMetrics& Metrics();

private:
    void RefreshMetrics();
    // The size an item takes in the column: a delimiter lies across it.
    clSizeD PlacedSize(clItem* item) const;
    void GetBackgroundRects(RECT& image, RECT& builtIn) override;

    int m_spacing = 5;
    int m_placingCell = 34;
    clVerticalMetrics m_metrics{};
};
