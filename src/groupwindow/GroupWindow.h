// The layered window that shows one group on the desktop, with the render thread that repaints the
// group picture when something changed and the mouse handling of hover, clicks and moving the group.
#pragma once
#include "framework/Wnd.h"
#include "groups/Group.h"
#include "groupwindow/GroupDropTarget.h"
#include "groups/GroupEnvironment.h"
#include "groups/GroupHost.h"
#include "groupwindow/GroupKeyboard.h"
#include "groupwindow/LayeredPresenter.h"
#include "items/HintWindow.h"
#include "items/StackPopup.h"

#include <windows.h>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

enum : UINT {
    WM_GROUP_REFRESH_BINS = 0x0BD0, // housekeeping: let recycle bin items check their state
};

class clGroupWindow : public CWnd, public clIGroupHost, public clIKeyboardWindow {
public:
    explicit clGroupWindow(clIGroupEnvironment& environment);
    ~clGroupWindow() override;

    bool Create(HWND parent);
    // Adopts the group.
    void SetGroup(clGroup* group);
    clGroup* GetGroup() const override { return m_group.get(); }

    // clIGroupHost
    clPaintLock& GetPaintLock() override { return m_paintLock; }
    void StopRendering() override;
    void StartRendering() override;
    POINT GetStoredPosition() const override { return {m_storedX, m_storedY}; }
    void SetStoredPosition(POINT position) override;
    void SetPosition(const RECT& rect, bool repaint) override;
    HWND GetHandle() const override { return m_hWnd; }

    // clIKeyboardWindow
    clIGroupHost& RenderHost() override { return *this; }
    std::vector<clGroupKeyboard*> GroupKeyboards() const override;

    void Launch(clItem* item) override;
    // Closes an opened stack and lets go of it; before the stack can leave the group.
    void ForgetStack() override { m_stackPopup.SetStack(nullptr); }
    // A mouse button went down somewhere on the screen.
    void OnMousePressedAnywhere() { m_stackPopup.CloseIfMouseOutside(); }
    clStackPopup& GetStackPopup() override { return m_stackPopup; }
    clGroupKeyboard& GetKeyboard() { return *m_keyboard; }
    void ShowHintFor(clItem* item) override { ShowItemHint(item); }
    void HideHint() override { HideItemHint(); }
    // Turns dropped shell objects into items at point (window coordinates; null: where the cursor is).
    void DropObjects(const std::vector<clIdList>& lists, const POINT* point);

    clIGroupEnvironment& Environment() const override { return m_environment; }
    // The group changed in a way the store must be written for; the group list saves it
    // soon after the environment is told, and clears it.
    void MarkNeedsSave() override {
        m_needsSave = 1;
        m_environment.GroupRequestRaised();
    }
    bool NeedsSave() const { return m_needsSave != 0; }
    void ClearNeedsSave() { m_needsSave = 0; }
    // The user asked to delete the group; the group list does it when told through the environment.
    void RequestDelete() {
        m_deleteRequested = 1;
        m_environment.GroupRequestRaised();
    }
    bool IsDeleteRequested() const { return m_deleteRequested != 0; }
    void ClearDeleteRequest() { m_deleteRequested = 0; }
    // The item drag that started on this window has ended: the press it came from is over too.
    void EndItemDrag() {
        m_pressedItem = nullptr;
        m_buttonDown = 0;
        m_itemDrag = 0;
    }

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnDisposeDeferred() override;

private:
    static DWORD WINAPI RenderThreadProc(void* self);
    void RenderLoop();
    void RenderCycle();
    // The render thread's look at the item list, under the paint lock: a drag or a drop on the
    // user-interface thread may change the list meanwhile.
    bool NeedsRepaintLocked();
    bool ShowsScaledItemsLocked();
    void OnPress(POINT p);
    void OnMove(UINT keys, POINT p);
    void OnRelease(POINT p);
    void OnLeaveTimer();
    void OnContextMenu(POINT p);
    // Shows the context menu at the window point p and runs the chosen command.
    void RunContextMenu(POINT p);
    void MoveToBottom();
    void ShowItemHint(clItem* item);
    // Lays the group out for the DPI and hands it to the hint and the stack popup.
    void ApplyDpi(unsigned dpi);
    // The system moved the window to a monitor of another DPI and suggests where it goes.
    void OnDpiChanged(unsigned dpi, const RECT& suggested);
    void HideItemHint();

    clIGroupEnvironment& m_environment;
    std::atomic<int32_t> m_deleteRequested{0};
    std::atomic<int32_t> m_needsSave{0};
    std::unique_ptr<clGroup> m_group;
    int32_t m_itemDrag = 0;
    int32_t m_buttonDown = 0;
    clItem* m_pressedItem = nullptr;
    int32_t m_hoverTracking = 0;
    std::atomic<int32_t> m_moving{0};
    int32_t m_menuOpen = 0;
    POINT m_press = {0, 0};
    DWORD m_pressTime = 0;
    std::atomic<int32_t> m_storedX{0}, m_storedY{0};
    HCURSOR m_arrowCursor;
    HCURSOR m_sizeCursor;
    HCURSOR m_cursor;
    clItem* m_hoveredItem = nullptr;
    std::atomic<int32_t> m_renderRunning{0};
    HANDLE m_renderThread = nullptr;
    clPaintLock m_paintLock;
    CGroupDropTarget m_dropTarget;
    clHintWindow m_hint;
    clStackPopup m_stackPopup;
    std::unique_ptr<clGroupKeyboard> m_keyboard;
    clLayeredPresenter m_presenter;
};

// Gives the keyboard to the one of windows nearest the pointer; false without any visible one.
bool FocusGroupNearPointer(const std::vector<clGroupWindow*>& windows);

// The click rule: a release within 7 pixels of the press on both axes and under 400 ms is a click.
bool IsClick(POINT press, POINT release, DWORD pressTime, DWORD releaseTime);
// Moving the pointer by more than 7 pixels on either axis with the button down starts an item drag.
bool StartsItemDrag(POINT press, POINT p);
// A group drag by (dx, dy): Shift keeps it horizontal, Ctrl vertical, both keep it in place.
POINT GroupMoveDelta(POINT press, POINT p, UINT keys);
// The z-order a group window asks for: topmost while the desktop is shown (Windows 7 and later),
// otherwise the bottom.
HWND GroupInsertAfter(bool windows7, bool showDesktop);
