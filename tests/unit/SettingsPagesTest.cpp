/*
 * Tests the general settings page and the about box against hidden Win32 windows, along with the
 * plain mapping, layout and key-sequence helpers behind them. GeneralPage tests create fresh
 * settings in a temporary directory and a hidden host window, then open a CSettingsGeneralDialog
 * on them. They drive the page with the messages user actions raise and check that each change
 * lands in the settings at once, without the file being written. The language manager and the
 * about box's key sequence are process-wide, so the fixtures reset both before and after each
 * test. AboutBox tests type into the box through PreTranslateMessage and end a modal run from a
 * timer.
 */
#include "groups/GroupEnvironment.h"
#include "core/Languages.h"
#include "core/Settings.h"
#include "groups/GroupLine.h"
#include "groupwindow/GroupWindow.h"
#include "GroupTestSupport.h"
#include "dialogs/AboutDialog.h"
#include "dialogs/SettingsGeneralDialog.h"
#include "resources/SettingsResources.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>

namespace {

// ---- plain rules ----------------------------------------------------------------------------

TEST(GeneralPageRules, HintTypesMapToTheirButtonsAndBack) {
    struct Case {
        int type, button;
    };
    // Types 0, 1 and 2 map to the shadow, frame and note buttons. Any other type, high or
    // negative, falls back to the shadow button.
    const Case cases[] = {{0, IDC_GENERAL_HINT_SHADOW},
                          {1, IDC_GENERAL_HINT_FRAME},
                          {2, IDC_GENERAL_HINT_NOTE},
                          {5, IDC_GENERAL_HINT_SHADOW},
                          {-1, IDC_GENERAL_HINT_SHADOW}};
    for (const Case& c : cases)
        EXPECT_EQ(HintTypeButton(c.type), c.button) << c.type;
    // Going to a button and back returns the same type. A button that is not one of the three hint
    // radios gives -1.
    for (int type = 0; type <= 2; ++type)
        EXPECT_EQ(HintTypeOfButton(HintTypeButton(type)), type);
    EXPECT_EQ(HintTypeOfButton(IDC_GENERAL_SHOW_HINT), -1);
}

TEST(GeneralPageRules, StackShowModesInListOrder) {
    const std::vector<clStackShowMode>& modes = StackShowModes();
    ASSERT_EQ(modes.size(), 3u);
    EXPECT_STREQ(modes[0].name, "Vertical");
    EXPECT_STREQ(modes[1].name, "Horizontal");
    EXPECT_STREQ(modes[2].name, "Fan");
    // Each mode value finds its own list index; unknown values such as 9 or -1 give -1.
    for (int mode = 0; mode < 3; ++mode)
        EXPECT_EQ(FindStackShowModeIndex(modes, mode), mode);
    EXPECT_EQ(FindStackShowModeIndex(modes, 9), -1);
    EXPECT_EQ(FindStackShowModeIndex(modes, -1), -1);
}

TEST(GeneralPageRules, TabPageRectSitsBelowTheTabsInsideTheEdges) {
    const RECT firstTab = {2, 2, 60, 22};
    const RECT client = {0, 0, 408, 317};
    // With the first tab ending at 22 and a 408 by 317 client, the page starts 4 pixels below the
    // tabs at 26 and 4 from the left. It stops 6 short of the right and bottom edges, at 402 and
    // 311.
    const RECT page = TabPageRect(firstTab, client);
    EXPECT_EQ(page.left, 4);
    EXPECT_EQ(page.top, 26);
    EXPECT_EQ(page.right, 402);
    EXPECT_EQ(page.bottom, 311);
}

TEST(AboutRules, KeySequenceSteps) {
    struct Case {
        const char* typed;
        int toggles;
        int endStep;
    };
    // Feed returns true on the key that completes t, s, l, and the sequence then starts over. A
    // wrong key sends step back to 0 without being tried as a new start. In "tstsl", for example,
    // the second t fails at step 2, and the s and l that follow fail at step 0.
    const Case cases[] = {
        {"tsl", 1, 0},   {"tsltsl", 2, 0}, {"txl", 0, 0}, // a wrong letter in the middle
        {"ttsl", 0, 0},                                   // the repeated first letter is not a new start
        {"tsx", 0, 0},                                    // the third step always returns to the start
        {"xtsl", 1, 0},                                   // wrong keys before the start are ignored
        {"ts", 0, 2},    {"TSL", 0, 0},                   // letters compare exactly
        {"tstsl", 0, 0},
    };
    for (const Case& c : cases) {
        clKeySequence sequence = {{'t', 's', 'l'}};
        int toggles = 0;
        for (const char* p = c.typed; *p; ++p)
            toggles += sequence.Feed(*p) ? 1 : 0;
        EXPECT_EQ(toggles, c.toggles) << c.typed;
        EXPECT_EQ(sequence.step, c.endStep) << c.typed;
    }
}

TEST(AboutRules, Lines) {
    // The word passed in, here untranslated, is placed between the fixed name and the version
    // number. AboutBuildLine adds a colon and the build stamp after its word.
    EXPECT_EQ(AboutVersionLine("Version"), "Tessaly Version 2.0.1");
    EXPECT_EQ(AboutBuildLine("Build"), "Build: 06.07.2012");
}

// ---- the live page and box ------------------------------------------------------------------

// Everything here runs on the one test thread; the language manager is process-wide, so each test
// leaves it on English.
void BackToEnglish() {
    clLanguageManager::instance().SelectLanguage("english");
}

void SelectEntry(HWND dialog, int id, int index) {
    HWND list = GetDlgItem(dialog, id);
    // CB_SETCURSEL sends no CBN_SELCHANGE, so the notice a user's choice would raise is sent by
    // hand. An index of -1 clears the selection.
    SendMessageA(list, CB_SETCURSEL, index, 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

int SelectedIndex(HWND dialog, int id) {
    return static_cast<int>(SendDlgItemMessageA(dialog, id, CB_GETCURSEL, 0, 0));
}

std::string EntryText(HWND dialog, int id, int index) {
    char buf[256] = {};
    // CB_GETLBTEXT takes no length; the entries read here are short words well under 256 bytes.
    SendDlgItemMessageA(dialog, id, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(buf));
    return buf;
}

class GeneralPage : public testing::Test {
protected:
    static void SetUpTestSuite() {
        INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES};
        InitCommonControlsEx(&icc);
    }
    void SetUp() override {
        BackToEnglish();
        settings.reset(new clSettings(dir.Path()));
        // A hidden top-level window stands in for the settings window's tab control.
        host = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 600, 400, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(host);
    }
    void TearDown() override {
        page.reset();
        DestroyWindow(host);
        BackToEnglish();
    }
    HWND Open() {
        // The page writes straight into these settings, follows the shared language manager, and
        // is created inside the hidden host.
        page.reset(new CSettingsGeneralDialog(*settings, clLanguageManager::instance()));
        EXPECT_TRUE(page->Create(host));
        return page->GetSafeHwnd();
    }

    TempDir dir;
    std::unique_ptr<clSettings> settings;
    std::unique_ptr<CSettingsGeneralDialog> page;
    HWND host = nullptr;
};

TEST_F(GeneralPage, ControlsShowTheSettings) {
    // The stored values are chosen so checked and unchecked boxes alternate, hint type 1 selects
    // the frame radio, and mode 2 selects the last list entry.
    settings->set_run_at_windows_startup(0);
    settings->set_dbl_click_item_start(1);
    settings->set_remove_item_from_source(0);
    settings->set_blink_item_on_start(1);
    settings->set_show_hint(1);
    settings->set_remove_item_on_drop_out(0);
    settings->set_item_hint_type(1);
    settings->set_stack_show_mode(2);
    settings->SetItemIconSize(40);
    HWND dlg = Open();
    ASSERT_TRUE(dlg);

    const struct {
        int id;
        UINT state;
    } boxes[] = {{IDC_GENERAL_RUN_AT_STARTUP, BST_UNCHECKED},
                 {IDC_GENERAL_DBL_CLICK_START, BST_CHECKED},
                 {IDC_GENERAL_REMOVE_FROM_SOURCE, BST_UNCHECKED},
                 {IDC_GENERAL_BLINK_ON_START, BST_CHECKED},
                 {IDC_GENERAL_SHOW_HINT, BST_CHECKED},
                 {IDC_GENERAL_REMOVE_ON_DROP_OUT, BST_UNCHECKED},
                 {IDC_GENERAL_HINT_NOTE, BST_UNCHECKED},
                 {IDC_GENERAL_HINT_SHADOW, BST_UNCHECKED},
                 {IDC_GENERAL_HINT_FRAME, BST_CHECKED}};
    for (const auto& b : boxes)
        EXPECT_EQ(IsDlgButtonChecked(dlg, b.id), b.state) << b.id;
    // Show hint is on, so the hint-type radios are enabled.
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dlg, IDC_GENERAL_HINT_FRAME)));

    EXPECT_EQ(SendDlgItemMessageA(dlg, IDC_GENERAL_ICON_SIZE, TBM_GETPOS, 0, 0), 40);
    // The icon size trackbar runs from 16 to 48 and starts at the stored 40.
    EXPECT_EQ(SendDlgItemMessageA(dlg, IDC_GENERAL_ICON_SIZE, TBM_GETRANGEMIN, 0, 0), 16);
    EXPECT_EQ(SendDlgItemMessageA(dlg, IDC_GENERAL_ICON_SIZE, TBM_GETRANGEMAX, 0, 0), 48);

    ASSERT_EQ(SendDlgItemMessageA(dlg, IDC_GENERAL_STACK_SHOW_MODE, CB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(SelectedIndex(dlg, IDC_GENERAL_STACK_SHOW_MODE), 2);
    EXPECT_EQ(EntryText(dlg, IDC_GENERAL_STACK_SHOW_MODE, 2), "Fan");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(SendDlgItemMessageA(dlg, IDC_GENERAL_STACK_SHOW_MODE, CB_GETITEMDATA, i, 0), i);

    EXPECT_EQ(DialogItemText(dlg, IDC_GENERAL_ICON_SIZE_LABEL), "Item Icon Size");
    EXPECT_EQ(DialogItemText(dlg, IDC_GENERAL_SHOW_HINT), "Show Hint");
    EXPECT_EQ(DialogItemText(dlg, IDC_GENERAL_STACKS_BOX), "Stacks");
}

TEST_F(GeneralPage, UnknownStoredValues) {
    // Both values lie outside their known ranges. Hint type 5 is shown as shadow but left stored,
    // while stack mode 9 is overwritten with 0 as soon as the page opens.
    settings->set_item_hint_type(5);
    settings->set_stack_show_mode(9);
    HWND dlg = Open();
    ASSERT_TRUE(dlg);
    EXPECT_EQ(IsDlgButtonChecked(dlg, IDC_GENERAL_HINT_SHADOW), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dlg, IDC_GENERAL_HINT_NOTE), BST_UNCHECKED);
    EXPECT_EQ(settings->get_item_hint_type(), 5) << "kept until a radio button is clicked";
    EXPECT_EQ(SelectedIndex(dlg, IDC_GENERAL_STACK_SHOW_MODE), 0);
    EXPECT_EQ(settings->get_stack_show_mode(), 0) << "replaced at once";
}

