// The program's one environment: what groups, dialogs and style previews are given to work with. Made on
// first use and kept to the very end of the process, since group windows and pictures may go after any
// static object and must still find it.
#pragma once
#include "dialogs/StyleServices.h"
#include "files/Ungrouping.h"

#include <functional>
#include <memory>

class clStyleGallery;

// The removal history of this run, which every group records into; it lives as long as the process.
clRemovalHistory& ProgramRemovalHistory();

class clAppGroupEnvironment : public clUngroupingEnvironment {
public:
    static clAppGroupEnvironment& Instance();

    clSettings& Settings() override;
    clStyleRenderer& Styles() override { return *m_renderer; }
    const clStyleLibrary& StyleLibrary() override { return *m_library; }
    clItemDragController& DragController() override;
    clRemovalHistory* RemovalHistory() override;
    std::vector<clGroupWindow*> GroupWindows() const override;
    bool IsShowDesktopMode() const override;
    RECT WorkArea() const override;
    bool EditItemProperties(HWND owner, clItem* item) override;
    void EditGroupProperties(HWND owner, clGroup* group) override;
    bool HasDialogs() const override { return true; }

    // The previews of every style, made when first asked for.
    clStyleGallery& Gallery();
    // Settings, styles and previews together, as the style dialogs take them.
    const clStyleServices& StyleServices();
    void GroupRequestRaised() override {
        if (onGroupRequest) onGroupRequest();
    }

    // Set by the main window: how a group's request reaches it.
    std::function<void()> onGroupRequest;
    // Set by the group list when it is made: the windows it holds, so the environment needs no list of
    // its own.
    std::function<std::vector<clGroupWindow*>()> groupWindowsSource;

private:
    clAppGroupEnvironment();
    ~clAppGroupEnvironment() override;

    std::unique_ptr<clStyleRenderer> m_renderer;
    std::unique_ptr<clStyleLibrary> m_library;
    std::unique_ptr<clItemDragController> m_drag;
    std::unique_ptr<clStyleGallery> m_gallery;
    std::unique_ptr<clStyleServices> m_styleServices;
};
