// A group environment for groups on their own, outside the program.
#pragma once
#include "files/Ungrouping.h"

#include <memory>
#include <string>
#include <vector>

// Groups on their own, as tools and tests use them: settings over the given work root (empty: the
// user's), the styles beside the program, no other windows, no history unless one is set, no dialogs.
class clStandaloneGroupEnvironment : public clUngroupingEnvironment {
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
