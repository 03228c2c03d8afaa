// A drag source for the end-to-end tests: offers files and shell objects the way Explorer does (the
// shell's own data object) or plain text only, and starts a real OLE drag when the left button goes
// down on its small window.
//   dragsource shortcut <lnk path> <target>          writes a shortcut file
//   dragsource drag <x> <y> <seconds> <object>...    objects: file or folder paths, ::computer,
//                                                    ::controls, ::bin
//   dragsource text <x> <y> <seconds> <text>         offers CF_TEXT only
// The drag modes show a 40 x 40 window at (x, y), print "ready", and after the drag print
// "dropped <effect>" or "cancelled"; after <seconds> without a press they end with exit code 3.
#include <windows.h>
#include <ole2.h>
#include <shlobj.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Sizes the buffer by a first call with -1, so n counts the terminating null, then trims that
// null. For "abc", n is 4, the buffer holds 4 characters and the result keeps 3. On failure, n is
// 0 and the result is empty.
std::wstring Wide(const char* s) {
    int n = MultiByteToWideChar(CP_ACP, 0, s, -1, nullptr, 0);
    std::wstring w(n > 0 ? n : 1, L'\0');
    MultiByteToWideChar(CP_ACP, 0, s, -1, &w[0], n);
    w.resize(n > 0 ? n - 1 : 0);
    return w;
}

int MakeShortcut(const char* lnk, const char* target) {
    IShellLinkA* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<void**>(&link))))
        return 2;
    IPersistFile* file = nullptr;
    HRESULT hr = link->SetPath(target);
    if (SUCCEEDED(hr)) hr = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
    if (SUCCEEDED(hr)) {
        hr = file->Save(Wide(lnk).c_str(), TRUE);
        file->Release();
    }
    link->Release();
    return SUCCEEDED(hr) ? 0 : 2;
}

// AddRef and Release return constants and never delete. The object lives on the stack of
// SourceProc, which works because DoDragDrop returns before that frame ends.
class DropSource : public IDropSource {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDropSource)) {
            *out = this;
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    // Escape cancels the drag. Letting go of the left button drops. While the button stays down,
    // the drag goes on.
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD keys) override {
        if (escape) return DRAGDROP_S_CANCEL;
        return (keys & MK_LBUTTON) ? S_OK : DRAGDROP_S_DROP;
    }
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
};

// Text as a browser offers it when nothing else is selected: CF_TEXT and nothing more.
class TextData : public IDataObject {
public:
    // Like DropSource, this object does no reference counting. main keeps its one instance in a
    // function static, so it outlives the drag and anyone still holding it.
    explicit TextData(const std::string& text) : m_text(text) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDataObject)) {
            *out = this;
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    // Each call allocates a fresh global block holding the text and its null, so "hi" takes 3
    // bytes. pUnkForRelease is null, so the receiver owns the block and frees it.
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* f, STGMEDIUM* m) override {
        if (QueryGetData(f) != S_OK) return DV_E_FORMATETC;
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, m_text.size() + 1);
        std::memcpy(GlobalLock(h), m_text.c_str(), m_text.size() + 1);
        GlobalUnlock(h);
        m->tymed = TYMED_HGLOBAL;
        m->hGlobal = h;
        m->pUnkForRelease = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    // Only the clipboard format and the HGLOBAL bit of tymed are checked. The aspect and lindex
    // are not checked, and a null FORMATETC is refused.
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* f) override {
        return f && f->cfFormat == CF_TEXT && (f->tymed & TYMED_HGLOBAL) ? S_OK : DV_E_FORMATETC;
    }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
        if (out) out->ptd = nullptr;
        return DATA_S_SAMEFORMATETC;
    }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    // Lists the one format GetData serves. lindex -1 asks for the whole data.
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override {
        if (direction != DATADIR_GET) return E_NOTIMPL;
        FORMATETC f = {CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        return SHCreateStdEnumFmtEtc(1, &f, out);
    }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

private:
    std::string m_text;
};

// The three "::" names map to special-folder locations, and anything else is parsed as a path. The
// result is null when neither succeeds. Any list returned is absolute and must be freed with
// ILFree.
LPITEMIDLIST ObjectList(const char* name) {
    LPITEMIDLIST list = nullptr;
    int csidl = -1;
    if (std::strcmp(name, "::computer") == 0)
        csidl = CSIDL_DRIVES;
    else if (std::strcmp(name, "::controls") == 0)
        csidl = CSIDL_CONTROLS;
    else if (std::strcmp(name, "::bin") == 0)
        csidl = CSIDL_BITBUCKET;
    if (csidl >= 0) {
        SHGetFolderLocation(nullptr, csidl, nullptr, 0, &list);
        return list;
    }
    SHParseDisplayName(Wide(name).c_str(), nullptr, &list, 0, nullptr);
    return list;
}

