// What the parser fuzzer catches besides failed checks: crashes (access violations, stack overflows,
// uncaught exceptions, aborts), hangs (an input using more processor time than the time limit, or ten
// times the limit in wall time, seen by a watchdog thread) and runaway memory (heap bytes counted by a
// replaced operator new, and the process's private bytes). Each writes the input that caused it to a file,
// reports it and ends the process with a non-zero code.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct clFuzzLimits {
    unsigned hangMs = 2000;
    size_t memoryBytes = size_t(512) << 20;
    std::string outFolder = "."; // where failing inputs are written
};

// Exit codes of the harness.
enum : int {
    kFuzzOk = 0,
    kFuzzUsage = 2,
    kFuzzCheckFailed = 10,
    kFuzzCrash = 11,
    kFuzzHang = 12,
    kFuzzMemory = 13
};

void InstallFuzzGuard(const clFuzzLimits& limits);

// Marks the input now being run; data must stay alive and unchanged until EndFuzzInput.
void BeginFuzzInput(const char* target, uint64_t index, const std::string& data);
// Ends it; gives how long it ran in microseconds.
uint64_t EndFuzzInput();

// A sanity check on the current input failed: writes it out, reports what and ends the process.
[[noreturn]] void FailFuzzInput(const char* what);

// Heap bytes allocated through operator new and not yet freed, and the most since ResetPeakHeap.
size_t LiveHeapBytes();
size_t PeakHeapBytes();
void ResetPeakHeap();
