// The process-wide ordered list of group windows, and creating, loading, saving and removing groups.
#pragma once
#include "framework/Wnd.h"
#include "groupwindow/GroupWindow.h"

#include <windows.h>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class clGroup;

// A group window owned by whoever holds it; letting go of it disposes of the window.
using clOwnedGroupWindow = std::unique_ptr<clGroupWindow, CWndDisposer>;
using clOwnedGroupWindows = std::vector<clOwnedGroupWindow>;

// The windows of the groups on the desktop, in store order, owned by the list.
class clGroupList {
public:
    std::vector<clGroupWindow*> Windows() const;
    size_t Count() const { return m_windows.size(); }
    // -1 when the window is not in the list.
    int IndexOf(const clGroupWindow* window) const;
    // Puts the window at index (clamped to the list).
    void Insert(clOwnedGroupWindow window, size_t index);
    void Add(clOwnedGroupWindow window) { Insert(std::move(window), m_windows.size()); }
    // Puts the windows in front of those in the list, in their order.
    void AddInFront(clOwnedGroupWindows windows);
    // Takes the window out and gives it to the caller; null when it is not in the list.
    clOwnedGroupWindow Take(clGroupWindow* window);
    // Takes every window out, in list order.
    clOwnedGroupWindows TakeAll();

private:
    clOwnedGroupWindows m_windows;
};
clGroupList& GetGroupList();

// An empty group of the named type in the program's environment.
std::unique_ptr<clGroup> CreateGroup(const std::string& typeName);

// A new hidden group window holding an empty group of that type, attached to the desktop and centred in
// the work area; null for an unknown type.
clOwnedGroupWindow CreateGroupWindow(const std::string& typeName, HWND desktopOwner);


// The left and top that centre a group of that size in the work area.
POINT CentredInWorkArea(const RECT& workArea, int width, int height);

// What became of the store when it was read.
struct clStoreLoad {
    enum Kind {
        kLoaded,    // read, or absent (a first start or a removed file): nothing to tell
        kKeptAside, // it could not be read and was renamed to keptAs, so no save can overwrite it
        kHeld,      // it exists but cannot be read (another program holds it) and could not be moved
    } kind = kLoaded;
    std::string keptAs;
};

// Sees the groups read from a store before they are shown, with the store's journal mark (see
// StoreJournalMark).
using clBeforeShow = std::function<void(const clOwnedGroupWindows& windows, uint64_t journalMark)>;

// Reads groups.txt into the list, then shows every group and starts its rendering. A store that
// exists but cannot be read is kept aside under a new name before anything can overwrite it; when even
// that fails, the store is held: nothing writes it until RetryHeldStore has read it.
clStoreLoad LoadGroups(const std::string& storePath, HWND desktopOwner, const clBeforeShow& beforeShow = {});
// Parses a store's text and makes its groups (hidden, not rendering) appended to windows; false, with
// nothing made, when it is not a store that can be read (malformed, or nested beyond any real store).
bool ReadGroupsFromText(const std::string& text, HWND desktopOwner, clOwnedGroupWindows& windows,
                        uint64_t* journalMark = nullptr);
// Shows the windows and starts their rendering.
void ShowAndStart(const std::vector<clGroupWindow*>& windows);
void ShowAndStart(const clOwnedGroupWindows& windows);
// True while the store could not be read at start; saves leave the file alone meanwhile.
bool IsStoreHeld();
// Tries once more to read a held store. Its groups go to the front of the list, before any added since
// start; the result tells whether it was read (kLoaded), kept aside after all, or is still held.
clStoreLoad RetryHeldStore(const std::string& storePath, HWND desktopOwner,
                           const clBeforeShow& beforeShow = {});
// The whole list as the store's text.
std::string GroupsStoreText();
// Writes the whole list to the store and clears every needs-save flag. A held store is not written
// (true: nothing to lose that its read will not bring). False when the write failed: the flags stay, so
// a later save tries again, and error (when given) says why.
bool SaveGroups(const std::string& storePath, DWORD* error = nullptr);
// True when any window asks for a save.
bool AnyGroupNeedsSave();
bool AnyGroupDeleteRequested();
// Takes out and destroys every window whose deletion was requested, after every file its items hold
// in the files folder went back to the desktop; true when any was removed. A group with a file that
// could not go back stays with the items that hold such files, its request cleared, and keptSome is set.
bool RemoveDeletedGroups(bool* keptSome = nullptr);
// Destroys every window in list order and empties the list.
void DestroyAllGroups();
// Writes the store holding the default group: Computer, Control Panel, a delimiter and the Internet,
// standing on the bottom of the work area.
void WriteDefaultGroupStore(const std::string& storePath, HWND desktopOwner);
// Lets style switches stop and restart the rendering of every group in the list.
void ConnectStyleSwitching();
