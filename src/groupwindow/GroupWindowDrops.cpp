// Shell objects dropped onto a group window become items of its group.
#include "groupwindow/GroupWindow.h"
#include "core/Settings.h"
#include "groups/GroupEnvironment.h"

// Shows the wait cursor for the length of the drop and restores the one it replaced afterwards.
// Names that could not become items are gathered into refused and reported in one warning after
// the pause scope has closed, so rendering has resumed before the message box appears.
void clGroupWindow::DropObjects(const std::vector<clIdList>& lists, const POINT* point) {
    const HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    std::vector<std::wstring> refused;
    {
        clRenderPause pause(this);
        POINT p;
        if (point) {
            p = *point;
        } else {
            // A null point means "where the cursor is": the screen position is turned into window
            // coordinates, the same space ItemAt works in.
            GetCursorPos(&p);
            ScreenToClient(m_hWnd, &p);
        }
        if (m_group) {
            clItem* target = m_group->ItemAt({double(p.x), double(p.y)});
            PlaceDroppedObjects(*m_group, target, lists,
                                DefaultDropContext(m_group->Environment().Settings()), &refused);
        }
        MarkNeedsSave();
        if (m_group) m_group->MarkModified();
    }
    SetCursor(previous);
    if (!refused.empty())
        MessageBoxW(m_hWnd, RefusedNamesMessage(refused).c_str(), L"Tessaly", MB_OK | MB_ICONWARNING);
}
