// The code pages text moves between: the process's own (UTF-8 where the system honours the manifest's
// request, Windows 10 1903 and later; the system's ANSI code page elsewhere) and the legacy one that
// files written by older versions, and the shipped language files, are in.
#pragma once
#include <string>

constexpr unsigned kUtf8CodePage = 65001;

// The code page the program's own strings are in (what the ANSI functions take and give).
unsigned ProcessCodePage();
// The system's ANSI code page as configured for the system locale, whatever the process asked for;
// 1252 when the system names none (locales with Unicode text only).
unsigned LegacyCodePage();

// True when text is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsValidUtf8(const std::string& text);

// The text converted from one code page into another; unchanged when both are the same. Bytes the
// source code page does not define become the target's replacement character; false in ok only when
// nothing could be converted.
std::string ConvertCodePage(const std::string& text, unsigned from, unsigned to, bool* ok = nullptr);

// Text from a file that may be in UTF-8 or in the legacy code page, in the process code page: taken as
// UTF-8 when it is valid UTF-8, otherwise as legacy text.
std::string TextInProcessCodePage(const std::string& bytes, unsigned legacy, unsigned process);
