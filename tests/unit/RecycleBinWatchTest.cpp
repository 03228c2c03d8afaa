// The recycle bin items follow the bin through the shell's change notifications instead of a timer.
#include "app/RecycleBinWatch.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

#include <shlobj.h>

namespace {

const UINT kChanged = WM_APP + 7;
int g_notifications = 0;

// The watch's messages may be posted or sent; each one is taken as the main window does.
LRESULT CALLBACK CountingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == kChanged) {
        clRecycleBinWatch::TakeNotification(wParam, lParam);
        ++g_notifications;
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// The messages that came since the last count, waiting up to the limit for posted ones.
int CountNotifications(DWORD limitMs) {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < limitMs) {
        PumpMessages();
        Sleep(5);
    }
    const int count = g_notifications;
    g_notifications = 0;
    return count;
}

struct BinWatch : testing::Test {
    HWND window = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    BinWatch() { SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingProc)); }
    ~BinWatch() override { DestroyWindow(window); }
};

} // namespace

TEST_F(BinWatch, DeletionsAndBinChangesAnnouncedByTheShellArrive) {
    TempDir dir;
    const std::string gone = dir.File("gone.txt");
    struct Case {
        const char* name;
        LONG event;
        const char* path;
    };
    const Case cases[] = {
        {"a file deleted (it may have gone to the bin)", SHCNE_DELETE, gone.c_str()},
        {"a folder deleted", SHCNE_RMDIR, dir.Path().c_str()},
    };
    clRecycleBinWatch watch(window, kChanged);
    ASSERT_TRUE(watch.IsWatching());
    g_notifications = 0;
    for (const Case& c : cases) {
        SHChangeNotify(c.event, SHCNF_PATHA | SHCNF_FLUSH, c.path, nullptr);
        EXPECT_GE(CountNotifications(300), 1) << c.name;
    }
    // Whatever the shell says about the bin itself (emptied, an item restored).
    PIDLIST_ABSOLUTE bin = nullptr;
    ASSERT_TRUE(SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_BITBUCKET, &bin)));
    SHChangeNotify(SHCNE_UPDATEDIR, SHCNF_IDLIST | SHCNF_FLUSH, bin, nullptr);
    CoTaskMemFree(bin);
    EXPECT_GE(CountNotifications(300), 1) << "the bin updated";
}

TEST_F(BinWatch, OtherChangesAndEndedWatchesStayQuiet) {
    TempDir dir;
    const std::string made = dir.File("made.txt");
    g_notifications = 0;
    {
        clRecycleBinWatch watch(window, kChanged);
        ASSERT_TRUE(watch.IsWatching());
        // A file created or changed somewhere is no reason to ask the bin.
        SHChangeNotify(SHCNE_CREATE, SHCNF_PATHA | SHCNF_FLUSH, made.c_str(), nullptr);
        SHChangeNotify(SHCNE_UPDATEITEM, SHCNF_PATHA | SHCNF_FLUSH, made.c_str(), nullptr);
        EXPECT_EQ(CountNotifications(300), 0);
    }
    SHChangeNotify(SHCNE_DELETE, SHCNF_PATHA | SHCNF_FLUSH, made.c_str(), nullptr);
    EXPECT_EQ(CountNotifications(300), 0) << "a watch that ended still reports";
}