TEST_F(GeneralPage, CheckBoxesWriteThrough) {
    HWND dlg = Open();
    ASSERT_TRUE(dlg);
    using Getter = int32_t (clSettings::*)() const;
    const struct {
        int id;
        Getter get;
    } boxes[] = {{IDC_GENERAL_RUN_AT_STARTUP, &clSettings::get_run_at_windows_startup},
                 {IDC_GENERAL_DBL_CLICK_START, &clSettings::get_dbl_click_item_start},
                 {IDC_GENERAL_REMOVE_FROM_SOURCE, &clSettings::get_remove_item_from_source},
                 {IDC_GENERAL_BLINK_ON_START, &clSettings::get_blink_item_on_start},
                 {IDC_GENERAL_SHOW_HINT, &clSettings::get_show_hint},
                 {IDC_GENERAL_REMOVE_ON_DROP_OUT, &clSettings::get_remove_item_on_drop_out}};
    for (const auto& b : boxes) {
        const int32_t before = ((*settings).*b.get)();
        Click(dlg, b.id);
        // Each click flips the stored value immediately, and a second click restores it.
        EXPECT_EQ(((*settings).*b.get)(), before ? 0 : 1) << b.id;
        Click(dlg, b.id);
        EXPECT_EQ(((*settings).*b.get)(), before ? 1 : 0) << b.id;
    }
    // Changes stay in memory, so the settings file does not exist yet.
    EXPECT_FALSE(PathExists(settings->GetSettingsFile())) << "the page never writes the file itself";
}

