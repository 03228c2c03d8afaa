/*
 * Runs the icon picker dialog. ShowIconSource fills the path box and the list view. An executable
 * gives one entry per image kept by PickerIconImages, and an image file gives a single entry. Each
 * entry's tile goes into the dialog-owned image list at the entry's own index, and its image
 * position is kept as item data. OnOK passes the typed path, the listed path, those positions and
 * the selection mark to PickedIconSource.
 */
#include "dialogs/SelectIconDlg.h"
#include "dialogs/DialogLook.h"
#include "core/WideText.h"
#include "core/Languages.h"
#include "items/Bitmap.h"
#include "items/Drawing.h"
#include "resources/ItemResources.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

bool SameTextNoCase(const std::string& a, const std::string& b) {
    // Compares the whole strings in the system locale, ignoring case.
    return CompareStringA(LOCALE_SYSTEM_DEFAULT, NORM_IGNORECASE, a.c_str(), -1, b.c_str(), -1) == CSTR_EQUAL;
}

} // namespace

// Example with images 32x32x32, 16x16x32, 48x48x8 and 48x48x32: the 16-pixel one is dropped, and
// the rest sort as 48x48x32, 32x32x32, 48x48x8.
std::vector<clIconImage> PickerIconImages(const std::vector<clIconImage>& images) {
    std::vector<clIconImage> kept;
    for (const clIconImage& image : images)
        if (image.width > 31) kept.push_back(image);
    std::stable_sort(kept.begin(), kept.end(), [](const clIconImage& a, const clIconImage& b) {
        if (a.bitCount != b.bitCount) return a.bitCount > b.bitCount;
        return a.width > b.width;
    });
    return kept;
}

std::string IconImageEntryText(int width, int bitCount) {
    char text[64];
    std::snprintf(text, sizeof(text), "%dx%dx%db", width, width, bitCount);
    return text;
}

std::string PictureEntryText(int width, int height) {
    char text[64];
    std::snprintf(text, sizeof(text), "%dx%d", width, height);
    return text;
}

Gdiplus::Rect TilePictureSquare(int pictureWidth) {
    const int s = std::min(pictureWidth, kIconPanelSize);
    // p is computed against the 66-pixel tile. A 32-pixel picture gets p = 17, and a 64-pixel one
    // gets p = 1, so the square runs 1..65 on the 64-pixel panel.
    const int p = (kIconTileSize - s) / 2;
    return Gdiplus::Rect(p, p, s, s);
}

void DrawTilePanel(Gdiplus::Image* picture, clBitmap& panel) {
    panel.Resize(kIconPanelSize, kIconPanelSize);
    panel.Fill(0xFFFAFAFA);
    // Null or zero-sized pictures leave only the light panel.
    if (!picture || picture->GetWidth() == 0 || picture->GetHeight() == 0) return;
    Gdiplus::Graphics g(panel.GetMemoryDC());
    g.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBilinear);
    g.DrawImage(picture, TilePictureSquare(static_cast<int>(picture->GetWidth())), 0, 0,
                static_cast<INT>(picture->GetWidth()), static_cast<INT>(picture->GetHeight()),
                Gdiplus::UnitPixel);
}

HBITMAP MakeIconTile(HDC reference, Gdiplus::Image* picture) {
    HBITMAP tile = CreateCompatibleBitmap(reference, kIconTileSize, kIconTileSize);
    // Returns null if the bitmap cannot be created.
    if (!tile) return nullptr;
    HDC dc = CreateCompatibleDC(reference);
    HGDIOBJ old = SelectObject(dc, tile);
    RECT all = {0, 0, kIconTileSize, kIconTileSize};
    HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
    FillRect(dc, &all, grey);
    DeleteObject(grey);
    clBitmap panel;
    DrawTilePanel(picture, panel);
    // The panel is copied at (1, 1), so one grey pixel stays on each side (64 + 2 = 66).
    BitBlt(dc, 1, 1, kIconPanelSize, kIconPanelSize, panel.GetMemoryDC(), 0, 0, SRCCOPY);
    // The old bitmap is restored before DeleteDC, so the returned tile is no longer selected into
    // a DC.
    SelectObject(dc, old);
    DeleteDC(dc);
    return tile;
}

clIconSource PickedIconSource(const std::string& typedPath, const std::string& listedPath,
                              const std::vector<int>& positions, int selectionMark) {
    clIconSource source;
    source.source = typedPath;
    source.iconIndex = 0;
    // Listed positions count only when the typed path is an executable, entries exist, and it
    // names the listed path ignoring case. For example, positions {5, 0, 2} with mark 1 give index
    // 0, and mark -1 gives 5.
    if (source.IsExecutable() && !positions.empty() && SameTextNoCase(typedPath, listedPath)) {
        const bool marked = selectionMark >= 0 && selectionMark < static_cast<int>(positions.size());
        source.iconIndex = positions[marked ? static_cast<size_t>(selectionMark) : 0];
    }
    return source;
}

// ---- CSelectIconDialog ----

CSelectIconDialog::CSelectIconDialog() : CDialog(IDD_SELECT_ICON) {}

CSelectIconDialog::~CSelectIconDialog() {
    // The window goes first, so the list view never holds a destroyed image list.
    if (m_hWnd) ::DestroyWindow(m_hWnd);
    // Destroyed only after the window, as the comment above explains.
    if (m_images) ImageList_Destroy(m_images);
}

