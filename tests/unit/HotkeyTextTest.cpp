/*
 * Checks the text form of keyboard hotkeys: parsing a combination into modifier flags and a
 * virtual key, writing it back in one fixed spelling, and refusing texts that are not exactly one
 * usable combination. It also checks that the chosen text survives a save and reload of the
 * settings. The last test has another window register one combination first, so
 * clKeyboardHotkey::Apply must report it as taken. It then checks that switching to another
 * combination, or to "off", releases what the object held.
 */
#include "app/KeyboardHotkey.h"
#include "core/HotkeyText.h"
#include "core/Settings.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

namespace {

// Each case is parsed, compared with the expected flags and key, written back, and the written
// text parsed again. For every case the second parse must give the same flags and key, so
// FormatHotkey's output reads back through ParseHotkey.
TEST(HotkeyText, ReadsCombinationsAndWritesThemBackTheSameWay) {
    struct Case {
        const char* text;
        UINT modifiers;
        UINT key;
        const char* written;
    };
    // "off", an empty text and a blank-padded "OFF" all parse successfully as no modifiers and key
    // 0, and are all written back as "off".
    const Case cases[] = {
        {"Win+Alt+G", MOD_WIN | MOD_ALT, 'G', "Win+Alt+G"},
        {" alt + win + g ", MOD_WIN | MOD_ALT, 'G', "Win+Alt+G"}, // any case and order, blanks
        {"Ctrl+Shift+F9", MOD_CONTROL | MOD_SHIFT, VK_F9, "Ctrl+Shift+F9"},
        {"F12", 0, VK_F12, "F12"}, // a function key may stand alone
        {"Ctrl+Alt+7", MOD_CONTROL | MOD_ALT, '7', "Ctrl+Alt+7"},
        {"Win+space", MOD_WIN, VK_SPACE, "Win+Space"},
        {"Ctrl+PageDown", MOD_CONTROL, VK_NEXT, "Ctrl+PageDown"},
        {"Win+F24", MOD_WIN, VK_F24, "Win+F24"},
        {"off", 0, 0, "off"},
        {"", 0, 0, "off"},
        {"  OFF ", 0, 0, "off"},
    };
    for (const Case& c : cases) {
        clHotkey h;
        ASSERT_TRUE(ParseHotkey(c.text, h)) << c.text;
        EXPECT_EQ(c.modifiers, h.modifiers) << c.text;
        EXPECT_EQ(c.key, h.key) << c.text;
        EXPECT_EQ(c.written, FormatHotkey(h)) << c.text;
        clHotkey again;
        ASSERT_TRUE(ParseHotkey(FormatHotkey(h), again)) << c.text;
        EXPECT_EQ(h.modifiers, again.modifiers);
        EXPECT_EQ(h.key, again.key);
    }
    // The default must be spelled exactly as FormatHotkey writes it, as in the first case.
    EXPECT_STREQ("Win+Alt+G", kDefaultKeyboardHotkey);
}

// Every refused text must make ParseHotkey return false and clear the key, even though the test
// presets it to 'X'.
TEST(HotkeyText, RefusesWhatIsNoSingleUsableCombination) {
    const char* refused[] = {
        "G",        // a typing key alone would be taken from every program
        "Shift+G",  // Shift alone does not make it a combination
        "Win+Alt",  // no key
        "Win+Alt+", // an empty part
        "+G",
        "Win+Win+G",  // a modifier twice
        "Win+G+H",    // two keys
        "Win+Alt+GG", // no such key
        "Win+F25",    "Win+F0", "Ctrl+F1x", "Win+Alt+é", "Hyper+G",
    };
    for (const char* text : refused) {
        clHotkey h;
        h.key = 'X';
        EXPECT_FALSE(ParseHotkey(text, h)) << text;
        EXPECT_EQ(0u, h.key) << text; // nothing half-read is left behind
    }
}

TEST(HotkeyText, TheSettingStartsAtTheDefaultAndKeepsOffAndOtherCombinations) {
    // Three settings objects on the same directory show the value surviving Save and a fresh load:
    // first the default, then "off", then a combination replacing "off".
    TempDir dir;
    {
        clSettings fresh(dir.Path());
        EXPECT_EQ(kDefaultKeyboardHotkey, fresh.GetKeyboardHotkey());
        fresh.SetKeyboardHotkey("off");
        fresh.Save();
    }
    {
        clSettings off(dir.Path());
        EXPECT_EQ("off", off.GetKeyboardHotkey());
        off.SetKeyboardHotkey("Ctrl+Alt+K");
        off.Save();
    }
    clSettings again(dir.Path());
    EXPECT_EQ("Ctrl+Alt+K", again.GetKeyboardHotkey());
}

// Window "other" registers Ctrl+Alt+F7 under id 7 before the hotkey object exists, so Apply for
// "ours" cannot get the same combination.
TEST(KeyboardHotkey, ACombinationAnotherWindowHoldsIsReportedOnceAndOthersStillWork) {
    const HWND other =
        CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    const HWND ours =
        CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(other && ours);
    ASSERT_TRUE(RegisterHotKey(other, 7, MOD_CONTROL | MOD_ALT, VK_F7));
    {
        clKeyboardHotkey hotkey;
        bool fresh = false;
        // fresh tells whether this result is new: true on the first attempt, false on a repeat
        // with the same text, and true again for a different combination.
        EXPECT_EQ(clKeyboardHotkey::kTaken, hotkey.Apply(ours, "Ctrl+Alt+F7", &fresh));
        EXPECT_TRUE(fresh);
        // The message for a taken combination must name the combination text.
        EXPECT_NE(std::string::npos,
                  clKeyboardHotkey::Problem(clKeyboardHotkey::kTaken, "Ctrl+Alt+F7").find("Ctrl+Alt+F7"));
        // Asked again without a change: the same answer, but nothing new to tell.
        EXPECT_EQ(clKeyboardHotkey::kTaken, hotkey.Apply(ours, "Ctrl+Alt+F7", &fresh));
        EXPECT_FALSE(fresh);
        EXPECT_EQ(clKeyboardHotkey::kRegistered, hotkey.Apply(ours, "Ctrl+Alt+F8", &fresh));
        EXPECT_TRUE(fresh);
        // Ours now holds it, so the other window cannot take it; switched off, it is free again.
        EXPECT_FALSE(RegisterHotKey(other, 8, MOD_CONTROL | MOD_ALT, VK_F8));
        EXPECT_EQ(clKeyboardHotkey::kOff, hotkey.Apply(ours, "off"));
        EXPECT_TRUE(RegisterHotKey(other, 8, MOD_CONTROL | MOD_ALT, VK_F8));
        UnregisterHotKey(other, 8);
        // An unparsable text gives kUnreadable; the off and registered results have no problem
        // text at all.
        EXPECT_EQ(clKeyboardHotkey::kUnreadable, hotkey.Apply(ours, "Ctrl+"));
        EXPECT_TRUE(clKeyboardHotkey::Problem(clKeyboardHotkey::kOff, "off").empty());
        EXPECT_TRUE(clKeyboardHotkey::Problem(clKeyboardHotkey::kRegistered, "F9").empty());
    }
    // The hotkey object went out of scope at the closing brace; id 7 is released before both
    // windows are destroyed.
    UnregisterHotKey(other, 7);
    DestroyWindow(ours);
    DestroyWindow(other);
}

} // namespace
