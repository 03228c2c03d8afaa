/*
 * Builds the default ungroup target from the desktop folder and the given files folder.
 */
#include "items/ItemOwner.h"
#include "core/Settings.h"

clUngroupTarget DefaultUngroupTarget(const std::string& filesFolder) {
    clUngroupTarget target;
    target.desktopFolder = clSettings::GetDesktopFolder();
    target.filesFolder = filesFolder;
    return target;
}
