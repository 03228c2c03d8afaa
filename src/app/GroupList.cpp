#include "app/GroupList.h"
#include "app/AppEnvironment.h"
#include "app/DesktopWindows.h"
#include "core/Settings.h"
#include "core/StoreFile.h"
#include "core/MoveJournal.h"
#include "core/OwnedView.h"
#include "core/Snapshots.h"
#include "groups/GroupCircle.h"
#include "groups/GroupLine.h"
#include "store/GroupStore.h"
#include "groups/GroupVertical.h"
#include "files/RemovalHistory.h"
#include "files/RemovalUndo.h"
#include "groupwindow/GroupWindow.h"
#include "items/LinkItem.h"
#include "items/PlainItems.h"
#include "styles/StyleRenderer.h"

#include <shlobj.h>
#include <algorithm>

std::vector<clGroupWindow*> clGroupList::Windows() const {
    return PlainPointers(m_windows);
}

int clGroupList::IndexOf(const clGroupWindow* window) const {
    for (size_t i = 0; i < m_windows.size(); ++i)
        if (m_windows[i].get() == window) return static_cast<int>(i);
    return -1;
}

void clGroupList::Insert(clOwnedGroupWindow window, size_t index) {
    if (!window) return;
    m_windows.insert(m_windows.begin() + std::min(index, m_windows.size()), std::move(window));
}

void clGroupList::AddInFront(clOwnedGroupWindows windows) {
    m_windows.insert(m_windows.begin(), std::make_move_iterator(windows.begin()),
                     std::make_move_iterator(windows.end()));
}

clOwnedGroupWindow clGroupList::Take(clGroupWindow* window) {
    const int index = IndexOf(window);
    if (index < 0) return nullptr;
    clOwnedGroupWindow taken = std::move(m_windows[index]);
    m_windows.erase(m_windows.begin() + index);
    return taken;
}

clOwnedGroupWindows clGroupList::TakeAll() {
    clOwnedGroupWindows all;
    all.swap(m_windows);
    return all;
}

clGroupList& GetGroupList() {
    // Never destroyed: group windows may still be disposed of after every static is gone.
    static clGroupList* list = [] {
        auto* made = new clGroupList();
        // The environment hands every group the other windows from here.
        clAppGroupEnvironment::Instance().groupWindowsSource = [made] { return made->Windows(); };
        return made;
    }();
    return *list;
}

std::unique_ptr<clGroup> CreateGroup(const std::string& typeName) {
    return CreateGroup(typeName, clAppGroupEnvironment::Instance());
}

POINT CentredInWorkArea(const RECT& workArea, int width, int height) {
    return {(workArea.right - workArea.left - width) / 2, (workArea.bottom - workArea.top - height) / 2};
}

