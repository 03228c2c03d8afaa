#include "core/DpiScale.h"
#include "groups/GroupDpi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct LengthCase {
    int length;
    unsigned dpi;
    int pixels;
};

TEST(DpiScale, LengthsRoundToTheNearestPixel) {
    const LengthCase cases[] = {
        {24, 96, 24}, {24, 144, 36}, {24, 192, 48}, {25, 144, 38}, {-25, 144, -38}, {7, 120, 9},
        {1, 144, 2},  {0, 192, 0},   {13, 168, 23}, {24, 0, 24},   {100, 240, 250},
    };
    for (const LengthCase& c : cases) {
        EXPECT_EQ(ScaleLength(c.length, c.dpi), c.pixels) << c.length << " at " << c.dpi;
        EXPECT_DOUBLE_EQ(ScaleLength(double(c.length), c.dpi), c.length * double(c.dpi ? c.dpi : 96) / 96)
            << c.length << " at " << c.dpi;
    }
    // Back to 96-DPI units: what was scaled comes back.
    for (unsigned dpi : {96u, 120u, 144u, 192u})
        for (int length : {0, 1, 16, 24, 33, 48, -12})
            EXPECT_EQ(UnscaleLength(ScaleLength(length, dpi), dpi), length) << length << " at " << dpi;
}

// Every measure of the layouts as one list, in a fixed order.
std::vector<int> Flat(const clLayoutMeasures& m) {
    return {m.iconSize,
            m.captionBand,
            m.minimumRowWidth,
            m.line.panelHeight,
            m.line.cell,
            m.line.magnified,
            m.vertical.cell,
            m.vertical.magnified,
            m.circle.width,
            m.circle.ellipseHeight,
            m.circle.smallestSize,
            m.circle.largestSize,
            m.circle.magnifiedSize};
}

TEST(DpiScale, EveryLayoutMeasureScalesWithTheDpi) {
    for (int s : {16, 24, 32, 48}) {
        const std::vector<int> at96 = Flat(LayoutMeasures(s, 96));
        // At 96 DPI the layouts are what they always were.
        const clLineMetrics line = LineMetrics(s);
        const clCircleMetrics circle = CircleMetrics(s);
        EXPECT_EQ(at96[0], s);
        EXPECT_EQ(at96[4], line.cell) << s;
        EXPECT_EQ(at96[5], line.magnified) << s;
        EXPECT_EQ(at96[8], circle.width) << s;
        EXPECT_EQ(at96[7], VerticalMetrics(s).magnified) << s;
        const std::vector<int> at144 = Flat(LayoutMeasures(s, 144));
        const std::vector<int> at192 = Flat(LayoutMeasures(s, 192));
        for (size_t i = 0; i < at96.size(); ++i) {
            EXPECT_EQ(at192[i], 2 * at96[i]) << "measure " << i << " of S " << s;
            EXPECT_LE(std::fabs(at144[i] - 1.5 * at96[i]), 0.5) << "measure " << i << " of S " << s;
        }
        // The fixed margins grow with the icons: the cell is the scaled icon plus a scaled margin.
        EXPECT_EQ(LayoutMeasures(s, 192).line.cell - LayoutMeasures(s, 192).iconSize, 20) << s;
    }
}

} // namespace