TEST_F(GeneralPage, ShowHintGreysTheHintTypesAndRadiosStoreTheirType) {
    settings->set_item_hint_type(2);
    HWND dlg = Open();
    ASSERT_TRUE(dlg);
    const struct {
        int id, type;
    } radios[] = {{IDC_GENERAL_HINT_SHADOW, 0}, {IDC_GENERAL_HINT_FRAME, 1}, {IDC_GENERAL_HINT_NOTE, 2}};
    for (const auto& r : radios) {
        // Starting from type 2, each radio click stores its own type, ending on note.
        Click(dlg, r.id);
        EXPECT_EQ(settings->get_item_hint_type(), r.type);
    }

    // Turning hints off greys all three radios but keeps the last choice checked; turning them
    // back on enables them again.
    Click(dlg, IDC_GENERAL_SHOW_HINT);
    EXPECT_EQ(settings->get_show_hint(), 0);
    for (const auto& r : radios)
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, r.id)));
    EXPECT_EQ(IsDlgButtonChecked(dlg, IDC_GENERAL_HINT_NOTE), BST_CHECKED) << "the choice stays";

    Click(dlg, IDC_GENERAL_SHOW_HINT);
    EXPECT_EQ(settings->get_show_hint(), 1);
    for (const auto& r : radios)
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dlg, r.id)));
}

