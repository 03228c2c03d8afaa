// The pictures of a sample group drawn in every style of every layout kind, made once per run on one
// worker thread per kind and announced to listening windows as each one is ready.
#pragma once
#include "items/Bitmap.h"

#include <windows.h>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class clGroup;
class clIGroupEnvironment;
class clStyleLibrary;

// One cached picture: the sample group drawn in the named style.
class clStylePreview {
public:
    std::string name;
    clBitmap picture;
};

// The three sample groups (line, circle, vertical) with their fixed settings, not yet holding items,
// drawn at dpi.
std::vector<std::unique_ptr<clGroup>> MakeSampleGroups(clIGroupEnvironment& environment, unsigned dpi = 96);
// Computer, Control Panel, a delimiter and the Internet, appended in this order.
void AddSampleItems(clGroup& group);
// Lays the group out at the size it needs and paints it; returns (0, 0, width, height) of the picture.
RECT DrawSampleGroup(clGroup& group);

class clStyleGallery {
public:
    // A gallery over any library; its sample groups live in the environment and are drawn once here to
    // learn each kind's cell size.
    // Previews are drawn at dpi, the DPI of the dialogs that show them.
    clStyleGallery(clIGroupEnvironment& environment, const clStyleLibrary& library, unsigned dpi = 96);
    ~clStyleGallery();
    clStyleGallery(const clStyleGallery&) = delete;
    clStyleGallery& operator=(const clStyleGallery&) = delete;

    // One worker per kind; a second call while workers exist does nothing.
    void Start();
    // Ends the workers (each gets at most 1000 ms) and forgets every preview and listener.
    void Stop();

    SIZE CellSize(int kind) const;
    int PreviewCount(int kind) const;
    // Null for an unknown kind or an index outside the previews made so far. A preview stays valid
    // until Stop.
    const clStylePreview* PreviewAt(int kind, int index) const;
    const clStylePreview* FindPreview(int kind, const std::string& name) const;

    // Each listener gets its own message, posted with (kind, preview index) when a preview is ready.
    // A window already listed keeps its first message.
    void AddListener(HWND window, UINT message);
    void RemoveListener(HWND window);

    // Draws the sample group in the named style onto target at pos, on the calling thread. A name that no
    // style of the kind has gives the sample items without background.
    void RenderPreview(clBitmap& target, int kind, const std::string& name, POINT pos) const;

private:
    struct clKindEntry {
        int kind = 0;
        mutable std::mutex lock;
        HANDLE thread = nullptr;
        int styleCount = 0;
        SIZE cellSize = {0, 0};
        std::vector<std::unique_ptr<clStylePreview>> previews;
    };
    struct clRunFlag {
        std::atomic<int> run{1};
        clStyleGallery* gallery = nullptr;
        int kind = 0;
    };

    static DWORD WINAPI WorkerProc(void* param);
    void RunWorker(clRunFlag& flag);
    void Notify(int kind, int index);
    const clKindEntry* Entry(int kind) const;

    clIGroupEnvironment& m_environment;
    const clStyleLibrary& m_library;
    unsigned m_dpi = 96;
    std::mutex m_listenerLock;
    std::vector<std::pair<HWND, UINT>> m_listeners;
    clKindEntry m_entries[3];
    std::vector<std::unique_ptr<clRunFlag>> m_runFlags;
};

// Alpha-blends the whole of source onto target at (x, y), per-pixel alpha and constant alpha 255.
void BlendPicture(const clBitmap& source, clBitmap& target, int x, int y);
