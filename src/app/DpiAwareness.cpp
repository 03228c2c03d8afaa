#include "app/DpiAwareness.h"

#include "core/SystemFunction.h"

void EnsureDpiAwareness() {
    // Each function exists only from its Windows version on, so each is looked up at run time. A call
    // after the manifest set a level fails without changing it.
    using SetContextFn = BOOL(WINAPI*)(HANDLE);
    if (auto setContext = SystemFunction<SetContextFn>("user32.dll", "SetProcessDpiAwarenessContext")) {
        const HANDLE perMonitorV2 = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4));
        if (setContext(perMonitorV2) || GetLastError() == ERROR_ACCESS_DENIED) return;
    }
    using SetAwarenessFn = HRESULT(WINAPI*)(int);
    if (auto setAwareness = SystemFunction<SetAwarenessFn>("shcore.dll", "SetProcessDpiAwareness")) {
        const int perMonitor = 2;
        const HRESULT hr = setAwareness(perMonitor);
        if (SUCCEEDED(hr) || hr == E_ACCESSDENIED) return;
    }
    SetProcessDPIAware();
}