TEST_F(GeneralPage, StackShowModeAndIconSizeWriteThrough) {
    HWND dlg = Open();
    ASSERT_TRUE(dlg);
    for (int index : {1, 2, 0}) {
        SelectEntry(dlg, IDC_GENERAL_STACK_SHOW_MODE, index);
        EXPECT_EQ(settings->get_stack_show_mode(), index);
    }
    settings->set_stack_show_mode(2);
    // Clearing the combo selection stores mode 0, not the previous 2.
    SelectEntry(dlg, IDC_GENERAL_STACK_SHOW_MODE, -1);
    EXPECT_EQ(settings->get_stack_show_mode(), 0) << "nothing selected";

    HWND trackbar = GetDlgItem(dlg, IDC_GENERAL_ICON_SIZE);
    // Each position, including both ends of the 16 to 48 range, is stored as soon as the page
    // receives the scroll.
    for (int position : {48, 16, 33}) {
        SendMessageA(trackbar, TBM_SETPOS, TRUE, position);
        SendMessageA(dlg, WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, position),
                     reinterpret_cast<LPARAM>(trackbar));
        EXPECT_EQ(settings->GetItemIconSize(), position);
    }
    // A scroll message from anything else is not the page's business.
    SendMessageA(trackbar, TBM_SETPOS, TRUE, 20);
    // This WM_HSCROLL carries no control handle in lParam, so the page ignores it. The size stays
    // at the last value, 33, even though the trackbar itself moved to 20.
    SendMessageA(dlg, WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 20), 0);
    EXPECT_EQ(settings->GetItemIconSize(), 33);
}

