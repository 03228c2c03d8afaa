/*
 * Runs clSettings against a settings.ini written into a temporary folder and checks what the
 * getters report. A table of load cases covers clamping, number parsing, boolean text, defaults
 * with and without a file, and colour saturation. The table is run by one parameterised test that
 * builds the object and reads one value per case. Separate tests cover value truncation, what
 * destruction or Save writes back and in what order, style names by index, setter clamping, paths
 * under the work root, and ParseSettingsInt.
 */
#include "core/Settings.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <vector>

namespace {

// One load case: settings text to write, a getter to read back, and the value it must give.
struct LoadCase {
    const char* name;
    const char* ini;  // file content; nullptr: no settings file at all
    // Widened to int64_t so one table holds both the unsigned colour values and the signed values
    // cast from them.
    std::function<int64_t(const clSettings&)> get;
    int64_t expected;
};

int64_t IconSize(const clSettings& s) { return s.GetItemIconSize(); }
int64_t ShowHint(const clSettings& s) { return s.get_show_hint(); }

// Icon size clamps to 16..48 and defaults to 24 when missing. Text that is not a number parses as
// 0 and clamps to 16. " +32px" reads as 32 because leading blanks and a sign are taken and parsing
// stops at 'p'. In the boolean cases only the exact text "0" turns a flag off: "yes" and "00" are
// on, and empty keeps the default of on. icon_in_frame and reflection have different defaults
// depending on whether the file exists at all. An empty value counts as missing.
const LoadCase kLoadCases[] = {
    {"icon size above range", "[general]\r\nitem_icon_size=100\r\n", IconSize, 48},
    {"icon size below range", "[general]\r\nitem_icon_size=5\r\n", IconSize, 16},
    {"icon size not a number", "[general]\r\nitem_icon_size=abc\r\n", IconSize, 16},
    {"icon size missing", "[general]\r\nlanguage=x\r\n", IconSize, 24},
    {"icon size with blanks and trailing text", "[general]\r\nitem_icon_size= +32px\r\n", IconSize, 32},
    {"bool yes is on", "[general]\r\nshow_hint=yes\r\n", ShowHint, 1},
    {"bool empty keeps default", "[general]\r\nshow_hint=\r\n", ShowHint, 1},
    {"bool zero is off", "[general]\r\nshow_hint=0\r\n", ShowHint, 0},
    {"bool 00 is on", "[general]\r\nshow_hint=00\r\n", ShowHint, 1},
    {"no file: icon_in_frame 0", nullptr, [](const clSettings& s) { return (int64_t)s.get_icon_in_frame(); }, 0},
    {"no file: reflection 1", nullptr, [](const clSettings& s) { return (int64_t)s.get_reflection(); }, 1},
    {"file without key: icon_in_frame 1", "[general]\r\n", [](const clSettings& s) { return (int64_t)s.get_icon_in_frame(); }, 1},
    {"file without key: reflection 0", "[general]\r\n", [](const clSettings& s) { return (int64_t)s.get_reflection(); }, 0},
    {"empty reflection counts as missing", "[groups]\r\nreflection=\r\n", [](const clSettings& s) { return (int64_t)s.get_reflection(); }, 0},
    {"hint type parses", "[general]\r\nitem_hint_type=1\r\n", [](const clSettings& s) { return (int64_t)s.get_item_hint_type(); }, 1},
    {"colour saturates high", "[groups]\r\nitem_color=99999999999\r\n",
     [](const clSettings& s) { return (int64_t)(int32_t)s.GetColors().item; }, 2147483647},
    {"colour saturates low", "[groups]\r\nitem_color=-99999999999\r\n",
     [](const clSettings& s) { return (int64_t)(int32_t)s.GetColors().item; }, -2147483647 - 1},
    {"back colour reads as white", "[groups]\r\nback_color=255\r\n",
     [](const clSettings& s) { return (int64_t)s.GetColors().back; }, 16777215},
    {"run at startup off", "[general]\r\nrun_at_windows_startup=0\r\n",
     [](const clSettings& s) { return (int64_t)s.get_run_at_windows_startup(); }, 0},
};

class SettingsLoad : public testing::TestWithParam<LoadCase> {};

}  // namespace

