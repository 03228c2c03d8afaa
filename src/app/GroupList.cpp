#include "app/GroupList.h"
#include "app/AppEnvironment.h"
#include "app/Undo.h"
#include "app/QuorvinDlg.h"
#include "core/Settings.h"
#include "core/StoreFile.h"
#include "core/MoveJournal.h"
#include "core/Snapshots.h"
#include "groups/GroupCircle.h"
#include "groups/GroupLine.h"
#include "groups/GroupStore.h"
#include "groups/GroupVertical.h"
#include "groups/RemovalHistory.h"
#include "groups/RemovalUndo.h"
#include "groups/GroupWindow.h"
#include "items/LinkItem.h"
#include "items/PlainItems.h"
#include "styles/StyleRenderer.h"

#include <shlobj.h>
#include <algorithm>

clGroupList& GetGroupList() {
    static clGroupList* list = new clGroupList();  // lives until the process ends
    return *list;
}

clGroup* CreateGroup(const std::string& typeName) {
    clIGroupEnvironment& environment = clAppGroupEnvironment::Instance();
    if (lstrcmpiA(typeName.c_str(), "group_circle") == 0) return new clGroupCircle(environment);
    if (lstrcmpiA(typeName.c_str(), "group_line") == 0) return new clGroupLine(environment);
    if (lstrcmpiA(typeName.c_str(), "group_vertical") == 0) return new clGroupVertical(environment);
    return nullptr;
}

POINT CentredInWorkArea(const RECT& workArea, int width, int height) {
    return {(workArea.right - workArea.left - width) / 2, (workArea.bottom - workArea.top - height) / 2};
}

RECT WorkArea() {
    RECT r = {0, 0, 0, 0};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &r, 0);
    return r;
}

