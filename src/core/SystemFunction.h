// Functions of system libraries that only some Windows versions have, looked up at run time so the
// program still starts on the versions without them.
#pragma once
#include "core/DllSearch.h"

#include <windows.h>

// The function name exports from module (loaded from System32 when the process has not yet), or null when
// this Windows lacks the module or the function.
template <class Fn> Fn SystemFunction(const char* module, const char* name) {
    HMODULE handle = GetModuleHandleA(module);
    if (!handle) handle = LoadSystemLibrary(module);
    return handle ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(handle, name))) : nullptr;
}
