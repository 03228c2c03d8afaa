// The item properties dialog: the caption of any item, the path and icon of a link item and the way a
// stack opens. The icon is changed on a clone first, so the preview shows it at once and Cancel loses it;
// the edited item itself changes only on "Ok".
#pragma once
#include "framework/Dialog.h"
#include "items/IconSource.h"

#include <windows.h>
#include <gdiplus.h>
#include <memory>
#include <string>
#include <vector>

class clItem;

// The show-mode list's entries in order, as their item data: following the setting, vertical, horizontal,
// fan.
extern const int kShowModeEntryModes[4];
extern const char* const kShowModeEntryTexts[4];
// The entry showing mode; the first one for a mode that is none of them.
int ShowModeEntryFor(int mode);

// What the dialog shows for an item and which of its parts can be edited.
struct clItemFields {
    std::string caption;
    std::string path;
    bool linkShown = true;
    bool pathEditable = true;
    bool iconShown = true;
    bool showModeShown = false;
    int showModeEntry = 0;
};
clItemFields ItemFieldsFor(const clItem& item);

// What "Ok" hands to the edited item. The path only reaches link items, the show mode only stacks, and an
// empty icon source leaves the item's icon alone.
struct clItemEdits {
    std::string caption;
    std::string path;
    int showMode = -1;
    clIconSource icon;
};
void ApplyItemEdits(clItem& item, const clItemEdits& edits);

// The preview square of a picture pictureWidth pixels wide: min(width, 64) on each side, centred in frame.
Gdiplus::Rect PreviewSquare(const RECT& frame, int pictureWidth);
// The icon preview: a light panel with a grey outline and, when there is one, the picture in the
// preview square.
void DrawIconPreview(HDC dc, const RECT& frame, Gdiplus::Image* picture);
// The drop-down part of the show-mode list: wide enough for its widest text plus a character, a scroll
// bar and both edges.
int ShowModeDropWidth(const std::vector<int>& textWidths, int averageCharWidth, int scrollBarWidth,
                      int edgeWidth);

class CItemPropertiesDialog : public CDialog {
public:
    // item stays owned by its group or stack.
    explicit CItemPropertiesDialog(clItem* item);
    ~CItemPropertiesDialog() override;

    clItem* GetItem() const { return m_item; }
    // The working copy the icon buttons change; null before initialisation.
    clItem* GetClone() const { return m_clone.get(); }

    // The "Select Icon" and "Reset Icon" buttons without their dialogs: the clone takes source (or its
    // own icon back) and the preview is redrawn.
    void ApplyPickedIcon(const clIconSource& source);
    void ResetCloneIcon();

protected:
    INT_PTR HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void FillShowModes();
    void Fill();
    void PaintPreview(HDC dc);
    void BrowsePath();
    void SelectIcon();
    void MoveOnto(int id, int placeId);
    void RedrawAll();

    clItem* m_item;
    std::unique_ptr<clItem> m_clone;
};
