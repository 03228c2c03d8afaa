#include "FuzzGuard.h"

#include <windows.h>
#include <psapi.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>

namespace {

clFuzzLimits g_limits;

// The input being run. The watchdog reads it while the main thread is stuck in it, with that thread
// suspended first.
HANDLE g_mainThread = nullptr;
std::atomic<bool> g_running{false};
std::atomic<uint64_t> g_sequence{0};
std::atomic<uint64_t> g_startTicks{0};
const char* volatile g_target = "";
volatile uint64_t g_index = 0;
const char* volatile g_data = nullptr;
volatile size_t g_size = 0;
std::atomic<bool> g_reported{false};

std::atomic<size_t> g_live{0};
std::atomic<size_t> g_peak{0};

uint64_t Ticks() {
    LARGE_INTEGER c;
    QueryPerformanceCounter(&c);
    return static_cast<uint64_t>(c.QuadPart);
}

uint64_t TicksPerSecond() {
    static const uint64_t frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<uint64_t>(f.QuadPart);
    }();
    return frequency;
}

// Only Win32 calls and fixed buffers here: this runs on an overflowed stack or inside operator new.
void WriteInput(const char* kind) {
    char path[MAX_PATH];
    snprintf(path, sizeof(path), "%s\\%s-%s-%llu.bin", g_limits.outFolder.c_str(), kind, g_target,
             static_cast<unsigned long long>(g_index));
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        if (g_data && g_size) WriteFile(file, g_data, static_cast<DWORD>(g_size), &written, nullptr);
        CloseHandle(file);
    }
    fprintf(stderr, "\nFUZZ %s in target %s, input %llu (%llu bytes), written to %s\n", kind, g_target,
            static_cast<unsigned long long>(g_index), static_cast<unsigned long long>(g_size), path);
    fflush(stderr);
}

[[noreturn]] void Report(const char* kind, int code) {
    // The first report wins; a second thread that also noticed something just waits to be ended.
    if (g_reported.exchange(true)) {
        for (;;)
            Sleep(INFINITE);
    }
    if (g_mainThread && GetCurrentThreadId() != GetThreadId(g_mainThread)) SuspendThread(g_mainThread);
    WriteInput(kind);
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(code));
    for (;;)
        Sleep(INFINITE);
}

bool IsFault(DWORD code) {
    switch (code) {
    case EXCEPTION_STACK_OVERFLOW:
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_PRIV_INSTRUCTION:
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
    case EXCEPTION_IN_PAGE_ERROR:
    case 0xC0000374: // heap corruption
    case 0xC0000409: // stack buffer overrun
        return true;
    default:
        return false;
    }
}

// A stack overflow cannot be handled further up, and the overflowed stack has too little room left for
// writing a report: the thread only raises a flag and waits for the watchdog to report from its own stack.
// Other faults go through the normal search first, since system code may catch its own probes.
std::atomic<bool> g_overflowed{false};

LONG CALLBACK FirstChance(EXCEPTION_POINTERS* info) {
    if (info->ExceptionRecord->ExceptionCode == EXCEPTION_STACK_OVERFLOW) {
        g_overflowed = true;
        for (;;)
            Sleep(INFINITE);
    }
    return EXCEPTION_CONTINUE_SEARCH;
}

LONG WINAPI Unhandled(EXCEPTION_POINTERS* info) {
    if (IsFault(info->ExceptionRecord->ExceptionCode) || g_running) Report("crash", kFuzzCrash);
    return EXCEPTION_CONTINUE_SEARCH;
}

void OnAbort(int) {
    Report("crash", kFuzzCrash);
}

void OnTerminate() {
    Report("crash", kFuzzCrash);
}