clOwnedGroupWindow CreateGroupWindow(const std::string& typeName, HWND desktopOwner) {
    std::unique_ptr<clGroup> made = CreateGroup(typeName);
    if (!made) return nullptr;
    clGroup* group = made.get();
    clOwnedGroupWindow window(new clGroupWindow(group->Environment()));
    window->SetGroup(made.release());
    // Owned windows stay in front of their owner: the desktop's icon view.
    HWND iconView = IsWindows7OrLater() ? FindDesktopIconView() : nullptr;
    window->Create(iconView);
    if (!iconView && window->GetSafeHwnd())
        SetWindowLongPtrA(window->GetSafeHwnd(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(desktopOwner));
    RECT size = group->GetSize();
    const int w = size.right - size.left, h = size.bottom - size.top;
    POINT at = CentredInWorkArea(WorkArea(), w, h);
    window->SetPosition({at.x, at.y, at.x + w, at.y + h}, false);
    return window;
}

namespace {

bool g_storeHeld = false;

} // namespace

bool ReadGroupsFromText(const std::string& text, HWND desktopOwner, clOwnedGroupWindows& windows,
                        uint64_t* journalMark) {
    TiXmlDocument doc;
    // Groups are made only from a document read whole.
    if (!StoreDocumentFromText(text, doc)) return false;
    if (journalMark) *journalMark = StoreJournalMark(doc);
    ReadStoreDocument(doc, [&](const std::string& type) -> clGroup* {
        clOwnedGroupWindow window = CreateGroupWindow(type, desktopOwner);
        if (!window) return nullptr;
        windows.push_back(std::move(window));
        return windows.back()->GetGroup();
    });
    return true;
}

void ShowAndStart(const std::vector<clGroupWindow*>& windows) {
    for (clGroupWindow* window : windows) {
        ShowWindow(window->GetSafeHwnd(), SW_SHOWNORMAL);
        window->StartRendering();
    }
}

void ShowAndStart(const clOwnedGroupWindows& windows) {
    for (const clOwnedGroupWindow& window : windows) {
        ShowWindow(window->GetSafeHwnd(), SW_SHOWNORMAL);
        window->StartRendering();
    }
}

namespace {

// Never let a save overwrite groups that could not be read: the file moves aside first.
clStoreLoad KeepAside(const std::string& storePath) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    clStoreLoad result;
    result.keptAs = KeepUnreadableStore(storePath, now);
    result.kind = result.keptAs.empty() ? clStoreLoad::kHeld : clStoreLoad::kKeptAside;
    return result;
}

clStoreLoad ReadStore(const std::string& storePath, HWND desktopOwner, int attempts,
                      clOwnedGroupWindows& windows, const clBeforeShow& beforeShow) {
    std::string text;
    switch (ReadStoreWithRetries(storePath, text, attempts, 200)) {
    case clStoreRead::kMissing:
        return {};
    case clStoreRead::kUnreadable:
        return KeepAside(storePath);
    case clStoreRead::kRead:
        break;
    }
    uint64_t mark = 0;
    if (!ReadGroupsFromText(text, desktopOwner, windows, &mark)) return KeepAside(storePath);
    if (beforeShow) beforeShow(windows, mark);
    return {};
}

} // namespace

clStoreLoad LoadGroups(const std::string& storePath, HWND desktopOwner, const clBeforeShow& beforeShow) {
    clGroupList& list = GetGroupList();
    clOwnedGroupWindows read;
    const clStoreLoad result = ReadStore(storePath, desktopOwner, 5, read, beforeShow);
    g_storeHeld = result.kind == clStoreLoad::kHeld;
    for (clOwnedGroupWindow& window : read)
        list.Add(std::move(window));
    ShowAndStart(list.Windows());
    return result;
}

bool IsStoreHeld() {
    return g_storeHeld;
}

clStoreLoad RetryHeldStore(const std::string& storePath, HWND desktopOwner, const clBeforeShow& beforeShow) {
    clOwnedGroupWindows read;
    const clStoreLoad result = ReadStore(storePath, desktopOwner, 1, read, beforeShow);
    g_storeHeld = result.kind == clStoreLoad::kHeld;
    ShowAndStart(read);
    GetGroupList().AddInFront(std::move(read));
    return result;
}

std::string GroupsStoreText() {
    std::vector<clGroup*> groups;
    for (clGroupWindow* window : GetGroupList().Windows())
        groups.push_back(window->GetGroup());
    TiXmlDocument doc;
    BuildStoreDocument(doc, groups);
    if (clMoveJournal* journal = GetMoveJournal()) SetStoreJournalMark(doc, journal->LastId());
    return StoreDocumentToText(doc);
}

bool SaveGroups(const std::string& storePath, DWORD* error) {
    const std::vector<clGroupWindow*> list = GetGroupList().Windows();
    if (!g_storeHeld) {
        const std::string text = GroupsStoreText();
        // The store as it was before the day's first save stays at hand for a restore.
        const size_t slash = storePath.find_last_of('\\');
        if (slash != std::string::npos)
            TakeDailySnapshotIfDue(storePath, storePath.substr(0, slash) + "\\backups");
        if (!WriteFileAtomically(storePath, text, error)) return false;
        // Moves announced in the journal are settled once a store naming their items is on the disk.
        if (clMoveJournal* journal = GetMoveJournal()) journal->MarkAllDone();
    }
    for (clGroupWindow* window : list)
        window->ClearNeedsSave();
    return true;
}

bool AnyGroupNeedsSave() {
    for (clGroupWindow* window : GetGroupList().Windows())
        if (window->NeedsSave()) return true;
    return false;
}

