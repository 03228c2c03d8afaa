#include "dialogs/DialogLook.h"

namespace {

// ETDT_ENABLETAB from uxtheme.h: the themed texture plus the tab page background.
const DWORD kEnableTab = 0x00000002 | 0x00000004;

} // namespace

void EnableTabPageTexture(HWND dialog) {
    // Looked up at run time: the theme library may be absent, and then the plain background is right.
    static HMODULE library = LoadLibraryA("uxtheme.dll");
    if (!library) return;
    using EnableFn = HRESULT(WINAPI*)(HWND, DWORD);
    static auto enable = reinterpret_cast<EnableFn>(
        reinterpret_cast<void*>(GetProcAddress(library, "EnableThemeDialogTexture")));
    if (enable) enable(dialog, kEnableTab);
}
