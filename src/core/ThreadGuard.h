// The outermost frame of every thread procedure. An exception that leaves a thread ends the whole
// process (std::terminate), and with it every group on the desktop; a thread that fails instead ends
// alone, named in the debug log, and the program goes on without what it was doing.
#pragma once
#include <windows.h>
#include <exception>
#include <string>

inline void NoteThreadFailure(const char* thread, const char* what) {
    const std::string line = std::string("Tessaly: the ") + thread + " thread ended on an error: " + what + "\n";
    OutputDebugStringA(line.c_str());
}

// Runs body; 0 when it returned, 1 when an exception left it.
template <class Body> DWORD GuardThreadBody(const char* thread, Body&& body) noexcept {
    try {
        body();
        return 0;
    } catch (const std::exception& e) {
        NoteThreadFailure(thread, e.what());
    } catch (...) {
        NoteThreadFailure(thread, "unknown exception");
    }
    return 1;
}
