// Requests that a second process (the installer, the uninstaller, a command line) hands to the running
// Tessaly: exit with everything saved, or return every file of the files folder to the desktop.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

enum class clInstanceRequest : WPARAM { kNone = 0, kExit = 1, kReturnFiles = 2 };

// The main window answers a request with one of these; any other answer means nobody understood it.
enum : LRESULT { kRequestDone = 0x7E55A100, kRequestFailed = 0x7E55A1FF };

// The message a request travels in (wParam: the request); the same number in every process of the
// session.
UINT InstanceRequestMessage();

// The request a command line asks for: "/exit" or "/return-files" as the first argument ("-" works
// as well as "/", any letter case).
clInstanceRequest RequestOfArguments(const std::vector<std::string>& args);

// True while some process holds the single-instance mutex.
bool InstanceRuns();

// The main window of the running Tessaly, or null: the window that understands the request message.
HWND FindRunningMainWindow();

// Hands the request to the running Tessaly and waits for its answer; for kExit also waits for that
// process to end (and ends it once it has saved, should it hang). The result is the process exit code
// for the command line: 0 done (or nothing runs), 1 the request failed, 2 a Tessaly runs but did not
// answer.
int SendRequestToRunningInstance(clInstanceRequest request);
