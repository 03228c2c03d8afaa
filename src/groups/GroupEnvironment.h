// What groups need from the program around them: the settings, the styles, the other group windows, the
// desktop's state, the item drag, the removal history, the dialogs that edit items and groups, and the
// return of files when items go. Every group and group window is given one when it is made; the program
// passes its own, tools and tests clStandaloneGroupEnvironment (groupwindow/StandaloneEnvironment.h).
#pragma once
#include <windows.h>
#include <memory>
#include <string>
#include <vector>

class clGroup;
class clGroupWindow;
class clItem;
class clItemDragController;
class clRemovalHistory;
class clSettings;
struct clUngroupTarget;
class clStyleLibrary;
class clStyleRenderer;

class clIGroupEnvironment {
public:
    virtual ~clIGroupEnvironment() = default;
    // The user's settings; groups that follow them read them at each use.
    virtual clSettings& Settings() = 0;
    // The active style of each layout kind, drawn by groups that follow it.
    virtual clStyleRenderer& Styles() = 0;
    // Every style, where a group's own style is looked up by name.
    virtual const clStyleLibrary& StyleLibrary() = 0;
    // The one item drag of the program.
    virtual clItemDragController& DragController() = 0;
    // Where removals are recorded for undo; null when they are not.
    virtual clRemovalHistory* RemovalHistory() = 0;
    // Every group window, in list order.
    virtual std::vector<clGroupWindow*> GroupWindows() const = 0;
    // While the desktop is shown (Windows 7 and later), groups stay topmost.
    virtual bool IsShowDesktopMode() const = 0;
    // The desktop's work area, in screen coordinates.
    virtual RECT WorkArea() const = 0;
    // Runs the item properties dialog modally; true when it ended with OK.
    virtual bool EditItemProperties(HWND owner, clItem* item) = 0;
    // Runs the group properties dialog modally.
    virtual void EditGroupProperties(HWND owner, clGroup* group) = 0;
    // Whether the dialogs above are at hand.
    virtual bool HasDialogs() const = 0;
    // A group window asked for a save or for its removal (any thread); the program attends to it soon.
    virtual void GroupRequestRaised() {}

    // Taking items out of a group is more than the group's list: a file a drop moved into the files folder
    // goes back where it came from first, and the removal is recorded for undo. Groups leave that to the
    // layer that moves files (files/Ungrouping.h), and ask for it here.
    // The item leaves the group once its file (and each member's file) is back; 1 when it left, 0 when it
    // stays because a file could not go back.
    virtual int UngroupItem(clGroup& group, clItem* item, const clUngroupTarget& target) = 0;
    // Every item of the group, as one undo step; the number of items kept.
    virtual int UngroupAllItems(clGroup& group, const clUngroupTarget& target) = 0;
    // The group is being destroyed: whatever kept it by its address forgets it.
    virtual void GroupGoes(const clGroup* group) = 0;
};
