// The global hotkey that gives the keyboard to the group nearest the pointer. A combination another
// program holds is told to the user once per change of the setting; the program runs on without it.
#pragma once
#include "core/HotkeyText.h"

#include <windows.h>
#include <string>

class clKeyboardHotkey {
public:
    enum Result { kOff, kRegistered, kTaken, kUnreadable };

    ~clKeyboardHotkey() { Release(); }

    // Registers the combination the text names for owner (WM_HOTKEY with id kId), replacing the one
    // registered before. The same text as last time changes nothing and answers as last time, with
    // fresh (when given) false.
    Result Apply(HWND owner, const std::string& text, bool* fresh = nullptr);
    void Release();
    // The message for a result that needs one (empty for none), translated.
    static std::string Problem(Result result, const std::string& text);

    static constexpr int kId = 1;

private:
    HWND m_owner = nullptr;
    bool m_registered = false;
    bool m_applied = false;
    std::string m_text;
    Result m_last = kOff;
};
