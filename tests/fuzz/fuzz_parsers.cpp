// Feeds mutated inputs to the parsers of stored and dropped data and reports crashes, hangs, runaway
// memory and failed checks. Run on demand (tools/fuzz.sh) and, briefly, by the test command.
//
// usage: fuzz_parsers [--targets all|NAME,NAME...] [--inputs N] [--seconds S] [--seed N] [--corpus DIR]
//                     [--out DIR] [--hang-ms MS] [--memory-mb MB] [--self-test
//                     crash|overflow|spin|hang|memory]
//                     [--replay FILE]
#include "FuzzGuard.h"
#include "FuzzMutator.h"
#include "FuzzTargets.h"

#include <windows.h>
#include <gdiplus.h>
#include <ole2.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Settings from the command line; limits goes whole to InstallFuzzGuard and carries the output
// folder, the hang time and the memory cap.
struct clOptions {
    std::string targets = "all";
    uint64_t inputs = 0; // 0: no count limit
    double seconds = 0;  // 0: no time limit
    uint64_t seed = 1;
    std::string corpus = "corpus";
    std::string selfTest;
    std::string replay; // a file written by an earlier run, fed once to the selected targets
    clFuzzLimits limits;
};

// Every option takes the word after it, so a flag given last fails at once, as does an unknown
// flag; the increment at the loop's end steps over each value. Numbers go through strtoull,
// strtoul or atof, so text that is not a number reads as 0, and --memory-mb 512 is shifted by 20
// into 536870912 bytes.
bool ParseOptions(int argc, char** argv, clOptions& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (!value) return false;
        if (arg == "--targets")
            o.targets = value;
        else if (arg == "--inputs")
            o.inputs = std::strtoull(value, nullptr, 10);
        else if (arg == "--seconds")
            o.seconds = std::atof(value);
        else if (arg == "--seed")
            o.seed = std::strtoull(value, nullptr, 10);
        else if (arg == "--corpus")
            o.corpus = value;
        else if (arg == "--out")
            o.limits.outFolder = value;
        else if (arg == "--hang-ms")
            o.limits.hangMs = static_cast<unsigned>(std::strtoul(value, nullptr, 10));
        else if (arg == "--memory-mb")
            o.limits.memoryBytes = size_t(std::strtoull(value, nullptr, 10)) << 20;
        else if (arg == "--self-test")
            o.selfTest = value;
        else if (arg == "--replay")
            o.replay = value;
        else
            return false;
        ++i;
    }
    // The run needs something that stops it or something to do: an input count, a time limit, a
    // self-test or a replay; with none of these it reports usage.
    return o.inputs || o.seconds || !o.selfTest.empty() || !o.replay.empty();
}

// Appends to bytes rather than replacing them, in 4096-byte reads; false when the file cannot be
// opened or a read error occurs, with whatever was read still appended.
bool ReadFile(const std::string& path, std::string& bytes) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0)
        bytes.append(buffer, n);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    return !failed;
}

// Reads every plain file in the folder as one seed; subfolders, including the dot entries, are
// passed over, a missing folder gives an empty list and an unreadable file is left out without a
// message.
std::vector<std::string> ReadCorpus(const std::string& folder) {
    std::vector<std::string> entries;
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return entries;
    std::vector<std::string> names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
    } while (FindNextFileA(find, &found));
    FindClose(find);
    std::sort(names.begin(), names.end()); // the same order on every run, for the seed to mean something
    for (const std::string& name : names) {
        std::string bytes;
        if (ReadFile(folder + "\\" + name, bytes)) entries.push_back(bytes);
    }
    return entries;
}

// The style target's folders of one style.ini each.
void RemoveScratch(const std::string& folder) {
    // Removes style0 to style15 with their style.ini, then the folder itself; results are not
    // checked, so missing entries cost nothing, and RemoveDirectoryA leaves any folder that still
    // holds other files.
    for (int i = 0; i < 16; ++i) {
        const std::string dir = folder + "\\style" + std::to_string(i);
        DeleteFileA((dir + "\\style.ini").c_str());
        RemoveDirectoryA(dir.c_str());
    }
    RemoveDirectoryA(folder.c_str());
}

double Seconds() {
    // The counter frequency is asked for once, on the first call; the returned seconds are only
    // meaningful as differences between calls.
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return double(now.QuadPart) / double(frequency.QuadPart);
}

// Called through a pointer the compiler cannot see through, so the recursion stays a recursion.
int Recurse(int n);
int (*volatile g_recurse)(int) = Recurse;
int Recurse(int n) {
    // Each frame holds 512 volatile bytes and reads pad[0] after the inner call returns, so the
    // frame stays; at a depth of 1 << 30 that is far more stack than a thread has, which the
    // overflow self-test relies on.
    volatile char pad[512];
    pad[0] = static_cast<char>(n);
    return n > 0 ? g_recurse(n - 1) + pad[0] : 0;
}

