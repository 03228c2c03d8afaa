// The user's global settings, kept in settings.ini in the work root, and the work folder paths.
#pragma once
#include "core/NetworkPath.h"

#include <cstdint>
#include <string>
#include <utility>

class clSettings {
public:
    static clSettings& Instance();

    // A settings object over an explicit work root (empty: resolve it through the shell).
    explicit clSettings(const std::string& workRoot = std::string());
    ~clSettings();
    clSettings(const clSettings&) = delete;
    clSettings& operator=(const clSettings&) = delete;

    void Load();
    void Save() const;

    // For this run only, drops move no file off the desktop (the work folder cannot take them):
    // "Remove Item From Source" reads as off, while settings.ini keeps what the user chose.
    void DisableFileMoves() { m_fileMovesDisabled = true; }
    bool FileMovesDisabled() const { return m_fileMovesDisabled; }

    int32_t get_run_at_windows_startup() const { return m_runAtWindowsStartup; }
    void set_run_at_windows_startup(int32_t v) { m_runAtWindowsStartup = v; }
    int32_t get_dbl_click_item_start() const { return m_dblClickItemStart; }
    void set_dbl_click_item_start(int32_t v) { m_dblClickItemStart = v; }
    // Off while file moves are disabled for this run, whatever the file says.
    int32_t get_remove_item_from_source() const { return m_fileMovesDisabled ? 0 : m_removeItemFromSource; }
    // While file moves are disabled, the off a page was shown is handed back here; it must not become the
    // user's saved choice.
    void set_remove_item_from_source(int32_t v) {
        if (!(m_fileMovesDisabled && v == get_remove_item_from_source())) m_removeItemFromSource = v;
    }
    int32_t get_blink_item_on_start() const { return m_blinkItemOnStart; }
    void set_blink_item_on_start(int32_t v) { m_blinkItemOnStart = v; }
    int32_t get_show_hint() const { return m_showHint; }
    void set_show_hint(int32_t v) { m_showHint = v; }
    int32_t get_stack_show_mode() const { return m_stackShowMode; }
    void set_stack_show_mode(int32_t v) { m_stackShowMode = v; }
    int32_t get_remove_item_on_drop_out() const { return m_removeItemOnDropOut; }
    void set_remove_item_on_drop_out(int32_t v) { m_removeItemOnDropOut = v; }
    int32_t get_glass_item_look() const { return m_glassItemLook; }
    void set_glass_item_look(int32_t v) { m_glassItemLook = v; }
    int32_t get_icon_in_frame() const { return m_iconInFrame; }
    void set_icon_in_frame(int32_t v) { m_iconInFrame = v; }
    int32_t get_reflection() const { return m_reflection; }
    void set_reflection(int32_t v) { m_reflection = v; }
    int32_t get_item_hint_type() const { return m_itemHintType; }
    void set_item_hint_type(int32_t v) { m_itemHintType = v; }

    int32_t GetItemIconSize() const { return m_itemIconSize; }
    void SetItemIconSize(int32_t size);
    std::pair<int32_t, int32_t> GetIconSizeRange() const { return {m_iconSizeMin, m_iconSizeMax}; }

    struct Colors {
        uint32_t item, itemContour, back, backContour;
    };
    // The back colours always read as white; the stored values are kept only for the file.
    Colors GetColors() const;
    void SetColors(const Colors& c);

    std::string GetGroupStyleName(int layoutIndex) const;
    void SetGroupStyleName(int layoutIndex, const std::string& name);

    // The combination that gives a group the keyboard, as HotkeyText writes it ("off" for none).
    std::string GetKeyboardHotkey() const { return m_keyboardHotkey; }
    void SetKeyboardHotkey(const std::string& hotkey) { m_keyboardHotkey = hotkey; }
    std::string GetLanguage() const { return m_language; }
    void SetLanguage(const std::string& language) { m_language = language; }

    // Work folder and program folder paths, without a trailing backslash.
    std::string GetWorkFolder() const;
    std::string GetSettingsFile() const;
    std::string GetGroupsFolder() const;
    std::string GetFilesFolder() const;
    static std::string GetProgramFolder();
    static std::string GetLanguagesFolder();
    static std::string GetStylesFolder();
    static std::string GetDesktopFolder();

private:
    int32_t* IntField(const std::string& key);

    mutable std::string m_workRoot;  // resolved once, then fixed for the process
    mutable bool m_portable = false;  // the work root is UserData beside a portable copy
    bool m_fileMovesDisabled = false;
    int32_t m_iconSizeMin = 16;
    int32_t m_iconSizeMax = 48;
    int32_t m_runAtWindowsStartup = 1;
    int32_t m_dblClickItemStart = 0;
    int32_t m_removeItemFromSource = 1;
    int32_t m_blinkItemOnStart = 1;
    int32_t m_showHint = 1;
    int32_t m_stackShowMode = 0;
    int32_t m_removeItemOnDropOut = 1;
    std::string m_language;
    std::string m_keyboardHotkey = "Win+Alt+G";
    int32_t m_glassItemLook = 1;
    int32_t m_iconInFrame = 0;
    int32_t m_reflection = 1;
    int32_t m_itemHintType = 2;
    // Colours are 0x00BBGGRR, so they fit the same signed storage as the other numbers.
    int32_t m_itemColor = 0;
    int32_t m_itemContourColor = 16777215;
    int32_t m_backColor = 16777215;
    int32_t m_backContourColor = 16777215;
    std::string m_groupStyles[3] = {"Theme11", "Theme6", "Internal2"};
    int32_t m_itemIconSize = 24;
};

// Parses a settings number the way strtol does with base 10, saturating at the 32-bit range.
int32_t ParseSettingsInt(const char* text);

// The work root of a portable copy: "UserData" in the program folder when "portable.txt" lies there;
// empty for an installed program.
std::string PortableWorkFolder(const std::string& programFolder);

struct clWorkFolderChoice {
    std::string path; // the work root, without a trailing backslash
    bool portable = false;
};
// The work root a program in programFolder uses: the portable one when portable.txt says so, else the
// user's local application data folder + "\\Tessaly" (the program folder when the shell names none).
// Settings objects and requests to a running program agree on it through this.
clWorkFolderChoice ChooseWorkFolder(const std::string& programFolder);

// The Run entry's command that starts exePath with Windows: the quoted path and "auto".
std::string PortableRunCommand(const std::string& exePath);
// Whether an exe at exePath may be registered to start with Windows: only from a fixed local drive, never
// from a removable, optical or network drive.
bool MayStartWithWindowsFrom(const std::string& exePath, const clDriveTypeFn& driveType);
// Makes the portable copy's entry under HKCU\...\Run name exePath when runAtStartup is on (and the exe
// may start with Windows from where it is), and removes it otherwise (only when it names this exe); false
// when the registry refused.
bool SyncPortableRunRegistration(bool runAtStartup, const std::string& exePath);

// True on NT 6.1 (Windows 7) and later; computed once.
bool IsWindows7OrLater();
