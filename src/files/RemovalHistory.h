// The removals of this run that can still be undone: items that left a group (removed, dragged out,
// ungrouped, a stack member taken out) and whole groups that were deleted, newest last.
#pragma once
#include "store/ItemRecords.h"

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

class clGroup;

// Files that went from the files folder to the desktop with their items: (path in files, path it went to).
using clFileMoves = std::vector<std::pair<std::string, std::string>>;

struct clRemovedItem {
    // As the item was just before it went: a file it held still named in the files folder.
    clItemRecord record;
    // The item's place in its group; for a stack member, the place of its stack.
    int index = 0;
    // A stack member's place in its stack; -1 for an item of the group's own list.
    int memberIndex = -1;
    // Where its file (or its members' files) went when it was removed.
    clFileMoves filesWent;
};

struct clRemovalStep {
    enum Kind { kItems, kGroup };
    Kind kind = kItems;
    // The English text of the undo command ("Undo Remove Item"), translated where it is shown.
    std::string what;
    // The item's caption, shown after what; empty for steps that name no item.
    std::string name;
    // Which group the items left, or which group was deleted (see clRemovalHistory::IdOf).
    int groupId = 0;
    // kItems: in the order they went, so an undo puts them back from the last one.
    std::vector<clRemovedItem> items;
    // kGroup: a store document holding the group alone, and its place in the group list.
    std::string groupText;
    int listIndex = 0;
    // Where the files of every item of the step went.
    clFileMoves filesWent;
};

class clRemovalHistory {
public:
    static constexpr size_t kMaxSteps = 20;

    // Groups are known by numbers that outlive them: a step names the group it belongs to even after that
    // group was deleted, and a group an undo brings back takes the number of the one that went.
    int IdOf(const clGroup* group);
    // The living group with that number; null when none has it.
    const clGroup* GroupOf(int id) const;
    void Adopt(const clGroup* group, int id);
    // The group is being destroyed; its number stays with the steps.
    void ForgetGroup(const clGroup* group);

    // One item left the group; inside a batch it joins the batch's step.
    void RecordItem(const clGroup* group, const clRemovedItem& item);
    // Removals between Begin and End make one step described by what (the outermost batch decides).
    void BeginBatch(const clGroup* group, const std::string& what);
    void EndBatch();
    // The open batch stands for a whole group that went: undoing it makes the group again from text.
    void BatchIsWholeGroup(const std::string& groupText, int listIndex);

    bool CanUndo() const { return !m_steps.empty(); }
    size_t GetSize() const { return m_steps.size(); }
    // Null when there is nothing to undo.
    const clRemovalStep* Newest() const { return m_steps.empty() ? nullptr : &m_steps.back(); }
    // Takes the newest step off the history (an empty kItems step when there is none).
    clRemovalStep TakeNewest();
    // Forgets every step: after a restore of all groups they would put items into groups of another time.
    void Clear() { m_steps.clear(); }

    // Ctrl+Z in a group window asks the program to undo; the program decides how and when.
    void SetUndoRequest(std::function<void()> request) { m_undoRequest = std::move(request); }
    void RequestUndo() const {
        if (m_undoRequest) m_undoRequest();
    }

private:
    void Push(clRemovalStep step);

    std::vector<clRemovalStep> m_steps;
    std::map<const clGroup*, int> m_ids;
    int m_nextId = 1;
    int m_batchDepth = 0;
    clRemovalStep m_batch;
    bool m_batchIsGroup = false;
    std::function<void()> m_undoRequest;
};

// Makes the removals of its lifetime one step of history (nothing without a history).
class clRemovalBatch {
public:
    clRemovalBatch(clRemovalHistory* history, const clGroup* group, const std::string& what);
    ~clRemovalBatch();
    clRemovalBatch(const clRemovalBatch&) = delete;
    clRemovalBatch& operator=(const clRemovalBatch&) = delete;

private:
    clRemovalHistory* m_history;
};
