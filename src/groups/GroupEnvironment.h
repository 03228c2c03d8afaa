// What groups need from the program around them: the settings, the styles, the other group windows, the
// desktop's state, the item drag, the removal history and the dialogs that edit items and groups. Every
// group and group window is given one when it is made; the program passes its own, tests a fake.
#pragma once
#include <windows.h>
#include <memory>
#include <string>
#include <vector>

class clGroup;
class clGroupWindow;
class clItem;
class clItemDragController;
class clRemovalHistory;
class clSettings;
class clStyleLibrary;
class clStyleRenderer;

class clIGroupEnvironment {
public:
    virtual ~clIGroupEnvironment() = default;
    // The user's settings; groups that follow them read them at each use.
    virtual clSettings& Settings() = 0;
    // The active style of each layout kind, drawn by groups that follow it.
    virtual clStyleRenderer& Styles() = 0;
    // Every style, where a group's own style is looked up by name.
    virtual const clStyleLibrary& StyleLibrary() = 0;
    // The one item drag of the program.
    virtual clItemDragController& DragController() = 0;
    // Where removals are recorded for undo; null when they are not.
    virtual clRemovalHistory* RemovalHistory() = 0;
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
    // A group window asked for a save or for its removal (any thread); the program attends to it soon.
    virtual void GroupRequestRaised() {}
};

// Groups on their own, as tools and tests use them: settings over the given work root (empty: the
// user's), the styles beside the program, no other windows, no history unless one is set, no dialogs.
class clStandaloneGroupEnvironment : public clIGroupEnvironment {
public:
    explicit clStandaloneGroupEnvironment(const std::string& workRoot = std::string());
    ~clStandaloneGroupEnvironment() override;

    clSettings& Settings() override { return *m_settings; }
    clStyleRenderer& Styles() override { return *m_renderer; }
    const clStyleLibrary& StyleLibrary() override;
    clItemDragController& DragController() override;
    clRemovalHistory* RemovalHistory() override { return m_history; }
    std::vector<clGroupWindow*> GroupWindows() const override { return m_windows; }
    bool IsShowDesktopMode() const override { return false; }
    RECT WorkArea() const override;
    bool EditItemProperties(HWND, clItem*) override { return false; }
    void EditGroupProperties(HWND, clGroup*) override {}
    bool HasDialogs() const override { return false; }

    void SetRemovalHistory(clRemovalHistory* history) { m_history = history; }
    // The windows GroupWindows answers with.
    void SetGroupWindows(std::vector<clGroupWindow*> windows) { m_windows = std::move(windows); }

private:
    std::unique_ptr<clSettings> m_settings;
    std::unique_ptr<clStyleRenderer> m_renderer;
    // Loaded and made on first use: most users never need them.
    std::unique_ptr<clStyleLibrary> m_library;
    std::unique_ptr<clItemDragController> m_drag;
    clRemovalHistory* m_history = nullptr;
    std::vector<clGroupWindow*> m_windows;
};
