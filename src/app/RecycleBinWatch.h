// The shell's change notifications that may turn the recycle bin from empty to full or back, posted to a
// window, so the bin items follow the bin's state without asking it on a timer.
#pragma once
#include <windows.h>

class clRecycleBinWatch {
public:
    // Notifications come to window as message; see TakeNotification.
    clRecycleBinWatch(HWND window, UINT message);
    ~clRecycleBinWatch();
    clRecycleBinWatch(const clRecycleBinWatch&) = delete;
    clRecycleBinWatch& operator=(const clRecycleBinWatch&) = delete;

    // Whether the shell took at least one of the registrations.
    bool IsWatching() const { return m_bin != 0 || m_deletes != 0; }
    // Releases what the shell handed over with a notification message (wParam, lParam); returns its event.
    static LONG TakeNotification(WPARAM wParam, LPARAM lParam);

private:
    ULONG m_bin = 0;
    ULONG m_deletes = 0;
};

// After a change the bin's items are asked this often, this many times: enough for a new state to be
// seen, to last past the items' settle time and be taken.
constexpr UINT kBinCheckPeriodMs = 200;
constexpr int kBinCheckCount = 8;
