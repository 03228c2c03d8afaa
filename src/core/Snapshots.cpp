/*
 * Names, lists, takes and prunes copies of the group store in a backups folder. A snapshot's time
 * and kind live only in its file name, so SnapshotFileName and ParseSnapshotFileName must agree on
 * the layout, and ListSnapshots rebuilds the list from the folder on each call.
 * TakeDailySnapshotIfDue calls TakeSnapshot until the day has a snapshot.
 */
#include "core/Snapshots.h"
#include "core/MoveJournal.h"

#include <algorithm>
#include <cstdio>

namespace {

// Reads exactly count decimal digits from position from, e.g. "07" gives 7; false when the text
// ends first or a character is not 0-9.
bool Digits(const std::string& text, size_t from, size_t count, int& value) {
    value = 0;
    for (size_t i = from; i < from + count; ++i) {
        if (i >= text.size() || text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

const char kRestoreSuffix[] = "-restore";

bool Earlier(const SYSTEMTIME& a, const SYSTEMTIME& b) {
    const WORD ka[] = {a.wYear, a.wMonth, a.wDay, a.wHour, a.wMinute, a.wSecond};
    const WORD kb[] = {b.wYear, b.wMonth, b.wDay, b.wHour, b.wMinute, b.wSecond};
    return std::lexicographical_compare(ka, ka + 6, kb, kb + 6);
}

} // namespace

std::string SnapshotFileName(const SYSTEMTIME& when, bool beforeRestore) {
    char name[64];
    std::snprintf(name, sizeof(name), "groups-%04u%02u%02u-%02u%02u%02u%s.txt", when.wYear, when.wMonth,
                  when.wDay, when.wHour, when.wMinute, when.wSecond, beforeRestore ? kRestoreSuffix : "");
    return name;
}

bool ParseSnapshotFileName(const std::string& name, SYSTEMTIME& when, bool* beforeRestore) {
    // groups-YYYYMMDD-HHMMSS.txt or groups-YYYYMMDD-HHMMSS-restore.txt
    const size_t suffix = sizeof(kRestoreSuffix) - 1;
    // Only a 34-character name with "-restore" at offset 22 is the restore kind; a name of any
    // length other than 26 or 34 is refused below.
    const bool restore = name.size() == 26 + suffix && name.compare(22, suffix, kRestoreSuffix) == 0;
    if ((name.size() != 26 && !restore) || name.compare(0, 7, "groups-") != 0 || name[15] != '-' ||
        name.compare(name.size() - 4, 4, ".txt") != 0)
        return false;
    if (beforeRestore) *beforeRestore = restore;
    int y, mo, d, h, mi, s;
    if (!Digits(name, 7, 4, y) || !Digits(name, 11, 2, mo) || !Digits(name, 13, 2, d) ||
        !Digits(name, 16, 2, h) || !Digits(name, 18, 2, mi) || !Digits(name, 20, 2, s))
        return false;
    // Each field is range-checked on its own, not as a date: day 31 passes in every month.
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59) return false;
    when = SYSTEMTIME{};
    when.wYear = static_cast<WORD>(y);
    when.wMonth = static_cast<WORD>(mo);
    when.wDay = static_cast<WORD>(d);
    when.wHour = static_cast<WORD>(h);
    when.wMinute = static_cast<WORD>(mi);
    when.wSecond = static_cast<WORD>(s);
    return true;
}

std::vector<clSnapshot> ListSnapshots(const std::string& folder) {
    std::vector<clSnapshot> snapshots;
    for (const std::string& path : ListFolder(folder)) {
        clSnapshot snapshot;
        // With no backslash, npos + 1 wraps to 0 and the whole path is taken as the name.
        if (ParseSnapshotFileName(path.substr(path.find_last_of('\\') + 1), snapshot.when,
                                  &snapshot.beforeRestore)) {
            snapshot.path = path;
            snapshots.push_back(snapshot);
        }
    }
    // Newest first; std::sort is not stable, so snapshots of the same second have no fixed order.
    std::sort(snapshots.begin(), snapshots.end(),
              [](const clSnapshot& a, const clSnapshot& b) { return Earlier(b.when, a.when); });
    return snapshots;
}

bool HasSnapshotOfDay(const std::vector<clSnapshot>& snapshots, const SYSTEMTIME& now) {
    return std::any_of(snapshots.begin(), snapshots.end(), [&](const clSnapshot& s) {
        return !s.beforeRestore && s.when.wYear == now.wYear && s.when.wMonth == now.wMonth &&
               s.when.wDay == now.wDay;
    });
}

std::string TakeSnapshot(const std::string& storePath, const std::string& folder, const SYSTEMTIME& now,
                         size_t kept, bool beforeRestore) {
    if (GetFileAttributesA(storePath.c_str()) == INVALID_FILE_ATTRIBUTES) return std::string();
    CreateDirectoryA(folder.c_str(), nullptr);
    // Two snapshots within a second (a restore right after the day's first save) take the next second.
    SYSTEMTIME when = now;
    std::string target = folder + "\\" + SnapshotFileName(when, beforeRestore);
    // Steps one second at a time through FILETIME's 100 ns units (10,000,000 per second), carrying
    // into minutes and days; after 60 steps the last name is used unchecked, and CopyFileA, told
    // not to overwrite, fails if it is taken, giving empty.
    for (int i = 0; i < 60 && GetFileAttributesA(target.c_str()) != INVALID_FILE_ATTRIBUTES; ++i) {
        FILETIME ft;
        SystemTimeToFileTime(&when, &ft);
        ULARGE_INTEGER t = {{ft.dwLowDateTime, ft.dwHighDateTime}};
        t.QuadPart += 10000000ULL;
        ft = {t.LowPart, t.HighPart};
        FileTimeToSystemTime(&ft, &when);
        target = folder + "\\" + SnapshotFileName(when, beforeRestore);
    }
    if (!CopyFileA(storePath.c_str(), target.c_str(), TRUE)) return std::string();
    size_t sameKind = 0;
    for (const clSnapshot& snapshot : ListSnapshots(folder)) {
        if (snapshot.beforeRestore != beforeRestore) continue;
        // The list is newest first, so counting one kind and deleting past kept drops the oldest:
        // with kept 10 and eleven of a kind, only the eleventh goes; the new copy is spared even
        // if a clock set back sorts it older.
        if (++sameKind > kept && snapshot.path != target) DeleteFileA(snapshot.path.c_str());
    }
    return target;
}

void TakeDailySnapshotIfDue(const std::string& storePath, const std::string& folder) {
    // Process-wide, for every store and folder; set only once today's snapshot exists or was just
    // taken, so a failed copy is tried again on the next call.
    static WORD lastYear = 0, lastMonth = 0, lastDay = 0;
    SYSTEMTIME now;
    GetLocalTime(&now);
    if (now.wYear == lastYear && now.wMonth == lastMonth && now.wDay == lastDay) return;
    if (HasSnapshotOfDay(ListSnapshots(folder), now) || !TakeSnapshot(storePath, folder, now).empty()) {
        lastYear = now.wYear;
        lastMonth = now.wMonth;
        lastDay = now.wDay;
    }
}

std::string SnapshotMenuText(const SYSTEMTIME& when) {
    char date[64] = {}, time[64] = {};
    GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &when, nullptr, date, sizeof(date));
    GetTimeFormatA(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &when, nullptr, time, sizeof(time));
    return std::string(date) + "  " + time;
}