TEST_P(SettingsLoad, ReadsValue) {
    const LoadCase& c = GetParam();
    TempDir dir;
    // With a null ini no file is written, which exercises the no-file defaults.
    if (c.ini) WriteFileBytes(dir.File("settings.ini"), c.ini);
    int64_t got;
    {
        // The object lives only in this block, so its destructor, which saves, runs before the
        // comparison.
        clSettings s(dir.Path());
        got = c.get(s);
    }
    EXPECT_EQ(got, c.expected) << c.name;
}

// Each entry of kLoadCases becomes its own test instance; the case name is streamed on failure to
// tell them apart.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsLoad, testing::ValuesIn(kLoadCases));

// A 700-character value comes back as its first 511 characters.
TEST(Settings, LongValuesAreCutTo511Characters) {
    TempDir dir;
    std::string longName(700, 'x');
    WriteFileBytes(dir.File("settings.ini"), "[general]\r\nlanguage=" + longName + "\r\n");
    clSettings s(dir.Path());
    EXPECT_EQ(s.GetLanguage(), std::string(511, 'x'));
}

// back_color=255 is reported as 16777215 (0xFFFFFF) but must still be written back as 255 when
// destruction saves.
TEST(Settings, BackColourIsKeptInTheFileThoughReportedWhite) {
    TempDir dir;
    WriteFileBytes(dir.File("settings.ini"), "[groups]\r\nback_color=255\r\n");
    { clSettings s(dir.Path()); }  // destruction saves
    EXPECT_NE(ReadFileBytes(dir.File("settings.ini")).find("back_color=255\r\n"), std::string::npos);
}

// Indexes 0..2 have built-in defaults; other indexes read as empty. Setting index 3 is ignored, so
// it still reads empty afterwards.
TEST(Settings, StyleNamesByLayoutIndex) {
    TempDir dir;
    clSettings s(dir.Path());
    EXPECT_EQ(s.GetGroupStyleName(0), "Theme11");
    EXPECT_EQ(s.GetGroupStyleName(1), "Theme6");
    EXPECT_EQ(s.GetGroupStyleName(2), "Internal2");
    EXPECT_EQ(s.GetGroupStyleName(3), "");
    EXPECT_EQ(s.GetGroupStyleName(-1), "");
    s.SetGroupStyleName(3, "Other");
    s.SetGroupStyleName(1, "Glass");
    EXPECT_EQ(s.GetGroupStyleName(1), "Glass");
    EXPECT_EQ(s.GetGroupStyleName(3), "");
}

// Values above 48 or below 16 are stored as the nearest bound; 30 lies in range and is kept.
TEST(Settings, IconSizeSetterClamps) {
    TempDir dir;
    clSettings s(dir.Path());
    s.SetItemIconSize(49);
    EXPECT_EQ(s.GetItemIconSize(), 48);
    s.SetItemIconSize(-3);
    EXPECT_EQ(s.GetItemIconSize(), 16);
    s.SetItemIconSize(30);
    EXPECT_EQ(s.GetItemIconSize(), 30);
    EXPECT_EQ(s.GetIconSizeRange(), std::make_pair(16, 48));
}

