/*
 * Answers IAccessible questions for a group window by asking a clIAccessibleSource. Each call
 * reads the source's entries afresh, so counts, names and rectangles follow the window as it
 * changes. Resolve turns a VARIANT child id into either the list itself or a 0-based entry index,
 * and then each method answers for that target. Focus and default actions are handed back to the
 * source by that 0-based index. After Disconnect, m_source is null and methods clear their out
 * parameters before returning CO_E_OBJNOTCONNECTED.
 */
#include "groupwindow/GroupAccessible.h"
#include "core/Languages.h"
#include "core/WideText.h"

namespace {

BSTR MakeBstr(const std::string& text) {
    const std::wstring wide = ToWide(text);
    // The explicit length copies the whole wide string; the BSTR goes to the client, which frees
    // it.
    return SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

bool IsChildVariant(const VARIANT& v) {
    // Only VT_I4 ids are accepted; any other variant type makes Resolve report E_INVALIDARG.
    return v.vt == VT_I4;
}

} // namespace

std::string AccessibleGroupName(const std::string& name, int layoutIndex) {
    if (!name.empty()) return name;
    // Index 2 is the one clGroupVertical reports. Any index without a case of its own, 0 included,
    // is named a line group.
    switch (layoutIndex) {
    case 1:
        return Translate("Circle group");
    case 2:
        return Translate("Column group");
    }
    return Translate("Line group");
}

int AccessibleChildIndex(long childId, int count) {
    // With count 3, ids 1, 2 and 3 map to indexes 0, 1 and 2. Ids 0 (CHILDID_SELF), 4 and all
    // negative ids give -1.
    return childId >= 1 && childId <= count ? static_cast<int>(childId - 1) : -1;
}

clGroupAccessible::clGroupAccessible(clIAccessibleSource* source) : m_source(source) {}

HRESULT clGroupAccessible::QueryInterface(REFIID riid, void** object) {
    if (!object) return E_POINTER;
    // All three interfaces share one pointer, since IAccessible derives from IDispatch, which
    // derives from IUnknown.
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == __uuidof(IAccessible)) {
        *object = static_cast<IAccessible*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG clGroupAccessible::AddRef() {
    return static_cast<ULONG>(InterlockedIncrement(&m_refs));
}

ULONG clGroupAccessible::Release() {
    const LONG refs = InterlockedDecrement(&m_refs);
    // m_refs starts at 1, held by the creator. The destructor is private, so only this last
    // Release deletes the object.
    if (refs == 0) delete this;
    return static_cast<ULONG>(refs);
}

HRESULT clGroupAccessible::GetTypeInfoCount(UINT* count) {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
}
HRESULT clGroupAccessible::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (info) *info = nullptr;
    return E_NOTIMPL;
}
HRESULT clGroupAccessible::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
    return E_NOTIMPL;
}
HRESULT clGroupAccessible::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) {
    return E_NOTIMPL;
}

clGroupAccessible::clResolvedChild clGroupAccessible::Resolve(const VARIANT& child) const {
    clResolvedChild resolved;
    // Checks run in order: disconnection, then the variant type. CHILDID_SELF passes with S_OK, no
    // entries and index -1, which means the list itself.
    if (!m_source) {
        resolved.hr = CO_E_OBJNOTCONNECTED;
    } else if (!IsChildVariant(child)) {
        resolved.hr = E_INVALIDARG;
    } else if (child.lVal != CHILDID_SELF) {
        // The entries are copied into the result, so the pointer from Entry() stays valid as long
        // as the result lives.
        resolved.entries = m_source->AccessibleEntries();
        resolved.index = AccessibleChildIndex(child.lVal, static_cast<int>(resolved.entries.size()));
        if (resolved.index < 0) resolved.hr = E_INVALIDARG;
    }
    return resolved;
}

HRESULT clGroupAccessible::get_accParent(IDispatch** parent) {
    if (!parent) return E_POINTER;
    *parent = nullptr;
    if (!m_source) return CO_E_OBJNOTCONNECTED;
    // The parent is the system's accessible object for the group's own window.
    return AccessibleObjectFromWindow(m_source->AccessibleWindow(), static_cast<DWORD>(OBJID_WINDOW),
                                      IID_IDispatch, reinterpret_cast<void**>(parent));
}

HRESULT clGroupAccessible::get_accChildCount(long* count) {
    if (!count) return E_POINTER;
    *count = 0;
    if (!m_source) return CO_E_OBJNOTCONNECTED;
    *count = static_cast<long>(m_source->AccessibleEntries().size());
    return S_OK;
}

HRESULT clGroupAccessible::get_accChild(VARIANT child, IDispatch** dispatch) {
    if (!dispatch) return E_POINTER;
    *dispatch = nullptr;
    const clResolvedChild resolved = Resolve(child);
    if (FAILED(resolved.hr)) return resolved.hr;
    // The items are simple children: the list answers for them.
    return S_FALSE;
}

