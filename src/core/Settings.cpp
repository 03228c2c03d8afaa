/*
 * Holds the program's settings in memory, stores them in settings.ini in the work folder, and
 * keeps a portable copy's start-with-Windows registry entry in line with them. kKeys gives each
 * key its section and kind and fixes the write order. Load reads in kReadOrder and sends numeric
 * and boolean keys through IntField. When no work root is given, the first path request picks the
 * folder and sets m_portable, which Load reads after calling GetSettingsFile. Save writes every
 * key and, for a portable copy, syncs the Run entry.
 */
#include "core/Settings.h"

#include <windows.h>
#include <shlobj.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

enum class Kind { Bool, Int, Color, String };

// One row per key, in the order the file is written.
struct Key {
    const char* section;
    const char* name;
    Kind kind;
};

// Every name in kReadOrder must appear here, since Load uses FindKey's result without a null
// check.
const Key kKeys[] = {
    {"general", "language", Kind::String},
    {"general", "run_at_windows_startup", Kind::Bool},
    {"general", "dbl_click_item_start", Kind::Bool},
    {"general", "remove_item_from_source", Kind::Bool},
    {"general", "blink_item_on_start", Kind::Bool},
    {"general", "show_hint", Kind::Bool},
    {"general", "item_hint_type", Kind::Int},
    {"general", "stack_show_mode", Kind::Int},
    {"general", "remove_item_on_drop_out", Kind::Bool},
    {"general", "item_icon_size", Kind::Int},
    {"general", "keyboard_hotkey", Kind::String},
    {"groups", "glass_item_look", Kind::Bool},
    {"groups", "icon_in_frame", Kind::Bool},
    {"groups", "reflection", Kind::Bool},
    {"groups", "item_color", Kind::Color},
    {"groups", "item_contour_color", Kind::Color},
    {"groups", "back_color", Kind::Color},
    {"groups", "back_contour_color", Kind::Color},
    {"groups", "line_group_style", Kind::String},
    {"groups", "circle_group_style", Kind::String},
    {"groups", "vertical_group_style", Kind::String},
};

// Reading visits the keys in a slightly different order from writing; kept as the file has always been read.
const char* const kReadOrder[] = {
    "language",          "dbl_click_item_start", "run_at_windows_startup", "remove_item_from_source",
    "blink_item_on_start", "show_hint",          "item_hint_type",         "stack_show_mode",
    "remove_item_on_drop_out", "item_icon_size", "glass_item_look",        "icon_in_frame",
    "reflection",        "item_color",           "item_contour_color",     "back_color",
    "back_contour_color", "line_group_style",    "circle_group_style",     "vertical_group_style",
    "keyboard_hotkey",
};

// Matches the name only, not the section, so names must be unique across sections.
const Key* FindKey(const char* name) {
    for (const Key& k : kKeys)
        if (std::strcmp(k.name, name) == 0) return &k;
    return nullptr;
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

const char kRunKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
// Its own value, so a portable copy never takes over the installed program's start with Windows.
const char kPortableRunValue[] = "Tessaly (portable)";

// Reads at most 1023 bytes into a zeroed buffer, so the text is always terminated. A missing
// value, a longer one or a non-string type gives an empty string.
std::string ReadRunValue(HKEY key, const char* name) {
    char buf[1024] = {};
    DWORD size = sizeof(buf) - 1, type = 0;
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buf), &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return std::string();
    return buf;
}

}  // namespace

// Only the presence of portable.txt beside the exe decides this; its content is not read.
std::string PortableWorkFolder(const std::string& programFolder) {
    if (!Exists(programFolder + "\\portable.txt")) return std::string();
    return programFolder + "\\UserData";
}

clWorkFolderChoice ChooseWorkFolder(const std::string& programFolder) {
    clWorkFolderChoice choice;
    // A portable copy keeps everything beside itself, so it travels with its folder.
    choice.path = PortableWorkFolder(programFolder);
    choice.portable = !choice.path.empty();
    if (choice.portable) return choice;
    char buf[MAX_PATH] = {};
    LPITEMIDLIST pidl = nullptr;
    if (SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_LOCAL_APPDATA, &pidl)) && pidl) {
        if (SHGetPathFromIDListA(pidl, buf)) CoTaskMemFree(pidl);
    }
    // Without a local application data path the work folder falls back to the program folder.
    choice.path = buf;
    if (!choice.path.empty()) choice.path += "\\Tessaly";
    if (choice.path.empty()) choice.path = programFolder;
    return choice;
}

// Quoting keeps an exe path with spaces as one argument, and "auto" is appended as a second
// argument.
std::string PortableRunCommand(const std::string& exePath) { return "\"" + exePath + "\" auto"; }

// Passes only a drive-letter path on a fixed or RAM disk that is not remote: "C:\a.exe" on
// DRIVE_FIXED passes; a removable drive or "\\srv\a.exe" does not.
bool MayStartWithWindowsFrom(const std::string& exePath, const clDriveTypeFn& driveType) {
    if (exePath.size() < 3 || exePath[1] != ':' || IsNetworkPathWith(exePath, driveType)) return false;
    const UINT type = driveType(exePath.substr(0, 2) + "\\");
    return type == DRIVE_FIXED || type == DRIVE_RAMDISK;
}

