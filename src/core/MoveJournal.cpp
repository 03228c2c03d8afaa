/*
 * Keeps an append-only text journal of moves into and out of the files folder, and answers
 * questions about it. Each move becomes one tab-separated line (in or out, id, from, to), written
 * and flushed before the caller moves. MarkAllDone later appends a done line for every id still
 * open. The constructor parses the file once, compacts it when it is long, and continues ids above
 * the highest one seen. The free functions then query parsed entries, matching paths through
 * SamePath, and one process-wide journal is reached through GetMoveJournal and SetMoveJournal.
 */
#include "core/MoveJournal.h"
#include "core/PathText.h"

#include <algorithm>
#include <cstdlib>
#include <map>

namespace {

// Stored by SetMoveJournal; nothing in this file creates or deletes the journal it points at.
clMoveJournal* g_journal = nullptr;

// Splits at every tab and keeps empty fields, so "a\t\tb" gives three fields and a line without a
// tab gives one. The field-count checks in ParseJournal rely on this to reject lines with extra or
// missing columns.
std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) return fields;
        start = tab + 1;
    }
}

// Accepts only 1 to 19 decimal digits, which keeps strtoull below the uint64_t limit and rejects
// signs and spaces. Zero is refused because ids start at 1.
bool ParseId(const std::string& text, uint64_t& id) {
    if (text.empty() || text.size() > 19 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    id = std::strtoull(text.c_str(), nullptr, 10);
    return id != 0;
}

// Reads in 16 KiB chunks; a missing or unopenable file yields an empty string, which parses to no
// entries. Sharing write access lets the journal be read while Append holds it open.
std::string ReadAll(const std::string& path) {
    std::string bytes;
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return bytes;
    char buffer[16384];
    DWORD got = 0;
    while (ReadFile(h, buffer, sizeof(buffer), &got, nullptr) && got > 0)
        bytes.append(buffer, got);
    CloseHandle(h);
    return bytes;
}

} // namespace

// A repeated move id overwrites byId, so a later done line marks the newest entry of that id. A
// done line with no earlier move line is ignored, and empty from or to fields make a move line
// malformed.
std::vector<clJournalEntry> ParseJournal(const std::string& text) {
    std::vector<clJournalEntry> entries;
    std::map<uint64_t, size_t> byId;
    size_t start = 0;
    // A line counts only with its line feed: a crash while appending leaves a cut line behind.
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::vector<std::string> f = SplitTabs(line);
        uint64_t id = 0;
        if (f.size() == 2 && f[0] == "done" && ParseId(f[1], id)) {
            auto found = byId.find(id);
            if (found != byId.end()) entries[found->second].done = true;
        } else if (f.size() == 4 && (f[0] == "in" || f[0] == "out") && ParseId(f[1], id) && !f[2].empty() &&
                   !f[3].empty()) {
            clJournalEntry entry;
            entry.kind = f[0] == "in" ? clJournalEntry::kIn : clJournalEntry::kOut;
            entry.id = id;
            entry.from = f[2];
            entry.to = f[3];
            byId[id] = entries.size();
            entries.push_back(entry);
        }
    }
    return entries;
}

// from and to must hold no tab or line feed, since ParseJournal splits on both.
std::string JournalMoveLine(clJournalEntry::Kind kind, uint64_t id, const std::string& from,
                            const std::string& to) {
    return std::string(kind == clJournalEntry::kIn ? "in" : "out") + "\t" + std::to_string(id) + "\t" + from +
           "\t" + to + "\n";
}

std::string JournalDoneLine(uint64_t id) {
    return "done\t" + std::to_string(id) + "\n";
}

// Scans newest first, so the latest move into path wins. Example: files\a.txt filled from C:\x and
// later from D:\y gives D:\y. Open and done entries count alike, and JournalTargetOf mirrors this
// for moves out.
std::string JournalSourceOf(const std::vector<clJournalEntry>& entries, const std::string& path) {
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (it->kind == clJournalEntry::kIn && SamePath(it->to, path)) return it->from;
    return std::string();
}

std::string JournalTargetOf(const std::vector<clJournalEntry>& entries, const std::string& path) {
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (it->kind == clJournalEntry::kOut && SamePath(it->from, path)) return it->to;
    return std::string();
}

// Each step takes, among entries with a higher id whose from matches the current place, the one
// with the smallest id. Example: 5 files\a to Desk\a, 7 Desk\a back to files\a, 9 files\a to E:\a;
// starting from files\a after 4, the walk returns E:\a. last stays empty when the first step finds
// nothing.
std::string FollowMovesAfter(const std::vector<clJournalEntry>& entries, const std::string& path,
                             uint64_t afterId) {
    std::string at = path, last;
    uint64_t after = afterId;
    // Each step takes an entry of a higher id, so the walk ends within the journal's length.
    for (size_t steps = 0; steps <= entries.size(); ++steps) {
        const clJournalEntry* next = nullptr;
        for (const clJournalEntry& e : entries)
            if (e.id > after && SamePath(e.from, at) && (!next || e.id < next->id)) next = &e;
        if (!next) break;
        at = last = next->to;
        after = next->id;
    }
    return last;
}

