#include "core/DpiScale.h"
#include "core/SystemFunction.h"

namespace {

int RoundedQuotient(long long numerator, long long denominator) {
    const long long half = denominator / 2;
    return static_cast<int>(numerator >= 0 ? (numerator + half) / denominator
                                           : -((-numerator + half) / denominator));
}

} // namespace

int ScaleLength(int length96, unsigned dpi) {
    if (dpi == 0) dpi = kBaseDpi;
    return RoundedQuotient(static_cast<long long>(length96) * dpi, kBaseDpi);
}

double ScaleLength(double length96, unsigned dpi) {
    // Exactly the length at the base DPI: a round trip through the product could change the last bit.
    if (dpi == 0 || dpi == kBaseDpi) return length96;
    return length96 * dpi / kBaseDpi;
}

int UnscaleLength(int pixels, unsigned dpi) {
    if (dpi == 0) dpi = kBaseDpi;
    return RoundedQuotient(static_cast<long long>(pixels) * kBaseDpi, dpi);
}

unsigned SystemDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
    if (screen) ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<unsigned>(dpi) : kBaseDpi;
}

unsigned MonitorDpi(HMONITOR monitor) {
    // Looked up at run time: the function is missing before Windows 8.1.
    using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    static const auto getDpi = SystemFunction<GetDpiForMonitorFn>("shcore.dll", "GetDpiForMonitor");
    UINT x = 0, y = 0;
    const int kEffectiveDpi = 0;
    if (monitor && getDpi && SUCCEEDED(getDpi(monitor, kEffectiveDpi, &x, &y)) && x > 0) return x;
    return SystemDpi();
}

unsigned WindowDpi(HWND window) {
    // Looked up at run time: the function is missing before Windows 10 1607.
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    static const auto getDpi = SystemFunction<GetDpiForWindowFn>("user32.dll", "GetDpiForWindow");
    if (!window) return SystemDpi();
    if (getDpi) {
        const UINT dpi = getDpi(window);
        if (dpi > 0) return dpi;
    }
    return MonitorDpi(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST));
}
