// Lengths are kept in 96-DPI units (settings, the store, the layouts' own measures) and become pixels
// only for a given DPI.
#pragma once
#include <windows.h>

constexpr unsigned kBaseDpi = 96;
// What a child window gets after its top-level window moved to a monitor of another DPI (Windows 10 1703
// and later; the headers of older SDKs lack the name).
constexpr unsigned kDpiChangedAfterParent = 0x02E3;

// A length in 96-DPI units as pixels at dpi, rounded to the nearest pixel (halves away from zero).
int ScaleLength(int length96, unsigned dpi);
// The same without rounding, for positions computed in floating point.
double ScaleLength(double length96, unsigned dpi);
// Pixels at dpi back in 96-DPI units, rounded the same way.
int UnscaleLength(int pixels, unsigned dpi);

// The DPI the system gives programs that are aware of a single DPI (the LogPixels setting).
unsigned SystemDpi();
// The DPI of one monitor where the system tells it (Windows 8.1 and later), else the system DPI.
unsigned MonitorDpi(HMONITOR monitor);
// The DPI a window is drawn at: its own where the system tells it (Windows 10 1607 and later), else its
// monitor's, else the system DPI.
unsigned WindowDpi(HWND window);
