/*
 * Renders preview pictures of group styles for three layouts. The constructor builds one sample
 * group per layout, applies the first library style, and records each layout's cell size and style
 * count. Start launches one worker thread per layout. Each worker draws every style of its layout
 * into a bitmap, appends it to that layout's list under the entry's mutex, and posts the layout
 * and index to every registered listener window. Stop tells all workers to stop, waits for them,
 * and then empties the preview lists and listeners; RenderPreview draws one named style straight
 * into a caller's bitmap.
 */
#include "dialogs/StyleGallery.h"
#include "core/ThreadGuard.h"
#include "groups/Group.h"
#include "groups/GroupEnvironment.h"
#include "groups/GroupCircle.h"
#include "groups/GroupLine.h"
#include "groups/GroupVertical.h"
#include "items/Item.h"
#include "items/LinkItem.h"
#include "items/LinkItem.h"
#include "items/PlainItems.h"
#include "styles/StyleLibrary.h"

#include <objbase.h>

std::vector<std::unique_ptr<clGroup>> MakeSampleGroups(clIGroupEnvironment& environment, unsigned dpi) {
    std::vector<std::unique_ptr<clGroup>> groups;
    // Created in line, circle, vertical order; the constructor pairs them with m_entries by
    // position.
    groups.emplace_back(new clGroupLine(environment));
    groups.emplace_back(new clGroupCircle(environment));
    groups.emplace_back(new clGroupVertical(environment));
    for (auto& group : groups) {
        // Every choice is the group's own, so the global settings never change how a preview looks.
        group->SetIconSizeMode(0);
        group->SetStyleMode(0);
        group->SetFrameMode(0);
        group->SetReflectionMode(0);
        group->SetDpi(dpi);
    }
    return groups;
}

void AddSampleItems(clGroup& group) {
    // The same four sample items, one a delimiter, go into every preview, so the pictures differ
    // only by style.
    group.AppendItem(CreateSpecialFolderItem(CSIDL_DRIVES));
    group.AppendItem(CreateSpecialFolderItem(CSIDL_CONTROLS));
    group.AppendItem(new clDelimiterItem());
    group.AppendItem(CreateSpecialFolderItem(CSIDL_INTERNET));
}

RECT DrawSampleGroup(clGroup& group) {
    const RECT size = group.GetSize();
    // The group is resized to its own measured size before painting; the returned size is that of
    // the painted picture.
    group.OnResize(size);
    group.Paint();
    return size;
}

void BlendPicture(const clBitmap& source, clBitmap& target, int x, int y) {
    // AC_SRC_ALPHA blends by the source's per-pixel alpha at full constant opacity.
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    // Pending GDI drawing is flushed before and after the blend, so both bitmaps are complete when
    // read.
    GdiFlush();
    AlphaBlend(target.GetMemoryDC(), x, y, source.GetWidth(), source.GetHeight(), source.GetMemoryDC(), 0, 0,
               source.GetWidth(), source.GetHeight(), blend);
    GdiFlush();
}

