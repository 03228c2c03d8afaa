#include <gtest/gtest.h>

#include <windows.h>
#include <gdiplus.h>
#include <ole2.h>

// GDI+ and OLE are up for the whole run, as they are for the whole life of the program.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    OleInitialize(nullptr);
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    int result = RUN_ALL_TESTS();
    Gdiplus::GdiplusShutdown(token);
    OleUninitialize();
    return result;
}
