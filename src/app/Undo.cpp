/*
 * Undoes the newest removal step on the running program's group list. UndoNewestRemoval takes the
 * step out of the history and hands it to one of two helpers: a deleted group is rebuilt in a new
 * window and inserted at its old list index, while removed items go back into their group's window
 * or, when that group is gone, into a new line group. Whenever a new group is made, the history's
 * older steps with the step's group id are adopted by it. UndoAndTell wraps this for the tray and
 * tells the user about failure or missing files.
 */
#include "app/Undo.h"
#include "app/GroupList.h"
#include "core/Languages.h"
#include "groupwindow/GroupWindow.h"

#include <algorithm>

namespace {

// A linear search of the list's windows; null for a null group or one no window holds, which sends
// UndoItemsStep to its new-group branch.
clGroupWindow* WindowOf(const clGroup* group) {
    if (!group) return nullptr;
    for (clGroupWindow* window : GetGroupList().Windows())
        if (window->GetGroup() == group) return window;
    return nullptr;
}

// Doubles each ampersand so a menu shows it instead of taking it as an access-key mark: "A&B"
// becomes "A&&B".
std::string ForMenu(const std::string& text) {
    std::string out;
    for (char c : text) {
        out.push_back(c);
        if (c == '&') out.push_back('&');
    }
    return out;
}

bool UndoGroupStep(clRemovalHistory& history, const clRemovalStep& step, const clUndoFiles& files,
                   HWND desktopOwner, std::vector<std::string>& missing) {
    clOwnedGroupWindow made;
    ReadRemovedGroup(
        step,
        [&](const std::string& typeName) -> clGroup* {
            made = CreateGroupWindow(typeName, desktopOwner);
            return made ? made->GetGroup() : nullptr;
        },
        files, missing);
    // made stays empty when no window could be created for the step's type name, and the undo
    // reports failure.
    if (!made) return false;
    clGroupWindow* window = made.get();
    // A negative stored index is clamped to zero, so the group then goes first.
    GetGroupList().Insert(std::move(made), static_cast<size_t>(std::max(0, step.listIndex)));
    // Older steps that name the deleted group put their items into this one.
    history.Adopt(window->GetGroup(), step.groupId);
    window->GetGroup()->MarkModified();
    window->MarkNeedsSave();
    ShowAndStart(std::vector<clGroupWindow*>{window});
    return true;
}

bool UndoItemsStep(clRemovalHistory& history, const clRemovalStep& step, const clUndoFiles& files,
                   HWND desktopOwner, std::vector<std::string>& missing) {
    clGroupWindow* window = WindowOf(history.GroupOf(step.groupId));
    if (window) {
        // ForgetStack is called before the items change; the pause object lasts to the end of this
        // block, covering PutBackItems and the save mark.
        window->ForgetStack();
        const clRenderPause pause(window);
        PutBackItems(*window->GetGroup(), step, files, missing);
        window->MarkNeedsSave();
        return true;
    }
    // Their group went meanwhile and was not brought back: they get a group of their own.
    clOwnedGroupWindow made = CreateGroupWindow("group_line", desktopOwner);
    if (!made) return false;
    window = made.get();
    history.Adopt(window->GetGroup(), step.groupId);
    PutBackItems(*window->GetGroup(), step, files, missing);
    window->MarkNeedsSave();
    // Unlike a restored deleted group, this new group is added at the end of the list, not at a
    // remembered index.
    GetGroupList().Add(std::move(made));
    ShowAndStart(std::vector<clGroupWindow*>{window});
    return true;
}

} // namespace

std::string UndoMenuText(const clRemovalStep& step) {
    std::string text = Translate(step.what);
    if (!step.name.empty()) text += " \"" + step.name + "\"";
    return ForMenu(text);
}

void AppendUndoEntry(HMENU menu, const clRemovalHistory& history) {
    const clRemovalStep* newest = history.Newest();
    if (!newest) return;
    AppendMenuA(menu, MF_STRING, ID_TRAY_UNDO, UndoMenuText(*newest).c_str());
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
}

bool UndoNewestRemoval(clRemovalHistory& history, const clUndoFiles& files, HWND desktopOwner,
                       std::vector<std::string>& missing) {
    // Checked first so that TakeNewest is only reached when a step exists.
    if (!history.CanUndo()) return false;
    const clRemovalStep step = history.TakeNewest();
    if (step.kind == clRemovalStep::kGroup) return UndoGroupStep(history, step, files, desktopOwner, missing);
    return UndoItemsStep(history, step, files, desktopOwner, missing);
}

std::string MissingFilesMessage(const std::vector<std::string>& missing) {
    if (missing.empty()) return std::string();
    std::string text = Translate("These files are no longer where they went, so their items point to where "
                                 "they were last:");
    text += "\r\n";
    for (const std::string& name : missing)
        text += "\r\n" + name;
    return text;
}

bool UndoAndTell(clRemovalHistory& history, HWND owner, HWND desktopOwner, const std::string& filesFolder) {
    clUndoFiles files;
    files.filesFolder = filesFolder;
    std::vector<std::string> missing;
    // Checked before the undo because UndoNewestRemoval returns false both for nothing to undo and
    // for failure; only the failure should bring up the box below.
    if (!history.CanUndo()) return false;
    if (!UndoNewestRemoval(history, files, desktopOwner, missing)) {
        // The group window could not be made again: saying nothing would look as if it had worked.
        const std::string failure = Translate("This could not be undone.");
        MessageBoxA(owner, failure.c_str(), "Tessaly", MB_OK | MB_ICONWARNING);
        return false;
    }
    const std::string message = MissingFilesMessage(missing);
    // Missing files are told about only after a successful undo, in one box listing every name.
    if (!message.empty()) MessageBoxA(owner, message.c_str(), "Tessaly", MB_OK | MB_ICONWARNING);
    return true;
}
