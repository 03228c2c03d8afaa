// Identifiers of the item properties and icon picker dialogs (templates 300-399, controls 3000-3999).
#pragma once

#define IDD_ITEM_PROPERTIES 300
#define IDD_SELECT_ICON 301

// Item properties.
#define IDC_ITEM_BROWSE 3010
#define IDC_ITEM_CAPTION 3011
#define IDC_ITEM_PATH 3012
#define IDC_ITEM_CAPTION_LABEL 3013
#define IDC_ITEM_LINK_LABEL 3014
#define IDC_ITEM_ICON_BOX 3015
#define IDC_ITEM_SELECT_ICON 3017
#define IDC_ITEM_RESET_ICON 3018
#define IDC_ITEM_PREVIEW 3020
#define IDC_ITEM_SHOW_MODE 3021
#define IDC_ITEM_SHOW_MODE_LABEL 3022

// Icon picker.
#define IDC_ICON_BROWSE 3110
#define IDC_ICON_PATH 3118
#define IDC_ICON_LIST 3119
