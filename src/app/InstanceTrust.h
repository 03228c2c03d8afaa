// Whose answer a request may believe. Any program of the session can make a window that answers the
// request message; only a Tessaly of the same user at the same integrity level is taken at its word,
// so another program can neither swallow an uninstall's "return the files" nor fake its success.
#pragma once
#include <windows.h>
#include <string>

// What could be learned about a process; a fact that could not be read stays empty.
struct clProcessFacts {
    std::wstring imageName; // the file name of its exe, without the folder
    std::wstring userSid;   // the token's user as a SID string ("S-1-5-21-...")
    std::wstring integrity; // the token's integrity level as a SID string ("S-1-16-8192")
};

// The facts of the process with that id (PROCESS_QUERY_LIMITED_INFORMATION is all it asks for).
clProcessFacts GatherProcessFacts(DWORD processId);
// The same for this process.
clProcessFacts OwnProcessFacts();

// True when the process is a Tessaly.exe (any letter case) of our own user at our own integrity level;
// anything that could not be read refuses.
bool TrustsAnswerFrom(const clProcessFacts& answerer, const clProcessFacts& own);

// The facts of the process behind the window, judged against our own.
bool TrustsWindow(HWND window);
