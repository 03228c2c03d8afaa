// The program's answer to what groups need from around them: the group list, the show-desktop mode,
// the work area and the properties dialogs.
#pragma once
#include "groups/GroupEnvironment.h"

class clAppGroupEnvironment : public clIGroupEnvironment {
public:
    std::vector<clGroupWindow*> GroupWindows() const override;
    bool IsShowDesktopMode() const override;
    RECT WorkArea() const override;
    bool EditItemProperties(HWND owner, clItem* item) override;
    void EditGroupProperties(HWND owner, clGroup* group) override;
    bool HasDialogs() const override { return true; }
};
