// Requests that a second process (the installer, the uninstaller, a command line) hands to the running
// Tessaly of its own work folder: exit with everything saved, or return every file of the files folder
// to the desktop. An installed copy and portable copies each run on their own work folder, side by side,
// and a request reaches only the copy whose work folder is the requester's.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

enum class clInstanceRequest : WPARAM { kNone = 0, kExit = 1, kReturnFiles = 2 };

// The main window answers a request with one of these; any other answer means nobody understood it.
enum : LRESULT { kRequestDone = 0x7E55A100, kRequestFailed = 0x7E55A1FF };

// The message a request travels in (wParam: the request, lParam: the work folder it is for, see
// RequestAddress); the same number in every process of the session.
UINT InstanceRequestMessage();

// The lParam that names the work folder: its hash (FolderKey spellings of one folder agree).
LPARAM RequestAddress(const std::string& workFolder);
// True when a request with this lParam is for the program running on workFolder.
bool RequestIsFor(LPARAM address, const std::string& workFolder);

// The request a command line asks for: "/exit" or "/return-files" as the first argument ("-" works
// as well as "/", any letter case).
clInstanceRequest RequestOfArguments(const std::vector<std::string>& args);

// True while some process holds the mutex of that name.
bool InstanceRuns(const std::string& mutexName);

// How handing a request on came out.
enum class clRequestOutcome {
    kDone,      // the running program did it
    kFailed,    // it tried and could not (files stayed)
    kNoAnswer,  // a program runs on the work folder but did not answer
    kNobodyRuns // nothing runs on the work folder (any more): nobody did anything
};

// Hands the request to the Tessaly running on workFolder and waits for its answer; for kExit also waits
// for that process to end (and ends it once it has saved, should it hang). Only a window that answers
// for this work folder from a Tessaly.exe of our user and integrity level is asked (see InstanceTrust.h).
// A program that ends before it answered gives kNobodyRuns, so the caller knows nothing was done.
clRequestOutcome SendRequestToRunningInstance(clInstanceRequest request, const std::string& workFolder);

// Asks a Tessaly of a version from before work folders had their own programs to exit (they answer
// another message and hold one mutex for all copies); kNobodyRuns when none runs.
clRequestOutcome EndOlderVersion();

// The exit code of a command-line request: 0 done (kNobodyRuns too: an /exit with nothing to end; a
// /return-files does the work itself instead), 1 failed, 2 a Tessaly runs but did not answer.
int ExitCodeOf(clRequestOutcome outcome);
