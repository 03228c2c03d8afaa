// Conversions between the program's ANSI strings and the wide strings GDI+ and the shell take.
#pragma once
#include <string>

// The text in the system's ANSI code page as UTF-16; empty when it cannot be converted.
std::wstring ToWide(const std::string& text);
// The reverse; empty for a null or unconvertible text.
std::string ToAnsi(const wchar_t* text);
