// Services of the Windows shell used across the program: shortcuts, special folders, the pictures of
// icons and shell objects, the recycle bin's state, the shell's context menu and a few system tests.
// Every failure ends in an empty result (empty text, null icon, 0 x 0 picture); callers fall back.
#pragma once
#include "items/IdList.h"

#include <windows.h>
#include <gdiplus.h>
#include <shlobj.h>
#include <string>
#include <vector>

class clBitmap;

// Asks the shell to minimise every window (as the taskbar's command does).
bool MinimizeAllWindows();

// Windows Vista or later (NT platform, major version 6 or higher); asked once.
bool IsWindowsVistaOrLater();
// The path names an existing folder.
bool IsDirectory(const std::string& path);

// Where a shortcut file leads. For a file that is not a shortcut, result is a failure and path is empty.
struct clShortcutTarget {
    std::string path;
    DWORD attributes = 0;
    HRESULT result = E_FAIL;
};
// Resolved without searching the disks, without link tracking, without the volume's network data and
// without any window; a target on another machine is handed back as stored, not resolved.
clShortcutTarget ResolveShortcut(const std::string& shortcutPath);
// The path is on another machine, or it is a shortcut (.lnk) or internet shortcut (.url) whose target or
// icon is: reading its icon would make Windows log on to that machine. Reads only the local file.
bool ReachesNetwork(const std::string& path);

// The icon (owned by the caller), parsing name and display name of a special folder (CSIDL).
struct clSpecialFolderInfo {
    HICON icon = nullptr;
    std::string parsingName;
    std::string displayName;
    bool success = false;
};
// size: the edge of the large icon to extract.
clSpecialFolderInfo GetSpecialFolderInfo(int csidl, int size);
// The icon size asked for special folders: 64 from Vista on, 48 before.
int SpecialFolderIconSize();

// One icon image of an executable or library.
struct clIconImage {
    HICON icon = nullptr; // owned by whoever holds the list; see DestroyIconImages
    int width = 0;
    int bitCount = 0; // the colour depth field of the image's bitmap header
    int position = 0; // place in the resource enumeration order
};
// The colour depth of one RT_ICON image's bytes: its bitmap header's field, or what a PNG-stored image's
// header gives; 0 when too short.
int IconImageBitCount(const BYTE* bytes, size_t size);
// Every RT_ICON image of the file, in enumeration order; empty when the file cannot be loaded.
std::vector<clIconImage> LoadExecutableIcons(const std::string& path);
void DestroyIconImages(std::vector<clIconImage>& images);
// Sorts by width, larger first, then by bit count, higher first (the order is stable otherwise).
void SortIconImagesLargestFirst(std::vector<clIconImage>& images);
// A copy of the widest, deepest image of the file (owned by the caller), or null.
HICON FindLargestExecutableIcon(const std::string& path);

// Width and height of an icon; (0, 0) without icon information.
SIZE GetIconSize(HICON icon);
// The icon as a 32-bit ARGB GDI+ picture (owned by the caller); null for a null icon. Icons without
// alpha are opaque exactly where their mask is black.
Gdiplus::Bitmap* IconToBitmap(HICON icon);
// The same into an off-screen picture, which is resized to the icon's size (0 x 0 when there is none).
void IconToClBitmap(HICON icon, clBitmap& picture);

// The shell's icon of an object, the largest of 128, 64, 48, 32, 16 it delivers; null when none.
HICON ExtractIdListIcon(const clIdList& list);
// The best picture of a shell object; 0 x 0 when there is none.
void GetIdListPicture(const clIdList& list, clBitmap& picture);
// Between the jumbo image list's drawing (drawn) and its icon (converted), both 256 x 256: the drawing
// when its centre is not much brighter than the icon's, else the drawing's 48 x 48 centre. result is left
// as it is for other sizes.
void ChooseJumboPicture(const clBitmap& drawn, const clBitmap& converted, clBitmap& result);
// GetIdListPicture as a 32-bit ARGB GDI+ picture (owned by the caller); null when there is no picture.
Gdiplus::Bitmap* IdListToBitmap(const clIdList& list);
// A copy of an off-screen picture's pixels as a 32-bit ARGB GDI+ picture; null for an empty picture.
Gdiplus::Bitmap* ClBitmapToBitmap(const clBitmap& picture);

// The recycle bin holds items; a failing query reads as empty.
bool IsRecycleBinNotEmpty();

// The shell's context menu of an object; the caller invokes the chosen command through handler and
// releases it, and destroys menu.
struct clShellMenu {
    HMENU menu = nullptr;
    IContextMenu* handler = nullptr;
};
clShellMenu ShellContextMenu(const clIdList& list, HWND owner, UINT firstId);

// The picture through the system's extra-large image list, as systems before Vista give it.
void GetIdListPictureFromImageList(const clIdList& list, clBitmap& picture);
