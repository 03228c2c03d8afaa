#include "app/AppEnvironment.h"
#include "app/GroupList.h"
#include "app/QuorvinDlg.h"
#include "dialogs/GroupPropertiesDlg.h"
#include "dialogs/ItemPropertiesDlg.h"

std::vector<clGroupWindow*> clAppGroupEnvironment::GroupWindows() const {
    return GetGroupList();
}

bool clAppGroupEnvironment::IsShowDesktopMode() const {
    return ::IsShowDesktopMode();
}

RECT clAppGroupEnvironment::WorkArea() const {
    return ::WorkArea();
}

bool clAppGroupEnvironment::EditItemProperties(HWND owner, clItem* item) {
    if (!item) return false;
    CItemPropertiesDialog dialog(item);
    return dialog.DoModal(owner) == IDOK;
}

void clAppGroupEnvironment::EditGroupProperties(HWND owner, clGroup* group) {
    CGroupPropertiesDialog dialog(group);
    dialog.DoModal(owner);
}