// The file starts with an unrelated [other] section, which saving must keep.
TEST(Settings, SaveWritesAllTwentyKeysInOrderAndRoundTrips) {
    TempDir dir;
    WriteFileBytes(dir.File("settings.ini"), "[other]\r\nkeep=me\r\n");
    {
        clSettings s(dir.Path());
        s.SetLanguage("german");
        s.set_run_at_windows_startup(0);
        s.set_dbl_click_item_start(1);
        s.set_remove_item_from_source(0);
        s.set_blink_item_on_start(0);
        s.set_show_hint(0);
        s.set_item_hint_type(1);
        s.set_stack_show_mode(2);
        s.set_remove_item_on_drop_out(0);
        s.SetItemIconSize(40);
        s.set_glass_item_look(0);
        s.set_icon_in_frame(1);
        s.set_reflection(0);
        // The four colours are item, item contour, back and back contour, as the expected lines
        // below show.
        s.SetColors({0x123456, 0x00ff00, 255, 0xff0000});
        s.SetGroupStyleName(0, "Glass");
        s.SetGroupStyleName(1, "Smoke");
        s.SetGroupStyleName(2, "Metal");
        s.Save();
    }
    const std::string text = ReadFileBytes(dir.File("settings.ini"));
    // Twenty keys under two section headers. Colours are written in decimal: 0x123456 is 1193046,
    // 0x00ff00 is 65280, 0xff0000 is 16711680.
    const char* expected[] = {
        "[general]", "language=german", "run_at_windows_startup=0", "dbl_click_item_start=1",
        "remove_item_from_source=0", "blink_item_on_start=0", "show_hint=0", "item_hint_type=1",
        "stack_show_mode=2", "remove_item_on_drop_out=0", "item_icon_size=40", "[groups]",
        "glass_item_look=0", "icon_in_frame=1", "reflection=0", "item_color=1193046",
        "item_contour_color=65280", "back_color=255", "back_contour_color=16711680",
        "line_group_style=Glass", "circle_group_style=Smoke", "vertical_group_style=Metal",
    };
    // Each search starts just past the previous match, so a line found only before its predecessor
    // counts as out of order.
    size_t pos = 0;
    for (const char* line : expected) {
        size_t at = text.find(line, pos);
        ASSERT_NE(at, std::string::npos) << line << " missing or out of order in\n" << text;
        pos = at + 1;
    }
    EXPECT_NE(text.find("keep=me"), std::string::npos) << "other sections are left alone";

    // Reloading checks the round trip; back colour is left out because it reads back as white.
    clSettings again(dir.Path());
    EXPECT_EQ(again.GetLanguage(), "german");
    EXPECT_EQ(again.get_run_at_windows_startup(), 0);
    EXPECT_EQ(again.get_dbl_click_item_start(), 1);
    EXPECT_EQ(again.get_remove_item_from_source(), 0);
    EXPECT_EQ(again.get_blink_item_on_start(), 0);
    EXPECT_EQ(again.get_show_hint(), 0);
    EXPECT_EQ(again.get_item_hint_type(), 1);
    EXPECT_EQ(again.get_stack_show_mode(), 2);
    EXPECT_EQ(again.get_remove_item_on_drop_out(), 0);
    EXPECT_EQ(again.GetItemIconSize(), 40);
    EXPECT_EQ(again.get_glass_item_look(), 0);
    EXPECT_EQ(again.get_icon_in_frame(), 1);
    EXPECT_EQ(again.get_reflection(), 0);
    EXPECT_EQ(again.GetColors().item, 0x123456u);
    EXPECT_EQ(again.GetColors().itemContour, 0x00ff00u);
    EXPECT_EQ(again.GetGroupStyleName(0), "Glass");
    EXPECT_EQ(again.GetGroupStyleName(1), "Smoke");
    EXPECT_EQ(again.GetGroupStyleName(2), "Metal");
}

// Per-user paths are joined with backslashes onto the folder given to the constructor. Language
// and style folders hang off the program folder and are static.
TEST(Settings, PathsHangOffTheWorkRoot) {
    clSettings s("C:\\work");
    EXPECT_EQ(s.GetSettingsFile(), "C:\\work\\settings.ini");
    EXPECT_EQ(s.GetGroupsFolder(), "C:\\work\\groups");
    EXPECT_EQ(s.GetFilesFolder(), "C:\\work\\groups\\files");
    EXPECT_EQ(clSettings::GetLanguagesFolder(), clSettings::GetProgramFolder() + "\\languages");
    EXPECT_EQ(clSettings::GetStylesFolder(), clSettings::GetProgramFolder() + "\\styles");
}

// Like strtol: leading blanks and trailing text are skipped, no digits gives 0, and values past
// the 32-bit range saturate. For example, 2147483648 becomes 2147483647.
TEST(Settings, ParseSettingsIntFollowsStrtol) {
    EXPECT_EQ(ParseSettingsInt("  -12abc"), -12);
    EXPECT_EQ(ParseSettingsInt("abc"), 0);
    EXPECT_EQ(ParseSettingsInt("2147483648"), 2147483647);
    EXPECT_EQ(ParseSettingsInt(""), 0);
}
