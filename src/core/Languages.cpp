/*
 * Holds the current translation table and hands out translated strings. SelectLanguage finds the
 * named file among the .txt files of the languages folder. LoadLanguageFile reads it, converts it
 * to the process code page and lets ParseLanguageBytes fill the table through Parser; then every
 * registered clILanguageChangeNotify is told. Managers and listeners point at each other: a
 * listener belongs to at most one manager and detaches itself when destroyed, and a destroyed
 * manager clears its listeners' back-pointers.
 */
#include "core/Languages.h"
#include "core/Settings.h"
#include "core/CodePages.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>

namespace {

enum class State { Key, Value, LineEnd };

// A state machine over raw bytes: '=' switches to the value, '\r' ends it, and the next byte
// stores the pair. A '\n' without a '\r' before it is kept as text, so "a=b\nc=d" gives key "a"
// with value "b\ncd". Every '=' is dropped, including a second one inside a value. A line with no
// '=', such as "abc\r\n", stores key "abc" with an empty value.
struct Parser {
    State state = State::Key;
    std::string key, value;
    bool lastWasOther = false;  // the last byte fell under the "any other byte" row
    std::map<std::string, std::string>& table;

    explicit Parser(std::map<std::string, std::string>& t) : table(t) {}

    void Store() {
        table[key] = value;
        key.clear();
        value.clear();
    }

    void Feed(char c) {
        lastWasOther = false;
        if (c == '=') {
            state = State::Value;
        } else if (c == '\r') {
            state = State::LineEnd;
        } else if (c == '\n') {
            if (state == State::Key) key += c;
            else if (state == State::Value) value += c;
            else {
                Store();
                state = State::Key;
            }
        } else {
            lastWasOther = true;
            if (state == State::Key) key += c;
            else if (state == State::Value) value += c;
            else {
                // The first byte of the next line ends the pending pair and is itself lost.
                Store();
                state = State::Key;
            }
        }
    }

    // A pair with no line end after it is stored only when the last byte was an ordinary one; a
    // final '\r' leaves that pair out.
    void Finish() {
        if (lastWasOther && (state == State::Value || state == State::LineEnd)) Store();
    }
};

// Compares under the system locale, ignoring case; strings of different byte lengths never match.
bool EqualsNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && CompareStringA(LOCALE_SYSTEM_DEFAULT, NORM_IGNORECASE, a.data(),
                                                  (int)a.size(), b.data(), (int)b.size()) == CSTR_EQUAL;
}

std::string TitleOf(const std::string& fileName) {
    // Cuts at the last dot only: "French.old.txt" gives "French.old".
    size_t dot = fileName.find_last_of('.');
    return dot == std::string::npos ? fileName : fileName.substr(0, dot);
}

}  // namespace

void ParseLanguageBytes(const std::string& bytes, std::map<std::string, std::string>& table) {
    Parser p(table);
    for (char c : bytes) p.Feed(c);
    if (!bytes.empty()) p.Finish();
}

clLanguageManager& clLanguageManager::instance() {
    static clLanguageManager* manager = new clLanguageManager();  // never destroyed
    return *manager;
}

clLanguageManager::clLanguageManager(const std::string& languagesFolder) : m_folder(languagesFolder) {}

std::string clLanguageManager::LanguagesFolder() const {
    // An empty folder given to the constructor means the folder from the settings, looked up again
    // on each call.
    return m_folder.empty() ? clSettings::GetLanguagesFolder() : m_folder;
}

std::string clLanguageManager::Translate(const std::string& english) const {
    // With no language selected the table is not consulted, and a string missing from the table
    // comes back in English.
    if (!m_current.empty()) {
        auto it = m_table.find(english);
        if (it != m_table.end()) return it->second;
    }
    return english;
}

void clLanguageManager::ListLanguages(std::vector<std::string>& titles) const {
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((LanguagesFolder() + "\\*.txt").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return;
    do {
        // Only files count, and titles are appended to whatever the caller's vector already holds.
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        titles.push_back(TitleOf(fd.cFileName));
    } while (FindNextFileA(h, &fd));
    FindClose(h);
}

void clLanguageManager::SelectLanguage(const std::string& name) {
    // Selecting the current language again does nothing and notifies nobody.
    if (EqualsNoCase(name, m_current)) return;
    std::vector<std::string> titles;
    ListLanguages(titles);
    std::string path;
    for (const std::string& t : titles) {
        if (EqualsNoCase(t, name)) {
            path = LanguagesFolder() + "\\" + t + ".txt";
            break;
        }
    }
    // The listeners are told even when loading failed. In that case the table is empty and the
    // current name is whatever LoadLanguageFile reset it to.
    if (LoadLanguageFile(path)) m_current = name;
    for (clILanguageChangeNotify* l : m_listeners) l->OnLanguageChanged();
}

clILanguageChangeNotify::~clILanguageChangeNotify() {
    if (m_manager) m_manager->RemoveListener(this);
}

clLanguageManager::~clLanguageManager() {
    for (clILanguageChangeNotify* l : m_listeners) l->m_manager = nullptr;
}

void clLanguageManager::AddListener(clILanguageChangeNotify* listener) {
    // Adding a listener again to the same manager is ignored; a listener held by another manager
    // is moved here.
    if (!listener || listener->m_manager == this) return;
    if (listener->m_manager) listener->m_manager->RemoveListener(listener);
    listener->m_manager = this;
    m_listeners.push_back(listener);
}

void clLanguageManager::RemoveListener(clILanguageChangeNotify* listener) {
    if (!listener || listener->m_manager != this) return;
    listener->m_manager = nullptr;
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener), m_listeners.end());
}

bool clLanguageManager::LoadLanguageFile(const std::string& path) {
    // The table is emptied and the current name reset before anything can fail, so a failed load
    // keeps no part of the previous language.
    m_current = m_base;
    m_table.clear();
    if (path.empty()) return false;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::string bytes;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0) bytes.append(buf, n);
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    // The shipped translations are in the legacy code page; newer ones may come in UTF-8.
    ParseLanguageBytes(TextInProcessCodePage(bytes, LegacyCodePage(), ProcessCodePage()), m_table);
    // After a read error the table keeps whatever pairs were read, but the false result stops
    // SelectLanguage from taking the name.
    return !failed;
}

std::string Translate(const std::string& english) { return clLanguageManager::instance().Translate(english); }
