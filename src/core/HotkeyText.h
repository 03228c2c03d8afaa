// Key combinations as the settings file and the settings window write them: modifiers and one key joined
// by "+", such as "Win+Alt+G" or "Ctrl+Shift+F9"; "off" for none.
#pragma once
#include <windows.h>
#include <string>

struct clHotkey {
    UINT modifiers = 0; // MOD_WIN, MOD_ALT, MOD_CONTROL, MOD_SHIFT
    UINT key = 0;       // a virtual-key code; 0 for none
};

// The hotkey the program starts with.
constexpr const char* kDefaultKeyboardHotkey = "Win+Alt+G";

// Reads a combination (any case, blanks around the parts ignored). "off" and "" give the empty hotkey.
// False for text that names no single key, repeats a modifier or names a letter, digit or other
// typing key without Win, Ctrl or Alt, which would take that key away from every program.
bool ParseHotkey(const std::string& text, clHotkey& hotkey);
// The text ParseHotkey reads back: modifiers in the order Win, Ctrl, Alt, Shift, then the key; "off"
// for the empty hotkey.
std::string FormatHotkey(const clHotkey& hotkey);