namespace {

// How long Stop waits for each worker to finish the preview it is drawing.
const DWORD kWorkerStopWaitMs = 5000;

clGroup* SampleOfKind(std::vector<std::unique_ptr<clGroup>>& groups, int kind) {
    for (auto& group : groups)
        if (group->GetLayoutIndex() == kind) return group.get();
    return nullptr;
}

// The shell items of the sample group need COM on whichever thread makes them.
struct clComScope {
    clComScope() : ok(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~clComScope() {
        if (ok) CoUninitialize();
    }
    bool ok;
};

} // namespace

clStyleGallery::clStyleGallery(clIGroupEnvironment& environment, const clStyleLibrary& library, unsigned dpi)
    : m_environment(environment), m_library(library), m_dpi(dpi ? dpi : 96) {
    std::vector<std::unique_ptr<clGroup>> groups = MakeSampleGroups(m_environment, m_dpi);
    for (int i = 0; i < 3; ++i) {
        clGroup& group = *groups[i];
        clKindEntry& entry = m_entries[i];
        entry.kind = group.GetLayoutIndex();
        std::vector<const clGroupStyle*> styles;
        m_library.StylesOfKind(entry.kind, styles);
        entry.styleCount = static_cast<int>(styles.size());
        // Cell sizes are measured with the first style; a layout with no styles is measured
        // unstyled.
        if (!styles.empty()) group.SetStyle(*styles[0]);
        AddSampleItems(group);
        const RECT size = DrawSampleGroup(group);
        entry.cellSize = {size.right - size.left, size.bottom - size.top};
    }
}

clStyleGallery::~clStyleGallery() {
    Stop();
}

void clStyleGallery::Start() {
    // A second call while flags exist does nothing.
    if (!m_runFlags.empty()) return;
    // All records exist before the first worker starts, so none of them moves under a running worker.
    for (clKindEntry& entry : m_entries) {
        m_runFlags.emplace_back(new clRunFlag());
        m_runFlags.back()->gallery = this;
        m_runFlags.back()->kind = entry.kind;
    }
    for (size_t i = 0; i < m_runFlags.size(); ++i)
        m_entries[i].thread =
            CreateThread(nullptr, 0, &clStyleGallery::WorkerProc, m_runFlags[i].get(), 0, nullptr);
}

void clStyleGallery::Stop() {
    // All are told first, so they wind down together rather than one after the other.
    for (auto& flag : m_runFlags)
        if (flag) flag->run.store(0);
    for (size_t i = 0; i < 3; ++i) {
        clKindEntry& entry = m_entries[i];
        if (!entry.thread) continue;
        // A worker stops between two previews; killing it instead could leave the heap or GDI+ locked.
        // One that overruns the wait keeps its run flag and publishes nothing more, so it is let go.
        if (WaitForSingleObject(entry.thread, kWorkerStopWaitMs) != WAIT_OBJECT_0 && i < m_runFlags.size()) {
            OutputDebugStringA("Tessaly: a style preview worker did not stop in time\n");
            // release gives up ownership, so the flag the late worker still reads stays allocated.
            m_runFlags[i].release();
        }
        CloseHandle(entry.thread);
        entry.thread = nullptr;
    }
    for (clKindEntry& entry : m_entries) {
        std::lock_guard<std::mutex> hold(entry.lock);
        // Cleared under each entry's lock; pointers from PreviewAt or FindPreview are invalid from
        // here on.
        entry.previews.clear();
    }
    std::lock_guard<std::mutex> hold(m_listenerLock);
    // Notify copies the list under this lock, so no notice goes out after this clear.
    m_listeners.clear();
}

DWORD WINAPI clStyleGallery::WorkerProc(void* param) {
    clRunFlag* flag = static_cast<clRunFlag*>(param);
    return GuardThreadBody("style preview", [flag] { flag->gallery->RunWorker(*flag); });
}

void clStyleGallery::RunWorker(clRunFlag& flag) {
    clComScope com;
    // The worker draws with its own sample groups and shares none with the constructor or other
    // workers.
    std::vector<std::unique_ptr<clGroup>> groups = MakeSampleGroups(m_environment, m_dpi);
    clGroup* group = SampleOfKind(groups, flag.kind);
    std::vector<const clGroupStyle*> styles;
    // A missing sample, or styles that cannot be listed, ends the worker with no previews.
    if (!group || !m_library.StylesOfKind(flag.kind, styles)) return;
    clKindEntry& entry = m_entries[flag.kind];
    for (size_t j = 0; j < styles.size(); ++j) {
        // Checked before each preview, so a stop takes effect between two previews.
        if (flag.run.load() == 0) break;
        group->SetStyle(*styles[j]);
        // Items are added only once; later styles restyle the same group.
        if (j == 0) AddSampleItems(*group);
        const RECT size = DrawSampleGroup(*group);
        std::unique_ptr<clStylePreview> preview(new clStylePreview());
        preview->name = styles[j]->name;
        preview->picture.Resize(size.right - size.left, size.bottom - size.top);
        // Alpha 1 rather than 0 keeps the whole cell hit-testable wherever the picture is shown.
        preview->picture.Fill(0x01000000);
        BlendPicture(group->GetPicture(), preview->picture, 0, 0);
        int index;
        {
            std::lock_guard<std::mutex> hold(entry.lock);
            // Stop may have given up waiting meanwhile; it clears the list under this lock.
            if (flag.run.load() == 0) break;
            entry.previews.push_back(std::move(preview));
            // Previews are held by unique_ptr, so pointers already handed out stay valid when the
            // vector grows.
            index = static_cast<int>(entry.previews.size()) - 1;
        }
        // Posted outside the entry lock; wParam is the layout and lParam the new preview's index.
        Notify(flag.kind, index);
    }
}

void clStyleGallery::Notify(int kind, int index) {
    std::vector<std::pair<HWND, UINT>> listeners;
    {
        std::lock_guard<std::mutex> hold(m_listenerLock);
        // Copied so that posting runs without holding the lock.
        listeners = m_listeners;
    }
    for (const auto& listener : listeners)
        PostMessageA(listener.first, listener.second, kind, index);
}

const clStyleGallery::clKindEntry* clStyleGallery::Entry(int kind) const {
    for (const clKindEntry& entry : m_entries)
        if (entry.kind == kind && kind >= 0 && kind < 3) return &entry;
    return nullptr;
}

SIZE clStyleGallery::CellSize(int kind) const {
    const clKindEntry* entry = Entry(kind);
    // Unknown kinds report a zero size.
    return entry ? entry->cellSize : SIZE{0, 0};
}

int clStyleGallery::PreviewCount(int kind) const {
    const clKindEntry* entry = Entry(kind);
    if (!entry) return 0;
    std::lock_guard<std::mutex> hold(entry->lock);
    return static_cast<int>(entry->previews.size());
}

const clStylePreview* clStyleGallery::PreviewAt(int kind, int index) const {
    const clKindEntry* entry = Entry(kind);
    if (!entry) return nullptr;
    std::lock_guard<std::mutex> hold(entry->lock);
    // An index out of range, including one not yet published by the worker, gives nullptr.
    if (index < 0 || index >= static_cast<int>(entry->previews.size())) return nullptr;
    return entry->previews[index].get();
}

const clStylePreview* clStyleGallery::FindPreview(int kind, const std::string& name) const {
    const clKindEntry* entry = Entry(kind);
    if (!entry) return nullptr;
    std::lock_guard<std::mutex> hold(entry->lock);
    for (const auto& preview : entry->previews)
        if (preview->name == name) return preview.get();
    return nullptr;
}

void clStyleGallery::AddListener(HWND window, UINT message) {
    std::lock_guard<std::mutex> hold(m_listenerLock);
    for (const auto& listener : m_listeners)
        if (listener.first == window) return;
    m_listeners.emplace_back(window, message);
}

void clStyleGallery::RemoveListener(HWND window) {
    std::lock_guard<std::mutex> hold(m_listenerLock);
    // Walks backward so an erase does not skip the next element.
    for (size_t i = m_listeners.size(); i-- > 0;)
        if (m_listeners[i].first == window) m_listeners.erase(m_listeners.begin() + i);
}

void clStyleGallery::RenderPreview(clBitmap& target, int kind, const std::string& name, POINT pos) const {
    // Fresh sample groups on each call, so the workers' groups are never touched.
    std::vector<std::unique_ptr<clGroup>> groups = MakeSampleGroups(m_environment, m_dpi);
    clGroup* group = SampleOfKind(groups, kind);
    if (!group || kind < 0 || kind > 2) return;
    clGroupStyle style;
    m_library.FindStyle(kind, name, style);
    group->SetStyle(style);
    AddSampleItems(*group);
    DrawSampleGroup(*group);
    // Blends onto the target at pos; an unknown kind draws nothing.
    BlendPicture(group->GetPicture(), target, pos.x, pos.y);
}
