// Stand-ins for the group tests: a window host, ordinary and stack items, and an environment of their own.
#pragma once
#include "core/Settings.h"
#include "groups/Group.h"
#include "groupwindow/StandaloneEnvironment.h"
#include "items/Item.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

// A window stand-in: the paint lock, counts of the render thread's stops and starts, the stored position.
class clTestHost : public clIGroupHost {
public:
    clPaintLock& GetPaintLock() override { return lock; }
    void StopRendering() override { ++stops; }
    void StartRendering() override { ++starts; }
    POINT GetStoredPosition() const override { return stored; }
    void SetStoredPosition(POINT p) override { stored = p; }
    void SetPosition(const RECT& r, bool) override { stored = POINT{r.left, r.top}; }
    HWND GetHandle() const override { return nullptr; }

    clPaintLock lock;
    std::atomic<int> stops{0}, starts{0};
    POINT stored = {0, 0};
};

// An ordinary item; with a picture it draws the item look, otherwise nothing.
class clTestItem : public clItem {
public:
    explicit clTestItem(const std::string& caption = std::string(), Gdiplus::Image* picture = nullptr);
    clItem* Clone() const override;
    void DrawShown(Gdiplus::Graphics& g, const clPointD& c, const clSizeD& size, int alpha,
                   const clLookSettings& look) override;

    // Set by the destructor when given, so tests can see an item being deleted.
    bool* deleted = nullptr;
    ~clTestItem() override;

private:
    Gdiplus::Image* m_picture;
};

class clTestStack : public clTestItem {
public:
    using clTestItem::clTestItem;
    bool IsStack() const override { return true; }
};

class clTestRecycleBin : public clTestItem {
public:
    bool IsRecycleBin() const override { return true; }
    void Refresh() override { ++refreshes; }
    int refreshes = 0;
};

// Groups on their own with settings of their own: icon size 24 unless a test sets another.
class clTestEnvironment : public clStandaloneGroupEnvironment {
public:
    clTestEnvironment() { IconSize(24); }
    void IconSize(int size) { Settings().SetItemIconSize(size); }
    void Frame(int on) { Settings().set_icon_in_frame(on); }
    void Reflection(int on) { Settings().set_reflection(on); }
};

// One environment for tests that only read it: a test that changes its settings or styles makes its own.
clTestEnvironment& SharedTestEnvironment();

// Appends count ordinary items and returns them.
std::vector<clItem*> AppendItems(clGroup& group, int count);

// A 32-bit picture with soft, partly transparent edges, so scaling and alpha both show in the result.
std::unique_ptr<Gdiplus::Bitmap> MakeSamplePicture(int size, Gdiplus::ARGB a, Gdiplus::ARGB b);
// A group of layout 0 (line), 1 (circle) or 2 (column) with an own built-in style whose reflections are
// clipped (the line's by an ellipse); the caller owns it.
clGroup* MakeSampleLayout(clIGroupEnvironment& env, int layout);
