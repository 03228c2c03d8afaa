// Resource and command identifiers.
#pragma once

#define IDR_MAINFRAME 129
#define IDD_QUORVIN_DIALOG 102

// Tray menu commands.
#define ID_TRAY_EXIT 32774
#define ID_TRAY_SETTINGS 32775
#define ID_TRAY_MINIMIZE_ALL 32781
#define ID_TRAY_ADD_CIRCLE 32784
#define ID_TRAY_ADD_LINE 32785
#define ID_TRAY_ABOUT 32788
#define ID_TRAY_HELP 32789
#define ID_TRAY_ADD_VERTICAL 32793
#define ID_TRAY_SHOW_WORK_FOLDER 32796

// Settings window.
#define IDC_SETTINGS_TAB 1002
#define IDC_SETTINGS_CLOSE 1003
