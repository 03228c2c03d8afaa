/*
 * Tests the groups settings page and its colour selector against hidden Win32 windows, along with
 * the plain colour, layout and table helpers they use. Each GroupsPage test builds fresh settings
 * in a temporary directory, a hidden host window, and a sink window whose procedure records every
 * WM_COMMAND wParam in the shared Notices list. Open then creates a CTestGroupsPage and, unless
 * told otherwise, sets its owner to the sink and its command id to 1028, but only after creation.
 * Tests drive the page by sending the messages that clicks and drags raise, then check the
 * settings, the controls and the recorded notices. The ColorSelector fixture reuses this setup for
 * a lone CTestColorSelect whose colour dialog is replaced by fixed answers.
 */
#include "core/Languages.h"
#include "core/Settings.h"
#include "dialogs/ColorSelectCtrl.h"
#include "dialogs/SettingsGroupsDialog.h"
#include "resources/SettingsResources.h"
#include "dialogs/StyleGallery.h"
#include "GroupTestSupport.h"
#include "StyleTestSupport.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// ---- plain rules ----------------------------------------------------------------------------

TEST(ColorRules, ChannelsComposeAndReplace) {
    // Channel 0 lands in the low byte and channel 2 in the high byte: 0x12, 0x34 and 0x56 give
    // 0x563412, the byte order of a Win32 COLORREF built with RGB.
    const uint32_t color = ComposeColor(0x12, 0x34, 0x56);
    EXPECT_EQ(color, 0x563412u);
    EXPECT_EQ(ColorChannel(color, 0), 0x12);
    EXPECT_EQ(ColorChannel(color, 1), 0x34);
    EXPECT_EQ(ColorChannel(color, 2), 0x56);
    struct Case {
        int channel, value;
        uint32_t expected;
    };
    // Each case swaps one byte and keeps the other two: 0xFF in channel 0 of 0x563412 gives
    // 0x5634FF, and zeroing channel 1 gives 0x560012.
    const Case cases[] = {{0, 0xFF, 0x5634FFu}, {1, 0, 0x560012u}, {2, 0x80, 0x803412u}};
    for (const Case& c : cases)
        EXPECT_EQ(WithColorChannel(color, c.channel, c.value), c.expected) << c.channel;
    // All three channels at 255 give 0xFFFFFF, which is the 16777215 the settings file stores for
    // white.
    EXPECT_EQ(ComposeColor(255, 255, 255), 16777215u);
}

TEST(ColorRules, NumberFieldTextIsHeldToAChannel) {
    struct Case {
        const char* text;
        int value;
        bool corrected;
    };
    // Parsing keeps leading digits and ignores what follows, so "12x" reads 12, while "abc" and
    // the empty string read 0, and none of these is flagged. Only a number outside 0 to 255 is
    // clamped and marked corrected. A twenty-digit number clamps to 255 rather than wrapping.
    const Case cases[] = {{"0", 0, false},   {"255", 255, false}, {"300", 255, true},
                          {"-5", 0, true},   {"", 0, false},      {"12x", 12, false},
                          {"abc", 0, false}, {"007", 7, false},   {"99999999999999999999", 255, true}};
    for (const Case& c : cases) {
        const clChannelInput input = ReadChannelText(c.text);
        EXPECT_EQ(input.value, c.value) << c.text;
        EXPECT_EQ(input.corrected, c.corrected) << c.text;
    }
}

