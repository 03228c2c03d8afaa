// Pictures and style folders for the style tests, and reading pixels back from off-screen pictures.
#pragma once
#include "styles/GroupStyle.h"

#include <windows.h>
#include <gdiplus.h>
#include <cstdint>
#include <memory>
#include <string>

class clBitmap;

// Saves a GDI+ bitmap as PNG; false when GDI+ has no PNG encoder or the write fails.
bool SavePng(Gdiplus::Bitmap& bitmap, const std::string& path);
// A w x h picture of one colour (0xAARRGGBB).
bool WriteSolidPng(const std::string& path, int w, int h, Gdiplus::ARGB color);
// A nine-slice test picture: opaque corners, edges and centre in three colours, borders lw, th, rw, bh wide.
std::unique_ptr<Gdiplus::Bitmap> MakeSlicePicture(int w, int h, int lw, int th, int rw, int bh,
                                                  Gdiplus::ARGB corner, Gdiplus::ARGB edge,
                                                  Gdiplus::ARGB centre);
// A style whose skin borders are left, top, right and bottom image pixels.
clGroupStyle StyleWithBorders(int left, int top, int right, int bottom);
// Makes <stylesFolder>\<kindFolder>\<name>\ with style.ini holding ini and, when image is not empty, a small
// picture file of that name. Returns the style folder with its trailing backslash.
std::string MakeStyleFolder(const std::string& stylesFolder, const std::string& kindFolder,
                            const std::string& name, const std::string& ini,
                            const std::string& image = "bg.png");

// The premultiplied pixel at (x, y) counted from the top, as 0xAARRGGBB.
uint32_t ReadPixel(const clBitmap& b, int x, int y);
inline int Alpha(uint32_t argb) {
    return argb >> 24;
}
inline int Red(uint32_t argb) {
    return (argb >> 16) & 255;
}
inline int Green(uint32_t argb) {
    return (argb >> 8) & 255;
}
inline int Blue(uint32_t argb) {
    return argb & 255;
}
