// Helpers for the shell and link item tests: shortcut files, the icon sample program and where pictures
// for inspection go.
#pragma once
#include <string>

// Writes a shortcut file at lnkPath that leads to target; false when the shell refuses.
bool MakeShortcut(const std::string& lnkPath, const std::string& target);
// The program with three icon images (16 x 16 32-bit green, 48 x 48 8-bit red, 48 x 48 32-bit blue) that
// the build puts beside the tests.
std::string IconSampleExe();
// <TESSALY_BUILD or the out folder>\<name>, created when missing.
std::string BuildSubfolder(const std::string& name);
// BuildSubfolder("pictures").
std::string InspectionPictureFolder();