TEST(ColorRules, PlacesOfSwatchSelectorAndPreview) {
    // For a 234 by 75 client the swatch is a 22-pixel square whose top-left corner sits at 5, 26.
    const RECT swatch = ColorSwatchRect({0, 0, 234, 75});
    EXPECT_EQ(swatch.left, 5);
    EXPECT_EQ(swatch.top, 26);
    EXPECT_EQ(swatch.right - swatch.left, 22);
    EXPECT_EQ(swatch.bottom - swatch.top, 22);

    // The selector starts 5 pixels right of the list's right edge (138 + 5 = 143), level with the
    // list's top.
    const POINT origin = ColorSelectorOrigin({18, 140, 138, 225});
    EXPECT_EQ(origin.x, 143);
    EXPECT_EQ(origin.y, 140);

    // The preview starts 10 pixels right of the list (184 + 10 = 194) and shares its top and
    // bottom. It is twice as wide as the list is tall: 114 - 21 = 93, so 186.
    const RECT preview = StylePreviewPlace({18, 21, 184, 114});
    EXPECT_EQ(preview.left, 194);
    EXPECT_EQ(preview.top, 21);
    EXPECT_EQ(preview.bottom, 114);
    EXPECT_EQ(preview.right - preview.left, 2 * 93);

    // The extent is the widest text plus the margin, 95 + 6 = 101; an empty list gets 0.
    EXPECT_EQ(ListHorizontalExtent({40, 95, 60}, 6), 101);
    EXPECT_EQ(ListHorizontalExtent({}, 6), 0);
}

TEST(ColorRules, ColorTableCarriesAllFourColoursInSettingsOrder) {
    const clSettings::Colors colors = {1, 2, 3, 4};
    // Ids follow settings order 0 to 3, which is what lets ColorsOfTable write each entry back to
    // its matching field.
    std::vector<clColorEntry> table = MakeColorTable(colors);
    ASSERT_EQ(table.size(), 4u);
    const char* names[] = {"Item Color", "Item Contour Color", "Back Color", "Back Contour Color"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(table[i].id, i);
        EXPECT_EQ(table[i].name, names[i]);
    }
    // Only the entry with id 1 changes, so the round trip must return 99 for the item contour and
    // the original 1, 3 and 4 elsewhere. An unknown id such as 7 yields nullptr.
    FindColorEntry(table, 1)->color = 99;
    EXPECT_EQ(FindColorEntry(table, 7), nullptr);
    const clSettings::Colors back = ColorsOfTable(table);
    EXPECT_EQ(back.item, 1u);
    EXPECT_EQ(back.itemContour, 99u);
    EXPECT_EQ(back.back, 3u);
    EXPECT_EQ(back.backContour, 4u);
    // These rows are indexed by layout kind. The style list's item data and SetGroupStyleName use
    // the same index, as the page tests below rely on.
    const std::vector<const char*>& rows = LayoutStyleRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_STREQ(rows[0], "Line Group Style");
    EXPECT_STREQ(rows[1], "Circle Group Style");
    EXPECT_STREQ(rows[2], "Vertical Group Style");
}

// ---- windows ----------------------------------------------------------------------------------

// Records the WM_COMMAND notices a window receives.
std::vector<WPARAM>& Notices() {
    // The list is a function-local static, so the sink procedure and every fixture share one list.
    // GroupsPage::SetUp clears it so each test sees only its own notices.
    static std::vector<WPARAM> notices;
    return notices;
}

