// Conversions between the program's ANSI strings and the wide strings GDI+ and the shell take. The ANSI
// strings are in the process code page (CP_ACP): UTF-8 where the system honours the manifest, so they
// agree with what every ANSI function of the system takes and gives.
#pragma once
#include <string>

// The text in the process code page as UTF-16; empty when it cannot be converted.
std::wstring ToWide(const std::string& text);
// The text written into a fixed buffer of `capacity` characters, ended by a NUL; false (and an empty
// buffer) when it does not fit or cannot be converted, so a cut path never names another file.
bool ToWideInto(const std::string& text, wchar_t* out, int capacity);
// The reverse; empty for a null or unconvertible text.
std::string ToAnsi(const wchar_t* text);
