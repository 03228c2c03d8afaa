// Shell objects dropped onto a group: the OLE drop target registered on every group window, and the
// decisions that turn dropped identifier lists into items (moving desktop files into the files folder,
// deleting to the recycle bin, adding to stacks).
#pragma once
#include "framework/OleDropTarget.h"
#include "items/IdList.h"

#include <windows.h>
#include <functional>
#include <string>
#include <vector>

class clGroup;
class clItem;
class clSettings;

enum : UINT {
    WM_GROUP_DRAG_OVER = 0x0BD1, // sent to the window: something is dragged over it
};

class CGroupDropTarget : public COleDropTarget {
public:
    // The clipboard format and the Control Panel key, prepared once per process before the first
    // registration.
    static void InitializeOnce();

    // What becomes of the objects dropped at pt: the window the target is registered on decides.
    using DropHandler = std::function<void(const std::vector<clIdList>& lists, POINT pt)>;
    void SetDropHandler(DropHandler handler) { m_onDrop = std::move(handler); }

    DWORD OnDragEnter(IDataObject* data, DWORD keyState, POINT pt) override;
    DWORD OnDragOver(IDataObject* data, DWORD keyState, POINT pt) override;
    bool OnDrop(IDataObject* data, DWORD effect, POINT pt) override;
    void OnDragLeave() override;

private:
    DropHandler m_onDrop;
};

// The registered "Shell IDList Array" format (registered on first use).
CLIPFORMAT ShellIdListFormat();
// The Control Panel's identifier list as hexadecimal text with its terminator; empty before Windows 7 or
// when the shell has none.
std::string ControlPanelKey();

// Reads a CIDA block: a count n, n + 1 offsets, the parent's list at the first offset and the children's
// lists relative to it. Gives the absolute list of every child in order. A block whose count, offsets or
// lists do not fit in size bytes, whose lists start inside the offset table, whose children repeat an offset,
// or whose lists would take more than 64 times size bytes once joined to the parent gives false and no lists.
bool ParseShellIdListArray(const void* bytes, size_t size, std::vector<clIdList>& lists);

// The Escape rule after a drop: exactly one object on Windows 7 or later, and either no Control Panel key
// is known or the object's hexadecimal list begins with it.
bool NeedsEscapeAfterDrop(size_t objectCount, bool windows7, const std::string& controlPanelKey,
                          const std::string& objectHex);

// The file-system path of a shell object; empty for objects without one (Computer, Control Panel...).
// Long paths come back whole so they can be refused. When the shell names a file-system object only in
// part (some shells cut long paths), the result is empty and cut is set. When its name does not survive
// the program's text (a character the process code page lacks, a wildcard, a part ending in a dot or a
// space that Windows would cut to name another object), the result is empty, lost is set and lostName
// holds its full name as the shell gives it.
std::string FileSystemPathOf(const clIdList& list, bool* cut = nullptr, bool* lost = nullptr,
                             std::wstring* lostName = nullptr);

// Whether the shell's full name of an object can be handed to the program's path functions and still
// name that object: it converts to the process code page and back unchanged, holds no wildcard and no
// part of it ends in a dot or a space.
bool PathSurvivesAsText(const std::wstring& full);

// The path names something directly in the user's or the common desktop folder (full paths compared
// after normalising; a folder beside the desktop or inside it is not the desktop). Empty folders match
// nothing.
bool LiesInDesktopFolder(const std::string& path, const std::string& userDesktop,
                         const std::string& commonDesktop);

// An existing file (not a folder) with an image extension that loads with non-zero width and height.
bool IsDroppedImageFile(const std::string& path);
// Only the extension part of the image rule, compared without case.
bool HasImageExtension(const std::string& path);

// Paths this long or longer cannot be moved or deleted by the shell operations the program uses.
constexpr size_t kDropPathLimit = MAX_PATH;

enum class clDropAction {
    kSkip,          // nothing happens to the object and no item is made
    kDeleteToBin,   // dropped onto the recycle bin item: deleted to the bin, no item
    kMoveIntoFiles, // moved off the desktop into the files folder, then made an item
    kMakeItem,      // made an item where it is
};

struct clDropObjectFacts {
    std::string path;      // the file-system path; empty for shell objects
    bool pathCut = false;  // a file-system object whose whole path could not be had
    bool nameLost = false; // a file-system object whose name the program's text cannot hold
    bool exists = false;   // something exists at path
    bool ontoRecycleBin = false;
    bool removeFromSource = false;
    bool inDesktopFolder = false;
};
clDropAction DecideDropAction(const clDropObjectFacts& facts);

// Everything placing dropped objects depends on besides the group and the lists.
struct clDropContext {
    bool removeFromSource = false;
    std::string userDesktop, commonDesktop, filesFolder;
    // FOF_ flags added to the move into files; 0 keeps the shell's progress, confirmation and error UI.
    unsigned moveFlags = 0;
    std::function<void(const std::string& path)> deleteToBin;
    // Gives the item to the stack; false when the stack did not take it (the caller deletes it then).
    std::function<bool(clItem* stack, clItem* item)> addToStack;
};
// The given settings with the program's folders and shell operations.
clDropContext DefaultDropContext(const clSettings& settings);

// Sends the object at path to the recycle bin without a question; where the bin cannot take it (a
// removable or network drive, an object larger than the bin) the shell asks before deleting it for good.
// Paths of 260 characters or more and objects that do not exist are skipped (false).
bool DeleteToRecycleBin(const std::string& path);

// Places the objects dropped onto target (the item under the drop point, or null) of group: each one is
// deleted to the bin, moved and made an item, made an item, or skipped, as DecideDropAction says; items go
// into a stack target or to the end of the group. The caller stops rendering around it. Returns the
// number of items placed; the full names of objects refused because their names do not survive are
// added to refused.
int PlaceDroppedObjects(clGroup& group, clItem* target, const std::vector<clIdList>& lists,
                        const clDropContext& context, std::vector<std::wstring>* refused = nullptr);

// The message telling which dropped objects were left alone because of their names; empty for none.
std::wstring RefusedNamesMessage(const std::vector<std::wstring>& refused);

// Where the stack items take a dropped item. Only stack items (IsStack) are passed.
bool AddDroppedItemToStack(clItem* stack, clItem* item);