TEST_F(GeneralPage, TheKeyboardHotkeyKeepsOnlyWholeCombinations) {
    // The field opens with the stored combination as its text.
    settings->SetKeyboardHotkey("Win+Alt+G");
    HWND dlg = Open();
    ASSERT_TRUE(dlg);
    char text[64] = "";
    GetDlgItemTextA(dlg, IDC_GENERAL_HOTKEY, text, sizeof(text));
    EXPECT_STREQ("Win+Alt+G", text);
    // Sends the focus-loss notice an edit control raises when the user leaves it, then reads back
    // what the field now shows.
    auto leave = [&] {
        SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDC_GENERAL_HOTKEY, EN_KILLFOCUS),
                     reinterpret_cast<LPARAM>(GetDlgItem(dlg, IDC_GENERAL_HOTKEY)));
        GetDlgItemTextA(dlg, IDC_GENERAL_HOTKEY, text, sizeof(text));
    };
    // Typing goes through half-typed combinations, which change nothing.
    for (const char* typed : {"c", "ctrl", "ctrl+", "ctrl+alt+", "ctrl+alt+k"})
        SetDlgItemTextA(dlg, IDC_GENERAL_HOTKEY, typed);
    // Only the last, complete entry is stored, with its capitalisation normalised to "Ctrl+Alt+K".
    EXPECT_EQ("Ctrl+Alt+K", settings->GetKeyboardHotkey());
    leave();
    EXPECT_STREQ("Ctrl+Alt+K", text);
    // A combination with a doubled key is rejected, so the stored value stays. Leaving the field
    // then replaces the bad text with the kept one.
    SetDlgItemTextA(dlg, IDC_GENERAL_HOTKEY, "Ctrl+Alt+KK");
    EXPECT_EQ("Ctrl+Alt+K", settings->GetKeyboardHotkey());
    leave();
    EXPECT_STREQ("Ctrl+Alt+K", text) << "leaving the field shows what is kept";
    // An empty field turns the hotkey off, which is stored and shown as "off".
    SetDlgItemTextA(dlg, IDC_GENERAL_HOTKEY, "");
    EXPECT_EQ("off", settings->GetKeyboardHotkey());
    leave();
    EXPECT_STREQ("off", text);
}

TEST_F(GeneralPage, IconSizeRelaysOutEveryGroupAtOnce) {
    // A test environment with one line group of two items. The horizontal gap between the items is
    // measured before and after the size change.
    clTestEnvironment env;
    clGroupWindow window(env);
    window.SetGroup(new clGroupLine(env));
    clGroup* group = window.GetGroup();
    AppendItems(*group, 2);
    group->Relayout();
    const double before = group->GetItems()[1]->GetPosition().x - group->GetItems()[0]->GetPosition().x;

    // The page reaches the groups through what the program hands it; here, this one group.
    page.reset(new CSettingsGeneralDialog(env.Settings(), clLanguageManager::instance(),
                                          [&window] { RelayoutAllGroups({&window}); }));
    ASSERT_TRUE(page->Create(host));
    HWND trackbar = GetDlgItem(page->GetSafeHwnd(), IDC_GENERAL_ICON_SIZE);
    // Paints until the group no longer asks for a repaint, at most five times, so the check after
    // the change starts from a clean state.
    for (int i = 0; i < 5 && group->NeedsRepaint(); ++i)
        group->Paint();
    ASSERT_FALSE(group->NeedsRepaint());
    SendMessageA(trackbar, TBM_SETPOS, TRUE, 48);
    SendMessageA(page->GetSafeHwnd(), WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, 48),
                 reinterpret_cast<LPARAM>(trackbar));

    // The single scroll message stores the new size, moves the items apart, and leaves the group
    // asking to be repainted.
    EXPECT_EQ(env.Settings().GetItemIconSize(), 48);
    const double after = group->GetItems()[1]->GetPosition().x - group->GetItems()[0]->GetPosition().x;
    EXPECT_GT(after, before) << "items placed for the new size without anyone else laying them out";
    EXPECT_TRUE(group->NeedsRepaint());
}

