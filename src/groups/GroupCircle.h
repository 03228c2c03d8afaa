// Items standing on an ellipse seen in perspective, like a carousel: the front item is the largest and the
// lowest. The wheel turns the carousel by one place with a short animation.
#pragma once
#include "groups/Group.h"

#include <atomic>
#include <mutex>
#include <thread>

// The metrics of a circle at icon size S (x = S + 10, N = rounded half up).
struct clCircleMetrics {
    int width;         // W = N(x * 100 / 17)
    int ellipseHeight; // E_h = floor(x * 25 / 17)
    int smallestSize;  // s_min = N(x * 14 / 17)
    int largestSize;   // s_max = N(x * 20 / 17)
    int magnifiedSize; // m = N(x * 24 / 17)
};
clCircleMetrics CircleMetrics(int iconSize);
// The same for an icon size in 96-DPI units at dpi, each measure scaled from its 96-DPI value.
clCircleMetrics CircleMetricsAt(int iconSize96, unsigned dpi);
// The largest width an item reaches in a circle: the front item magnified by m / s_min.
double CircleLargestItemSize(const clCircleMetrics& m);

// Animation steps of one turn (0 ... kTurnSteps - 1), kTurnStepMs apart.
constexpr int kTurnSteps = 15;
constexpr int kTurnStepMs = 10;

class clGroupCircle : public clGroup {
public:
    explicit clGroupCircle(clIGroupEnvironment& environment);
    ~clGroupCircle() override;

    std::string GetTypeName() const override { return "group_circle"; }
    int GetLayoutIndex() const override { return 1; }
    int GetOrientation() const override { return 0; }
    int GetHintPlacement() const override { return kHintAboveGroup; }
    void Layout(const clPointD* point) override;
    RECT GetSize() override;
    clSizeD GetMagnifiedCellSize() override;
    clItem* ItemAt(const clPointD& p) override;
    void Paint() override;
    // Turns the carousel by one place: delta >= 0 (as a signed 16-bit value) moves the first item to the end,
    // a negative delta the last item to the front. Returns when the turn has ended; a turn that another
    // thread started first is waited for.
    void OnWheel(int delta) override;

    // The ellipse the items stand on; the same with or without a name.
    RECT EllipseRect();
    const clCircleMetrics& Metrics();
    // Back to front: by centre y, then by centre x, smaller first.
    std::vector<clItem*> BackToFront() const;
    bool IsRotating() const { return m_rotating != 0; }
    int GetStep() const { return m_step; }

protected:
    int StackMoveRule(const clPointD& p, clItem* target, int a, int b) override;

private:
    double LargestItemSize();
    void RefreshMetrics();
    void GetBackgroundRects(RECT& image, RECT& builtIn) override;
    void ShowReflection(clItem* item) override;
    void RunTurn();
    // The list after one finished turn of the current direction.
    void RotateList();
    // The cursor in window coordinates; false without a window.
    bool CursorWindowPoint(clPointD& p) const;

    clCircleMetrics m_metrics{};
    std::atomic<int32_t> m_rotating{0};
    std::thread m_rotationThread;
    std::atomic<int32_t> m_step{0};
    std::atomic<int32_t> m_direction{0};
    // One turn at a time: a second turn waits here for the first to end.
    std::mutex m_turnMutex;
};
