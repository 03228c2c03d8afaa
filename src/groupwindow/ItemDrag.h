// Dragging an item with the left button: reordering it in its group, moving it into another group or into
// a stack, or dropping it out of every group to remove it. One controller runs the drag; the group
// decisions are plain functions over groups so they can be exercised without windows.
#pragma once
#include "groups/Group.h"
#include "items/Bitmap.h"
#include "groupwindow/ItemDragging.h"
#include "items/DragFeedback.h"

#include <windows.h>
#include <gdiplus.h>
#include <memory>
#include <vector>

class clGroupWindow;
class clIGroupEnvironment;

// What the pointer is over while dragging.
enum : int {
    kDragDelimiter = -1, // a delimiter is dragged: never a stack target, always the plain picture
    kDragOwnGroup = 0,
    kDragOtherGroup = 1,
    kDragOverStack = 2,
    kDragOutside = 3,
};

// Which picture follows the pointer.
enum class clDragFeedback { Item, Plain, Plus, Arrow, Minus };

// How a drop ended.
enum class clDropResult {
    Landed,    // the item stands where the placeholder stood (its own group or another)
    IntoStack, // the item (or a dragged stack's members) joined a stack
    Restored,  // dropped outside and kept: back in its old place
    Removed,   // dropped outside: the item left its group
    Kept,      // dropped outside, but its file could not go back, so it stays
};

// The last of the window rectangles that contains the cursor (later windows lie on top); -1 for none.
int TopmostWindowAt(const std::vector<RECT>& windowRects, POINT cursor);

// The pointer came over a group. In the item's own group the item gives its place to a placeholder (once);
// another group gets a placeholder at its end, sized like a dragged delimiter. Returns the new state.
int EnterDragGroup(clGroup& group, clItem* dragged);
// The state after a move over a group; overStack: the item under the pointer is a stack.
int MoveDragState(int state, bool overStack, bool ownGroup, bool delimiter);
// The picture for a state inside a group, and once the pointer left every group.
clDragFeedback FeedbackInGroup(int state);
clDragFeedback FeedbackOutside(bool removeOnDropOut);
// The pointer left a group: another group loses its placeholder (the own group keeps the gap) and its
// magnification. Returns the new state.
int LeaveDragGroup(clGroup& group, clItem* dragged);

// The button came up over target at p (window point). source is the dragged item's own group.
clDropResult DropIntoGroup(clGroup& source, clGroup& target, clItem* dragged, const clPointD& p);
// The button came up outside every group. With remove set the item leaves source (its file going back to
// the desktop when a drop had moved it into the files folder).
clDropResult DropOutside(clGroup& source, clItem* dragged, bool remove, const clUngroupTarget& target);
// Moves copies of a stack's members into another stack; the caller deletes the emptied stack.
void MoveStackMembers(clItem* fromStack, clItem* toStack);

// Picture geometry.
// The dragged item's own picture: its size and 10 more on each axis (at 96 DPI; scaled to dpi).
SIZE DragPictureSize(const clSizeD& itemSize, unsigned dpi = 96);
// Where the arrow image goes on a w x h picture: centred at the top, half as wide and half as high.
Gdiplus::RectF ArrowImageRect(int w, int h);
// The drawn arrow used when the image is missing: a downward triangle at the top centre, 16 wide at 96 DPI
// and scaled to dpi.
void ArrowTriangle(int w, Gdiplus::PointF points[3], unsigned dpi = 96);
// The vanishing window's rectangle: the item's size centred on the cursor.
RECT VanishRect(POINT cursor, const clSizeD& itemSize);

// The dragged item drawn on its own on a faint backing (so the picture catches the pointer everywhere).
void DrawDragItemPicture(clItem& item, const clLookSettings& look, clBitmap& out);

// The item picture and its three signed versions.
struct clDragPictures {
    clBitmap item, plain, plus, arrow, minus;
};
// Makes plain, plus, arrow and minus from pictures.item; without an arrow image the arrow is drawn.
void MakeFeedbackPictures(clDragPictures& pictures, Gdiplus::Image* arrowImage, unsigned dpi = 96);

class clItemDragController : public clIItemDrag {
public:
    // One per program, made by whoever makes the environment it works in.
    explicit clItemDragController(clIGroupEnvironment& environment);
    ~clItemDragController() override;

    // clIItemDrag
    void StartDrag(clItem* item) override;
    // The poll's steps, with the cursor in screen coordinates.
    void Track(POINT cursor);
    void Drop(POINT cursor);

    bool IsDragging() const;
    clItem* GetDraggedItem() const override { return m_dragged; }
    int GetState() const { return m_state; }
    clDragFeedback GetFeedback() const { return m_feedbackKind; }

private:
    clItemDragController(const clItemDragController&) = delete;
    clItemDragController& operator=(const clItemDragController&) = delete;

    static void CALLBACK Poll(HWND, UINT, UINT_PTR, DWORD);
    void StopTimer();
    clGroupWindow* OwnWindow() const;
    void EnterGroup(clGroupWindow* window);
    void MoveInGroup(clGroupWindow* window, POINT cursor);
    void LeaveGroup(clGroupWindow* window);
    void DropAt(clGroupWindow* window, POINT cursor);
    void ShowFeedback(clDragFeedback kind);
    const clBitmap& PictureFor(clDragFeedback kind) const;

    clIGroupEnvironment& m_environment;
    clItem* m_dragged = nullptr;
    clGroupWindow* m_current = nullptr;
    clMouseTracingWnd m_tracing;
    clDisappearingWnd m_vanishing;
    clDragPictures m_pictures;
    clBitmap m_vanishPicture;
    clDragFeedback m_feedbackKind = clDragFeedback::Item;
    std::unique_ptr<Gdiplus::Image> m_arrowImage;
    int m_state = kDragDelimiter;
};

// The point of a screen position inside a window whose top-left corner is at origin.
clPointD WindowPoint(POINT cursor, POINT origin);
