// The icon picker: the user names an image file, an executable or a library and picks one of its icon
// images from a list of large tiles. The result is a file icon source.
#pragma once
#include "framework/Dialog.h"
#include "items/IconSource.h"
#include "items/ShellServices.h"

#include <windows.h>
#include <commctrl.h>
#include <gdiplus.h>
#include <string>
#include <vector>

class clBitmap;

// Tiles are a 64 x 64 light panel inside a one-pixel grey frame.
constexpr int kIconTileSize = 66;
constexpr int kIconPanelSize = 64;

// The images of an executable worth offering: wider than 31 pixels, deepest first and among equal depths
// widest first; images that compare equal keep their enumeration order. The handles are shared with the
// given list, which keeps owning them.
std::vector<clIconImage> PickerIconImages(const std::vector<clIconImage>& images);
// "48x48x32b" for an executable's image, "200x100" for an image file.
std::string IconImageEntryText(int width, int bitCount);
std::string PictureEntryText(int width, int height);
// Where a picture pictureWidth pixels wide goes on the light panel: a square of min(width, 64) placed as
// if centred on the whole tile, so wide pictures lose their last row and column to the panel's edge.
Gdiplus::Rect TilePictureSquare(int pictureWidth);
// The light panel of a tile with the picture on it (null: the empty panel); panel becomes 64 x 64.
void DrawTilePanel(Gdiplus::Image* picture, clBitmap& panel);
// The whole tile as a bitmap compatible with reference; the caller deletes it.
HBITMAP MakeIconTile(HDC reference, Gdiplus::Image* picture);
// What "Ok" yields: the typed path with index 0, or for an executable the listed position of the entry
// last selected (the first entry without one). The listed positions belong to listedPath only; a typed
// path naming another file does not borrow them.
clIconSource PickedIconSource(const std::string& typedPath, const std::string& listedPath,
                              const std::vector<int>& positions, int selectionMark);

class CSelectIconDialog : public CDialog {
public:
    CSelectIconDialog();
    ~CSelectIconDialog() override;

    // Preset before the dialog runs; after it ended with OK, the chosen source.
    void SetIconSource(const clIconSource& source) { m_iconSource = source; }
    const clIconSource& GetIconSource() const { return m_iconSource; }

    // Fills the path box and the list from source.
    void ShowIconSource(const clIconSource& source);
    // The path whose images are listed, and each entry's image position (its item data).
    const std::string& GetListedPath() const { return m_listedPath; }
    std::vector<int> GetListedPositions() const;
    HIMAGELIST GetImageList() const { return m_images; }

protected:
    INT_PTR HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnDestroy() override;

private:
    void Browse();
    void ClearList();
    void AddEntry(int index, const std::string& text, Gdiplus::Image* picture, int position);

    clIconSource m_iconSource;
    HIMAGELIST m_images = nullptr;
    HWND m_list = nullptr;
    std::string m_listedPath;
};
