/*
 * Adapts OLE drag and drop to virtual handlers: Register hands the object to RegisterDragDrop,
 * each IDropTarget method converts screen points to client points of that window and masks the
 * handler's effect with the one the source allows. The data object from DragEnter is held until
 * DragLeave, Drop or Revoke, because DragOver is not given it.
 */
#include "framework/OleDropTarget.h"

COleDropTarget::~COleDropTarget() { Revoke(); }

bool COleDropTarget::Register(HWND hwnd) {
    // A second registration is refused while one is active.
    if (m_hWnd) return false;
    if (FAILED(RegisterDragDrop(hwnd, this))) return false;
    m_hWnd = hwnd;
    return true;
}

void COleDropTarget::Revoke() {
    if (!m_hWnd) return;
    RevokeDragDrop(m_hWnd);
    m_hWnd = nullptr;
    if (m_current) {
        m_current->Release();
        m_current = nullptr;
    }
}

HRESULT COleDropTarget::QueryInterface(REFIID riid, void** out) {
    if (!out) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDropTarget)) {
        *out = static_cast<IDropTarget*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

POINT COleDropTarget::ToClient(POINTL pt) const {
    POINT p = {pt.x, pt.y};
    ScreenToClient(m_hWnd, &p);
    return p;
}

HRESULT COleDropTarget::DragEnter(IDataObject* data, DWORD keyState, POINTL pt, DWORD* effect) {
    // A handler returning COPY|MOVE while the source allows only COPY yields COPY.
    if (m_current) m_current->Release();
    m_current = data;
    if (m_current) m_current->AddRef();
    *effect = OnDragEnter(data, keyState, ToClient(pt)) & *effect;
    return S_OK;
}

HRESULT COleDropTarget::DragOver(DWORD keyState, POINTL pt, DWORD* effect) {
    *effect = OnDragOver(m_current, keyState, ToClient(pt)) & *effect;
    return S_OK;
}

HRESULT COleDropTarget::DragLeave() {
    OnDragLeave();
    if (m_current) {
        m_current->Release();
        m_current = nullptr;
    }
    return S_OK;
}

HRESULT COleDropTarget::Drop(IDataObject* data, DWORD keyState, POINTL pt, DWORD* effect) {
    POINT p = ToClient(pt);
    // OnDragOver is asked again with the dropped data; OnDrop runs only when some effect remains,
    // and the source gets DROPEFFECT_NONE when none does or OnDrop fails.
    DWORD allowed = OnDragOver(data, keyState, p) & *effect;
    bool ok = allowed != DROPEFFECT_NONE && OnDrop(data, allowed, p);
    *effect = ok ? allowed : DROPEFFECT_NONE;
    if (m_current) {
        m_current->Release();
        m_current = nullptr;
    }
    return S_OK;
}