// Each guard once, on purpose, so a run can show that they report what they should.
int SelfTest(const std::string& what) {
    static const std::string input = "self-test input";
    // The input is opened before the fault, so each fault happens while an input is in progress,
    // as it would inside a real target.
    BeginFuzzInput("self_test", 0, input);
    // None of the five branches ends by itself: a null write, endless recursion, a busy loop, a
    // sleeping loop and 1 MB strings allocated without end; only a name matching none of them
    // reaches EndFuzzInput and the usage code.
    if (what == "crash") {
        volatile int* nowhere = nullptr;
        *nowhere = 1;
    } else if (what == "overflow") {
        std::printf("%d\n", Recurse(1 << 30));
    } else if (what == "spin") {
        for (volatile uint64_t i = 0;; i = i + 1) {
        }
    } else if (what == "hang") {
        for (;;)
            Sleep(100);
    } else if (what == "memory") {
        std::vector<std::string> hoard;
        for (;;)
            hoard.emplace_back(1 << 20, 'x');
    }
    EndFuzzInput();
    return kFuzzUsage;
}

// One selected target's state: its own mutator and random stream, the seeds that are never
// replaced, the growing pool, and the totals for the final table: the slowest input in
// microseconds, the largest heap growth, and the seconds spent in its slices.
struct clTargetRun {
    clFuzzTarget target;
    clFuzzMutator mutator;
    clFuzzRandom random;
    std::vector<std::string> seeds;
    std::vector<std::string> pool; // seeds plus inputs the parser took, mutated further
    uint64_t inputs = 0, accepted = 0, slowestUs = 0;
    size_t peakHeap = 0;
    double busy = 0;
};

} // namespace

