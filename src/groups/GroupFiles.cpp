/*
 * Moves a file or folder into another folder under a name not yet taken there, using the shell's
 * move operation. FreeNameInFolder finds a free name by probing the folder with " (n)" suffixes.
 * MoveIntoFolder checks the source, builds the target path from that free name and runs the move.
 * It then checks on disk that the file arrived and left its old place before reporting the new
 * path.
 */
#include "groups/GroupFiles.h"

#include <windows.h>
#include <shellapi.h>

namespace {

// Any result other than INVALID_FILE_ATTRIBUTES counts as present, so folders count too.
bool Exists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Trailing separators are dropped first, so "C:\a\b\" yields "b"; a lone "\" is kept by the size
// guard and yields an empty name, which MoveIntoFolder rejects.
std::string LastComponent(const std::string& path) {
    std::string trimmed = path;
    while (trimmed.size() > 1 && (trimmed.back() == '\\' || trimmed.back() == '/'))
        trimmed.pop_back();
    size_t slash = trimmed.find_last_of("\\/");
    return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    if (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) return folder + name;
    return folder + "\\" + name;
}

} // namespace

// Returns name itself when it is free; otherwise it tries "base (2)ext", "base (3)ext" and so on,
// e.g. a taken "a.txt" gives "a (2).txt".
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

bool MoveIntoFolder(const std::string& path, const std::string& folder, unsigned shellFlags,
                    std::string& newPath) {
    // A source of MAX_PATH characters or more, or one that does not exist, fails with newPath
    // untouched.
    if (path.size() >= MAX_PATH) return false;
    DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    const std::string name = LastComponent(path);
    if (name.empty()) return false;
    // Naming the destination file itself (rather than the folder) keeps the shell from offering to replace
    // a file of the same name.
    const std::string target =
        JoinPath(folder, FreeNameInFolder(folder, name, (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0));
    if (target.size() >= MAX_PATH) return false;

    // pFrom and pTo are lists ended by a double null: the pushed '\0' plus the string's own
    // terminator make that.
    std::string from = path, to = target;
    from.push_back('\0');
    to.push_back('\0');
    SHFILEOPSTRUCTA op = {};
    op.wFunc = FO_MOVE;
    op.pFrom = from.c_str();
    op.pTo = to.c_str();
    op.fFlags = static_cast<FILEOP_FLAGS>(shellFlags);
    // A nonzero result, an aborted operation, a target that is not there or a source that is still
    // there all count as failure; newPath is set only on success.
    if (SHFileOperationA(&op) != 0 || op.fAnyOperationsAborted) return false;
    if (!Exists(target) || Exists(path)) return false;
    newPath = target;
    return true;
}
