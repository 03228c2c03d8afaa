/*
 * Converts between ANSI-code-page std::string and UTF-16 with MultiByteToWideChar and
 * WideCharToMultiByte, giving an empty result when a conversion fails.
 */
#include "core/WideText.h"

#include <windows.h>

std::wstring ToWide(const std::string& text) {
    if (text.empty()) return std::wstring();
    // The first call only sizes the result; the length is passed, so embedded NULs are converted
    // and then cut below.
    const int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (n <= 0) return std::wstring();
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &wide[0], n);
    // Text read from files may hold a NUL; the shell and GDI+ read only up to it anyway.
    return wide.substr(0, wide.find(L'\0'));
}

bool ToWideInto(const std::string& text, wchar_t* out, int capacity) {
    if (!out || capacity <= 0) return false;
    out[0] = 0;
    // Text of capacity bytes or more is refused; on every failure out holds an empty string.
    if (static_cast<int>(text.size()) >= capacity) return false;
    if (MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, out, capacity) > 0) return true;
    out[0] = 0;
    return false;
}

std::string ToAnsi(const wchar_t* text) {
    if (!text) return std::string();
    const int n = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 0) return std::string();
    std::string ansi(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, text, -1, &ansi[0], n, nullptr, nullptr);
    // With length -1, n counted the terminator; dropping it leaves just the text.
    ansi.resize(static_cast<size_t>(n - 1));
    return ansi;
}
