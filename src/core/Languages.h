// Interface texts are written in English and translated at display time from languages\*.txt.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

class clLanguageManager;

// A listener leaves the manager it listens to when it goes, so windows that close never get called.
class clILanguageChangeNotify {
public:
    clILanguageChangeNotify() = default;
    clILanguageChangeNotify(const clILanguageChangeNotify&) = delete;
    clILanguageChangeNotify& operator=(const clILanguageChangeNotify&) = delete;
    virtual ~clILanguageChangeNotify();
    virtual void OnLanguageChanged() = 0;

private:
    friend class clLanguageManager;
    clLanguageManager* m_manager = nullptr;
};

// What a window holds to hear of a new language: it calls the window back until either goes.
class clLanguageListener : public clILanguageChangeNotify {
public:
    explicit clLanguageListener(std::function<void()> onChanged) : m_onChanged(std::move(onChanged)) {}
    void OnLanguageChanged() override {
        if (m_onChanged) m_onChanged();
    }

private:
    std::function<void()> m_onChanged;
};

class clLanguageManager {
public:
    static clLanguageManager& instance();

    // A manager over an explicit languages folder (empty: the one beside the exe).
    explicit clLanguageManager(const std::string& languagesFolder = std::string());
    ~clLanguageManager();
    clLanguageManager(const clLanguageManager&) = delete;
    clLanguageManager& operator=(const clLanguageManager&) = delete;

    std::string Translate(const std::string& english) const;
    std::string GetCurrentLanguage() const { return m_current; }
    void ListLanguages(std::vector<std::string>& titles) const;
    void SelectLanguage(const std::string& name);
    // A listener listens to one manager at a time.
    void AddListener(clILanguageChangeNotify* listener);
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
