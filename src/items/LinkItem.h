// The ordinary item of a group: a shortcut to a file, folder or program (by path), to a special shell
// folder (by CSIDL) or to any shell object (by identifier list), with an icon picture of its own; and the
// recycle bin item, which follows the bin's empty or full picture.
#pragma once
#include "items/Item.h"

#include <windows.h>
#include <gdiplus.h>
#include <shellapi.h>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

class clLinkItem : public clItem {
public:
    clLinkItem* AsLink() override { return this; }
    enum TargetKind : int32_t { kPath = 0, kSpecialFolder = 1, kIdList = 2 };

    explicit clLinkItem(const std::string& path);
    explicit clLinkItem(int32_t specialFolder);
    explicit clLinkItem(const clIdList& list);
    ~clLinkItem() override;

    // Kind kPath: the file-system path; other kinds: the target's parsing name.
    const std::string& GetPath() const { return m_path; }
    // Stores the text only; the picture stays.
    void SetPath(const std::string& path) { m_path = path; }
    // The same object found at another place (moved into or out of the files folder): the path and,
    // for an item kept by identifier list, the list it is read from next time, so that a later start
    // finds it there too. A list item whose new place the shell cannot name keeps the path alone.
    void Repoint(const std::string& path);
    // Where the target was before a drop moved it into the files folder; empty when it was not moved.
    const std::string& GetSourcePath() const { return m_sourcePath; }
    void SetSourcePath(const std::string& path) { m_sourcePath = path; }
    int32_t GetTargetKind() const { return m_targetKind; }
    int32_t GetSpecialFolder() const { return m_specialFolder; }
    clIdList GetIdList() const { return m_idList; }
    // The icon picture, still owned by the item; null when there is none.
    Gdiplus::Bitmap* GetPicture() const { return m_picture.get(); }
    // Draws the whole picture into rect with its alpha scaled by alpha / 255, safe against a picture
    // being replaced meanwhile; nothing without a picture.
    void DrawPictureInto(Gdiplus::Graphics& g, const Gdiplus::Rect& rect, int alpha) const;

    clItem* Clone() const override;
    // Stores the source and loads its picture; the same executable and index again reload nothing.
    void SetIconSource(const clIconSource& source) override;
    // Back to the target's own picture.
    void ResetIcon() override;
    void DrawShown(Gdiplus::Graphics& g, const clPointD& c, const clSizeD& size, int alpha,
                   const clLookSettings& look) override;

protected:
    // Replaces the picture as a whole; the render thread may be drawing the old one.
    void SetPicture(Gdiplus::Bitmap* picture);
    void LoadPathIcon(const std::string& path);
    void SetFallbackPictureIfNone();

    int32_t m_targetKind = kPath;
    int32_t m_specialFolder = 0;
    clIdList m_idList;
    SHFILEINFOA m_shellInfo = {};
    std::string m_path;
    std::string m_sourcePath;

private:
    std::unique_ptr<Gdiplus::Bitmap> m_picture;
    mutable std::mutex m_pictureLock;
};

// The recycle bin: reloads its picture when the bin has turned from empty to full or back, once the new
// state has lasted for the settle time.
class clRecycleBinItem : public clLinkItem {
public:
    clRecycleBinItem();

    clItem* Clone() const override;
    bool IsRecycleBin() const override { return true; }
    void Refresh() override;
    // Refresh with the time and the bin's state given (now as timeGetTime counts; binNotEmpty asked at
    // most twice).
    void RefreshAt(DWORD now, const std::function<bool()>& binNotEmpty);

    int32_t GetLastState() const { return m_lastState; }
    // The time a different state was first seen; 0 when no change is pending.
    DWORD GetChangeTime() const { return m_changeTime; }

private:
    int32_t m_lastState = 0;
    DWORD m_changeTime = 0;
};

// A changed recycle bin state is accepted once it has been seen for this long.
constexpr DWORD kRecycleBinSettleMs = 501;
// Link item pictures are kept within this square (except those ResetIcon takes from a list): large enough
// for the largest icon size drawn at 200 %, so icons are not stretched on high-DPI screens.
constexpr int kLinkPictureLimit = 128;

// The picture of an image file fitted for a link item: at its own size when it fits in the limit's
// square, otherwise scaled into the middle of that square keeping its proportions. Null when it cannot be
// loaded.
Gdiplus::Bitmap* LoadImageFilePicture(const std::string& path);
// Where a w x h image goes in the 64 x 64 square when it does not fit: drawn size and place.
Gdiplus::Rect FitIntoLinkSquare(int w, int h);
// "unknown.png" from the program folder, within 64 x 64; null when it is missing.
Gdiplus::Bitmap* LoadFallbackPicture();

// What a click on a link item in a group does: blink (when the setting says so) and open its target
// through the shell, with a second try through the identifier list for list targets.
void LaunchLinkItem(clLinkItem& item, bool blink);
// A failed ShellExecuteA (result <= 32) of a list target that the user did not cancel is tried again.
bool ShouldRetryWithIdList(INT_PTR result, DWORD lastError, int32_t targetKind);
// The caption of a link whose path is too long for the shell's naming: its last part (a web address
// without backslashes whole).
std::string LongPathCaption(const std::string& path);