int main(int argc, char** argv) {
    clOptions options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: fuzz_parsers [--targets all|NAME,...] [--inputs N] [--seconds S] "
                     "[--seed N] [--corpus DIR] [--out DIR] [--hang-ms MS] [--memory-mb MB] [--replay FILE]\n"
                     "       (at least one of --inputs and --seconds)\n");
        return kFuzzUsage;
    }
    // The result is not checked, so an output folder that already exists is fine.
    CreateDirectoryA(options.limits.outFolder.c_str(), nullptr);
    InstallFuzzGuard(options.limits);
    // Self-tests run straight after the guard is installed, with no OLE, GDI+ or targets, and
    // never reach the cleanup below.
    if (!options.selfTest.empty()) return SelfTest(options.selfTest);

    // As in the program: OLE and GDI+ up for the whole run.
    OleInitialize(nullptr);
    Gdiplus::GdiplusStartupInput gdiplusInput;
    ULONG_PTR gdiplusToken = 0;
    Gdiplus::GdiplusStartup(&gdiplusToken, &gdiplusInput, nullptr);

    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    // The process id keeps two runs at once from sharing one scratch folder.
    const std::string scratch = std::string(temp) + "tessaly_fuzz_" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(scratch.c_str(), nullptr);

    std::vector<clTargetRun> runs;
    // index counts every target in the fixed order, selected or not, so a target's random stream
    // does not depend on which others were picked: with seed 1, the third target starts from 1 *
    // 1000003 + 3 = 1000006.
    uint64_t index = 0;
    for (const clFuzzTarget& target : MakeFuzzTargets(scratch)) {
        ++index;
        // Commas on both sides force a whole-name match: --targets xml,style gives ,xml,style,
        // which holds ,xml, but not ,xm, so a prefix never selects a target.
        const std::string wanted = "," + options.targets + ",";
        if (options.targets != "all" && wanted.find("," + target.name + ",") == std::string::npos) continue;
        clTargetRun run{target,
                        clFuzzMutator(target.grammar, target.maxSize),
                        clFuzzRandom(options.seed * 1000003 + index),
                        {},
                        {}};
        run.seeds = ReadCorpus(options.corpus + "\\" + target.name);
        // A selected target without seeds stops the run, since the pool it draws from would be
        // empty.
        if (run.seeds.empty()) {
            std::fprintf(stderr, "no corpus for %s in %s\n", target.name.c_str(), options.corpus.c_str());
            return kFuzzUsage;
        }
        run.pool = run.seeds;
        runs.push_back(std::move(run));
    }
    if (runs.empty()) {
        std::fprintf(stderr, "no target named in %s\n", options.targets.c_str());
        return kFuzzUsage;
    }

    // A replay feeds the one file to each selected target once, under index 0, prints taken or
    // refused with the time, and skips the timed loop entirely.
    if (!options.replay.empty()) {
        std::string input;
        if (!ReadFile(options.replay, input)) {
            std::fprintf(stderr, "cannot read %s\n", options.replay.c_str());
            return kFuzzUsage;
        }
        for (clTargetRun& run : runs) {
            BeginFuzzInput(run.target.name.c_str(), 0, input);
            const bool taken = run.target.run(input);
            const uint64_t us = EndFuzzInput();
            std::printf("%s: %s in %.3f ms\n", run.target.name.c_str(), taken ? "taken" : "refused",
                        us / 1000.0);
        }
        RemoveScratch(scratch);
        return kFuzzOk;
    }

    // Equal time for every target in slices, so slow parsers get their share and fast ones run many inputs.
    const double start = Seconds();
    double nextProgress = start + 30;
    uint64_t total = 0;
    bool done = false;
    while (!done) {
        for (clTargetRun& run : runs) {
            const double sliceStart = Seconds();
            double now = sliceStart;
            // Each slice lasts about 50 ms, measured after each input, so one slow input stretches
            // its slice rather than being cut short.
            while (now - sliceStart < 0.05) {
                // The base is drawn uniformly from the pool, seeds and kept inputs alike.
                const std::string& base = run.pool[run.random.Below(run.pool.size())];
                const std::string input = run.mutator.Mutate(base, run.seeds, run.random);
                // The peak is reset and the live heap read just before the input, so peakHeap
                // records only how far this input grew the heap above where it started.
                ResetPeakHeap();
                const size_t heapBefore = LiveHeapBytes();
                BeginFuzzInput(run.target.name.c_str(), run.inputs, input);
                const bool accepted = run.target.run(input);
                const uint64_t us = EndFuzzInput();
                run.peakHeap = std::max(run.peakHeap, PeakHeapBytes() - heapBefore);
                run.slowestUs = std::max(run.slowestUs, us);
                ++run.inputs;
                ++total;
                // The pool holds the seeds plus at most 256 kept inputs; once full, one accepted
                // input in four overwrites a random kept slot, and the seeds at the front are
                // never overwritten.
                if (accepted) {
                    ++run.accepted;
                    // Inputs a parser takes lead further into it than fresh mutations of the seeds.
                    if (run.pool.size() < run.seeds.size() + 256)
                        run.pool.push_back(input);
                    else if (run.random.OneIn(4))
                        run.pool[run.seeds.size() + run.random.Below(256)] = input;
                }
                now = Seconds();
                // Both limits are checked after every input: the count summed over all targets,
                // and the seconds since start; reaching either ends the slice and, through done,
                // the round.
                if ((options.inputs && total >= options.inputs) ||
                    (options.seconds > 0 && now - start >= options.seconds)) {
                    done = true;
                    break;
                }
            }
            // busy counts only time inside this target's slices, so the inputs/s column below is
            // each target's own rate.
            run.busy += now - sliceStart;
            if (done) break;
        }
        // Progress goes to stderr about every 30 s, checked only between rounds, so it can come up
        // to one round late.
        if (Seconds() >= nextProgress) {
            nextProgress += 30;
            std::fprintf(stderr, "... %llu inputs in %.0f s\n", static_cast<unsigned long long>(total),
                         Seconds() - start);
        }
    }
    const double elapsed = Seconds() - start;

    // Reaching the table means no guard ended the process, so every row says ok; past bounds shows
    // - for a target without a counter.
    std::printf("%-11s %10s %10s %10s %12s %12s %12s  result\n", "target", "inputs", "taken", "inputs/s",
                "slowest ms", "peak heap KB", "past bounds");
    for (const clTargetRun& run : runs) {
        const std::string beyond = run.target.beyondBounds ? std::to_string(*run.target.beyondBounds) : "-";
        std::printf("%-11s %10llu %10llu %10.0f %12.2f %12llu %12s  ok\n", run.target.name.c_str(),
                    static_cast<unsigned long long>(run.inputs),
                    static_cast<unsigned long long>(run.accepted), run.busy > 0 ? run.inputs / run.busy : 0.0,
                    run.slowestUs / 1000.0, static_cast<unsigned long long>(run.peakHeap / 1024),
                    beyond.c_str());
    }
    std::printf("%llu inputs in %.1f s (%.0f inputs/s), seed %llu: no crash, hang (limit %u ms), runaway "
                "memory (limit %llu MB) or failed check\n",
                static_cast<unsigned long long>(total), elapsed, total / elapsed,
                static_cast<unsigned long long>(options.seed), options.limits.hangMs,
                static_cast<unsigned long long>(options.limits.memoryBytes >> 20));
    std::fflush(stdout);

    // Cleanup runs in the reverse order of startup: scratch folder, then GDI+ with its token, then
    // OLE.
    RemoveScratch(scratch);
    Gdiplus::GdiplusShutdown(gdiplusToken);
    OleUninitialize();
    return kFuzzOk;
}
