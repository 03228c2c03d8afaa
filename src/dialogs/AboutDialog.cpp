/*
 * Builds the about box texts, loads the logo from the program folder, and paints it stretched into
 * the frame of the logo placeholder control. The box runs its own message loop, so every typed
 * character reaches PreTranslateMessage first. There each character feeds one shared three-letter
 * detector. Each completed sequence flips the build line, which OnInitDialog starts hidden,
 * between hidden and shown.
 */
#include "dialogs/AboutDialog.h"
#include "core/Languages.h"
#include "core/Settings.h"
#include "core/WideText.h"
#include "dialogs/DialogLook.h"
#include "items/Drawing.h"
#include "resources/SettingsResources.h"

#include "TessalyVersion.h"

#include <gdiplus.h>

#include <cstdio>

namespace {

const char kProduct[] = "Tessaly";
const char kVersion[] = TESSALY_VERSION_TEXT;
const char kBuildDate[] = "06.07.2012";

} // namespace

// With 't','s','l', typing t,s,l returns true on the l. A wrong key at step 1 goes back to 0 even
// when it is the first letter again, so t,t,s,l does not complete. At step 2 any key returns to 0.
bool clKeySequence::Feed(char key) {
    switch (step) {
    case 0:
        // A wrong key simply leaves the detector waiting.
        if (key == letters[0]) step = 1;
        return false;
    case 1:
        step = key == letters[1] ? 2 : 0;
        return false;
    default:
        step = 0;
        return key == letters[2];
    }
}

clKeySequence& AboutKeySequence() {
    // A function-local static gives one detector for the process, made on first use. The letters
    // are compared case-sensitively.
    static clKeySequence sequence = {{'t', 's', 'l'}};
    return sequence;
}

std::string AboutVersionLine(const std::string& versionWord) {
    return std::string(kProduct) + " " + versionWord + " " + kVersion;
}

std::string AboutBuildLine(const std::string& buildWord) {
    return buildWord + ": " + kBuildDate;
}

// ---------------------------------------------------------------------------------------------

CAboutDialog::CAboutDialog() : CDialog(IDD_ABOUT) {}

CAboutDialog::~CAboutDialog() {
    // The window is destroyed before the logo is freed, so no paint can still reach m_logo.
    DestroyWindow();
    delete m_logo;
}

BOOL CAboutDialog::OnInitDialog() {
    EnableTabPageTexture(m_hWnd);
    ShowWindow(GetDlgItem(IDC_ABOUT_BUILD), SW_HIDE);
    SetItemText(IDC_ABOUT_VERSION, AboutVersionLine(Translate("Version")));
    SetItemText(IDC_ABOUT_BUILD, AboutBuildLine(Translate("Build")));

    // Any image from an earlier run of the dialog is freed first. A failed load leaves m_logo
    // null, and OnPaint then draws only the background.
    delete m_logo;
    m_logo = nullptr;
    const std::string path = clSettings::GetProgramFolder() + "\\logo_tb.png";
    m_logo = LoadCheckedPicture(path).release();
    return TRUE;
}

void CAboutDialog::OnPaint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(m_hWnd, &ps);
    if (m_logo) {
        RECT frame;
        GetWindowRect(GetDlgItem(IDC_ABOUT_LOGO), &frame);
        // The control's screen rectangle is mapped into this dialog's client coordinates. The
        // whole image is then stretched to fill it.
        MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&frame), 2);
        Gdiplus::Graphics g(dc);
        g.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
        const Gdiplus::Rect target(frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top);
        g.DrawImage(m_logo, target, 0, 0, static_cast<INT>(m_logo->GetWidth()),
                    static_cast<INT>(m_logo->GetHeight()), Gdiplus::UnitPixel);
    }
    EndPaint(m_hWnd, &ps);
}

bool CAboutDialog::PreTranslateMessage(MSG* msg) {
    if (msg->message != WM_CHAR || !m_hWnd) return false;
    // Only characters typed into the box or its controls count.
    if (msg->hwnd != m_hWnd && !IsChild(m_hWnd, msg->hwnd)) return false;
    if (AboutKeySequence().Feed(static_cast<char>(msg->wParam))) {
        // The label's own flag, not IsWindowVisible, which also answers for the box around it.
        HWND build = GetDlgItem(IDC_ABOUT_BUILD);
        const bool shown = (GetWindowLongPtrA(build, GWL_STYLE) & WS_VISIBLE) != 0;
        // Toggles on every completed sequence: the first shows the line, the next hides it.
        ShowWindow(build, shown ? SW_HIDE : SW_SHOW);
    }
    // Always false, so the character still reaches the focused control.
    return false;
}

void CAboutDialog::OnOK() {
    m_result = IDOK;
    EndDialog(IDOK);
}

void CAboutDialog::OnCancel() {
    m_result = IDCANCEL;
    EndDialog(IDCANCEL);
}

INT_PTR CAboutDialog::DoModal(HWND owner, bool showOnIdle) {
    // Outside the base loop EndDialog destroys the window, which is what ends this loop.
    const bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    m_result = IDCANCEL;
    if (!Create(owner)) return -1;
    if (ownerWasEnabled) EnableWindow(owner, FALSE);
    if (showOnIdle) ShowWindow(m_hWnd, SW_SHOW);
    MSG msg;
    while (m_hWnd) {
        const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got == 0) {
            // A WM_QUIT taken here is posted again, so the outer loop also ends.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        // GetMessage returns -1 on error, and the loop stops.
        if (got < 0) break;
        if (PreTranslateMessage(&msg)) continue;
        // m_hWnd is checked again because handling an earlier message may have destroyed the box.
        // IsDialogMessageA gives Tab, Enter and Esc their dialog meaning.
        if (!m_hWnd || !IsDialogMessageA(m_hWnd, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    // The owner is enabled before the box is destroyed, so activation can return to it.
    if (ownerWasEnabled) EnableWindow(owner, TRUE);
    DestroyWindow();
    return m_result;
}

INT_PTR CAboutDialog::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT) {
        OnPaint();
        return TRUE;
    }
    return CDialog::HandleMessage(msg, wParam, lParam);
}
