// The about box: product name and version, the logo, and a build line that a typed key sequence
// shows and hides.
#pragma once
#include "framework/Dialog.h"

#include <windows.h>
#include <string>

namespace Gdiplus {
class Image;
}

// Three letters typed one after the other toggle the build line. The steps are 0 (waiting for the
// first letter), 1 and 2.
struct clKeySequence {
    char letters[3];
    int step = 0;
    // Advances with one typed character; true when it completes the sequence.
    bool Feed(char key);
};
// The detector every about box shares, so a sequence may be finished in a box opened later.
clKeySequence& AboutKeySequence();

std::string AboutVersionLine(const std::string& versionWord);
std::string AboutBuildLine(const std::string& buildWord);

class CAboutDialog : public CDialog {
public:
    CAboutDialog();
    ~CAboutDialog() override;

    // Runs the box with a loop that lets PreTranslateMessage see every message first.
    INT_PTR DoModal(HWND owner = nullptr, bool showOnIdle = true) override;
    // True when the message needs no further processing.
    virtual bool PreTranslateMessage(MSG* msg);

    bool HasLogo() const { return m_logo != nullptr; }

protected:
    INT_PTR HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    void OnPaint();

    Gdiplus::Image* m_logo = nullptr;
    INT_PTR m_result = IDCANCEL;
};
