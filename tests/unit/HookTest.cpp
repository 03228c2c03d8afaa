/*
 * Loads the hook library, finds its posting function, and checks which of four low-level mouse
 * messages turn into messages posted to a window, and with what wheel distance.
 */
#include "TestUtil.h"

#include <gtest/gtest.h>

#include <windows.h>

// The hook library's posting: what one low-level mouse event becomes for the main window.
TEST(MouseHook, PostsWheelDistanceAndPresses) {
    HMODULE lib = LoadLibraryA((OutFolder() + "\\TessalyHook.dll").c_str());
    ASSERT_NE(lib, nullptr);
    ASSERT_NE(GetProcAddress(lib, "InstallMouseHook"), nullptr);
    using PostFn = void (*)(HWND, UINT, DWORD, POINT);
    auto post = reinterpret_cast<PostFn>(reinterpret_cast<void*>(GetProcAddress(lib, "PostHookMessage")));
    ASSERT_NE(post, nullptr);

    // A message-only window gives the posts a queue to land in without anything appearing on
    // screen.
    HWND target = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(target, nullptr);
    const POINT nowhere = {-30000, -30000};
    // The wheel distance rides in the high word of the event's data, so -240 is cut to 16 bits
    // before the shift.
    post(target, WM_MOUSEWHEEL, static_cast<DWORD>(static_cast<WORD>(-240)) << 16, nowhere);
    post(target, WM_MOUSEMOVE, 0, nowhere);
    post(target, WM_RBUTTONDOWN, 0, nowhere);
    post(target, WM_LBUTTONUP, 0, nowhere);

    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, target, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, 0x0402u);
    // The posted message carries the distance back in the low word of wParam, signed.
    EXPECT_EQ(static_cast<short>(LOWORD(msg.wParam)), -240);
    ASSERT_TRUE(PeekMessageA(&msg, target, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, 0x0403u) << "moves and releases post nothing";
    EXPECT_FALSE(PeekMessageA(&msg, target, 0, 0, PM_REMOVE));
    DestroyWindow(target);
    FreeLibrary(lib);
}
