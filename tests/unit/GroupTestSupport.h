// Stand-ins for the group tests: a window host, ordinary and stack items, and scoped global settings.
#pragma once
#include "core/Settings.h"
#include "groups/Group.h"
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
    void DrawAt(Gdiplus::Graphics& g, const clPointD& c) override;
    void Draw(Gdiplus::Graphics& g) override;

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

// Sets global settings for a test and puts them back afterwards.
class clSettingsScope {
public:
    clSettingsScope();
    ~clSettingsScope();
    void IconSize(int size) { clSettings::Instance().SetItemIconSize(size); }
    void Frame(int on) { clSettings::Instance().set_icon_in_frame(on); }
    void Reflection(int on) { clSettings::Instance().set_reflection(on); }

private:
    int m_iconSize, m_frame, m_reflection;
};

// Appends count ordinary items and returns them.
std::vector<clItem*> AppendItems(clGroup& group, int count);
