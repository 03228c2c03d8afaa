// The move journal: every move of a user's file into or out of the files folder is written down before
// it happens and marked done once the store that knows about it is saved. After a crash, the journal says
// where a file in files came from, and where a file that left files went.
#pragma once
#include <windows.h>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

struct clJournalEntry {
    enum Kind { kIn, kOut } kind = kIn; // into files (a drop) or out of it (back to the desktop)
    uint64_t id = 0;
    std::string from, to;
    bool done = false;
};

// The entries of a journal's text in order. Lines that are cut (a crash while writing), unknown or
// malformed are skipped; a "done" line marks the entry of its id.
std::vector<clJournalEntry> ParseJournal(const std::string& text);
// One line of the journal, ending in a line feed.
std::string JournalMoveLine(clJournalEntry::Kind kind, uint64_t id, const std::string& from,
                            const std::string& to);
std::string JournalDoneLine(uint64_t id);

// Where the file now at path came from: the source of the newest move into path; empty when unknown.
std::string JournalSourceOf(const std::vector<clJournalEntry>& entries, const std::string& path);
// Where the file once at path went: the target of the newest move out of path; empty when unknown.
std::string JournalTargetOf(const std::vector<clJournalEntry>& entries, const std::string& path);

// Where the object that was at path after the entry afterId is now, following every later move in order
// (out of files, back in by an undo, out again): the place of the last move in that chain; empty when no
// move after afterId started at path. A store records the journal's last id when it is written, so the
// moves after it are exactly those its items do not know of.
std::string FollowMovesAfter(const std::vector<clJournalEntry>& entries, const std::string& path,
                             uint64_t afterId);

struct clStrayFile {
    std::string path;       // in the files folder
    std::string sourcePath; // where it was before, from the journal; empty when unknown
};
// The files of the files folder that no item points at (paths compared without case), with their source
// from the journal where known.
std::vector<clStrayFile> FindStrayFiles(const std::vector<std::string>& filesInFolder,
                                        const std::vector<std::string>& itemPaths,
                                        const std::vector<clJournalEntry>& entries);

// The objects directly inside folder (files and folders), as full paths, sorted.
std::vector<std::string> ListFolder(const std::string& folder);

class clMoveJournal {
public:
    // filesFolder tells moves into the files folder from moves out of it. The journal is read once
    // here; when it holds more than keep entries it is rewritten with the newest keep (open ones always
    // kept).
    clMoveJournal(std::string path, std::string filesFolder, size_t keep = 1000);

    // Records a move from -> to when it enters or leaves the files folder; other moves are not the
    // journal's business. Written through before the caller moves.
    void RecordMove(const std::string& from, const std::string& to);
    // Writes the intended move through to the disk before the caller makes it; returns its id.
    uint64_t Record(clJournalEntry::Kind kind, const std::string& from, const std::string& to);
    // Marks every entry recorded so far done: the store that holds their items is on the disk.
    void MarkAllDone();
    bool HasOpenEntries() const { return !m_open.empty(); }
    // The id of the newest entry recorded (0 for none).
    uint64_t LastId() const { return m_nextId - 1; }
    std::vector<clJournalEntry> Read() const;
    const std::string& GetPath() const { return m_path; }

private:
    bool Append(const std::string& line);
    void Compact(const std::vector<clJournalEntry>& entries, size_t keep);

    std::string m_path;
    std::string m_filesFolder;
    uint64_t m_nextId = 1;
    std::vector<uint64_t> m_open;
};

// The journal the program's file moves are written to; null until the program sets one.
clMoveJournal* GetMoveJournal();
void SetMoveJournal(clMoveJournal* journal);
