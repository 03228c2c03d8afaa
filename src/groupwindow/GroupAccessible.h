// What a screen reader sees of a group window: a list whose children are the group's items (and the
// members of its opened stack), each with its caption, target, default action and place on the screen.
#pragma once
#include <windows.h>
#include <oleacc.h>
#include <string>
#include <vector>

// One child of the list as it stands at the moment of the question.
struct clAccessibleEntry {
    std::string name;
    std::string description;
    RECT screen = {0, 0, 0, 0};
    bool focused = false;
};

// What the accessible object asks the window it speaks for. Children are counted from 0 here.
class clIAccessibleSource {
public:
    virtual ~clIAccessibleSource() = default;
    virtual HWND AccessibleWindow() const = 0;
    virtual std::string AccessibleName() const = 0;
    virtual std::vector<clAccessibleEntry> AccessibleEntries() const = 0;
    // Starts the child's default action; false when there is no such child.
    virtual bool AccessibleDoDefault(int index) = 0;
    // Gives the child the keyboard focus; false when there is no such child.
    virtual bool AccessibleFocus(int index) = 0;
};

// A reference-counted IAccessible without automation support (IDispatch answers E_NOTIMPL, which
// clients of this interface accept). Once disconnected it answers every question with
// CO_E_OBJNOTCONNECTED, because clients may hold it long after the window went.
class clGroupAccessible final : public IAccessible {
public:
    explicit clGroupAccessible(clIAccessibleSource* source);
    clGroupAccessible(const clGroupAccessible&) = delete;
    clGroupAccessible& operator=(const clGroupAccessible&) = delete;

    void Disconnect() { m_source = nullptr; }
    bool IsConnected() const { return m_source != nullptr; }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override;
    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override;
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override;
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** dispatch) override;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override;
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override;
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override;
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override;
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override;
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override;
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override;
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override;
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                          VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override;
    HRESULT STDMETHODCALLTYPE accHitTest(long left, long top, VARIANT* child) override;
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override;
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override;

private:
    ~clGroupAccessible() = default;
    // A child named by a VARIANT, looked up in the entries of now: S_OK with the entries and the item's
    // index (-1 and no entries for the list itself); E_INVALIDARG for an unknown child.
    struct clResolvedChild {
        HRESULT hr = S_OK;
        std::vector<clAccessibleEntry> entries;
        int index = -1;
        const clAccessibleEntry* Entry() const { return index >= 0 ? &entries[index] : nullptr; }
    };
    clResolvedChild Resolve(const VARIANT& child) const;

    LONG m_refs = 1;
    clIAccessibleSource* m_source;
};

// The list's name for a group: its own name, else what kind of group it is.
std::string AccessibleGroupName(const std::string& name, int layoutIndex);
// Child ids of a list of count children: 1..count; CHILDID_SELF (0) is the list. -1 when out of range.
int AccessibleChildIndex(long childId, int count);
