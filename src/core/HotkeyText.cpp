/*
 * Turns hotkey text into a clHotkey and back. ParseHotkey trims the text and splits it at every
 * '+'. Each part before the last must name a modifier from kModifiers, and the last part goes to
 * KeyOf, which knows letters, digits, F1 to F24 and the names in kNamedKeys. FormatHotkey walks
 * the same two tables, so what it writes ParseHotkey reads back.
 */
#include "core/HotkeyText.h"

#include <cctype>
#include <vector>

namespace {

struct NamedKey {
    const char* name;
    UINT key;
};

const NamedKey kNamedKeys[] = {
    {"Space", VK_SPACE},   {"Home", VK_HOME},    {"End", VK_END},        {"Insert", VK_INSERT},
    {"Delete", VK_DELETE}, {"PageUp", VK_PRIOR}, {"PageDown", VK_NEXT},  {"Left", VK_LEFT},
    {"Right", VK_RIGHT},   {"Up", VK_UP},        {"Down", VK_DOWN},      {"Pause", VK_PAUSE},
    {"Tab", VK_TAB},       {"Enter", VK_RETURN}, {"Backspace", VK_BACK}, {"Escape", VK_ESCAPE},
};

struct NamedModifier {
    const char* name;
    UINT modifier;
};

// FormatHotkey writes modifiers in this order.
const NamedModifier kModifiers[] = {
    {"Win", MOD_WIN},
    {"Ctrl", MOD_CONTROL},
    {"Alt", MOD_ALT},
    {"Shift", MOD_SHIFT},
};

std::string Trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a])))
        ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1])))
        --b;
    return s.substr(a, b - a);
}

// True only when both strings have the same length and match letter for letter, ignoring ASCII
// case: "ctrl" matches "Ctrl", "Ctr" does not.
bool SameText(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return i == a.size() && !b[i];
}

// The key a part names; 0 for none.
UINT KeyOf(const std::string& part) {
    // One character: "g" and "G" both give 'G', which is that letter's virtual-key code, and
    // digits give '0' to '9'. A lone "F" is handled here as a letter.
    if (part.size() == 1) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(part[0])));
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return static_cast<UINT>(c);
        return 0;
    }
    // F followed by one or two digits: "F9" gives n 9 and VK_F1 + 8, while "F0", "F25" and "Fx"
    // give 0.
    if ((part[0] == 'F' || part[0] == 'f') && part.size() <= 3) {
        int n = 0;
        for (size_t i = 1; i < part.size(); ++i) {
            if (!std::isdigit(static_cast<unsigned char>(part[i]))) return 0;
            n = n * 10 + (part[i] - '0');
        }
        if (n >= 1 && n <= 24) return static_cast<UINT>(VK_F1 + n - 1);
        return 0;
    }
    for (const NamedKey& k : kNamedKeys)
        if (SameText(part, k.name)) return k.key;
    return 0;
}

bool IsFunctionKey(UINT key) {
    return key >= VK_F1 && key <= VK_F24;
}

} // namespace

bool ParseHotkey(const std::string& text, clHotkey& hotkey) {
    hotkey = clHotkey();
    const std::string all = Trim(text);
    if (all.empty() || SameText(all, "off")) return true;
    std::vector<std::string> parts;
    size_t start = 0;
    // Splits at every '+', so "Ctrl++" gives "Ctrl", "" and "", and the loop below refuses the
    // empty part.
    for (;;) {
        const size_t plus = all.find('+', start);
        parts.push_back(
            Trim(all.substr(start, plus == std::string::npos ? std::string::npos : plus - start)));
        if (plus == std::string::npos) break;
        start = plus + 1;
    }
    clHotkey parsed;
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        if (part.empty()) return false;
        UINT modifier = 0;
        for (const NamedModifier& m : kModifiers)
            if (SameText(part, m.name)) modifier = m.modifier;
        // A modifier name counts as a modifier only before the last part. "Ctrl" alone reaches
        // KeyOf, which knows no key of that name, so it fails.
        if (modifier && i + 1 < parts.size()) {
            if (parsed.modifiers & modifier) return false;
            parsed.modifiers |= modifier;
            continue;
        }
        if (i + 1 != parts.size()) return false; // a key before the end
        parsed.key = KeyOf(part);
        if (!parsed.key) return false;
    }
    // Shift alone is not enough: "Shift+A" fails, while "Shift+F9" and "Alt+A" pass.
    if (!IsFunctionKey(parsed.key) && !(parsed.modifiers & (MOD_WIN | MOD_CONTROL | MOD_ALT))) return false;
    // hotkey is overwritten only on success; on every failure it stays the empty hotkey set at the
    // top.
    hotkey = parsed;
    return true;
}

std::string FormatHotkey(const clHotkey& hotkey) {
    if (!hotkey.key) return "off";
    std::string text;
    for (const NamedModifier& m : kModifiers)
        if (hotkey.modifiers & m.modifier) text += std::string(m.name) + "+";
    // Letters and digits are stored as their upper-case character codes, so each is written back
    // as that single character.
    if ((hotkey.key >= 'A' && hotkey.key <= 'Z') || (hotkey.key >= '0' && hotkey.key <= '9')) {
        text += static_cast<char>(hotkey.key);
    } else if (IsFunctionKey(hotkey.key)) {
        text += "F" + std::to_string(hotkey.key - VK_F1 + 1);
    } else {
        for (const NamedKey& k : kNamedKeys)
            if (k.key == hotkey.key) text += k.name;
    }
    return text;
}
