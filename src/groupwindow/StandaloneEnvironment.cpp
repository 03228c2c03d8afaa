/*
 * Supplies what a standalone group environment answers with: settings, a style renderer, a style
 * library and a drag controller. The last two are made only on first request and then kept for the
 * environment's lifetime.
 */
#include "groupwindow/StandaloneEnvironment.h"
#include "core/Settings.h"
#include "groupwindow/ItemDrag.h"
#include "styles/StyleLibrary.h"
#include "styles/StyleRenderer.h"

clStandaloneGroupEnvironment::clStandaloneGroupEnvironment(const std::string& workRoot)
    : m_settings(std::make_unique<clSettings>(workRoot)),
      m_renderer(std::make_unique<clStyleRenderer>(clSettings::GetProgramFolder())) {}

clStandaloneGroupEnvironment::~clStandaloneGroupEnvironment() = default;

const clStyleLibrary& clStandaloneGroupEnvironment::StyleLibrary() {
    if (!m_library) {
        m_library = std::make_unique<clStyleLibrary>(clSettings::GetStylesFolder());
        m_library->Load();
    }
    return *m_library;
}

clItemDragController& clStandaloneGroupEnvironment::DragController() {
    // Owned here, so the controller built over this environment is destroyed together with it.
    if (!m_drag) m_drag = std::make_unique<clItemDragController>(*this);
    return *m_drag;
}

RECT clStandaloneGroupEnvironment::WorkArea() const {
    RECT r = {0, 0, 0, 0};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &r, 0);
    return r;
}
