#include "items/ItemOwner.h"
#include "core/Settings.h"

clUngroupTarget DefaultUngroupTarget() {
    clUngroupTarget target;
    target.desktopFolder = clSettings::GetDesktopFolder();
    target.filesFolder = clSettings::Instance().GetFilesFolder();
    return target;
}
