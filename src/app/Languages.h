// Interface texts are written in English and translated at display time from languages\*.txt.
#pragma once
#include <map>
#include <string>
#include <vector>

class clILanguageChangeNotify {
public:
    virtual ~clILanguageChangeNotify() = default;
    virtual void OnLanguageChanged() = 0;
};

class clLanguageManager {
public:
    static clLanguageManager& instance();

    // A manager over an explicit languages folder (empty: the one beside the exe).
    explicit clLanguageManager(const std::string& languagesFolder = std::string());

    std::string Translate(const std::string& english) const;
    std::string GetCurrentLanguage() const { return m_current; }
    void ListLanguages(std::vector<std::string>& titles) const;
    void SelectLanguage(const std::string& name);
    void AddListener(clILanguageChangeNotify* listener);
    // Listeners that go away before the manager must leave first.
    void RemoveListener(clILanguageChangeNotify* listener);
    bool LoadLanguageFile(const std::string& path);

    const std::map<std::string, std::string>& Table() const { return m_table; }

private:
    std::string LanguagesFolder() const;

    std::string m_base = "english";
    std::string m_current = "english";
    std::map<std::string, std::string> m_table;
    std::vector<clILanguageChangeNotify*> m_listeners;
    std::string m_folder;
};

// Parses language file bytes (key=translation lines ended by CR LF) into a table.
void ParseLanguageBytes(const std::string& bytes, std::map<std::string, std::string>& table);

std::string Translate(const std::string& english);
