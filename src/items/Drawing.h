// Small drawing helpers shared by the item, stack, hint and drag windows and by the layouts.
#pragma once
#include <windows.h>
#include <gdiplus.h>
#include <cstdint>
#include <memory>
#include <string>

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

// The picture file at path, decoded only when it is on this machine, has a picture extension and its
// header passes the size checks (core/ImageCheck.h); null otherwise, the refusal named once in the
// debug log. Every picture file Tessaly shows comes through here.
std::unique_ptr<Gdiplus::Bitmap> LoadCheckedPicture(const std::string& path);
