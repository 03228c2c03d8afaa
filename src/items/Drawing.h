// Small drawing helpers shared by the item, stack, hint and drag windows and by the layouts.
#pragma once
#include <windows.h>
#include <gdiplus.h>
#include <cstdint>

class clBitmap;

// The GDI+ colour (alpha, red, green, blue) of a Windows colour value 0x00BBGGRR.
Gdiplus::Color MakeArgb(int alpha, uint32_t color);

// Adds the closed outline of a rectangle with quarter-circle corners of radius r to path.
void AddRoundRectPath(Gdiplus::GraphicsPath& path, float x, float y, float w, float h, float r);

// A rectangle with quarter-circle corners of radius r; filled with brush (when given), then outlined with
// pen.
void DrawRoundRect(Gdiplus::Graphics& g, Gdiplus::Pen* pen, float x, float y, float w, float h, float r,
                   Gdiplus::Brush* brush = nullptr);

// Pushes the picture to the layered window at its current place and size, with per-pixel alpha
// and the constant alpha on top.
void UpdateLayered(HWND wnd, const clBitmap& bitmap, int alpha);

// Sets every pixel of a 32-bit ARGB GDI+ bitmap to one value.
void FillBitmap(Gdiplus::Bitmap* bitmap, Gdiplus::ARGB value);
