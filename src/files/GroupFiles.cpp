#include "files/GroupFiles.h"
#include "core/MoveJournal.h"
#include "core/NetworkPath.h"
#include "core/PathText.h"
#include "groups/Group.h"

#include <windows.h>
#include <shellapi.h>

namespace {

bool Exists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    if (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) return folder + name;
    return folder + "\\" + name;
}

} // namespace

bool HoldsFileInFolder(const clItem* item, const std::string& filesFolder) {
    std::string path, sourcePath;
    if (!GetLinkPaths(item, path, sourcePath) || sourcePath.empty()) return false;
    if (SamePath(sourcePath, path)) return false;
    // Only what lies in files was moved there by a drop: a link whose target was edited to point
    // elsewhere must never carry that other file off to the desktop.
    if (!LiesDirectlyIn(path, filesFolder)) return false;
    return Exists(path);
}

std::string ReturnFolderFor(const std::string& sourcePath, const std::string& desktopFolder) {
    const std::string folder = ParentFolder(sourcePath);
    // Nothing of the user's goes to a network share on the word of a stored path.
    if (folder.empty() || IsNetworkPath(folder)) return desktopFolder;
    const DWORD attributes = GetFileAttributesA(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return desktopFolder;
    return folder;
}

bool ReturnMovedFile(clItem* item, const clUngroupTarget& target) {
    if (!HoldsFileInFolder(item, target.filesFolder)) return true;
    std::string path, sourcePath, newPath;
    GetLinkPaths(item, path, sourcePath);
    const std::string folder = ReturnFolderFor(sourcePath, target.desktopFolder);
    if (!MoveIntoFolder(path, folder, target.shellFlags, newPath)) {
        // The folder it came from may no longer take it (rights changed, a full disk): the desktop will.
        if (SamePath(folder, target.desktopFolder) || !Exists(path) ||
            !MoveIntoFolder(path, target.desktopFolder, target.shellFlags, newPath))
            return false;
    }
    SetLinkPaths(item, newPath, std::string());
    return true;
}

std::string FreeNameInFolder(const std::string& folder, const std::string& name, bool isFolder) {
    if (!Exists(JoinPath(folder, name))) return name;
    std::string base = name, ext;
    size_t dot = name.find_last_of('.');
    // A leading dot starts a name, not an extension.
    if (!isFolder && dot != std::string::npos && dot > 0) {
        base = name.substr(0, dot);
        ext = name.substr(dot);
    }
    for (int n = 2;; ++n) {
        std::string candidate = base + " (" + std::to_string(n) + ")" + ext;
        if (!Exists(JoinPath(folder, candidate))) return candidate;
    }
}

bool MoveIntoFolder(const std::string& givenPath, const std::string& folder, unsigned shellFlags,
                    std::string& newPath) {
    // The object as Windows names it: "x\.." or a trailing dot must not stand for another one.
    const std::string path = NormalisedPath(givenPath);
    if (path.size() >= MAX_PATH || ParentFolder(path).empty()) return false;
    DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    const std::string name = LastPathPart(path);
    if (name.empty()) return false;
    // Naming the destination file itself (rather than the folder) keeps the shell from offering to replace
    // a file of the same name.
    const std::string target =
        JoinPath(folder, FreeNameInFolder(folder, name, (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0));
    if (target.size() >= MAX_PATH) return false;

    std::string from = path, to = target;
    from.push_back('\0');
    to.push_back('\0');
    SHFILEOPSTRUCTA op = {};
    op.wFunc = FO_MOVE;
    op.pFrom = from.c_str();
    op.pTo = to.c_str();
    op.fFlags = static_cast<FILEOP_FLAGS>(shellFlags);
    // Written down first: after a crash in the middle, the journal still says where the file went.
    if (clMoveJournal* journal = GetMoveJournal()) journal->RecordMove(path, target);
    if (SHFileOperationA(&op) != 0 || op.fAnyOperationsAborted) return false;
    if (!Exists(target) || Exists(path)) return false;
    newPath = target;
    return true;
}
