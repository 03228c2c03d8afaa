#include "app/RecycleBinWatch.h"

#include <shlobj.h>

clRecycleBinWatch::clRecycleBinWatch(HWND window, UINT message) {
    const int sources = SHCNRF_ShellLevel | SHCNRF_InterruptLevel | SHCNRF_NewDelivery;
    PIDLIST_ABSOLUTE bin = nullptr;
    if (SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_BITBUCKET, &bin)) && bin) {
        // Emptying the bin, restoring from it, its icon changing.
        const SHChangeNotifyEntry entry = {bin, TRUE};
        m_bin = SHChangeNotifyRegister(window, sources, SHCNE_ALLEVENTS, message, 1, &entry);
        CoTaskMemFree(bin);
    }
    // Files reach the bin by being deleted anywhere, which the bin's own folder does not report. Only
    // what the shell announces counts here: watching every folder's disk changes would cost far more.
    PIDLIST_ABSOLUTE desktop = nullptr;
    if (SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &desktop)) && desktop) {
        const SHChangeNotifyEntry entry = {desktop, TRUE};
        m_deletes =
            SHChangeNotifyRegister(window, SHCNRF_ShellLevel | SHCNRF_NewDelivery,
                                   SHCNE_DELETE | SHCNE_RMDIR | SHCNE_UPDATEIMAGE, message, 1, &entry);
        CoTaskMemFree(desktop);
    }
}

clRecycleBinWatch::~clRecycleBinWatch() {
    if (m_bin) SHChangeNotifyDeregister(m_bin);
    if (m_deletes) SHChangeNotifyDeregister(m_deletes);
}

LONG clRecycleBinWatch::TakeNotification(WPARAM wParam, LPARAM lParam) {
    PIDLIST_ABSOLUTE* pidls = nullptr;
    LONG event = 0;
    HANDLE lock = SHChangeNotification_Lock(reinterpret_cast<HANDLE>(wParam), static_cast<DWORD>(lParam),
                                            &pidls, &event);
    if (lock) SHChangeNotification_Unlock(lock);
    return event;
}