LRESULT CALLBACK SinkProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Only WM_COMMAND is recorded, and only its wParam, which carries the command id in the low
    // word and the notification code in the high word. Every other message goes to the default
    // procedure so the window is created and destroyed normally.
    if (msg == WM_COMMAND) {
        Notices().push_back(wParam);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

HWND CreateSink() {
    // The class is registered once per process, and later calls only make another window of it.
    // The registration result is not checked here; SetUp asserts instead that the window exists.
    static bool registered = false;
    if (!registered) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = SinkProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "TessalyNoticeSink";
        RegisterClassA(&wc);
        registered = true;
    }
    // The sink is a hidden popup with no parent, so nothing appears on screen while tests run.
    return CreateWindowExA(0, "TessalyNoticeSink", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

void BackToEnglish() {
    clLanguageManager::instance().SelectLanguage("english");
}

// LB_GETTEXT takes no buffer length; the rows read here are short labels well under 256 bytes.
std::string RowText(HWND list, int row) {
    char buf[256] = {};
    SendMessageA(list, LB_GETTEXT, row, reinterpret_cast<LPARAM>(buf));
    return buf;
}

void SelectRow(HWND dialog, int id, int row) {
    HWND list = GetDlgItem(dialog, id);
    // LB_SETCURSEL raises no notification of its own, so the LBN_SELCHANGE a user's click would
    // cause is sent to the dialog by hand. A row of -1 clears the selection.
    SendMessageA(list, LB_SETCURSEL, row, 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

// What dragging a trackbar does: it moves, then tells the selector.
void MoveTrackbar(HWND selector, int id, int position) {
    HWND trackbar = GetDlgItem(selector, id);
    // The position is set first, and the WM_HSCROLL then carries the trackbar handle in lParam,
    // matching the order and source a real drag produces.
    SendMessageA(trackbar, TBM_SETPOS, TRUE, position);
    SendMessageA(selector, WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, position),
                 reinterpret_cast<LPARAM>(trackbar));
}

RECT RectIn(HWND child, HWND parent) {
    RECT r = {};
    GetWindowRect(child, &r);
    // GetWindowRect gives screen coordinates. Mapping both corners into the parent's client space
    // lets tests compare controls against the dialog's own layout.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// The page with a picker that answers without showing itself.
class CTestGroupsPage : public CSettingsGroupsDialog {
public:
    using CSettingsGroupsDialog::CSettingsGroupsDialog;
    // Records the layout kind and current style name the page passed, counts the call, and returns
    // whatever the test put in answer, so no picker window appears.
    std::string PickStyle(int kind, const std::string& current) override {
        askedKind = kind;
        asked = current;
        ++picks;
        return answer;
    }
    // askedKind starts at -1 so a test can tell that the picker was never asked.
    int askedKind = -1, picks = 0;
    std::string asked, answer;
};

class GroupsPage : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // Trackbars and the other common controls need their classes registered once before any
        // page is created.
        INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES};
        InitCommonControlsEx(&icc);
    }
    void SetUp() override {
        BackToEnglish();
        Notices().clear();
        settings.reset(new clSettings(dir.Path()));
        // Distinct item and contour colours let tests tell which one the selector shows. The back
        // colours, set to 255 and 0, are later found rewritten as white.
        settings->SetColors({0x102030, 0x405060, 255, 0});
        // STATIC is a system class, so the host needs no registration; it is a hidden popup that
        // the page is created inside.
        host = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 600, 400, nullptr, nullptr, nullptr, nullptr);
        sink = CreateSink();
        ASSERT_TRUE(host && sink);
    }
    void TearDown() override {
        // The page is destroyed before its host window. The language is then reset so the
        // process-wide language manager starts the next test on English.
        page.reset();
        DestroyWindow(host);
        DestroyWindow(sink);
        BackToEnglish();
    }
    // Opens the page and wires it the way the settings window does: owner only after creation.
    HWND Open(bool wired = true) {
        clTestEnvironment& shared = SharedTestEnvironment();
        page.reset(new CTestGroupsPage(
            clStyleServices{*settings, shared.Styles(), shared.StyleLibrary(), SharedTestGallery()},
            clLanguageManager::instance()));
        EXPECT_TRUE(page->Create(host));
        if (wired) {
            // Owner and command id are set only after Create, so nothing the page sends while
            // building its controls can reach the sink. Passing wired = false leaves the page with
            // no owner at all.
            page->owner = sink;
            page->commandId = 1028;
        }
        return page->GetSafeHwnd();
    }
    HWND Selector() { return page->ColorSelector().GetSafeHwnd(); }
    // Counts only notices whose whole wParam equals 1028, meaning the page's command id with a
    // zero notification code; any other WM_COMMAND the sink receives is ignored.
    size_t PageNotices() const {
        size_t count = 0;
        for (WPARAM w : Notices())
            count += w == 1028 ? 1 : 0;
        return count;
    }

    TempDir dir;
    std::unique_ptr<clSettings> settings;
    std::unique_ptr<CTestGroupsPage> page;
    HWND host = nullptr, sink = nullptr;
};

