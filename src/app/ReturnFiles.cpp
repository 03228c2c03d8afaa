/*
 * Sends every entry directly inside the files folder back to where it came from and repoints the
 * link items that named it. ReturnAllFiles works in three passes: it maps each entry's lower-cased
 * name to the source an item remembers for it, then moves each listed entry (journal source next,
 * the desktop as a second try) while recording where it went, and finally rewrites the paths of
 * items at or below a moved entry. ReturnFilesOfStore does the same for a store read from disk
 * with the journal beside it, and writes the store back only when it was read and a group changed.
 */
#include "app/ReturnFiles.h"
#include "core/MoveJournal.h"
#include "core/PathText.h"
#include "app/GroupList.h"
#include "core/StoreFile.h"
#include "groups/Group.h"
#include "files/GroupFiles.h"
#include "store/GroupStore.h"
#include "items/Item.h"

#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <map>
#include <memory>

namespace {

std::string Lower(std::string s) {
    CharLowerBuffA(&s[0], static_cast<DWORD>(s.size()));
    return s;
}

} // namespace

unsigned QuietMoveFlags() {
    return FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI | FOF_NOCONFIRMMKDIR;
}

clReturnReport ReturnAllFiles(const std::vector<clGroup*>& groups, const std::string& filesFolder,
                              const std::string& desktopFolder, unsigned shellFlags,
                              const std::vector<clJournalEntry>& journal) {
    clReturnReport report;
    // Normalised once, so that the prefix tests and the files.size() + 1 offsets below line up
    // with the normalised item paths.
    const std::string files = NormalisedPath(filesFolder);
    // Where each entry of files came from, as its items remember it.
    std::map<std::string, std::string> sourceOf;
    for (clGroup* group : groups) {
        for (clItem* item : LinksOf(group->GetItems())) {
            std::string path, source;
            GetLinkPaths(item, path, source);
            // Only items that name an entry directly in the folder and remember a source count
            // here; when two items name the same entry, the later one's source wins.
            if (!source.empty() && LiesDirectlyIn(path, files))
                sourceOf[Lower(LastPathPart(NormalisedPath(path)))] = source;
        }
    }
    // Lower-case name inside the files folder -> where it went.
    std::map<std::string, std::string> movedTo;
    for (const std::string& path : ListFolder(files)) {
        const std::string name = LastPathPart(path);
        std::string source;
        auto known = sourceOf.find(Lower(name));
        if (known != sourceOf.end()) source = known->second;
        // An entry no item remembers falls back to the journal; ReturnFolderFor is given the
        // source even when that is empty too.
        if (source.empty()) source = JournalSourceOf(journal, path);
        const std::string folder = ReturnFolderFor(source, desktopFolder);
        std::string newPath;
        bool moved = MoveIntoFolder(path, folder, shellFlags, newPath);
        // A failed move to the source folder is tried once more on the desktop, but not when the
        // first target already was the desktop.
        if (!moved && !SamePath(folder, desktopFolder))
            moved = MoveIntoFolder(path, desktopFolder, shellFlags, newPath);
        if (moved) {
            // Keyed by the lower-cased old name so the next pass matches item paths without regard
            // to case; newPath may end in another name, since the move picks a free one.
            movedTo[Lower(name)] = newPath;
            ++report.moved;
        } else {
            ++report.failed;
        }
    }
    // Nothing moved, so no item can need a new path: the groups are not walked again and
    // changedGroups stays empty.
    if (movedTo.empty()) return report;

    for (clGroup* group : groups) {
        bool changed = false;
        for (clItem* item : LinksOf(group->GetItems())) {
            std::string path, source;
            GetLinkPaths(item, path, source);
            const std::string normal = NormalisedPath(path);
            // Here paths anywhere below the files folder are taken, not only direct entries,
            // because the first part after the folder decides which moved entry they belong to.
            if (!LiesInFolder(normal, files)) continue;
            // With files C:\W\files and path C:\W\files\Docs\a.txt, the search starts just past
            // the separator, nameEnd lands on the backslash before a.txt, name is Docs and rest is
            // \a.txt; a direct entry has no further backslash, so name is the whole tail and rest
            // is empty.
            const size_t nameEnd = normal.find('\\', files.size() + 1);
            const std::string name =
                normal.substr(files.size() + 1,
                              nameEnd == std::string::npos ? std::string::npos : nameEnd - files.size() - 1);
            auto found = movedTo.find(Lower(name));
            if (found == movedTo.end()) continue;
            const std::string rest = nameEnd == std::string::npos ? std::string() : normal.substr(nameEnd);
            // As ungrouping leaves an item: it names the file where it now lies and no longer came from
            // anywhere, so removing it later moves nothing.
            SetLinkPaths(item, found->second + rest, std::string());
            changed = true;
        }
        // Each group is listed once, however many of its items changed.
        if (changed) report.changedGroups.push_back(group);
    }
    return report;
}

clStoreReturn ReturnFilesOfStore(const std::string& storePath, const std::string& filesFolder,
                                 const std::string& desktopFolder, unsigned shellFlags) {
    clStoreReturn result;
    std::vector<std::unique_ptr<clGroup>> owned;
    std::string text;
    TiXmlDocument doc;
    // A missing store counts as read: there are no groups to repoint, yet the files folder is
    // still emptied.
    const bool exists = GetFileAttributesA(storePath.c_str()) != INVALID_FILE_ATTRIBUTES;
    if (!exists) {
        result.storeRead = true;
    } else if (ReadWholeFile(storePath, text) && StoreDocumentFromText(text, doc)) {
        result.storeRead = true;
        // Each group the document names is created and kept alive in owned for the whole return; a
        // type CreateGroup does not know gives the reader nullptr.
        ReadStoreDocument(doc, [&](const std::string& type) -> clGroup* {
            std::unique_ptr<clGroup> group = CreateGroup(type);
            if (!group) return nullptr;
            owned.push_back(std::move(group));
            return owned.back().get();
        });
    }
    std::vector<clGroup*> groups;
    for (const auto& group : owned)
        groups.push_back(group.get());
    const std::string journalPath = ParentFolder(storePath) + "\\journal.txt";
    std::string journalText;
    // The read's result is not checked, so the return goes ahead without the journal when it
    // cannot be read.
    ReadWholeFile(journalPath, journalText);
    result.report = ReturnAllFiles(groups, filesFolder, desktopFolder, shellFlags, ParseJournal(journalText));
    // The store is written only when it was read and some item changed; otherwise the file is not
    // touched and storeWritten stays false.
    if (result.storeRead && !result.report.changedGroups.empty()) {
        TiXmlDocument out;
        BuildStoreDocument(out, groups);
        result.storeWritten = WriteFileAtomically(storePath, StoreDocumentToText(out));
    }
    return result;
}
