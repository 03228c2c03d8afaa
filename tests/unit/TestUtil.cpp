/*
 * Helpers for the unit tests: TempDir makes a scratch folder under the system temp path, named
 * from the process id and a counter, and on destruction deletes it with everything in it.
 * Whole-file reads and writes go through stdio in binary mode and quietly do nothing when the file
 * cannot be opened. Path helpers find the exe's folder and the source tree. Dialog helpers read
 * control text, test style bits and imitate a button click by setting check states before sending
 * the dialog the WM_COMMAND a real click would bring.
 */
#include "TestUtil.h"

#include <shellapi.h>
#include <cstdio>
#include <cstdlib>

TempDir::TempDir() {
    char base[MAX_PATH];
    GetTempPathA(MAX_PATH, base);
    // The process id keeps parallel test processes apart and the counter keeps TempDirs within one
    // run apart; the second TempDir of process 4242 ends in "_4242_2". GetTempPathA's result ends
    // in a backslash, so plain concatenation gives a child of the temp folder.
    static int counter = 0;
    m_path = std::string(base) + "tessaly_test_" + std::to_string(GetCurrentProcessId()) + "_" +
             std::to_string(++counter);
    CreateDirectoryA(m_path.c_str(), nullptr);
}

TempDir::~TempDir() {
    // pFrom is a list of names ended by a double null; the added '\0' and c_str()'s own terminator
    // make that end.
    std::string from = m_path + '\0';
    SHFILEOPSTRUCTA op = {};
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    // No prompt, progress or error box appears, and a failed delete is ignored.
    op.fFlags = FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
    SHFileOperationA(&op);
}

std::string ReadFileBytes(const std::string& path) {
    std::string bytes;
    // A file that cannot be opened reads as an empty string, the same as an empty file.
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0) bytes.append(buf, n);
        std::fclose(f);
    }
    return bytes;
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    // "wb" truncates an existing file; if the open fails nothing is written and nothing is
    // reported.
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}

// Any attribute answer counts, so folders exist as well as files.
bool PathExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string OutFolder() {
    char buf[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, buf, MAX_PATH);
    std::string p = buf;
    return p.substr(0, p.find_last_of('\\'));
}

std::string SourceFolder() {
    // Wine maps the Unix root to drive Z:.
    std::string p = "Z:" TESSALY_SOURCE_DIR;
    for (char& c : p)
        if (c == '/') c = '\\';
    return p;
}

void PumpMessages() {
    MSG msg;
    // Only drains what is already queued for this thread; it returns when the queue is empty and
    // never waits.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

std::string DialogItemText(HWND dialog, int id) {
    char buf[256] = {};
    // Text longer than 255 characters comes back cut short.
    GetDlgItemTextA(dialog, id, buf, sizeof(buf));
    return buf;
}

bool IsShown(HWND window) {
    return (GetWindowLongPtrA(window, GWL_STYLE) & WS_VISIBLE) != 0;
}

namespace {

bool StartsGroup(HWND control) {
    return (GetWindowLongPtrA(control, GWL_STYLE) & WS_GROUP) != 0;
}

bool IsAutoRadio(HWND control) {
    return (GetWindowLongPtrA(control, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON;
}

} // namespace

void Click(HWND dialog, int id) {
    HWND button = GetDlgItem(dialog, id);
    // A greyed button takes no click.
    if (!button || !IsWindowEnabled(button)) return;
    const LONG_PTR type = GetWindowLongPtrA(button, GWL_STYLE) & BS_TYPEMASK;
    if (type == BS_AUTORADIOBUTTON) {
        // The group runs from the control marked WS_GROUP up to the next one so marked.
        HWND first = button;
        // Walks back to the group's start; with no earlier control marked WS_GROUP, the first
        // control in z order starts it.
        while (!StartsGroup(first)) {
            HWND previous = GetWindow(first, GW_HWNDPREV);
            if (!previous) break;
            first = previous;
        }
        for (HWND c = first; c; c = GetWindow(c, GW_HWNDNEXT)) {
            // The first control's own WS_GROUP bit must not end the loop at once.
            if (c != first && StartsGroup(c)) break;
            if (IsAutoRadio(c)) SendMessageA(c, BM_SETCHECK, c == button ? BST_CHECKED : BST_UNCHECKED, 0);
        }
    } else if (type == BS_AUTOCHECKBOX || type == BS_CHECKBOX || type == BS_AUTO3STATE || type == BS_3STATE) {
        // An indeterminate three-state box is not BST_CHECKED, so it becomes checked.
        const bool on = IsDlgButtonChecked(dialog, id) == BST_CHECKED;
        CheckDlgButton(dialog, id, on ? BST_UNCHECKED : BST_CHECKED);
    }
    // Sent after the check state changes, so the handler reads the new state; push buttons get
    // only this.
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}