bool AnyGroupDeleteRequested() {
    for (clGroupWindow* window : GetGroupList().Windows())
        if (window->IsDeleteRequested()) return true;
    return false;
}

bool RemoveDeletedGroups(bool* keptSome) {
    // The shell's move dialogs run a message loop, and a request arriving meanwhile comes back here from it.
    static bool running = false;
    if (running) return false;
    running = true;
    clGroupList& list = GetGroupList();
    std::vector<clGroupWindow*> requested;
    for (clGroupWindow* window : list.Windows())
        if (window->IsDeleteRequested()) requested.push_back(window);
    bool removed = false;
    for (clGroupWindow* window : requested) {
        window->ClearDeleteRequest();
        window->ForgetStack();
        window->StopRendering();
        clRemovalHistory* history = &ProgramRemovalHistory();
        // One step of undo: the whole group as it was, or the items that went when some had to stay.
        const std::string before = history ? GroupStoreText(*window->GetGroup()) : std::string();
        const int listIndex = list.IndexOf(window);
        const clRemovalBatch step(history, window->GetGroup(), "Undo Delete Group");
        // Whatever the setting says about future drops, files already in files go home with the group.
        const int kept = window->GetGroup()->UngroupAllItems();
        if (list.IndexOf(window) < 0) continue; // an Exit in a shell dialog took every group meanwhile
        if (kept > 0) {
            // The items whose files could not go back are the only way to them: the group stays.
            if (keptSome) *keptSome = true;
            window->GetGroup()->MarkModified();
            window->MarkNeedsSave();
            window->StartRendering();
            continue;
        }
        if (history) history->BatchIsWholeGroup(before, listIndex);
        // A handler of the window may still run under this tick (a dialog's message loop): taken out of
        // the list, it is disposed of, not deleted outright.
        list.Take(window);
        removed = true;
    }
    running = false;
    return removed;
}

void DestroyAllGroups() {
    // A window whose menu or dialog is still open under this Exit goes once that handler returns; the
    // windows go in list order, after the list is empty.
    clOwnedGroupWindows windows = GetGroupList().TakeAll();
    for (clOwnedGroupWindow& window : windows)
        window.reset();
}

void WriteDefaultGroupStore(const std::string& storePath, HWND desktopOwner) {
    clOwnedGroupWindow made = CreateGroupWindow("group_line", desktopOwner);
    if (!made) return;
    clGroupWindow* window = made.get();
    clGroup* group = window->GetGroup();
    for (clItem* item : {static_cast<clItem*>(CreateSpecialFolderItem(CSIDL_DRIVES)),
                         static_cast<clItem*>(CreateSpecialFolderItem(CSIDL_CONTROLS)),
                         static_cast<clItem*>(new clDelimiterItem()),
                         static_cast<clItem*>(CreateSpecialFolderItem(CSIDL_INTERNET))})
        if (item) group->AppendItem(item);
    RECT size = group->GetSize();
    RECT work = WorkArea();
    // The stored position, not the window's: appending recentred the group before any repaint moved it.
    const POINT at = window->GetStoredPosition();
    const int h = size.bottom - size.top;
    window->SetPosition({at.x, work.bottom - h, at.x + (size.right - size.left), work.bottom}, false);
    GetGroupList().Add(std::move(made));
    SaveGroups(storePath);
    GetGroupList().TakeAll();
}

namespace {

// A style switch repaints every group with the new background; their threads must not paint meanwhile.
class clGroupListStyleHook : public clIStyleSwitchHook {
public:
    void StopAllRendering() override {
        for (clGroupWindow* window : GetGroupList().Windows())
            window->StopRendering();
    }
    void RepaintAllAndStartRendering() override {
        for (clGroupWindow* window : GetGroupList().Windows()) {
            window->GetGroup()->MarkBackgroundChanged();
            window->GetGroup()->MarkModified();
            window->StartRendering();
        }
    }
};

} // namespace

void ConnectStyleSwitching() {
    static clGroupListStyleHook hook;
    clAppGroupEnvironment::Instance().Styles().SetStyleSwitchHook(&hook);
}