TEST_F(GeneralPage, ChoosingALanguageRetranslatesAndKeepsTheShowMode) {
    settings->set_stack_show_mode(1);
    HWND dlg = Open();
    ASSERT_TRUE(dlg);
    HWND list = GetDlgItem(dlg, IDC_GENERAL_LANGUAGE);
    ASSERT_GE(SendMessageA(list, CB_GETCOUNT, 0, 0), 3);
    // CB_FINDSTRINGEXACT with -1 searches the whole list from the start and matches regardless of
    // case.
    const LRESULT english =
        SendMessageA(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("english"));
    ASSERT_NE(english, CB_ERR) << "English is delivered as a file so it can be chosen again";
    EXPECT_EQ(SelectedIndex(dlg, IDC_GENERAL_LANGUAGE), english);
    const LRESULT german =
        SendMessageA(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("german"));
    ASSERT_NE(german, CB_ERR);
    // French must come before German, showing that the list is sorted by name.
    EXPECT_LT(
        SendMessageA(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("french")),
        german)
        << "sorted";

    // Choosing German stores it in the settings, switches the manager, and retranslates the page's
    // labels without reopening it. The stack mode selection stays at 1.
    SelectEntry(dlg, IDC_GENERAL_LANGUAGE, static_cast<int>(german));
    EXPECT_EQ(settings->GetLanguage(), "german");
    EXPECT_EQ(clLanguageManager::instance().GetCurrentLanguage(), "german");
    const std::string showHint = Translate("Show Hint");
    EXPECT_NE(showHint, "Show Hint");
    EXPECT_EQ(DialogItemText(dlg, IDC_GENERAL_SHOW_HINT), showHint);
    EXPECT_EQ(DialogItemText(dlg, IDC_GENERAL_LANGUAGE_LABEL), Translate("Language"));
    EXPECT_EQ(SelectedIndex(dlg, IDC_GENERAL_STACK_SHOW_MODE), 1);

    // Switching back restores the English text and rebuilds the stack mode entries, with their
    // mode values as item data, while keeping the stored mode.
    SelectEntry(dlg, IDC_GENERAL_LANGUAGE, static_cast<int>(english));
    EXPECT_EQ(settings->GetLanguage(), "english");
    EXPECT_EQ(DialogItemText(dlg, IDC_GENERAL_SHOW_HINT), "Show Hint") << "back to English";
    EXPECT_EQ(EntryText(dlg, IDC_GENERAL_STACK_SHOW_MODE, 1), Translate("Horizontal"));
    EXPECT_EQ(SendDlgItemMessageA(dlg, IDC_GENERAL_STACK_SHOW_MODE, CB_GETITEMDATA, 2, 0), 2);
    EXPECT_EQ(settings->get_stack_show_mode(), 1);

    // A page opened in German finds its language in the list, whatever its letter case.
    page.reset();
    // The manager is given upper-case GERMAN, yet the new page still selects the german entry and
    // opens in German.
    clLanguageManager::instance().SelectLanguage("GERMAN");
    dlg = Open();
    ASSERT_TRUE(dlg);
    EXPECT_EQ(SelectedIndex(dlg, IDC_GENERAL_LANGUAGE), static_cast<int>(german));
    EXPECT_EQ(DialogItemText(dlg, IDC_GENERAL_SHOW_HINT), showHint);

    // Changing the language while this page is open retranslates it live, including the stack mode
    // entries.
    BackToEnglish();
    EXPECT_EQ(DialogItemText(dlg, IDC_GENERAL_SHOW_HINT), "Show Hint");
    EXPECT_EQ(EntryText(dlg, IDC_GENERAL_STACK_SHOW_MODE, 0), "Vertical");
}

TEST_F(GeneralPage, EnterAndEscLeaveThePageAlone) {
    HWND dlg = Open();
    ASSERT_TRUE(dlg);
    // IDOK, IDCANCEL and WM_CLOSE must neither destroy the page nor replace its handle.
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    SendMessageA(dlg, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(dlg));
    EXPECT_EQ(page->GetSafeHwnd(), dlg);
}

TEST_F(GeneralPage, LanguageChangesAfterAPageIsGoneReachNoDeadPage) {
    // An open page follows language changes, as the tests above show. Once it is destroyed, a
    // change must still go through and leave french current.
    Open();
    page.reset();
    clLanguageManager::instance().SelectLanguage("french");
    EXPECT_EQ(clLanguageManager::instance().GetCurrentLanguage(), "french");
    BackToEnglish();
}

class AboutBox : public testing::Test {
protected:
    void SetUp() override {
        BackToEnglish();
        // The sequence's step is shared across boxes, so it is cleared before and after each test
        // to keep a half-typed sequence from carrying over.
        AboutKeySequence().step = 0;
    }
    void TearDown() override {
        AboutKeySequence().step = 0;
        BackToEnglish();
    }
    // Types into the OK button, as a user would with the box in front.
    static void Type(CAboutDialog& box, const char* keys) {
        for (const char* p = keys; *p; ++p) {
            // Each character is a WM_CHAR aimed at the OK button and passed through the box's
            // PreTranslateMessage, as a message loop would pass it.
            MSG msg = {GetDlgItem(box.GetSafeHwnd(), IDOK), WM_CHAR, static_cast<WPARAM>(*p), 0};
            EXPECT_FALSE(box.PreTranslateMessage(&msg)) << "typed keys go on to the box";
        }
    }
    static bool BuildShown(CAboutDialog& box) {
        return IsShown(GetDlgItem(box.GetSafeHwnd(), IDC_ABOUT_BUILD));
    }
};