HRESULT clGroupAccessible::get_accName(VARIANT child, BSTR* name) {
    if (!name) return E_POINTER;
    *name = nullptr;
    const clResolvedChild resolved = Resolve(child);
    if (FAILED(resolved.hr)) return resolved.hr;
    const clAccessibleEntry* entry = resolved.Entry();
    *name = MakeBstr(entry ? entry->name : m_source->AccessibleName());
    return S_OK;
}

HRESULT clGroupAccessible::get_accValue(VARIANT, BSTR* value) {
    if (!value) return E_POINTER;
    *value = nullptr;
    // Neither the list nor its items have a value.
    return m_source ? DISP_E_MEMBERNOTFOUND : CO_E_OBJNOTCONNECTED;
}

HRESULT clGroupAccessible::get_accDescription(VARIANT child, BSTR* description) {
    if (!description) return E_POINTER;
    *description = nullptr;
    const clResolvedChild resolved = Resolve(child);
    if (FAILED(resolved.hr)) return resolved.hr;
    const clAccessibleEntry* entry = resolved.Entry();
    // The list itself, and any item without a description, answers S_FALSE with a null string.
    if (!entry || entry->description.empty()) return S_FALSE;
    *description = MakeBstr(entry->description);
    return S_OK;
}

HRESULT clGroupAccessible::get_accRole(VARIANT child, VARIANT* role) {
    if (!role) return E_POINTER;
    VariantInit(role);
    const clResolvedChild resolved = Resolve(child);
    if (FAILED(resolved.hr)) return resolved.hr;
    const clAccessibleEntry* entry = resolved.Entry();
    role->vt = VT_I4;
    role->lVal = entry ? ROLE_SYSTEM_LISTITEM : ROLE_SYSTEM_LIST;
    return S_OK;
}

HRESULT clGroupAccessible::get_accState(VARIANT child, VARIANT* state) {
    if (!state) return E_POINTER;
    VariantInit(state);
    const clResolvedChild resolved = Resolve(child);
    if (FAILED(resolved.hr)) return resolved.hr;
    const clAccessibleEntry* entry = resolved.Entry();
    state->vt = VT_I4;
    if (entry) {
        // Every item is focusable and selectable, and the focused bit comes from the entry.
        state->lVal =
            STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE | (entry->focused ? STATE_SYSTEM_FOCUSED : 0);
    } else {
        const HWND hwnd = m_source->AccessibleWindow();
        // The list is invisible while its window is hidden and focused while its window holds the
        // keyboard focus.
        state->lVal = (IsWindowVisible(hwnd) ? 0 : STATE_SYSTEM_INVISIBLE) |
                      (GetFocus() == hwnd ? STATE_SYSTEM_FOCUSED : 0) | STATE_SYSTEM_FOCUSABLE;
    }
    return S_OK;
}

HRESULT clGroupAccessible::get_accHelp(VARIANT, BSTR* help) {
    if (!help) return E_POINTER;
    *help = nullptr;
    return m_source ? S_FALSE : CO_E_OBJNOTCONNECTED;
}

HRESULT clGroupAccessible::get_accHelpTopic(BSTR* file, VARIANT, long* topic) {
    if (file) *file = nullptr;
    if (topic) *topic = 0;
    return m_source ? S_FALSE : CO_E_OBJNOTCONNECTED;
}

HRESULT clGroupAccessible::get_accKeyboardShortcut(VARIANT, BSTR* shortcut) {
    if (!shortcut) return E_POINTER;
    *shortcut = nullptr;
    return m_source ? S_FALSE : CO_E_OBJNOTCONNECTED;
}

HRESULT clGroupAccessible::get_accFocus(VARIANT* child) {
    if (!child) return E_POINTER;
    VariantInit(child);
    if (!m_source) return CO_E_OBJNOTCONNECTED;
    // When focus is elsewhere the answer is S_FALSE and the child stays VT_EMPTY.
    if (GetFocus() != m_source->AccessibleWindow()) return S_FALSE;
    const std::vector<clAccessibleEntry> entries = m_source->AccessibleEntries();
    child->vt = VT_I4;
    child->lVal = CHILDID_SELF;
    // The last focused entry wins, turned into a 1-based id. For example, if only entry 1 is
    // focused, the answer is 2. With no focused entry the window itself is reported.
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].focused) child->lVal = static_cast<long>(i + 1);
    return S_OK;
}

HRESULT clGroupAccessible::get_accSelection(VARIANT* children) {
    if (!children) return E_POINTER;
    VariantInit(children);
    // No selection is reported while connected.
    return m_source ? S_FALSE : CO_E_OBJNOTCONNECTED;
}

HRESULT clGroupAccessible::get_accDefaultAction(VARIANT child, BSTR* action) {
    if (!action) return E_POINTER;
    *action = nullptr;
    const clResolvedChild resolved = Resolve(child);
    if (FAILED(resolved.hr)) return resolved.hr;
    const clAccessibleEntry* entry = resolved.Entry();
    // The list itself has no default action; only items can be opened.
    if (!entry) return S_FALSE;
    *action = MakeBstr(Translate("Open"));
    return S_OK;
}

