#include "app/ReturnFiles.h"
#include "core/MoveJournal.h"
#include "app/GroupList.h"
#include "core/StoreFile.h"
#include "groups/Group.h"
#include "groups/GroupFiles.h"
#include "groups/GroupStore.h"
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

std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 3 && (path.back() == '\\' || path.back() == '/'))
        path.pop_back();
    return path;
}

// The link items of a group, stack members included.
std::vector<clItem*> LinksOf(clGroup* group) {
    std::vector<clItem*> links;
    std::string path, source;
    for (clItem* item : group->GetItems()) {
        if (GetLinkPaths(item, path, source)) links.push_back(item);
        for (clItem* member : GetStackMembers(item))
            if (GetLinkPaths(member, path, source)) links.push_back(member);
    }
    return links;
}

} // namespace

unsigned QuietMoveFlags() {
    return FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI | FOF_NOCONFIRMMKDIR;
}

clReturnReport ReturnAllFiles(const std::vector<clGroup*>& groups, const std::string& filesFolder,
                              const std::string& desktopFolder, unsigned shellFlags) {
    clReturnReport report;
    const std::string files = WithoutTrailingSlash(filesFolder);
    // Lower-case name inside the files folder -> where it went.
    std::map<std::string, std::string> movedTo;
    for (const std::string& path : ListFolder(files)) {
        const std::string name = path.substr(files.size() + 1);
        std::string newPath;
        if (MoveIntoFolder(path, desktopFolder, shellFlags, newPath)) {
            movedTo[Lower(name)] = newPath;
            ++report.moved;
        } else {
            ++report.failed;
        }
    }
    if (movedTo.empty()) return report;

    const std::string prefix = Lower(files) + "\\";
    for (clGroup* group : groups) {
        bool changed = false;
        for (clItem* item : LinksOf(group)) {
            std::string path, source;
            GetLinkPaths(item, path, source);
            const std::string lower = Lower(path);
            if (lower.compare(0, prefix.size(), prefix) != 0) continue;
            const size_t nameEnd = lower.find('\\', prefix.size());
            const std::string name = lower.substr(
                prefix.size(), nameEnd == std::string::npos ? std::string::npos : nameEnd - prefix.size());
            auto found = movedTo.find(name);
            if (found == movedTo.end()) continue;
            const std::string rest = nameEnd == std::string::npos ? std::string() : path.substr(nameEnd);
            // As ungrouping leaves an item: it names the file where it now lies and no longer came from
            // anywhere, so removing it later moves nothing.
            SetLinkPaths(item, found->second + rest, std::string());
            changed = true;
        }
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
    const bool exists = GetFileAttributesA(storePath.c_str()) != INVALID_FILE_ATTRIBUTES;
    if (!exists) {
        result.storeRead = true;
    } else if (ReadWholeFile(storePath, text) && StoreDocumentFromText(text, doc)) {
        result.storeRead = true;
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
    result.report = ReturnAllFiles(groups, filesFolder, desktopFolder, shellFlags);
    if (result.storeRead && !result.report.changedGroups.empty()) {
        TiXmlDocument out;
        BuildStoreDocument(out, groups);
        result.storeWritten = WriteFileAtomically(storePath, StoreDocumentToText(out));
    }
    return result;
}