// Processor time of the main thread in 100 ns units.
uint64_t MainThreadTime() {
    FILETIME created, exited, kernel, user;
    if (!GetThreadTimes(g_mainThread, &created, &exited, &kernel, &user)) return 0;
    auto value = [](const FILETIME& t) { return (uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    return value(kernel) + value(user);
}

// An input is slow when it has used the time limit in processor time: on a machine shared with builds the
// main thread can wait seconds for a processor without doing anything wrong. An input blocked without using
// the processor is caught when it has taken ten times the limit in wall time.
DWORD WINAPI Watchdog(void*) {
    const uint64_t cpuLimit = uint64_t(g_limits.hangMs) * 10000;
    const uint64_t wallLimit = TicksPerSecond() * g_limits.hangMs / 100;
    uint64_t watched = 0, cpuBefore = 0, cpuUsed = 0;
    for (;;) {
        Sleep(50);
        if (g_overflowed) Report("crash", kFuzzCrash);
        // Read in this order, a start written meanwhile by the next input is never later than now.
        const uint64_t sequence = g_sequence;
        const uint64_t start = g_startTicks;
        const uint64_t now = Ticks();
        const uint64_t cpu = MainThreadTime();
        if (!g_running || sequence != watched) {
            watched = sequence;
            cpuUsed = 0;
        } else if (cpuBefore && cpu >= cpuBefore) {
            cpuUsed += cpu - cpuBefore;
        }
        cpuBefore = cpu;
        const bool wallOver = now > start && now - start > wallLimit;
        if (g_running && g_sequence == sequence && (cpuUsed > cpuLimit || wallOver))
            Report("hang", kFuzzHang);
        PROCESS_MEMORY_COUNTERS_EX counters = {};
        counters.cb = sizeof(counters);
        if (GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                                 sizeof(counters)) &&
            counters.PrivateUsage > g_limits.memoryBytes && g_running)
            Report("memory", kFuzzMemory);
    }
}

void Count(size_t bytes) {
    const size_t live = g_live.fetch_add(bytes) + bytes;
    size_t peak = g_peak.load();
    while (live > peak && !g_peak.compare_exchange_weak(peak, live)) {
    }
    if (live > g_limits.memoryBytes && g_running) Report("memory", kFuzzMemory);
}

// Every block carries its size in front, so operator delete can count it off.
constexpr size_t kHeader = 16;

void* Allocate(size_t size) {
    if (size > g_limits.memoryBytes && g_running) Report("memory", kFuzzMemory);
    auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
    if (!block) throw std::bad_alloc();
    *reinterpret_cast<size_t*>(block) = size;
    Count(size);
    return block + kHeader;
}

void Free(void* p) {
    if (!p) return;
    auto* block = static_cast<unsigned char*>(p) - kHeader;
    g_live.fetch_sub(*reinterpret_cast<size_t*>(block));
    std::free(block);
}

} // namespace

void* operator new(size_t size) {
    return Allocate(size);
}
void* operator new[](size_t size) {
    return Allocate(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept {
    Free(p);
}
void operator delete[](void* p) noexcept {
    Free(p);
}
void operator delete(void* p, size_t) noexcept {
    Free(p);
}
void operator delete[](void* p, size_t) noexcept {
    Free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    Free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    Free(p);
}

void InstallFuzzGuard(const clFuzzLimits& limits) {
    g_limits = limits;
    DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &g_mainThread, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
    AddVectoredExceptionHandler(1, FirstChance);
    SetUnhandledExceptionFilter(Unhandled);
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    std::signal(SIGABRT, OnAbort);
    std::set_terminate(OnTerminate);
    CloseHandle(CreateThread(nullptr, 64 * 1024, Watchdog, nullptr, 0, nullptr));
}

void BeginFuzzInput(const char* target, uint64_t index, const std::string& data) {
    g_target = target;
    g_index = index;
    g_data = data.data();
    g_size = data.size();
    ++g_sequence;
    g_startTicks = Ticks();
    g_running = true;
}

uint64_t EndFuzzInput() {
    g_running = false;
    return (Ticks() - g_startTicks) * 1000000 / TicksPerSecond();
}

void FailFuzzInput(const char* what) {
    fprintf(stderr, "\nFUZZ check failed: %s\n", what);
    Report("check", kFuzzCheckFailed);
}

size_t LiveHeapBytes() {
    return g_live.load();
}

size_t PeakHeapBytes() {
    return g_peak.load();
}

void ResetPeakHeap() {
    g_peak.store(g_live.load());
}