bool SyncPortableRunRegistration(bool runAtStartup, const std::string& exePath) {
    // A copy on a stick or a share would run at every logon whatever was put in its place meanwhile.
    if (runAtStartup &&
        !MayStartWithWindowsFrom(exePath, [](const std::string& root) { return GetDriveTypeA(root.c_str()); }))
        runAtStartup = false;
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kRunKey, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return false;
    const std::string wanted = PortableRunCommand(exePath);
    const std::string current = ReadRunValue(key, kPortableRunValue);
    bool ok = true;
    // Writes only when the stored text differs exactly, so a copy moved to another folder replaces
    // the entry with its new path.
    if (runAtStartup && current != wanted) {
        ok = RegSetValueExA(key, kPortableRunValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(wanted.c_str()),
                            static_cast<DWORD>(wanted.size() + 1)) == ERROR_SUCCESS;
    } else if (!runAtStartup && !current.empty() && lstrcmpiA(current.c_str(), wanted.c_str()) == 0) {
        // Only this copy's own entry: a copy in another folder that the user also starts keeps its own.
        ok = RegDeleteValueA(key, kPortableRunValue) == ERROR_SUCCESS;
    }
    RegCloseKey(key);
    // false only when the key cannot be opened or a needed write or delete fails; an unchanged
    // entry counts as success.
    return ok;
}

// Leading spaces and a sign are accepted, trailing text is ignored, and text without digits gives
// 0. Example: "99999999999" clamps to 2147483647.
int32_t ParseSettingsInt(const char* text) {
    // Windows' long is 32 bits, so strtol already saturates at the range we store.
    long long v = std::strtoll(text, nullptr, 10);
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(v);
}

clSettings& clSettings::Instance() {
    // A function-local static: created on first use, destroyed (and saved) before the application object.
    static clSettings instance;
    return instance;
}

// Load runs here, so an empty workRoot makes the work folder get chosen before anything is read.
clSettings::clSettings(const std::string& workRoot) : m_workRoot(workRoot) { Load(); }

// Every instance writes its settings back when destroyed.
clSettings::~clSettings() { Save(); }

// Clamps to the max first and the min second, so a min above the max wins.
void clSettings::SetItemIconSize(int32_t size) {
    if (size > m_iconSizeMax) size = m_iconSizeMax;
    if (size < m_iconSizeMin) size = m_iconSizeMin;
    m_itemIconSize = size;
}

clSettings::Colors clSettings::GetColors() const {
    return {static_cast<uint32_t>(m_itemColor), static_cast<uint32_t>(m_itemContourColor), 16777215u, 16777215u};
}

void clSettings::SetColors(const Colors& c) {
    m_itemColor = static_cast<int32_t>(c.item);
    m_itemContourColor = static_cast<int32_t>(c.itemContour);
    m_backColor = static_cast<int32_t>(c.back);
    m_backContourColor = static_cast<int32_t>(c.backContour);
}

// Indexes 0, 1 and 2 are the line, circle and vertical styles, as Load and Save use them. Any
// other index reads empty and writes nothing.
std::string clSettings::GetGroupStyleName(int layoutIndex) const {
    if (layoutIndex < 0 || layoutIndex > 2) return std::string();
    return m_groupStyles[layoutIndex];
}

void clSettings::SetGroupStyleName(int layoutIndex, const std::string& name) {
    if (layoutIndex < 0 || layoutIndex > 2) return;
    m_groupStyles[layoutIndex] = name;
}

// Only boolean, integer and colour keys have a field; text keys return null, so callers handle
// them before dereferencing.
int32_t* clSettings::IntField(const std::string& key) {
    if (key == "run_at_windows_startup") return &m_runAtWindowsStartup;
    if (key == "dbl_click_item_start") return &m_dblClickItemStart;
    if (key == "remove_item_from_source") return &m_removeItemFromSource;
    if (key == "blink_item_on_start") return &m_blinkItemOnStart;
    if (key == "show_hint") return &m_showHint;
    if (key == "item_hint_type") return &m_itemHintType;
    if (key == "stack_show_mode") return &m_stackShowMode;
    if (key == "remove_item_on_drop_out") return &m_removeItemOnDropOut;
    if (key == "item_icon_size") return &m_itemIconSize;
    if (key == "glass_item_look") return &m_glassItemLook;
    if (key == "icon_in_frame") return &m_iconInFrame;
    if (key == "reflection") return &m_reflection;
    if (key == "item_color") return &m_itemColor;
    if (key == "item_contour_color") return &m_itemContourColor;
    if (key == "back_color") return &m_backColor;
    if (key == "back_contour_color") return &m_backContourColor;
    return nullptr;
}

