/*
 * Builds and hands out the one environment that groups and dialogs are given: settings, style
 * renderer and library, drag controller, removal history, the list of group windows and the
 * property dialogs. The constructor runs on the first call to Instance. It builds the renderer and
 * library and loads the library. The drag controller, gallery and style services are made on their
 * first request and reused after. GroupWindows forwards to a callback the group list sets.
 */
#include "app/AppEnvironment.h"
#include "app/DesktopWindows.h"
#include "core/DpiScale.h"
#include "core/Settings.h"
#include "dialogs/GroupPropertiesDlg.h"
#include "dialogs/ItemPropertiesDlg.h"
#include "dialogs/StyleGallery.h"
#include "files/RemovalHistory.h"
#include "groupwindow/ItemDrag.h"
#include "styles/StyleLibrary.h"
#include "styles/StyleRenderer.h"

clRemovalHistory& ProgramRemovalHistory() {
    static clRemovalHistory* history = new clRemovalHistory(); // group windows may go after any static
    return *history;
}

clAppGroupEnvironment& clAppGroupEnvironment::Instance() {
    static clAppGroupEnvironment* environment = new clAppGroupEnvironment(); // never destroyed
    return *environment;
}

clAppGroupEnvironment::clAppGroupEnvironment()
    : m_renderer(std::make_unique<clStyleRenderer>(clSettings::GetProgramFolder())),
      m_library(std::make_unique<clStyleLibrary>(clSettings::GetStylesFolder())) {
    // The library is loaded once, here, so every caller of StyleLibrary gets the same loaded
    // library.
    m_library->Load();
}

clAppGroupEnvironment::~clAppGroupEnvironment() = default;

clSettings& clAppGroupEnvironment::Settings() {
    return clSettings::Instance();
}

clItemDragController& clAppGroupEnvironment::DragController() {
    // Made on the first call and reused after; it holds a reference to this environment, which is
    // never destroyed.
    if (!m_drag) m_drag = std::make_unique<clItemDragController>(*this);
    return *m_drag;
}

clRemovalHistory* clAppGroupEnvironment::RemovalHistory() {
    return &ProgramRemovalHistory();
}

std::vector<clGroupWindow*> clAppGroupEnvironment::GroupWindows() const {
    // Empty until the group list sets the source.
    return groupWindowsSource ? groupWindowsSource() : std::vector<clGroupWindow*>();
}

bool clAppGroupEnvironment::IsShowDesktopMode() const {
    return ::IsShowDesktopMode();
}

RECT clAppGroupEnvironment::WorkArea() const {
    return ::WorkArea();
}

bool clAppGroupEnvironment::EditItemProperties(HWND owner, clItem* item) {
    // A null item returns false without showing any dialog.
    if (!item) return false;
    CItemPropertiesDialog dialog(item);
    // True only when the dialog closed with OK.
    return dialog.DoModal(owner) == IDOK;
}

void clAppGroupEnvironment::EditGroupProperties(HWND owner, clGroup* group) {
    CGroupPropertiesDialog dialog(group, StyleServices());
    dialog.DoModal(owner);
}

clStyleGallery& clAppGroupEnvironment::Gallery() {
    // The dialogs showing the previews open on the primary monitor, at the system's DPI.
    if (!m_gallery) m_gallery = std::make_unique<clStyleGallery>(*this, *m_library, SystemDpi());
    return *m_gallery;
}

const clStyleServices& clAppGroupEnvironment::StyleServices() {
    if (!m_styleServices)
        m_styleServices.reset(new clStyleServices{Settings(), *m_renderer, *m_library, Gallery()});
    return *m_styleServices;
}
