// What groups need from the program around them: the other group windows, the desktop's state and the
// dialogs that edit items and groups. The program sets its own; tests set a fake.
#pragma once
#include <windows.h>
#include <vector>

class clGroup;
class clGroupWindow;
class clItem;

class clIGroupEnvironment {
public:
    virtual ~clIGroupEnvironment() = default;
    // Every group window, in list order.
    virtual std::vector<clGroupWindow*> GroupWindows() const = 0;
    // While the desktop is shown (Windows 7 and later), groups stay topmost.
    virtual bool IsShowDesktopMode() const = 0;
    // The desktop's work area, in screen coordinates.
    virtual RECT WorkArea() const = 0;
    // Runs the item properties dialog modally; true when it ended with OK.
    virtual bool EditItemProperties(HWND owner, clItem* item) = 0;
    // Runs the group properties dialog modally.
    virtual void EditGroupProperties(HWND owner, clGroup* group) = 0;
    // Whether the dialogs above are at hand.
    virtual bool HasDialogs() const = 0;
};

// Without a program around: no other windows, the desktop's work area, no dialogs.
class clStandaloneGroupEnvironment : public clIGroupEnvironment {
public:
    std::vector<clGroupWindow*> GroupWindows() const override { return {}; }
    bool IsShowDesktopMode() const override { return false; }
    RECT WorkArea() const override;
    bool EditItemProperties(HWND, clItem*) override { return false; }
    void EditGroupProperties(HWND, clGroup*) override {}
    bool HasDialogs() const override { return false; }
};

// The environment set last; a standalone one until the program sets its own.
clIGroupEnvironment& GroupEnvironment();
void SetGroupEnvironment(clIGroupEnvironment* environment);