void clSettings::Load() {
    const std::string path = GetSettingsFile();
    if (!Exists(path)) {
        // A portable copy may run from a stick or a share on someone else's machine: it starts with
        // Windows only once the user asks for it there.
        if (m_portable) m_runAtWindowsStartup = 0;
        return;
    }

    for (const char* name : kReadOrder) {
        const Key* key = FindKey(name);
        char buf[512] = {};
        // An empty value gives n == 0 and is treated as absent, so the member keeps its default;
        // values longer than 511 characters are cut.
        DWORD n = GetPrivateProfileStringA(key->section, key->name, "", buf, sizeof(buf), path.c_str());
        const std::string k = key->name;
        if (n == 0) {
            // These two have a different default once a settings file exists.
            if (k == "icon_in_frame") m_iconInFrame = 1;
            if (k == "reflection") m_reflection = 0;
            continue;
        }
        if (k == "item_icon_size") {
            SetItemIconSize(ParseSettingsInt(buf));
        } else if (k == "language") {
            m_language = buf;
        } else if (k == "keyboard_hotkey") {
            m_keyboardHotkey = buf;
        } else if (key->kind == Kind::String) {
            // Only the three style keys reach this branch, because language and keyboard_hotkey
            // are handled above.
            int index = k == "line_group_style" ? 0 : k == "circle_group_style" ? 1 : 2;
            m_groupStyles[index] = buf;
        } else if (key->kind == Kind::Bool) {
            *IntField(k) = std::strcmp(buf, "0") == 0 ? 0 : 1;
        } else {
            *IntField(k) = ParseSettingsInt(buf);
        }
    }
}

void clSettings::Save() const {
    const std::string path = GetSettingsFile();
    // Gives each key's written form. IntField is non-const, so const is cast away only to read
    // through the pointer it returns.
    auto text = [this](const Key& key) -> std::string {
        const std::string k = key.name;
        if (k == "language") return m_language;
        if (k == "keyboard_hotkey") return m_keyboardHotkey;
        if (k == "line_group_style") return m_groupStyles[0];
        if (k == "circle_group_style") return m_groupStyles[1];
        if (k == "vertical_group_style") return m_groupStyles[2];
        const int32_t v = *const_cast<clSettings*>(this)->IntField(k);
        if (key.kind == Kind::Bool) return v ? "1" : "0";
        return std::to_string(v);
    };
    // Each key is written with its own call in kKeys order.
    for (const Key& key : kKeys)
        WritePrivateProfileStringA(key.section, key.name, text(key).c_str(), path.c_str());
    // An installed program is started with Windows by the installer's entry and only honours the switch
    // when started; a portable copy has no installer, so the switch makes and removes its own entry.
    if (m_portable) {
        char exe[MAX_PATH] = {};
        GetModuleFileNameA(nullptr, exe, MAX_PATH);
        // The registry result is ignored; the settings have already been written.
        SyncPortableRunRegistration(m_runAtWindowsStartup != 0, exe);
    }
}

// Assigning here inside a const method means these members are mutable. The folder is chosen once
// and cached together with the portable flag.
std::string clSettings::GetWorkFolder() const {
    if (m_workRoot.empty()) {
        const clWorkFolderChoice choice = ChooseWorkFolder(GetProgramFolder());
        m_workRoot = choice.path;
        m_portable = choice.portable;
    }
    return m_workRoot;
}

// The three locations build on each other: settings.ini and groups sit in the work folder, and
// files sits inside groups.
std::string clSettings::GetSettingsFile() const { return GetWorkFolder() + "\\settings.ini"; }
std::string clSettings::GetGroupsFolder() const { return GetWorkFolder() + "\\groups"; }
std::string clSettings::GetFilesFolder() const { return GetGroupsFolder() + "\\files"; }

// The exe's folder without a trailing backslash; the fixed buffer cuts module paths longer than
// MAX_PATH.
std::string clSettings::GetProgramFolder() {
    char buf[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, buf, MAX_PATH);
    std::string path = buf;
    size_t slash = path.find_last_of('\\');
    return slash == std::string::npos ? path : path.substr(0, slash);
}

std::string clSettings::GetLanguagesFolder() { return GetProgramFolder() + "\\languages"; }
std::string clSettings::GetStylesFolder() { return GetProgramFolder() + "\\styles"; }

std::string clSettings::GetDesktopFolder() {
    char buf[MAX_PATH] = {};
    // The zeroed buffer makes the result empty when the shell returns no path.
    SHGetSpecialFolderPathA(nullptr, buf, CSIDL_DESKTOPDIRECTORY, FALSE);
    return buf;
}

// Computed once on first call and cached in a function-local static. Version 6.1 is Windows 7, so
// 6.1, 6.2 and any major version above 6 pass.
bool IsWindows7OrLater() {
    static const bool answer = [] {
        OSVERSIONINFOA vi = {};
        vi.dwOSVersionInfoSize = sizeof(vi);
        // GetVersionEx lies above 6.2 without a manifest entry, but 7 and later is all we ask.
        if (!GetVersionExA(&vi)) return false;
        if (vi.dwPlatformId != VER_PLATFORM_WIN32_NT) return false;
        return vi.dwMajorVersion > 6 || (vi.dwMajorVersion == 6 && vi.dwMinorVersion >= 1);
    }();
    return answer;
}
