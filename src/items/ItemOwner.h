// What an item needs to know of whatever holds it (a group), without depending on groups.
#pragma once
#include <windows.h>
#include <string>

class clItem;

// Where ungrouped files go back to, and how the shell's move behaves.
struct clUngroupTarget {
    std::string desktopFolder; // without trailing backslash
    std::string filesFolder;   // the program's files folder, which itself is never moved
    // Extra FOF_ flags for the shell's move; 0 keeps its normal progress, confirmation and error UI.
    unsigned shellFlags = 0;
};

// The user's desktop folder and the given files folder.
clUngroupTarget DefaultUngroupTarget(const std::string& filesFolder);

class clIItemOwner {
public:
    virtual ~clIItemOwner() = default;
    // The effective icon size S of the owner.
    virtual int GetIconSize() const = 0;
    // The DPI the owner draws its items at; the icon size above is in 96-DPI units.
    virtual unsigned GetDpi() const { return 96; }
    virtual int GetOrientation() const = 0;
    // A stack member is about to leave its stack: the owner puts its file back where it came from. False
    // when the file could not go back, and the member must stay.
    virtual bool ReleaseMember(clItem* member, const clUngroupTarget& target) = 0;
    // The owner's window on the screen; null without one.
    virtual HWND GetOwnerWindow() const = 0;
    // Where the owner's ungrouped files go.
    virtual clUngroupTarget UngroupTarget() const = 0;
};
