/*
 * Makes removed items again from their records. BringBackFiles works on a copy of each record
 * before it becomes an item, so the item points where its file now is. PutBackItems and
 * ReadRemovedGroup both feed records through it. Names of files no longer found are collected in
 * missing for the caller.
 */
#include "files/RemovalUndo.h"
#include "core/PathText.h"
#include "groups/Group.h"
#include "files/GroupFiles.h"
#include "items/LinkItem.h"
#include "items/StackItem.h"

#include <windows.h>

namespace {

bool Exists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string FileName(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

void BringBackLinkFile(clLinkRecord& link, const clFileMoves& went, const clUndoFiles& files,
                       std::vector<std::string>& missing) {
    // Special folders are no files; items by path and by identifier list (as drops make them) are.
    if (link.targetKind == clLinkRecord::kSpecialFolder) return;
    // When several moves name the link's path (compared by SamePath), the last one wins.
    std::string wentTo;
    for (const auto& move : went)
        if (SamePath(move.first, link.path)) wentTo = move.second;
    // The link's file was not among the moves, so it never left and the record stays untouched.
    if (wentTo.empty()) return;
    if (Exists(wentTo)) {
        std::string newPath;
        // The record keeps its sourcePath, so the item is again recognised as holding a file in
        // the files folder.
        if (MoveIntoFolder(wentTo, files.filesFolder, files.shellFlags, newPath)) {
            RepointLinkRecord(link, newPath);
            return;
        }
        // It stays where it is (held by another program, or the move was cancelled): the item opens it there.
        RepointLinkRecord(link, wentTo);
        // With the source cleared, a later ungroup treats the item as never moved and leaves its
        // file alone.
        link.sourcePath.clear();
        return;
    }
    // Only the last part after a slash or backslash is reported: "D:\desk\a.txt" gives "a.txt".
    missing.push_back(FileName(wentTo));
    // Where it was last seen is the best the item can offer.
    RepointLinkRecord(link, wentTo);
    link.sourcePath.clear();
}

void BringBackFiles(clItemRecord& record, const clFileMoves& went, const clUndoFiles& files,
                    std::vector<std::string>& missing) {
    if (record.kind == clItemRecord::kLink) BringBackLinkFile(record.link, went, files, missing);
    if (record.kind == clItemRecord::kStack)
        for (clLinkRecord& member : record.stack.members)
            BringBackLinkFile(member, went, files, missing);
}

void PutBackItems(clGroup& group, const clRemovalStep& step, const clUndoFiles& files,
                  std::vector<std::string>& missing) {
    const std::vector<clRemovedItem>& items = step.items;
    // The items are walked from the last removed, so each index refers to the group as it was when
    // that item left. Two items removed at index 2, one after the other, go back at 2 twice and
    // end in their old order.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        clItemRecord record = it->record;
        BringBackFiles(record, step.filesWent, files, missing);
        // A record that yields no item is skipped, and the items after it are still put back.
        clItem* item = CreateItemFromRecord(record);
        if (!item) continue;
        if (it->memberIndex >= 0) {
            // If the item at that index is not a stack, or the made item is not a link, it goes
            // into the group's own list at index.
            auto* stack = AsStack(group.GetItem(it->index));
            auto* link = AsLink(item);
            if (stack && link) {
                stack->InsertItem(link, it->memberIndex);
                continue;
            }
        }
        group.InsertItem(item, it->index);
    }
    // The group is marked modified once, after every insert.
    group.MarkModified();
}

std::string GroupStoreText(clGroup& group) {
    TiXmlDocument doc;
    BuildStoreDocument(doc, {&group});
    return StoreDocumentToText(doc);
}

clGroup* ReadRemovedGroup(const clRemovalStep& step, const clGroupMaker& makeGroup, const clUndoFiles& files,
                          std::vector<std::string>& missing) {
    TiXmlDocument doc;
    // Text that cannot be parsed gives null, and nothing is made.
    if (!StoreDocumentFromText(step.groupText, doc)) return nullptr;
    clGroup* made = nullptr;
    ReadStoreDocument(
        doc,
        [&](const std::string& typeName) -> clGroup* {
            // The text holds one group; anything more is not this step's.
            if (made) return nullptr;
            made = makeGroup(typeName);
            return made;
        },
        [&](const clItemRecord& stored) -> clItem* {
            clItemRecord record = stored;
            BringBackFiles(record, step.filesWent, files, missing);
            return CreateItemFromRecord(record);
        });
    // This is null when the document held no group or when makeGroup declined to make one.
    return made;
}