BOOL CSelectIconDialog::OnInitDialog() {
    SetWindowTextA(m_hWnd, Translate("Select Icon").c_str());
    m_list = GetDlgItem(IDC_ICON_LIST);
    // The dialog owns the image list; the list view only borrows it (its template shares image lists).
    if (!m_images) m_images = ImageList_Create(kIconTileSize, kIconTileSize, ILC_COLOR24, 0, 1);
    ListView_SetImageList(m_list, m_images, LVSIL_NORMAL);
    SetItemText(IDOK, Translate("Ok"));
    SetItemText(IDCANCEL, Translate("Cancel"));
    ShowIconSource(m_iconSource);
    return TRUE;
}

void CSelectIconDialog::OnDestroy() {
    // Detaches the image list while the list view still exists.
    if (m_list) ListView_SetImageList(m_list, nullptr, LVSIL_NORMAL);
    m_list = nullptr;
}

void CSelectIconDialog::ClearList() {
    ListView_DeleteAllItems(m_list);
    // Clearing the listed path keeps PickedIconSource from using positions of a file no longer
    // shown.
    ImageList_SetImageCount(m_images, 0);
    m_listedPath.clear();
}

void CSelectIconDialog::AddEntry(int index, const std::string& text, Gdiplus::Image* picture, int position) {
    HDC dc = GetDC(m_list);
    HBITMAP tile = MakeIconTile(dc, picture);
    ReleaseDC(m_list, dc);
    if (tile) {
        // The slot must already exist, because ShowIconSource sets the image count before adding
        // entries. The image list takes a copy, so the tile is deleted here, and a failed tile
        // leaves the slot as it was.
        ImageList_Replace(m_images, index, tile, nullptr);
        DeleteObject(tile);
    }
    LVITEMA entry = {};
    entry.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    entry.iItem = index;
    entry.pszText = const_cast<char*>(text.c_str());
    entry.iImage = index;
    // The item data holds the image's position inside the file, not the entry's list index.
    entry.lParam = position;
    SendMessageA(m_list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&entry));
}

void CSelectIconDialog::ShowIconSource(const clIconSource& source) {
    // The path box shows only file sources, and anything else blanks it.
    SetItemText(IDC_ICON_PATH, source.kind == clIconSource::kFile ? source.source : std::string());
    ClearList();
    if (source.IsEmpty()) return;
    SendMessageA(m_list, WM_SETREDRAW, FALSE, 0);
    if (source.kind == clIconSource::kFile) {
        m_listedPath = source.source;
        if (source.IsExecutable()) {
            std::vector<clIconImage> all = LoadExecutableIcons(source.source);
            const std::vector<clIconImage> kept = PickerIconImages(all);
            ImageList_SetImageCount(m_images, static_cast<UINT>(kept.size()));
            for (size_t j = 0; j < kept.size(); ++j) {
                std::unique_ptr<Gdiplus::Bitmap> picture(IconToBitmap(kept[j].icon));
                AddEntry(static_cast<int>(j), IconImageEntryText(kept[j].width, kept[j].bitCount),
                         picture.get(), kept[j].position);
            }
            // The kept images share these handles, so they are released only after every tile has
            // been drawn.
            DestroyIconImages(all);
        } else {
            std::unique_ptr<Gdiplus::Bitmap> picture = LoadCheckedPicture(source.source);
            const bool loaded = picture != nullptr;
            const int w = loaded ? static_cast<int>(picture->GetWidth()) : 0;
            const int h = loaded ? static_cast<int>(picture->GetHeight()) : 0;
            ImageList_SetImageCount(m_images, 1);
            // A picture that fails to load still gets one entry, "0x0" with an empty panel.
            AddEntry(0, PictureEntryText(w, h), loaded ? picture.get() : nullptr, 0);
        }
    }
    SendMessageA(m_list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(m_list, nullptr, TRUE);
}

std::vector<int> CSelectIconDialog::GetListedPositions() const {
    std::vector<int> positions;
    const int count = ListView_GetItemCount(m_list);
    for (int i = 0; i < count; ++i) {
        LVITEMA entry = {};
        entry.mask = LVIF_PARAM;
        entry.iItem = i;
        SendMessageA(m_list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&entry));
        // The positions come back in list order, matching the selection mark's indexing.
        positions.push_back(static_cast<int>(entry.lParam));
    }
    return positions;
}

void CSelectIconDialog::OnOK() {
    m_iconSource = PickedIconSource(GetItemText(IDC_ICON_PATH), m_listedPath, GetListedPositions(),
                                    ListView_GetSelectionMark(m_list));
    EndDialog(IDOK);
}

void CSelectIconDialog::Browse() {
    // The adjacent literals join, and the implicit terminator after the last \0 gives the
    // double-null end the filter needs.
    static const char kFilter[] = "Image files (*.png, *.bmp, *.jpg, *.jpeg)\0*.png;*.bmp;*.jpg;*.jpeg\0"
                                  "Binary files(*.exe, *.dll)\0*.exe;*.dll\0";
    const std::string file = AskForExistingFile(m_hWnd, kFilter, GetItemText(IDC_ICON_PATH));
    if (file.empty()) return;
    clIconSource chosen;
    chosen.source = file;
    chosen.iconIndex = 0;
    ShowIconSource(chosen);
}

INT_PTR CSelectIconDialog::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    // Only the Browse button's click is handled here, and everything else goes to the base
    // handler.
    if (msg == WM_COMMAND && LOWORD(wParam) == IDC_ICON_BROWSE && HIWORD(wParam) == BN_CLICKED) {
        Browse();
        return TRUE;
    }
    return CDialog::HandleMessage(msg, wParam, lParam);
}
