#include "files/Ungrouping.h"
#include "files/GroupFiles.h"
#include "files/RemovalHistory.h"
#include "groups/Group.h"
#include "store/ItemRecords.h"

namespace {

// The move a link's return to the desktop just made, seen from its path before and now.
void AddFileMove(const clLinkRecord& before, const clItem* now, clFileMoves& moves) {
    std::string path, source;
    if (GetLinkPaths(now, path, source) && path != before.path) moves.emplace_back(before.path, path);
}

// Every move the return of the item (a link, or a stack with its members) just made.
clFileMoves FilesThatWent(const clItemRecord& before, const clItem* item) {
    clFileMoves moves;
    if (before.kind == clItemRecord::kLink) AddFileMove(before.link, item, moves);
    const std::vector<clItem*> members = GetStackMembers(item);
    for (size_t i = 0; i < members.size() && i < before.stack.members.size(); ++i)
        AddFileMove(before.stack.members[i], members[i], moves);
    return moves;
}

} // namespace

int UngroupItemFrom(clGroup& group, clItem* item, const clUngroupTarget& target, clRemovalHistory* history) {
    if (!item) return 0;
    // Taken before the file moves, so an undo knows which file in files the item held. A stack member
    // is not in the list: it is found by its stack's place and its own place in that stack.
    int index = group.IndexOf(item), memberIndex = -1;
    if (index < 0) group.FindStackMember(item, index, memberIndex);
    clRemovedItem removed;
    if (history && index >= 0) removed = {DescribeItem(*item), index, memberIndex};
    // A file that cannot go back keeps its item: the item is the only way the user finds it again.
    bool allBack = ReturnMovedFile(item, target);
    if (item->IsStack()) {
        const std::vector<clItem*> members = GetStackMembers(item);
        std::vector<bool> returned;
        for (clItem* member : members) {
            returned.push_back(ReturnMovedFile(member, target));
            if (!returned.back()) allBack = false;
        }
        // The stack stays for the members whose files are still in files; the others have gone home,
        // and an undo can bring them back into it.
        if (!allBack) {
            const clRemovalBatch step(index >= 0 ? history : nullptr, &group, "Undo Remove Item");
            const std::vector<clLinkRecord>& records = removed.record.stack.members;
            int gone = 0;
            for (size_t i = 0; i < members.size(); ++i) {
                if (!returned[i]) continue;
                if (history && index >= 0 && i < records.size()) {
                    clRemovedItem member;
                    member.record.kind = clItemRecord::kLink;
                    member.record.link = records[i];
                    member.index = index;
                    member.memberIndex = static_cast<int>(i) - gone;
                    AddFileMove(records[i], members[i], member.filesWent);
                    history->RecordItem(&group, member);
                }
                DeleteStackMember(item, members[i]);
                ++gone;
            }
        }
    }
    if (!allBack) {
        // Paths of returned members or of the item itself may have changed: the store must hear of it.
        group.MarkModified();
        return 0;
    }
    if (history && index >= 0) removed.filesWent = FilesThatWent(removed.record, item);
    // Stack members are not in the list: for them the file's return is all there is to do (their stack
    // deletes them once this answers).
    group.RemoveItem(item);
    if (history && index >= 0) history->RecordItem(&group, removed);
    return 1;
}

int UngroupAllItemsFrom(clGroup& group, const clUngroupTarget& target, clRemovalHistory* history) {
    const clRemovalBatch step(history, &group, "Undo Ungroup All Items");
    group.SetBatchMode(1);
    const std::vector<clItem*> items = group.GetItems();
    int kept = 0;
    for (clItem* item : items)
        if (!group.UngroupItemTo(item, target)) ++kept;
    group.SetBatchMode(0);
    return kept;
}

int clUngroupingEnvironment::UngroupItem(clGroup& group, clItem* item, const clUngroupTarget& target) {
    return UngroupItemFrom(group, item, target, RemovalHistory());
}

int clUngroupingEnvironment::UngroupAllItems(clGroup& group, const clUngroupTarget& target) {
    return UngroupAllItemsFrom(group, target, RemovalHistory());
}

void clUngroupingEnvironment::GroupGoes(const clGroup* group) {
    if (clRemovalHistory* history = RemovalHistory()) history->ForgetGroup(group);
}
