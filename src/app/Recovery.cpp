/*
 * Turns files in the files folder that no item points at into link items of the group named by the
 * translated "Recovered". ItemPathsOf gathers the paths of every link for which GetLinkPaths
 * succeeds. RecoverStrayFiles passes those paths, the folder listing and the journal's records to
 * FindStrayFiles, then reuses a group with that name or makes one.
 */
#include "app/Recovery.h"
#include "app/GroupList.h"
#include "core/Languages.h"
#include "core/PathText.h"
#include "groups/Group.h"
#include "files/GroupFiles.h"
#include "groupwindow/GroupWindow.h"
#include "items/LinkItem.h"

std::vector<std::string> ItemPathsOf(const std::vector<clGroupWindow*>& windows) {
    std::vector<std::string> paths;
    std::string path, source;
    for (clGroupWindow* window : windows)
        for (clItem* link : LinksOf(window->GetGroup()->GetItems()))
            if (GetLinkPaths(link, path, source)) paths.push_back(path);
    return paths;
}

int RecoverStrayFiles(const std::string& filesFolder, const std::string& desktopFolder,
                      const clMoveJournal& journal, HWND desktopOwner) {
    clGroupList& list = GetGroupList();
    const std::vector<clStrayFile> stray =
        FindStrayFiles(ListFolder(filesFolder), ItemPathsOf(list.Windows()), journal.Read());
    if (stray.empty()) return 0;

    const std::string name = Translate("Recovered");
    clGroupWindow* window = nullptr;
    // When several groups carry the name, the last match wins, because the loop does not stop
    // early.
    for (clGroupWindow* w : list.Windows())
        if (w->GetGroup()->GetName() == name) window = w;
    clOwnedGroupWindow made;
    if (!window) {
        made = CreateGroupWindow("group_line", desktopOwner);
        // If no window can be made, 0 is returned and the stray files stay where they are.
        if (!made) return 0;
        window = made.get();
        window->GetGroup()->SetName(name);
    }
    const clRenderPause pause(window);
    for (const clStrayFile& file : stray) {
        clLinkItem* item = CreateLinkItem(file.path);
        // With no known source, the desktop is where its removal sends it, as for any dropped file.
        item->SetSourcePath(!file.sourcePath.empty() ? file.sourcePath
                                                     : desktopFolder + "\\" + LastPathPart(file.path));
        window->GetGroup()->AppendItem(item);
    }
    window->GetGroup()->MarkModified();
    window->MarkNeedsSave();
    // A new window is shown and moved into the list only after it holds its items.
    if (made) {
        ShowWindow(window->GetSafeHwnd(), SW_SHOWNORMAL);
        list.Add(std::move(made));
    }
    // One item was appended per stray file, so this is also the number of items added.
    return static_cast<int>(stray.size());
}
