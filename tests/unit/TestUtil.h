// Small helpers shared by the unit tests: scratch folders and whole-file reads and writes.
#pragma once
#include <windows.h>
#include <string>

class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "\\" + name; }

private:
    std::string m_path;
};

std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);
bool PathExists(const std::string& path);
// The build's output folder (where the exe and its data live) and the source tree.
std::string OutFolder();
std::string SourceFolder();

// Lets queued window messages through, as the user-interface thread would while a test waits.
void PumpMessages();
// The text of a dialog's control.
std::string DialogItemText(HWND dialog, int id);
// What a mouse click on a dialog's button does, without the mouse: an auto check box flips, an auto
// radio button takes the check from the others of its group, then the dialog hears of the click;
// a greyed button takes none.
void Click(HWND dialog, int id);
// The window has the visible style (whether or not anything on the screen shows it).
bool IsShown(HWND window);
