#include "app/SnapshotRestore.h"
#include "app/GroupList.h"
#include "core/StoreFile.h"
#include "core/NetworkPath.h"
#include "core/PathText.h"
#include "core/Snapshots.h"
#include "groups/Group.h"
#include "files/GroupFiles.h"
#include "store/GroupStore.h"
#include "groupwindow/GroupWindow.h"

namespace {

bool Exists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

} // namespace

namespace {

bool SameText(const std::string& a, const std::string& b) {
    return lstrcmpiA(a.c_str(), b.c_str()) == 0;
}

} // namespace

int RepointMovedItems(const std::vector<clItem*>& items, const std::string& filesFolder,
                      const std::vector<clJournalEntry>& journal, uint64_t afterId) {
    int changed = 0;
    for (clItem* link : LinksOf(items)) {
        std::string path, source;
        if (!GetLinkPaths(link, path, source) || !LiesInFolder(path, filesFolder) || Exists(path)) continue;
        // The very moves that took this file away, not the newest move of some later file of its name.
        const std::string wentTo = FollowMovesAfter(journal, path, afterId);
        if (wentTo.empty() || !Exists(wentTo)) continue;
        // Back in files it keeps where it came from; elsewhere it names the file as never moved.
        SetLinkPaths(link, wentTo, LiesInFolder(wentTo, filesFolder) ? source : std::string());
        ++changed;
    }
    return changed;
}

int RepointIntoFilesFolder(const std::vector<clItem*>& items, const std::string& filesFolder) {
    int changed = 0;
    for (clItem* link : LinksOf(items)) {
        std::string path, source;
        if (!GetLinkPaths(link, path, source) || path.empty() || LiesInFolder(path, filesFolder)) continue;
        const std::string folder = ParentFolder(path);
        if (!SameText(LastPathPart(folder), "files") ||
            !SameText(LastPathPart(ParentFolder(folder)), "groups"))
            continue;
        // Never a network path's state asked on the word of a stored path: only local ones are checked.
        if (IsNetworkPath(path) || Exists(path)) continue;
        const std::string here = filesFolder + "\\" + LastPathPart(path);
        if (!Exists(here)) continue;
        SetLinkPaths(link, here, source);
        ++changed;
    }
    return changed;
}

bool RestoreGroupsFromSnapshot(const std::string& snapshotPath, const std::string& storePath,
                               const std::string& backupsFolder, const std::string& filesFolder,
                               const clMoveJournal& journal, HWND desktopOwner) {
    std::string text;
    if (!ReadWholeFile(snapshotPath, text)) return false;
    clOwnedGroupWindows restored;
    if (!ReadGroupsFromText(text, desktopOwner, restored)) return false;
    SYSTEMTIME now;
    GetLocalTime(&now);
    // The groups as they are now can be had back the same way, kept apart from the daily snapshots so
    // that trying one snapshot after another never pushes the oldest day out. Without that copy the
    // groups of now would be lost: no restore then.
    if (Exists(storePath) && TakeSnapshot(storePath, backupsFolder, now, kSnapshotsKept, true).empty())
        return false; // the windows read go with restored
    const std::vector<clJournalEntry> entries = journal.Read();
    const uint64_t mark = StoreJournalMarkOfText(text);
    for (const clOwnedGroupWindow& window : restored) {
        if (RepointMovedItems(window->GetGroup()->GetItems(), filesFolder, entries, mark) > 0)
            window->GetGroup()->MarkModified();
        window->MarkNeedsSave();
    }
    DestroyAllGroups();
    ShowAndStart(restored);
    for (clOwnedGroupWindow& window : restored)
        GetGroupList().Add(std::move(window));
    return true;
}