TEST_F(GroupsPage, ShowsTheSettingsWithSelectorAndPreviewBesideTheirLists) {
    // The values are mixed, one off and two on, so a box that ignored its setting or read the
    // wrong one would show up.
    settings->set_glass_item_look(0);
    settings->set_icon_in_frame(1);
    settings->set_reflection(1);
    settings->SetGroupStyleName(0, "Internal1");
    HWND dlg = Open();
    ASSERT_TRUE(dlg);
    EXPECT_EQ(IsDlgButtonChecked(dlg, IDC_GROUPS_GLASS_LOOK), BST_UNCHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dlg, IDC_GROUPS_ICON_IN_FRAME), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dlg, IDC_GROUPS_REFLECTION), BST_CHECKED);
    EXPECT_EQ(DialogItemText(dlg, IDC_GROUPS_GLASS_LOOK), "Glass Item Look");
    EXPECT_EQ(DialogItemText(dlg, IDC_GROUPS_COLORS_BOX), "Colors");
    EXPECT_EQ(DialogItemText(dlg, IDC_GROUPS_STYLE_BOX), "Style");

    HWND colors = GetDlgItem(dlg, IDC_GROUPS_COLOR_LIST);
    // Although the colour table has four entries, the page lists only the two item colours, and
    // each row's item data is the entry id.
    ASSERT_EQ(SendMessageA(colors, LB_GETCOUNT, 0, 0), 2) << "the back colours are not offered";
    EXPECT_EQ(RowText(colors, 0), "Item Color");
    EXPECT_EQ(RowText(colors, 1), "Item Contour Color");
    EXPECT_EQ(SendMessageA(colors, LB_GETITEMDATA, 1, 0), 1);
    EXPECT_EQ(SendMessageA(colors, LB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(page->ColorSelector().GetColor(), 0x102030u) << "the item colour is shown";
    // 0x102030 splits into red 0x30 = 48, green 0x20 = 32 and blue 0x10 = 16, because channel 0 is
    // the low byte.
    EXPECT_EQ(DialogItemText(Selector(), IDC_COLOR_RED_EDIT), "48");
    EXPECT_EQ(DialogItemText(Selector(), IDC_COLOR_GREEN_EDIT), "32");
    EXPECT_EQ(DialogItemText(Selector(), IDC_COLOR_BLUE_EDIT), "16");
    // A positive extent shows that the list was given room to scroll sideways for its rows.
    EXPECT_GT(SendMessageA(colors, LB_GETHORIZONTALEXTENT, 0, 0), 0);

    HWND styles = GetDlgItem(dlg, IDC_GROUPS_STYLE_LIST);
    ASSERT_EQ(SendMessageA(styles, LB_GETCOUNT, 0, 0), 3);
    const char* rows[] = {"Line Group Style", "Circle Group Style", "Vertical Group Style"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(RowText(styles, i), rows[i]);
        EXPECT_EQ(SendMessageA(styles, LB_GETITEMDATA, i, 0), i);
    }
    EXPECT_EQ(SendMessageA(styles, LB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(page->StylePreview().StyleName(), "Internal1");

    const RECT colorList = RectIn(colors, dlg);
    const RECT selector = RectIn(Selector(), dlg);
    EXPECT_EQ(selector.left, colorList.right + 5);
    EXPECT_EQ(selector.top, colorList.top);
    // The host stays hidden, so the selector can only be visible if the dialog is. The style bit
    // checked next shows the selector was made visible in its own right.
    EXPECT_TRUE(IsWindowVisible(Selector()) || !IsWindowVisible(dlg));
    EXPECT_TRUE(GetWindowLongPtrA(Selector(), GWL_STYLE) & WS_VISIBLE);
    const RECT styleList = RectIn(styles, dlg);
    const RECT preview = RectIn(page->StylePreview().GetSafeHwnd(), dlg);
    EXPECT_EQ(preview.left, styleList.right + 10);
    EXPECT_EQ(preview.top, styleList.top);
    EXPECT_EQ(preview.bottom, styleList.bottom);
    // This is the same rule StylePreviewPlace follows: 10 pixels right of the list, same top and
    // bottom, and width twice the list's height.
    EXPECT_EQ(preview.right - preview.left, 2 * (styleList.bottom - styleList.top));
    EXPECT_TRUE(Notices().empty()) << "starting the page announces nothing";
}

TEST_F(GroupsPage, CheckBoxesStoreAndAnnounceEveryChange) {
    HWND dlg = Open();
    ASSERT_TRUE(dlg);
    using Getter = int32_t (clSettings::*)() const;
    const struct {
        int id;
        Getter get;
    } boxes[] = {{IDC_GROUPS_GLASS_LOOK, &clSettings::get_glass_item_look},
                 {IDC_GROUPS_ICON_IN_FRAME, &clSettings::get_icon_in_frame},
                 {IDC_GROUPS_REFLECTION, &clSettings::get_reflection}};
    size_t expected = 0;
    for (const auto& b : boxes) {
        // Reading through a member pointer lets one loop cover all three boxes. Each click must
        // flip the value and send exactly one notice, and a second click must restore it.
        const int32_t before = ((*settings).*b.get)();
        Click(dlg, b.id);
        EXPECT_EQ(((*settings).*b.get)(), before ? 0 : 1) << b.id;
        EXPECT_EQ(PageNotices(), ++expected) << b.id;
        Click(dlg, b.id);
        EXPECT_EQ(((*settings).*b.get)(), before) << b.id;
        EXPECT_EQ(PageNotices(), ++expected) << b.id;
    }
    EXPECT_EQ(Notices().size(), expected) << "only the page's own notice reaches the owner";
    // Settings change only in memory. Nothing reaches the file until Save is called, as the colour
    // test below does explicitly.
    EXPECT_FALSE(PathExists(settings->GetSettingsFile())) << "the page never writes the file itself";
}

TEST_F(GroupsPage, WithoutAnOwnerChangesAreStoredQuietly) {
    settings->set_reflection(1);
    HWND dlg = Open(false);
    ASSERT_TRUE(dlg);
    Click(dlg, IDC_GROUPS_REFLECTION);
    EXPECT_EQ(settings->get_reflection(), 0);
    // Without an owner the trackbar still writes into the item colour's red channel, the low byte,
    // but nothing is announced.
    MoveTrackbar(Selector(), IDC_COLOR_RED, 7);
    EXPECT_EQ(settings->GetColors().item & 0xFF, 7u);
    EXPECT_TRUE(Notices().empty());
}

TEST_F(GroupsPage, AColourChangeTouchesOnlyTheSelectedColourAndWhitensTheBackColours) {
    HWND dlg = Open();
    ASSERT_TRUE(dlg);
    // Selecting a row only loads that entry's colour into the selector; it counts as no change and
    // sends no notice.
    SelectRow(dlg, IDC_GROUPS_COLOR_LIST, 1);
    EXPECT_EQ(page->ColorSelector().GetColor(), 0x405060u);
    EXPECT_TRUE(Notices().empty()) << "showing a row's colour is no change";

    MoveTrackbar(Selector(), IDC_COLOR_GREEN, 0xAB);
    EXPECT_EQ(DialogItemText(Selector(), IDC_COLOR_GREEN_EDIT), "171");
    EXPECT_EQ(PageNotices(), 1u);
    // Saving and reading the file back shows what one green change wrote. The contour becomes
    // 0x40AB60 = 4238176 and the item stays 0x102030 = 1056816. Both back colours, stored in
    // memory as 255 and 0, come out as 16777215, which is white.
    settings->Save();
    const std::string ini = ReadFileBytes(settings->GetSettingsFile());
    EXPECT_NE(ini.find("item_contour_color=4238176"), std::string::npos) << ini; // 0x40AB60
    EXPECT_NE(ini.find("item_color=1056816"), std::string::npos) << ini;         // 0x102030
    EXPECT_NE(ini.find("back_color=16777215"), std::string::npos) << ini;
    EXPECT_NE(ini.find("back_contour_color=16777215"), std::string::npos) << ini;

    // Back to the item colour: the selector shows it, and a change goes to it.
    SelectRow(dlg, IDC_GROUPS_COLOR_LIST, 0);
    EXPECT_EQ(page->ColorSelector().GetColor(), 0x102030u);
    MoveTrackbar(Selector(), IDC_COLOR_BLUE, 0xFF);
    // Blue is the high byte, so 0xFF replaces the 0x10 of 0x102030. The contour keeps its earlier
    // change.
    EXPECT_EQ(settings->GetColors().item, 0xFF2030u);
    EXPECT_EQ(settings->GetColors().itemContour, 0x40AB60u);

    // Without a selected row a change is not stored anywhere.
    SelectRow(dlg, IDC_GROUPS_COLOR_LIST, -1);
    // With no row selected the red change has nowhere to go: the item colour stays 0xFF2030 and
    // the notice count does not move.
    const size_t before = PageNotices();
    MoveTrackbar(Selector(), IDC_COLOR_RED, 1);
    EXPECT_EQ(settings->GetColors().item, 0xFF2030u);
    EXPECT_EQ(PageNotices(), before);
}

TEST_F(GroupsPage, TypingANumberOutOfRangeIsHeldTo255) {
    HWND dlg = Open();
    ASSERT_TRUE(dlg);
    // Setting the field's text raises the same change notice typing does.
    SetDlgItemTextA(Selector(), IDC_COLOR_GREEN_EDIT, "300");
    // 300 is clamped to 255 and written back into the field, and the trackbar follows. The item's
    // green byte becomes 0xFF, so 0x102030 becomes 0x10FF30.
    EXPECT_EQ(DialogItemText(Selector(), IDC_COLOR_GREEN_EDIT), "255");
    EXPECT_EQ(SendDlgItemMessageA(Selector(), IDC_COLOR_GREEN, TBM_GETPOS, 0, 0), 255);
    EXPECT_EQ(settings->GetColors().item, 0x10FF30u);
    EXPECT_GE(PageNotices(), 1u);

    SetDlgItemTextA(Selector(), IDC_COLOR_RED_EDIT, "9");
    // Red is the low byte, so typing 9 turns 0x10FF30 into 0x10FF09. The field also accepts at
    // most three characters.
    EXPECT_EQ(settings->GetColors().item, 0x10FF09u);
    EXPECT_EQ(SendDlgItemMessageA(Selector(), IDC_COLOR_RED, TBM_GETPOS, 0, 0), 9);
    EXPECT_EQ(SendDlgItemMessageA(Selector(), IDC_COLOR_RED_EDIT, EM_GETLIMITTEXT, 0, 0), 3);
}

TEST_F(GroupsPage, ALanguageChangeResetsTheColourRowAndKeepsTheLayoutRow) {
    HWND dlg = Open();
    ASSERT_TRUE(dlg);
    SelectRow(dlg, IDC_GROUPS_COLOR_LIST, 1);
    SelectRow(dlg, IDC_GROUPS_STYLE_LIST, 2);
    // The page follows the process-wide language manager, so switching to German rewrites the
    // lists' text while the test still holds their handles.
    clLanguageManager::instance().SelectLanguage("german");
    // Guards against a German file that leaves the word untranslated, which would make the checks
    // below prove nothing.
    ASSERT_NE(Translate("Item Color"), "Item Color");
    HWND colors = GetDlgItem(dlg, IDC_GROUPS_COLOR_LIST);
    // The colour list goes back to its first row and the selector back to the item colour, while
    // the style row and its item data stay at 2.
    EXPECT_EQ(SendMessageA(colors, LB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(RowText(colors, 0), Translate("Item Color"));
    EXPECT_EQ(page->ColorSelector().GetColor(), 0x102030u);
    HWND styles = GetDlgItem(dlg, IDC_GROUPS_STYLE_LIST);
    EXPECT_EQ(SendMessageA(styles, LB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(RowText(styles, 2), Translate("Vertical Group Style"));
    EXPECT_EQ(SendMessageA(styles, LB_GETITEMDATA, 2, 0), 2);
    EXPECT_EQ(DialogItemText(dlg, IDC_GROUPS_REFLECTION), Translate("Reflection"));
    EXPECT_TRUE(Notices().empty());

    // A page that is gone hears no more of the language.
    page.reset();
    BackToEnglish();
}

TEST_F(GroupsPage, ThePreviewOpensThePickerForTheSelectedLayout) {
    // Layouts 0 and 2 start on the same style, so the preview's name alone cannot tell which
    // layout was asked; askedKind does that.
    settings->SetGroupStyleName(0, "Internal1");
    settings->SetGroupStyleName(2, "Internal1");
    HWND dlg = Open();
    ASSERT_TRUE(dlg);
    SelectRow(dlg, IDC_GROUPS_STYLE_LIST, 2);
    EXPECT_EQ(page->StylePreview().StyleName(), "Internal1");

    // A name the gallery does not know leaves the preview alone.
    page->answer = "No Such Style";
    // Sending this message to the dialog makes it call PickStyle with the selected layout and that
    // layout's current style name, as the recorded askedKind and asked show.
    SendMessageA(dlg, 0x07E9, 0, 0);
    EXPECT_EQ(page->askedKind, 2);
    EXPECT_EQ(page->asked, "Internal1");
    EXPECT_EQ(page->StylePreview().StyleName(), "Internal1");

    clStyleGallery& gallery = SharedTestGallery();
    gallery.Start();
    // The gallery works in the background. This loop waits up to 6000 rounds of 10 ms, 60 seconds
    // in all, for the second style's preview so the page will accept that name.
    for (int i = 0; i < 6000 && !gallery.FindPreview(0, "Internal2"); ++i)
        Sleep(10);
    ASSERT_NE(nullptr, gallery.FindPreview(0, "Internal2"));
    SelectRow(dlg, IDC_GROUPS_STYLE_LIST, 0);
    page->answer = "Internal2";
    SendMessageA(dlg, 0x07E9, 0, 0);
    EXPECT_EQ(page->askedKind, 0);
    // A name the gallery holds a preview for is taken, so layout 0 now shows the second style.
    EXPECT_EQ(page->StylePreview().StyleName(), "Internal2");

    // Without a layout row the picker does not open.
    const int picks = page->picks;
    SelectRow(dlg, IDC_GROUPS_STYLE_LIST, -1);
    // With the selection cleared the message must not reach the picker, so the call count stays
    // where it was.
    SendMessageA(dlg, 0x07E9, 0, 0);
    EXPECT_EQ(page->picks, picks);
}

TEST_F(GroupsPage, EnterAndEscLeaveThePageAlone) {
    HWND dlg = Open();
    ASSERT_TRUE(dlg);
    // The page and its embedded selector each receive IDOK, IDCANCEL and WM_CLOSE. Both must still
    // exist afterwards, and the page must keep its handle.
    for (HWND window : {dlg, Selector()}) {
        SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        SendMessageA(window, WM_CLOSE, 0, 0);
        EXPECT_TRUE(IsWindow(window));
    }
    EXPECT_EQ(page->GetSafeHwnd(), dlg);
}

// ---- the colour selector on its own -----------------------------------------------------------

// The standard colour dialog answers without showing itself.
class CTestColorSelect : public CColorSelectCtrl {
public:
    // Records the colour offered to the dialog. When accept is false it reports a cancel and
    // leaves color untouched; otherwise it writes answer into it.
    bool PickColor(uint32_t& color) override {
        offered = color;
        if (!accept) return false;
        color = answer;
        return true;
    }
    // accept starts false, so a press on the swatch reports a cancel until a test opts in.
    bool accept = false;
    uint32_t offered = 0, answer = 0;
};

class ColorSelector : public GroupsPage {
protected:
    // Builds on GroupsPage's windows but creates a lone selector in the host, wired to the sink
    // under command id 2024.
    void SetUp() override {
        GroupsPage::SetUp();
        ASSERT_TRUE(selector.Create(host));
        selector.owner = sink;
        selector.commandId = 2024;
    }
    // Sends a left-button press at client coordinates, packed into lParam with x in the low word.
    void Press(POINT p) { SendMessageA(selector, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y)); }
    POINT SwatchMiddle() const {
        const RECT& r = selector.SwatchRect();
        // This is the midpoint of the swatch, which for the 22-pixel square lies well inside its
        // frame.
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    CTestColorSelect selector;
};

TEST_F(ColorSelector, StartsGreyAndShowsColoursWithoutTelling) {
    // A new selector starts at 0x808080, which is 128 in each channel.
    EXPECT_EQ(selector.GetColor(), 0x808080u);
    EXPECT_EQ(DialogItemText(selector, IDC_COLOR_BLUE_EDIT), "128");
    for (int id : {IDC_COLOR_RED, IDC_COLOR_GREEN, IDC_COLOR_BLUE}) {
        EXPECT_EQ(SendDlgItemMessageA(selector, id, TBM_GETRANGEMIN, 0, 0), 0);
        EXPECT_EQ(SendDlgItemMessageA(selector, id, TBM_GETRANGEMAX, 0, 0), 255);
    }
    // SetColor fills the fields as red 0x1E = 30, green 0x14 = 20 and blue 0x0A = 10 without
    // raising a notice.
    selector.SetColor(0x0A141E);
    EXPECT_EQ(selector.GetColor(), 0x0A141Eu);
    EXPECT_EQ(DialogItemText(selector, IDC_COLOR_RED_EDIT), "30");
    EXPECT_EQ(DialogItemText(selector, IDC_COLOR_GREEN_EDIT), "20");
    EXPECT_EQ(DialogItemText(selector, IDC_COLOR_BLUE_EDIT), "10");
    EXPECT_TRUE(Notices().empty()) << "filling the number fields is not typing";

    RECT client = {};
    GetClientRect(selector, &client);
    // The selector's swatch must be exactly what ColorSwatchRect computes from its client area.
    const RECT swatch = ColorSwatchRect(client);
    EXPECT_TRUE(EqualRect(&swatch, &selector.SwatchRect()));
}

TEST_F(ColorSelector, TheSwatchOpensTheColourDialog) {
    selector.SetColor(0x112233);
    // For the client shapes tested above, the swatch starts several pixels in. A press at 0, 0
    // therefore misses it, PickColor is never called, and offered stays 0.
    Press({0, 0});
    EXPECT_EQ(selector.offered, 0u) << "outside the swatch nothing opens";

    // The dialog is offered the current colour. A cancel changes nothing and sends no notice.
    Press(SwatchMiddle());
    EXPECT_EQ(selector.offered, 0x112233u);
    EXPECT_EQ(selector.GetColor(), 0x112233u) << "cancelled: nothing changes";
    EXPECT_TRUE(Notices().empty());

    selector.accept = true;
    selector.answer = 0x00FF7F;
    // An accepted answer of 0x00FF7F shows red 0x7F = 127. It raises one notice whose wParam is
    // exactly 2024, with a zero notification code.
    Press(SwatchMiddle());
    EXPECT_EQ(selector.GetColor(), 0x00FF7Fu);
    EXPECT_EQ(DialogItemText(selector, IDC_COLOR_RED_EDIT), "127");
    ASSERT_EQ(Notices().size(), 1u);
    EXPECT_EQ(Notices()[0], 2024u);
}

TEST_F(ColorSelector, PaintsTheSwatchFramedBlackThenWhite) {
    // 0x0000FF has 0xFF in channel 0, which is red, so the inside of the swatch paints as RGB(255,
    // 0, 0).
    selector.SetColor(0x0000FF);
    const RECT r = selector.SwatchRect();
    // Pixels are read only after both windows are shown and UpdateWindow has forced a paint.
    ShowWindow(host, SW_SHOWNOACTIVATE);
    ShowWindow(selector, SW_SHOWNOACTIVATE);
    UpdateWindow(selector);
    HDC window = GetDC(selector);
    // The outermost pixel is black, the next one in is white, and 5 pixels in the swatch colour
    // shows.
    EXPECT_EQ(GetPixel(window, r.left, r.top), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(window, r.left + 1, r.top + 1), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(window, r.left + 5, r.top + 5), RGB(255, 0, 0));
    ReleaseDC(selector, window);
}

} // namespace
