/*
 * Records removals as undo steps. Each recorded item becomes its own step, unless a batch is open;
 * then the items gather into one step that is pushed when the outermost batch closes. A batch
 * marked as a whole group is pushed as a kGroup step without its items. Groups are named by
 * numbers from IdOf, which stay with the steps after the group pointer is forgotten.
 */
#include "files/RemovalHistory.h"

#include <utility>

namespace {

// Only links and stacks carry a caption, so steps for delimiters get an empty name.
std::string CaptionOf(const clItemRecord& record) {
    if (record.kind == clItemRecord::kLink) return record.link.caption;
    if (record.kind == clItemRecord::kStack) return record.stack.caption;
    return std::string();
}

} // namespace

// A group's first call takes the next number, so the first two groups asked get 1 and 2, and later
// calls return the same number.
int clRemovalHistory::IdOf(const clGroup* group) {
    auto found = m_ids.find(group);
    if (found != m_ids.end()) return found->second;
    const int id = m_nextId++;
    m_ids[group] = id;
    return id;
}

// This is a linear search by value. Once ForgetGroup has dropped a pointer, its number finds
// nothing here.
const clGroup* clRemovalHistory::GroupOf(int id) const {
    for (const auto& entry : m_ids)
        if (entry.second == id) return entry.first;
    return nullptr;
}

// Adopt first strips the number from any other pointer, then moves m_nextId past it so IdOf never
// hands it out again. Adopting 7 while m_nextId is 3 leaves m_nextId at 8.
void clRemovalHistory::Adopt(const clGroup* group, int id) {
    // Only one living group can answer to a number.
    for (auto it = m_ids.begin(); it != m_ids.end();) {
        if (it->second == id)
            it = m_ids.erase(it);
        else
            ++it;
    }
    m_ids[group] = id;
    if (id >= m_nextId) m_nextId = id + 1;
}

void clRemovalHistory::ForgetGroup(const clGroup* group) {
    // A later group at the same address must not be taken for this one.
    m_ids.erase(group);
}

void clRemovalHistory::RecordItem(const clGroup* group, const clRemovedItem& item) {
    // Items the store cannot describe (placeholders) could not be made again.
    if (item.record.kind == clItemRecord::kSkip || item.record.kind == clItemRecord::kBare) return;
    // Inside a batch, the group, name and description come from BeginBatch, and the group argument
    // here is not used.
    if (m_batchDepth > 0) {
        m_batch.items.push_back(item);
        m_batch.filesWent.insert(m_batch.filesWent.end(), item.filesWent.begin(), item.filesWent.end());
        return;
    }
    clRemovalStep step;
    step.what = item.record.kind == clItemRecord::kDelimiter ? "Undo Remove Delimiter" : "Undo Remove Item";
    step.name = CaptionOf(item.record);
    step.groupId = IdOf(group);
    step.items.push_back(item);
    step.filesWent = item.filesWent;
    Push(std::move(step));
}

void clRemovalHistory::BeginBatch(const clGroup* group, const std::string& what) {
    // A nested begin only deepens the count, so the outermost batch's text and group stand.
    if (m_batchDepth++ > 0) return;
    m_batch = clRemovalStep();
    m_batch.what = what;
    m_batch.groupId = IdOf(group);
    m_batchIsGroup = false;
}

void clRemovalHistory::EndBatch() {
    // An EndBatch without a matching begin does nothing. Only the close that brings the depth to
    // zero pushes a step.
    if (m_batchDepth == 0 || --m_batchDepth > 0) return;
    clRemovalStep step = std::move(m_batch);
    m_batch = clRemovalStep();
    if (m_batchIsGroup) {
        // The group text holds every item as it was; the single removals are not needed.
        step.kind = clRemovalStep::kGroup;
        step.items.clear();
        Push(std::move(step));
    } else if (!step.items.empty()) {
        Push(std::move(step));
    }
    m_batchIsGroup = false;
}

void clRemovalHistory::BatchIsWholeGroup(const std::string& groupText, int listIndex) {
    // Outside a batch there is no step to mark, so the call is ignored.
    if (m_batchDepth == 0) return;
    m_batch.groupText = groupText;
    m_batch.listIndex = listIndex;
    m_batchIsGroup = true;
}

clRemovalStep clRemovalHistory::TakeNewest() {
    if (m_steps.empty()) return clRemovalStep();
    clRemovalStep step = std::move(m_steps.back());
    m_steps.pop_back();
    return step;
}

void clRemovalHistory::Push(clRemovalStep step) {
    m_steps.push_back(std::move(step));
    // With 20 steps held, a 21st push drops the oldest, so the history never exceeds kMaxSteps.
    if (m_steps.size() > kMaxSteps) m_steps.erase(m_steps.begin());
}

clRemovalBatch::clRemovalBatch(clRemovalHistory* history, const clGroup* group, const std::string& what)
    : m_history(history) {
    if (m_history) m_history->BeginBatch(group, what);
}

// The batch also closes when its scope is left by an exception.
clRemovalBatch::~clRemovalBatch() {
    if (m_history) m_history->EndBatch();
}