HRESULT clGroupAccessible::accSelect(long flags, VARIANT child) {
    const clResolvedChild resolved = Resolve(child);
    if (FAILED(resolved.hr)) return resolved.hr;
    const clAccessibleEntry* entry = resolved.Entry();
    // Only taking focus is honoured. Any other flag, or the list as target, gives
    // DISP_E_MEMBERNOTFOUND.
    if (!entry || !(flags & SELFLAG_TAKEFOCUS)) return DISP_E_MEMBERNOTFOUND;
    return m_source->AccessibleFocus(resolved.index) ? S_OK : E_FAIL;
}

HRESULT clGroupAccessible::accLocation(long* left, long* top, long* width, long* height, VARIANT child) {
    if (!left || !top || !width || !height) return E_POINTER;
    *left = *top = *width = *height = 0;
    const clResolvedChild resolved = Resolve(child);
    if (FAILED(resolved.hr)) return resolved.hr;
    const clAccessibleEntry* entry = resolved.Entry();
    RECT r;
    if (entry) {
        // Entry rectangles are already in screen coordinates; the list uses its window's
        // rectangle.
        r = entry->screen;
    } else if (!GetWindowRect(m_source->AccessibleWindow(), &r)) {
        return E_FAIL;
    }
    *left = r.left;
    *top = r.top;
    *width = r.right - r.left;
    *height = r.bottom - r.top;
    return S_OK;
}

HRESULT clGroupAccessible::accNavigate(long direction, VARIANT start, VARIANT* end) {
    if (!end) return E_POINTER;
    VariantInit(end);
    const clResolvedChild resolved = Resolve(start);
    if (FAILED(resolved.hr)) return resolved.hr;
    const clAccessibleEntry* entry = resolved.Entry();
    const long count =
        static_cast<long>(entry ? resolved.entries.size() : m_source->AccessibleEntries().size());
    long to = 0;
    if (!entry) {
        // From the list, only the first- and last-child directions lead anywhere. With no children
        // both give 0, which becomes S_FALSE.
        if (direction == NAVDIR_FIRSTCHILD) to = count > 0 ? 1 : 0;
        if (direction == NAVDIR_LASTCHILD) to = count;
    } else {
        const long id = start.lVal;
        if (direction == NAVDIR_NEXT || direction == NAVDIR_RIGHT || direction == NAVDIR_DOWN)
            to = id < count ? id + 1 : 0;
        if (direction == NAVDIR_PREVIOUS || direction == NAVDIR_LEFT || direction == NAVDIR_UP)
            to = id > 1 ? id - 1 : 0;
    }
    if (to == 0) return S_FALSE;
    end->vt = VT_I4;
    end->lVal = to;
    return S_OK;
}

HRESULT clGroupAccessible::accHitTest(long left, long top, VARIANT* child) {
    if (!child) return E_POINTER;
    VariantInit(child);
    if (!m_source) return CO_E_OBJNOTCONNECTED;
    const POINT p = {left, top};
    RECT window;
    if (!GetWindowRect(m_source->AccessibleWindow(), &window)) return E_FAIL;
    const std::vector<clAccessibleEntry> entries = m_source->AccessibleEntries();
    // Members of an opened stack stand outside the window; later entries lie on top of earlier ones.
    for (size_t i = entries.size(); i-- > 0;) {
        if (PtInRect(&entries[i].screen, p)) {
            child->vt = VT_I4;
            child->lVal = static_cast<long>(i + 1);
            return S_OK;
        }
    }
    // A point outside every entry and outside the window gives S_FALSE and leaves the child
    // VT_EMPTY.
    if (!PtInRect(&window, p)) return S_FALSE;
    child->vt = VT_I4;
    child->lVal = CHILDID_SELF;
    return S_OK;
}

HRESULT clGroupAccessible::accDoDefaultAction(VARIANT child) {
    const clResolvedChild resolved = Resolve(child);
    if (FAILED(resolved.hr)) return resolved.hr;
    const clAccessibleEntry* entry = resolved.Entry();
    if (!entry) return DISP_E_MEMBERNOTFOUND;
    // resolved.index is 0-based, which is what the source expects.
    return m_source->AccessibleDoDefault(resolved.index) ? S_OK : E_FAIL;
}

HRESULT clGroupAccessible::put_accName(VARIANT, BSTR) {
    // Names and values cannot be set; these setters report E_NOTIMPL while connected.
    return m_source ? E_NOTIMPL : CO_E_OBJNOTCONNECTED;
}
HRESULT clGroupAccessible::put_accValue(VARIANT, BSTR) {
    return m_source ? E_NOTIMPL : CO_E_OBJNOTCONNECTED;
}
