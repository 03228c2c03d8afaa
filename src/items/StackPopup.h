// The stack window: a clicked stack spreads its members out as small layered windows beside the group
// window, one per member, that highlight under the mouse, show their hint, launch on a click and offer
// "Item Properties" and "Remove Item" on a right click. They fly back into the stack when it closes.
#pragma once
#include "framework/Wnd.h"
#include "items/Bitmap.h"
#include "items/HintWindow.h"
#include "items/StackLayout.h"

#include <windows.h>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class clLinkItem;
class clSettings;
class clStackItem;
class clStackPopup;

// Menu commands of a member window's context menu.
enum : UINT { ID_STACK_ITEM_PROPERTIES = 1, ID_STACK_REMOVE_ITEM = 2 };

// The layered window of one member of an opened stack.
class clStackItemWnd : public CWnd {
public:
    clStackItemWnd(clStackPopup* popup, clLinkItem* item, SIZE size);
    ~clStackItemWnd() override;

    bool Create();
    void Paint();
    // Clamped to 0..255; repaints.
    void SetAlpha(int alpha);
    int GetAlpha() const { return m_alpha; }
    void ShowHint();
    void HideHint();

    clLinkItem* GetItem() const { return m_item; }
    bool IsHovered() const { return m_hovered != 0; }
    // A menu or dialog of this member is open.
    bool IsMenuOpen() const { return m_menuOpen != 0; }
    const clBitmap& GetSurface() const { return m_surface; }
    const clHintWindow& GetHint() const { return m_hint; }
    // The window's rectangle on the screen.
    RECT GetScreenRect() const;

    // The popup lets go of the window: it is hidden and forgets its member and popup. It is deleted at once,
    // or, when one of its own message handlers is still running (a click that closed the stack, a menu
    // command that removed the member), as soon as that handler returns.
    static void Dispose(clStackItemWnd* wnd);

    // What the context menu's commands do, apart from showing the menu.
    void RunMenuCommand(UINT command);
    // Blinks, closes the stack and starts the member, as a click does.
    void Launch();
    // The keyboard's focus is on this member: it glows as under the mouse, with a ring.
    void SetKeyFocus(bool focused);
    bool HasKeyFocus() const { return m_keyFocus != 0; }

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    LRESULT Dispatch(UINT msg, WPARAM wParam, LPARAM lParam);
    // Positions relative to the window rectangle's top-left corner.
    POINT FromClient(LPARAM lParam) const;
    POINT FromScreen(LPARAM lParam) const;
    void OnButtonDown(POINT p);
    void OnMouseMove(POINT p);
    void OnButtonUp(POINT p);
    void OnRightButtonDown();
    void OnHoverTimer();

    int32_t m_pressed = 0;
    int32_t m_menuOpen = 0;
    int32_t m_hovered = 0;
    int32_t m_keyFocus = 0;
    int32_t m_dragging = 0;
    POINT m_press = {0, 0};
    clStackPopup* m_popup;
    clLinkItem* m_item;
    SIZE m_size;
    clBitmap m_surface;
    int32_t m_alpha = 255;
    clHintWindow m_hint;

    // Nesting depth of HandleMessage, and whether the window is to be deleted once it reaches 0.
    bool m_disposed = false;
};

// Drives the member windows of the stack a group window shows. Every group window owns one.
class clStackPopup {
public:
    // The settings decide the show mode of stacks that follow them, the hints and the member look.
    explicit clStackPopup(const clSettings& settings);
    ~clStackPopup();
    clStackPopup(const clStackPopup&) = delete;
    clStackPopup& operator=(const clStackPopup&) = delete;

    // Remembers the stack (null for none) and takes a copy of its member list. Another stack than the open
    // one closes the open one first.
    void SetStack(clStackItem* stack);
    clStackItem* GetStack() const { return m_stack; }
    bool IsOpen() const { return m_open != 0; }
    // Flies the members out of the stack's centre (anchor, on the screen); cell is the member window size.
    void Open(POINT anchor, SIZE cell);
    // Flies them back, fading, and destroys the windows.
    void Close();
    // Takes the member out of the stack and arranges the others anew.
    void RemoveItem(clLinkItem* item);
    // Closes unless the cursor is over a member window or over the stack.
    void CloseIfMouseOutside();
    // The same for a given screen point.
    void CloseIfOutside(POINT screen);
    clStackLayoutState GetLayoutState() const { return m_layout; }

    // Called when a member window changed the stack so the group store must be written.
    void SetNeedsSaveCallback(std::function<void()> callback) { m_needsSave = std::move(callback); }
    // The item properties dialog comes from above: it runs modally for a member and is true on OK.
    void SetPropertiesEditor(std::function<bool(HWND owner, clLinkItem* item)> editor) {
        m_propertiesEditor = std::move(editor);
    }
    bool CanEditProperties() const { return static_cast<bool>(m_propertiesEditor); }
    bool EditProperties(HWND owner, clLinkItem* item) {
        return m_propertiesEditor && item && m_propertiesEditor(owner, item);
    }
    void MarkNeedsSave();

    const clSettings& Settings() const { return m_settings; }
    // The DPI of the group window's screen: members, their hints and the ring are drawn at it.
    void SetDpi(unsigned dpi) { m_dpi = dpi ? dpi : 96; }
    unsigned GetDpi() const { return m_dpi; }
    std::vector<clStackItemWnd*> GetWindows() const;
    std::vector<clLinkItem*> GetMembers() const { return m_members; }

    // The group window's rectangle on the screen; without a group window, the collapsed cell around the
    // anchor.
    RECT GetGroupRect() const;
    // The stack's own rectangle on the screen; without a group window, the collapsed cell.
    RECT GetStackRect() const;

private:
    // The group window's handle, null when the stack has no owner group or that group no window.
    HWND GroupHandle() const;
    int GroupOrientation() const;
    void Animate(const std::vector<RECT>& from, const std::vector<RECT>& to, bool fade);
    void DestroyWindows();

    const clSettings& m_settings;
    int32_t m_open = 0;
    POINT m_anchor = {0, 0};
    SIZE m_cell = {48, 48};
    unsigned m_dpi = 96;
    clStackItem* m_stack = nullptr;
    std::vector<clLinkItem*> m_members;
    std::vector<clStackItemWnd*> m_windows;
    clStackLayoutState m_layout;
    std::function<void()> m_needsSave;
    std::function<bool(HWND owner, clLinkItem* item)> m_propertiesEditor;
};

// The size of a member window.
constexpr int kStackCellSize = 48;
// Moving the pointer by more than this with the button down is a drag, not a click.
constexpr int kStackDragThreshold = 7;

// The member window's context menu; "Item Properties" is greyed when no dialog is at hand. The caller
// destroys it.
HMENU BuildStackItemMenu(bool propertiesAvailable);
// The work area of the primary screen.
RECT StackWorkArea();