clGroupWindow* CreateGroupWindow(const std::string& typeName, HWND desktopOwner) {
    clGroup* group = CreateGroup(typeName);
    if (!group) return nullptr;
    auto* window = new clGroupWindow(group->Environment());
    window->SetGroup(group);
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

bool ReadGroupsFromText(const std::string& text, HWND desktopOwner, clGroupList& windows) {
    TiXmlDocument doc;
    // Groups are made only from a document read whole.
    if (!StoreDocumentFromText(text, doc)) return false;
    ReadStoreDocument(doc, [&](const std::string& type) -> clGroup* {
        clGroupWindow* window = CreateGroupWindow(type, desktopOwner);
        if (!window) return nullptr;
        windows.push_back(window);
        return window->GetGroup();
    });
    return true;
}

void ShowAndStart(const clGroupList& windows) {
    for (clGroupWindow* window : windows) {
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

clStoreLoad ReadStore(const std::string& storePath, HWND desktopOwner, int attempts, clGroupList& windows) {
    std::string text;
    switch (ReadStoreWithRetries(storePath, text, attempts, 200)) {
    case clStoreRead::kMissing:
        return {};
    case clStoreRead::kUnreadable:
        return KeepAside(storePath);
    case clStoreRead::kRead:
        break;
    }
    if (ReadGroupsFromText(text, desktopOwner, windows)) return {};
    return KeepAside(storePath);
}

} // namespace

clStoreLoad LoadGroups(const std::string& storePath, HWND desktopOwner) {
    clGroupList& list = GetGroupList();
    clGroupList read;
    const clStoreLoad result = ReadStore(storePath, desktopOwner, 5, read);
    g_storeHeld = result.kind == clStoreLoad::kHeld;
    list.insert(list.end(), read.begin(), read.end());
    ShowAndStart(list);
    return result;
}

bool IsStoreHeld() {
    return g_storeHeld;
}

clStoreLoad RetryHeldStore(const std::string& storePath, HWND desktopOwner) {
    clGroupList read;
    const clStoreLoad result = ReadStore(storePath, desktopOwner, 1, read);
    g_storeHeld = result.kind == clStoreLoad::kHeld;
    clGroupList& list = GetGroupList();
    list.insert(list.begin(), read.begin(), read.end());
    ShowAndStart(read);
    return result;
}

void SaveGroups(const std::string& storePath) {
    clGroupList& list = GetGroupList();
    if (!g_storeHeld) {
        std::vector<clGroup*> groups;
        for (clGroupWindow* window : list) groups.push_back(window->GetGroup());
        TiXmlDocument doc;
        BuildStoreDocument(doc, groups);
        // The store as it was before the day's first save stays at hand for a restore.
        const size_t slash = storePath.find_last_of('\\');
        if (slash != std::string::npos) TakeDailySnapshotIfDue(storePath, storePath.substr(0, slash) + "\\backups");
        // Moves announced in the journal are settled once a store naming their items is on the disk.
        if (WriteFileAtomically(storePath, StoreDocumentToText(doc)))
            if (clMoveJournal* journal = GetMoveJournal()) journal->MarkAllDone();
    }
    for (clGroupWindow* window : list) window->ClearNeedsSave();
}

bool AnyGroupNeedsSave() {
    for (clGroupWindow* window : GetGroupList())
        if (window->NeedsSave()) return true;
    return false;
}

bool RemoveDeletedGroups(bool* keptSome) {
    // The shell's move dialogs run a message loop, and the housekeeping tick comes back here from it.
    static bool running = false;
    if (running) return false;
    running = true;
    clGroupList& list = GetGroupList();
    clGroupList requested;
    for (clGroupWindow* window : list)
        if (window->IsDeleteRequested()) requested.push_back(window);
    bool removed = false;
    for (clGroupWindow* window : requested) {
        window->ClearDeleteRequest();
        window->ForgetStack();
        window->StopRendering();
        clRemovalHistory* history = &ProgramRemovalHistory();
        // One step of undo: the whole group as it was, or the items that went when some had to stay.
        const std::string before = history ? GroupStoreText(*window->GetGroup()) : std::string();
        const int listIndex = static_cast<int>(std::find(list.begin(), list.end(), window) - list.begin());
        const clRemovalBatch step(history, window->GetGroup(), "Undo Delete Group");
        // Whatever the setting says about future drops, files already in files go home with the group.
        const int kept = window->GetGroup()->UngroupAllItems();
        auto at = std::find(list.begin(), list.end(), window);
        if (at == list.end()) continue;  // an Exit in a shell dialog took every group meanwhile
        if (kept > 0) {
            // The items whose files could not go back are the only way to them: the group stays.
            if (keptSome) *keptSome = true;
            window->GetGroup()->MarkModified();
            window->MarkNeedsSave();
            window->StartRendering();
            continue;
        }
        if (history) history->BatchIsWholeGroup(before, listIndex);
        list.erase(at);
        // A handler of the window may still run under this tick (a dialog's message loop).
        CWnd::Dispose(window);
        removed = true;
    }
    running = false;
    return removed;
}

void DestroyAllGroups() {
    clGroupList& list = GetGroupList();
    // A window whose menu or dialog is still open under this Exit goes once that handler returns.
    const clGroupList windows = list;
    list.clear();
    for (clGroupWindow* window : windows) CWnd::Dispose(window);
}

void WriteDefaultGroupStore(const std::string& storePath, HWND desktopOwner) {
    clGroupWindow* window = CreateGroupWindow("group_line", desktopOwner);
    if (!window) return;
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
    GetGroupList().push_back(window);
    SaveGroups(storePath);
    GetGroupList().clear();
    delete window;
}

namespace {

// A style switch repaints every group with the new background; their threads must not paint meanwhile.
class clGroupListStyleHook : public clIStyleSwitchHook {
public:
    void StopAllRendering() override {
        for (clGroupWindow* window : GetGroupList()) window->StopRendering();
    }
    void RepaintAllAndStartRendering() override {
        for (clGroupWindow* window : GetGroupList()) {
            window->GetGroup()->MarkBackgroundChanged();
            window->GetGroup()->MarkModified();
            window->StartRendering();
        }
    }
};

}  // namespace

void ConnectStyleSwitching() {
    static clGroupListStyleHook hook;
    clAppGroupEnvironment::Instance().Styles().SetStyleSwitchHook(&hook);
}