std::vector<clStrayFile> FindStrayFiles(const std::vector<std::string>& filesInFolder,
                                        const std::vector<std::string>& itemPaths,
                                        const std::vector<clJournalEntry>& entries) {
    std::vector<clStrayFile> stray;
    for (const std::string& file : filesInFolder) {
        const bool pointedAt = std::any_of(itemPaths.begin(), itemPaths.end(),
                                           [&](const std::string& p) { return SamePath(p, file); });
        if (!pointedAt) stray.push_back({file, JournalSourceOf(entries, file)});
    }
    return stray;
}

// Sorted by plain byte order of the full path, not case-insensitively; a missing folder gives an
// empty list.
std::vector<std::string> ListFolder(const std::string& folder) {
    std::vector<std::string> paths;
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return paths;
    do {
        const std::string name = found.cFileName;
        if (name != "." && name != "..") paths.push_back(folder + "\\" + name);
    } while (FindNextFileA(h, &found));
    FindClose(h);
    std::sort(paths.begin(), paths.end());
    return paths;
}

// m_nextId and m_open come from the entries read before compaction. Compact drops only done
// entries, so the open ids still match the rewritten file.
clMoveJournal::clMoveJournal(std::string path, std::string filesFolder, size_t keep)
    : m_path(std::move(path)), m_filesFolder(std::move(filesFolder)) {
    const std::vector<clJournalEntry> entries = ParseJournal(ReadAll(m_path));
    Compact(entries, keep);
    for (const clJournalEntry& entry : entries) {
        m_nextId = std::max(m_nextId, entry.id + 1);
        if (!entry.done) m_open.push_back(entry.id);
    }
}

// OPEN_ALWAYS creates the journal on first use, and FILE_APPEND_DATA puts each write at the end.
// Sharing only reads means a second writer fails to open instead of interleaving. True only when
// the whole line was written and flushed.
bool clMoveJournal::Append(const std::string& line) {
    // Written through: the line must be on the disk before the move it announces.
    HANDLE h = CreateFileA(m_path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool ok = WriteFile(h, line.data(), static_cast<DWORD>(line.size()), &written, nullptr) &&
                    written == line.size() && FlushFileBuffers(h);
    CloseHandle(h);
    return ok;
}

// The id is used up even when the append fails, so ids never repeat. A failed line stays out of
// m_open, so no done line is written for a move that is not on the disk.
uint64_t clMoveJournal::Record(clJournalEntry::Kind kind, const std::string& from, const std::string& to) {
    const uint64_t id = m_nextId++;
    if (Append(JournalMoveLine(kind, id, from, to))) m_open.push_back(id);
    return id;
}

// A move with both ends in files counts as in; a move touching neither end takes no id.
void clMoveJournal::RecordMove(const std::string& from, const std::string& to) {
    if (LiesInFolder(to, m_filesFolder))
        Record(clJournalEntry::kIn, from, to);
    else if (LiesInFolder(from, m_filesFolder))
        Record(clJournalEntry::kOut, from, to);
}

// One append carries every done line under one flush. On failure m_open is kept and the next call
// retries; a repeated done line only sets the flag again.
void clMoveJournal::MarkAllDone() {
    if (m_open.empty()) return;
    std::string lines;
    for (uint64_t id : m_open)
        lines += JournalDoneLine(id);
    if (Append(lines)) m_open.clear();
}

std::vector<clJournalEntry> clMoveJournal::Read() const {
    return ParseJournal(ReadAll(m_path));
}

// Keeps the newest keep entries plus any older open ones. Example: 1200 entries with keep 1000
// gives first 200, and of entries 0 to 199 only the open ones survive. The text goes to a side
// file and replaces the journal through a write-through rename, so a crash leaves the old or the
// new file. On any failure the side file is deleted and the journal is left untouched.
void clMoveJournal::Compact(const std::vector<clJournalEntry>& entries, size_t keep) {
    if (entries.size() <= keep) return;
    std::string text;
    const size_t first = entries.size() - keep;
    for (size_t i = 0; i < entries.size(); ++i) {
        const clJournalEntry& e = entries[i];
        if (i < first && e.done) continue;
        text += JournalMoveLine(e.kind, e.id, e.from, e.to);
        if (e.done) text += JournalDoneLine(e.id);
    }
    const std::string tmp = m_path + ".compacting";
    HANDLE h =
        CreateFileA(tmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    const bool ok = WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
                    written == text.size() && FlushFileBuffers(h);
    CloseHandle(h);
    if (!ok || !MoveFileExA(tmp.c_str(), m_path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        DeleteFileA(tmp.c_str());
}

clMoveJournal* GetMoveJournal() {
    return g_journal;
}

void SetMoveJournal(clMoveJournal* journal) {
    g_journal = journal;
}