// The shell's data object for the objects: from their common folder when they share one (as Explorer
// makes it), else from the desktop with absolute lists.
IDataObject* ShellData(const std::vector<LPITEMIDLIST>& lists) {
    // lists[0] is read unconditionally, so at least one list is required. main guarantees this,
    // since "drag" needs one object.
    bool sameParent = true;
    // An object directly under the desktop, such as ::computer, leaves an empty list here. Only
    // its terminator remains, with cb 0.
    LPITEMIDLIST parent = ILClone(lists[0]);
    ILRemoveLastID(parent);
    // The loop stops at the first object whose parent differs from the first object's.
    for (size_t i = 1; i < lists.size() && sameParent; ++i) {
        LPITEMIDLIST other = ILClone(lists[i]);
        ILRemoveLastID(other);
        sameParent = ILIsEqual(parent, other);
        ILFree(other);
    }
    IDataObject* data = nullptr;
    if (sameParent) {
        IShellFolder* desktop = nullptr;
        IShellFolder* folder = nullptr;
        SHGetDesktopFolder(&desktop);
        // An empty parent is the desktop itself. That folder is used directly, with its own
        // reference.
        if (parent->mkid.cb == 0) {
            folder = desktop;
            folder->AddRef();
        } else {
            desktop->BindToObject(parent, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&folder));
        }
        std::vector<LPCITEMIDLIST> children;
        // ILFindLastID points into each absolute list rather than copying. The lists must
        // therefore stay alive while the data object is built; main frees them only after the
        // drag.
        for (LPITEMIDLIST l : lists)
            children.push_back(ILFindLastID(l));
        // If binding failed, folder is null and data stays null, which main reports as exit code
        // 2.
        if (folder) {
            folder->GetUIObjectOf(nullptr, static_cast<UINT>(children.size()), children.data(),
                                  IID_IDataObject, nullptr, reinterpret_cast<void**>(&data));
            folder->Release();
        }
        desktop->Release();
        std::fprintf(stderr, "data from the common folder\n");
    } else {
        // A null parent tells SHCreateDataObject that the lists are absolute, relative to the
        // desktop.
        std::vector<LPCITEMIDLIST> absolute(lists.begin(), lists.end());
        SHCreateDataObject(nullptr, static_cast<UINT>(absolute.size()), absolute.data(), nullptr,
                           IID_IDataObject, reinterpret_cast<void**>(&data));
        std::fprintf(stderr, "data from the desktop\n");
    }
    ILFree(parent);
    return data;
}

// Set by main before RunDrag and read by the window procedure. g_result stays 3 unless a press
// starts a drag.
IDataObject* g_data = nullptr;
int g_result = 3;

LRESULT CALLBACK SourceProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_LBUTTONDOWN: {
        DropSource source;
        DWORD effect = DROPEFFECT_NONE;
        // DoDragDrop runs its own loop and returns only after a drop or a cancel. The effect is
        // printed as its numeric value, so a copy prints "dropped 1".
        HRESULT hr =
            DoDragDrop(g_data, &source, DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK, &effect);
        if (hr == DRAGDROP_S_DROP)
            std::printf("dropped %lu\n", static_cast<unsigned long>(effect));
        else
            std::printf("cancelled\n");
        std::fflush(stdout);
        // Both a drop and a cancel count as success. Only the timeout keeps 3.
        g_result = 0;
        DestroyWindow(hwnd);
        return 0;
    }
    // The timer set in RunDrag is the only timer. Destroying the window ends the message loop.
    case WM_TIMER:
        DestroyWindow(hwnd);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        HBRUSH brush = CreateSolidBrush(RGB(200, 60, 40));
        FillRect(dc, &ps.rcPaint, brush);
        DeleteObject(brush);
        EndPaint(hwnd, &ps);
        return 0;
    }
    // The quit message makes GetMessageA return 0, which ends RunDrag's loop.
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

int RunDrag(int x, int y, int seconds) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = &SourceProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = "TessalyDragSource";
    // Registered once per run, since each mode calls RunDrag at most once.
    RegisterClassA(&wc);
    // A borderless popup makes the whole 40 x 40 square client area. The topmost style keeps it
    // above other windows, and the tool-window style keeps it off the taskbar.
    HWND hwnd = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, wc.lpszClassName, "dragsource", WS_POPUP, x,
                                y, 40, 40, nullptr, nullptr, wc.hInstance, nullptr);
    // Shown without activation, so focus stays where it was.
    ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    UpdateWindow(hwnd);
    // seconds is in seconds and the timer in milliseconds, so 5 becomes 5000. A non-numeric
    // argument parses as 0.
    SetTimer(hwnd, 1, seconds * 1000, nullptr);
    // Printed only once the window is painted, and flushed so a reader on a pipe sees it at once.
    std::printf("ready\n");
    std::fflush(stdout);
    MSG msg;
    // The loop ends on WM_QUIT (0) or an error (-1).
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return g_result;
}

} // namespace

int main(int argc, char** argv) {
    // OLE is initialised for every mode, because CoCreateInstance and DoDragDrop both need it.
    OleInitialize(nullptr);
    int result = 1;
    if (argc == 4 && std::strcmp(argv[1], "shortcut") == 0) {
        result = MakeShortcut(argv[2], argv[3]);
    } else if (argc >= 6 && std::strcmp(argv[1], "drag") == 0) {
        std::vector<LPITEMIDLIST> lists;
        // Objects start at argv[5]. A single unresolved object stops the run with exit code 2.
        for (int i = 5; i < argc; ++i) {
            LPITEMIDLIST l = ObjectList(argv[i]);
            if (!l) {
                std::fprintf(stderr, "no shell object for %s\n", argv[i]);
                return 2;
            }
            lists.push_back(l);
        }
        g_data = ShellData(lists);
        if (!g_data) {
            std::fprintf(stderr, "the shell made no data object\n");
            return 2;
        }
        result = RunDrag(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]));
        // Released only after RunDrag returns, when the drag has finished.
        g_data->Release();
        for (LPITEMIDLIST l : lists)
            ILFree(l);
    } else if (argc == 6 && std::strcmp(argv[1], "text") == 0) {
        // Static, so the object outlives the drag. The constructor copies argv[5] into it.
        static TextData text(argv[5]);
        g_data = &text;
        result = RunDrag(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]));
    } else {
        std::fprintf(stderr, "usage: see the comment at the top of dragsource.cpp\n");
    }
    OleUninitialize();
    return result;
}
