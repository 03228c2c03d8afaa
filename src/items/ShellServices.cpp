#include "items/ShellServices.h"

#include <windows.h>
#include <shldisp.h>

bool MinimizeAllWindows() {
    IShellDispatch* shell = nullptr;
    if (FAILED(CoCreateInstance(CLSID_Shell, nullptr, CLSCTX_INPROC_SERVER, IID_IShellDispatch,
                                reinterpret_cast<void**>(&shell))) || !shell)
        return false;
    HRESULT hr = shell->MinimizeAll();
    shell->Release();
    return SUCCEEDED(hr);
}