TEST_F(AboutBox, ShowsVersionAndLogoWithTheBuildLineHidden) {
    CAboutDialog box;
    ASSERT_TRUE(box.Create(nullptr));
    HWND dlg = box.GetSafeHwnd();
    EXPECT_EQ(DialogItemText(dlg, IDC_ABOUT_VERSION), "Tessaly Version 2.0.1");
    EXPECT_EQ(DialogItemText(dlg, IDC_ABOUT_BUILD), "Build: 06.07.2012");
    // The build line holds its text but starts hidden. The logo control is hidden too, even though
    // the image is found.
    EXPECT_FALSE(BuildShown(box));
    EXPECT_FALSE(IsShown(GetDlgItem(dlg, IDC_ABOUT_LOGO)));
    EXPECT_TRUE(box.HasLogo()) << "logo_tb.png beside the exe";
    char caption[64] = {};
    GetWindowTextA(dlg, caption, sizeof(caption));
    EXPECT_STREQ(caption, "About Tessaly");
}

TEST_F(AboutBox, KeySequenceTogglesTheBuildLine) {
    CAboutDialog box;
    ASSERT_TRUE(box.Create(nullptr));
    // A wrong key in the middle changes nothing. The full sequence shows the build line, and
    // typing it again hides it.
    Type(box, "txl");
    EXPECT_FALSE(BuildShown(box));
    Type(box, "tsl");
    EXPECT_TRUE(BuildShown(box));
    Type(box, "tsl");
    EXPECT_FALSE(BuildShown(box));

    // Keys for other windows do not count.
    MSG elsewhere = {GetDesktopWindow(), WM_CHAR, 't', 0};
    box.PreTranslateMessage(&elsewhere);
    EXPECT_EQ(AboutKeySequence().step, 0);
}

TEST_F(AboutBox, SequenceSurvivesReopening) {
    {
        CAboutDialog first;
        ASSERT_TRUE(first.Create(nullptr));
        // Two of the three keys are typed into a box that is then destroyed at the end of this
        // block.
        Type(first, "ts");
    }
    CAboutDialog second;
    ASSERT_TRUE(second.Create(nullptr));
    EXPECT_FALSE(BuildShown(second));
    // The step survives in the shared sequence, so one more key in a new box completes it.
    Type(second, "l");
    EXPECT_TRUE(BuildShown(second));
}

TEST_F(AboutBox, VersionWordFollowsTheLanguage) {
    clLanguageManager::instance().SelectLanguage("german");
    // The translated word is taken before the box is built and must appear in the version line.
    // The build line likewise uses its translated word.
    const std::string version = Translate("Version");
    CAboutDialog box;
    ASSERT_TRUE(box.Create(nullptr));
    EXPECT_EQ(DialogItemText(box.GetSafeHwnd(), IDC_ABOUT_VERSION), "Tessaly " + version + " 2.0.1");
    EXPECT_EQ(DialogItemText(box.GetSafeHwnd(), IDC_ABOUT_BUILD), Translate("Build") + ": 06.07.2012");
}

TEST_F(AboutBox, OkEndsTheModalRun) {
    CAboutDialog box;
    struct Ender {
        static void CALLBACK Press(HWND, UINT, UINT_PTR id, DWORD) {
            KillTimer(nullptr, id);
            HWND about = FindWindowA(nullptr, "About Tessaly");
            if (about) PostMessageA(about, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        }
    };
    // A thread timer with no window fires from inside the modal loop. The callback kills its timer
    // at once so it runs only one time, finds the box by its caption, and posts an IDOK click.
    SetTimer(nullptr, 0, 50, &Ender::Press);
    // DoModal returns the id that ended it, and the box has no window afterwards.
    EXPECT_EQ(box.DoModal(nullptr, false), IDOK);
    EXPECT_FALSE(box.GetSafeHwnd());
}

} // namespace
