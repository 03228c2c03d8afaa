/*
 * Reads the process and system legacy code pages and converts text between code pages through
 * UTF-16. TextInProcessCodePage ties these together: bytes that validate as UTF-8 are read as
 * UTF-8, anything else as the legacy page, and either is converted to the process page.
 */
#include "core/CodePages.h"

#include <windows.h>

unsigned ProcessCodePage() {
    return GetACP();
}

unsigned LegacyCodePage() {
    DWORD codePage = 0;
    // The system locale by name: older Wine refuses LOCALE_NAME_SYSTEM_DEFAULT itself.
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    if (GetSystemDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH) > 0)
        GetLocaleInfoEx(name, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                        reinterpret_cast<LPWSTR>(&codePage), sizeof(codePage) / sizeof(wchar_t));
    // The older locale-id call is tried when the name lookup failed or gave no page; a result of
    // CP_ACP or UTF-8 is then replaced by 1252 on return.
    if (codePage == 0)
        GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                       reinterpret_cast<LPWSTR>(&codePage), sizeof(codePage) / sizeof(wchar_t));
    // CP_ACP here would mean "whatever the process uses", which is exactly what this must not be.
    return codePage == CP_ACP || codePage == kUtf8CodePage ? 1252 : codePage;
}

// A strict check: lead bytes 0xC0, 0xC1 and 0xF5 upward are refused, as are overlong three- and
// four-byte forms, surrogates and values past 0x10FFFF; two-byte overlongs never pass the 0xC2
// lower bound.
bool IsValidUtf8(const std::string& text) {
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t extra;
        unsigned value;
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            value = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            value = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            value = c & 0x07;
        } else {
            return false;
        }
        // Refuses a sequence cut short: with n 3, i 1 and a three-byte lead (extra 2), n - i is 2,
        // so only one byte follows the lead and the text is invalid.
        if (n - i <= extra) return false;
        for (size_t k = 1; k <= extra; ++k) {
            const unsigned char t = static_cast<unsigned char>(text[i + k]);
            if ((t & 0xC0) != 0x80) return false;
            value = (value << 6) | (t & 0x3F);
        }
        // E0 80 80 decodes to 0, below 0x800, so this overlong form is refused.
        if ((extra == 2 && value < 0x800) || (extra == 3 && value < 0x10000)) return false;
        if ((value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) return false;
        i += extra + 1;
    }
    return true;
}

std::string ConvertCodePage(const std::string& text, unsigned from, unsigned to, bool* ok) {
    if (ok) *ok = true;
    // Empty text or equal pages come back unchanged with ok true; any failed step below returns
    // the input as it is with ok false.
    if (text.empty() || from == to) return text;
    const int length = static_cast<int>(text.size());
    const int wideLength = MultiByteToWideChar(from, 0, text.data(), length, nullptr, 0);
    if (wideLength <= 0) {
        if (ok) *ok = false;
        return text;
    }
    // The first call only sizes, the second fills; lengths are passed explicitly, so no terminator
    // is converted or counted.
    std::wstring wide(static_cast<size_t>(wideLength), L'\0');
    MultiByteToWideChar(from, 0, text.data(), length, &wide[0], wideLength);
    const int outLength = WideCharToMultiByte(to, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
    if (outLength <= 0) {
        if (ok) *ok = false;
        return text;
    }
    std::string out(static_cast<size_t>(outLength), '\0');
    WideCharToMultiByte(to, 0, wide.data(), wideLength, &out[0], outLength, nullptr, nullptr);
    return out;
}

std::string TextInProcessCodePage(const std::string& bytes, unsigned legacy, unsigned process) {
    return ConvertCodePage(bytes, IsValidUtf8(bytes) ? kUtf8CodePage : legacy, process);
}
