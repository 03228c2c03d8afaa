#include "app/SnapshotRestore.h"
#include "app/GroupList.h"
#include "core/StoreFile.h"
#include "core/PathText.h"
#include "core/Snapshots.h"
#include "groups/Group.h"
#include "groups/GroupFiles.h"
#include "groups/GroupWindow.h"

namespace {

bool Exists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

} // namespace

int RepointMovedItems(const std::vector<clItem*>& items, const std::string& filesFolder,
                      const std::vector<clJournalEntry>& journal) {
    int changed = 0;
    for (clItem* item : items) {
        std::vector<clItem*> links = GetStackMembers(item);
        links.push_back(item);
        for (clItem* link : links) {
            std::string path, source;
            if (!GetLinkPaths(link, path, source) || !LiesInFolder(path, filesFolder) || Exists(path))
                continue;
            const std::string wentTo = JournalTargetOf(journal, path);
            if (wentTo.empty() || !Exists(wentTo)) continue;
            // As after any return to the desktop: the item names the file where it is, as never moved.
            SetLinkPaths(link, wentTo, std::string());
            ++changed;
        }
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
    // The groups as they are now can be had back the same way; the snapshot restored is kept too.
    TakeSnapshot(storePath, backupsFolder, now, kSnapshotsKept + 1);
    const std::vector<clJournalEntry> entries = journal.Read();
    for (const clOwnedGroupWindow& window : restored) {
        if (RepointMovedItems(window->GetGroup()->GetItems(), filesFolder, entries) > 0)
            window->GetGroup()->MarkModified();
        window->MarkNeedsSave();
    }
    DestroyAllGroups();
    ShowAndStart(restored);
    for (clOwnedGroupWindow& window : restored)
        GetGroupList().Add(std::move(window));
    return true;
}
