/*
 * Keeps one global hotkey registered for a window, parsed from its settings text. It remembers the
 * last owner, text and result, so applying the same text again neither registers again nor reports
 * afresh. Problem turns a failed result into a translated message.
 */
#include "app/KeyboardHotkey.h"
#include "core/Languages.h"

clKeyboardHotkey::Result clKeyboardHotkey::Apply(HWND owner, const std::string& text, bool* fresh) {
    // m_applied keeps a first call with an empty text and null owner from matching the initial
    // members.
    const bool same = m_applied && owner == m_owner && text == m_text;
    if (fresh) *fresh = !same;
    if (same) return m_last;
    Release();
    m_applied = true;
    m_owner = owner;
    m_text = text;
    clHotkey hotkey;
    if (!ParseHotkey(text, hotkey)) return m_last = kUnreadable;
    // A text that parses but names no key switches the hotkey off, and nothing is registered.
    if (!hotkey.key) return m_last = kOff;
    m_registered = RegisterHotKey(owner, kId, hotkey.modifiers | MOD_NOREPEAT, hotkey.key) != 0;
    return m_last = m_registered ? kRegistered : kTaken;
}

void clKeyboardHotkey::Release() {
    if (m_registered) UnregisterHotKey(m_owner, kId);
    m_registered = false;
}

std::string clKeyboardHotkey::Problem(Result result, const std::string& text) {
    if (result == kTaken)
        return Translate("Another program already uses this keyboard hotkey:") + " " + text + "\r\n" +
               Translate("Choose another one on the General tab of the settings.");
    if (result == kUnreadable)
        return Translate("This keyboard hotkey is not a key combination Tessaly can use:") + " " + text +
               "\r\n" + Translate("Choose another one on the General tab of the settings.");
    return std::string();
}
