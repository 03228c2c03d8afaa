// The General page of the settings window: behaviour switches, hint type, stack show mode, item icon
// size and interface language. Every control writes straight into the settings object; when the
// settings reach the disk is the settings window's business.
#pragma once
#include "core/Languages.h"
#include "framework/Dialog.h"

#include <windows.h>
#include <functional>
#include <string>
#include <vector>

class clGroupWindow;
class clSettings;

struct clStackShowMode {
    const char* name; // English; translated when shown
    int mode;         // the value of stack_show_mode
};
const std::vector<clStackShowMode>& StackShowModes();

// The radio button that shows a hint type; unknown types show as text with shadow.
int HintTypeButton(int hintType);
// The hint type a radio button stands for, or -1 for any other control.
int HintTypeOfButton(int controlId);
// The list entry whose mode equals the setting, or -1 when none does.
int FindStackShowModeIndex(const std::vector<clStackShowMode>& modes, int mode);
// Where a tab control shows its pages, in its client coordinates: below the tabs, inset from the edges.
RECT TabPageRect(const RECT& firstTab, const RECT& client);

class CSettingsGeneralDialog : public CDialog {
public:
    // relayoutGroups runs after the global icon size changed; it may be empty.
    CSettingsGeneralDialog(clSettings& settings, clLanguageManager& languages,
                           std::function<void()> relayoutGroups = nullptr);
    ~CSettingsGeneralDialog() override;

    void ApplyLanguage();

protected:
    INT_PTR HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL OnInitDialog() override;
    // Enter and Esc belong to the settings window; the page must never end itself.
    void OnOK() override {}
    void OnCancel() override {}

private:
    void OnCommand(int id, int code);
    void OnShowHintClicked();
    void OnIconSizeScroll();
    // The hotkey field: a readable combination is kept at once; done (the field was left) shows it.
    void OnHotkeyEdited(bool done);
    void FillLanguageList();
    void OnLanguageSelected();
    void FillStackShowModes(bool translated);

    clSettings* m_settings;
    clLanguageManager& m_languages;
    std::function<void()> m_relayoutGroups;
    // The language manager keeps its listeners for the whole process and cannot forget one, so the
    // notifier outlives the page: the page only detaches it when it goes.
    clLanguageListener m_langNotify{[this] { ApplyLanguage(); }};
};

// Lays out every group of the windows again for the current icon size and lets it repaint.
void RelayoutAllGroups(const std::vector<clGroupWindow*>& windows);
