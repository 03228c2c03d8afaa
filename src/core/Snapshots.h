// Snapshots of the group store: before the first save of each day the store is copied, as it was, into
// the backups folder, so a group deleted by mistake yesterday can be had back. The newest ten are kept.
// A restore keeps the groups it replaces as a snapshot of its own kind ("...-restore.txt"), counted
// apart, so stepping back through the days never pushes a day's snapshot out.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

constexpr size_t kSnapshotsKept = 10;

struct clSnapshot {
    std::string path;
    SYSTEMTIME when = {};
    bool beforeRestore = false; // kept by a restore, not a day's first save
};

// "groups-YYYYMMDD-HHMMSS.txt", or "groups-YYYYMMDD-HHMMSS-restore.txt" for one a restore keeps.
std::string SnapshotFileName(const SYSTEMTIME& when, bool beforeRestore = false);
// Reads the time (and the kind) back from such a name; false for any other name.
bool ParseSnapshotFileName(const std::string& name, SYSTEMTIME& when, bool* beforeRestore = nullptr);
// The snapshots in folder, newest first.
std::vector<clSnapshot> ListSnapshots(const std::string& folder);
// Whether a day's snapshot was taken on the day of now.
bool HasSnapshotOfDay(const std::vector<clSnapshot>& snapshots, const SYSTEMTIME& now);
// Copies the store into folder (made when missing) under the name for now, never replacing a snapshot,
// then removes all but the newest kept ones of the same kind. Returns the snapshot's path, or empty when
// nothing was copied (no store yet, or the copy failed).
std::string TakeSnapshot(const std::string& storePath, const std::string& folder, const SYSTEMTIME& now,
                         size_t kept = kSnapshotsKept, bool beforeRestore = false);
// Before a save: takes the day's snapshot when there is none yet. Cheap after the first call of a day.
void TakeDailySnapshotIfDue(const std::string& storePath, const std::string& folder);
// "2026-12-12 14:03" in the user's date and time format, for the Restore Groups menu.
std::string SnapshotMenuText(const SYSTEMTIME& when);
