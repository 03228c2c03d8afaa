// The keyboard focus of a group window and what a screen reader learns of it: which item has the
// focus (an item of the group, or a member of the stack it opened), the keys that move, launch, open
// and remove, the focus ring drawn over the group's picture, and the window's accessible object.
#pragma once
#include "groupwindow/GroupAccessible.h"
#include "items/Bitmap.h"

#include <windows.h>
#include <atomic>
#include <vector>

class clGroup;
class clGroupKeyboard;
class clIGroupEnvironment;
class clIGroupHost;
class clItem;
class clStackItemWnd;
class clStackPopup;

enum : UINT {
    // Posted to a group window: do the default action of accessible child wParam (from 0).
    WM_GROUP_ACCESSIBLE_ACTION = 0x0BD2,
};

// What the keyboard uses of the window it serves: the group shown, the handle, the opened stack, the
// hint, launching, saving, the render thread's pause and the keyboards of the other group windows.
// The group window implements it.
class clIKeyboardWindow {
public:
    virtual ~clIKeyboardWindow() = default;
    virtual clGroup* GetGroup() const = 0;
    virtual HWND GetHandle() const = 0;
    virtual clStackPopup& GetStackPopup() = 0;
    virtual void ShowHintFor(clItem* item) = 0;
    virtual void HideHint() = 0;
    virtual void Launch(clItem* item) = 0;
    // Closes an opened stack and lets go of it; before the stack can leave the group.
    virtual void ForgetStack() = 0;
    virtual void MarkNeedsSave() = 0;
    virtual clIGroupEnvironment& Environment() const = 0;
    // What a clRenderPause stops while the item list changes.
    virtual clIGroupHost& RenderHost() = 0;
    // The keyboard of every group window, in list order; this window's own among them.
    virtual std::vector<clGroupKeyboard*> GroupKeyboards() const = 0;
};

class clGroupKeyboard : public clIAccessibleSource {
public:
    explicit clGroupKeyboard(clIKeyboardWindow& window);
    ~clGroupKeyboard() override;
    clGroupKeyboard(const clGroupKeyboard&) = delete;
    clGroupKeyboard& operator=(const clGroupKeyboard&) = delete;

    // Makes the window the keyboard's target with its first item focused; previous gets the keyboard
    // back on Escape.
    void TakeFocus(HWND previous);
    // Keys the window received while it has the focus; false for keys it leaves alone.
    bool OnKey(UINT key);
    void OnFocusChanged(bool focused);
    // The picture to show: the group's own, or a copy with the focus ring drawn over it.
    HDC Compose(clBitmap& picture);
    // WM_GETOBJECT
    LRESULT OnGetObject(WPARAM wParam, LPARAM lParam);
    // The window goes: clients holding the accessible object get no answers about it any more.
    void Disconnect();
    // Does what the default action of accessible child index (from 0) stands for.
    void RunAccessibleAction(int index);
    // The window the keyboard goes back to on Escape.
    HWND Previous() const { return m_previous; }

    // clIAccessibleSource
    HWND AccessibleWindow() const override;
    std::string AccessibleName() const override;
    std::vector<clAccessibleEntry> AccessibleEntries() const override;
    bool AccessibleDoDefault(int index) override;
    bool AccessibleFocus(int index) override;

private:
    // What the arrows walk now: the opened stack's members after Enter on a stack, else the group's items.
    std::vector<clItem*> Walk() const;
    // Every item a screen reader sees: the group's items, each opened stack's members after it.
    std::vector<clItem*> AccessibleItems() const;
    int FocusIndex(const std::vector<clItem*>& walk) const;
    void SetFocus(clItem* item);
    void Activate(clItem* item);
    void RemoveFocused();
    void ShowMenu();
    void LeaveStack();
    void GiveBack();
    void FocusOtherGroup(int step);
    clStackItemWnd* MemberWindow(const clItem* item) const;
    bool InStack() const;

    clIKeyboardWindow& m_window;
    // The render thread reads these to draw the ring.
    std::atomic<clItem*> m_focus{nullptr};
    std::atomic<bool> m_inStack{false};
    std::atomic<bool> m_hasFocus{false};
    // The keyboard was used since the window last took or gave back the focus: a focus the window gets
    // from a click shows no ring.
    bool m_keyboardMode = false;
    HWND m_previous = nullptr;
    clBitmap m_composed;
    clGroupAccessible* m_accessible = nullptr;
};
