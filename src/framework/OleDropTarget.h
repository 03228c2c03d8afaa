// Base for OLE drop targets: implements IDropTarget and forwards to virtual handlers.
#pragma once
#include <windows.h>
#include <ole2.h>

class COleDropTarget : public IDropTarget {
public:
    COleDropTarget() = default;
    virtual ~COleDropTarget();

    bool Register(HWND hwnd);
    void Revoke();
    HWND GetWindow() const { return m_hWnd; }

    // Points are in client coordinates of the registered window.
    virtual DWORD OnDragEnter(IDataObject* data, DWORD keyState, POINT pt) { return DROPEFFECT_NONE; }
    virtual DWORD OnDragOver(IDataObject* data, DWORD keyState, POINT pt) { return DROPEFFECT_NONE; }
    virtual bool OnDrop(IDataObject* data, DWORD effect, POINT pt) { return false; }
    virtual void OnDragLeave() {}

    // IUnknown: the object is owned by its window class, not by reference counts.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&m_refs); }
    ULONG STDMETHODCALLTYPE Release() override { return InterlockedDecrement(&m_refs); }
    // IDropTarget
    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keyState, POINTL pt, DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragOver(DWORD keyState, POINTL pt, DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragLeave() override;
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keyState, POINTL pt, DWORD* effect) override;

private:
    POINT ToClient(POINTL pt) const;
    HWND m_hWnd = nullptr;
    IDataObject* m_current = nullptr;
    LONG m_refs = 1;
};
