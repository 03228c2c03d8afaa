// Render and store figures under Wine: the render cycle of each layout beside its floor (the layered
// update alone), hover-to-screen latency, saving and loading a large store, the CPU and private memory
// of an idle program, and the mouse hook's time per event while the user-interface thread is idle and
// while it loads a group. Ends with one summary line for scripts. Run with tools/bench.sh.
#include "app/GroupList.h"
#include "app/MouseHookThread.h"
#include "core/Settings.h"
#include "core/StoreFile.h"
#include "groups/GroupCircle.h"
#include "groupwindow/StandaloneEnvironment.h"
#include "groups/GroupLine.h"
#include "store/GroupStore.h"
#include "groups/GroupVertical.h"
#include "groupwindow/GroupWindow.h"
#include "groupwindow/LayeredPresenter.h"
#include "items/Bitmap.h"
#include "items/Drawing.h"
#include "items/ItemLook.h"
#include "items/LinkItem.h"
#include "items/PlainItems.h"
#include "styles/StyleLibrary.h"

#include <windows.h>
#include <gdiplus.h>
#include <ole2.h>
#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

double NowMs() {
    LARGE_INTEGER f, c;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&c);
    return 1000.0 * c.QuadPart / f.QuadPart;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// An item with a real 32-bit picture, drawn with the item look like a link item.
class BenchItem : public clItem {
public:
    explicit BenchItem(Gdiplus::Bitmap* picture) : m_picture(picture) {}
    clItem* Clone() const override { return new BenchItem(m_picture); }
    void DrawShown(Gdiplus::Graphics& g, const clPointD& c, const clSizeD& size, int alpha,
                   const clLookSettings& look) override {
        DrawItemLook(g, *this, c, size, alpha, m_picture, look);
    }

private:
    Gdiplus::Bitmap* m_picture;
};

std::unique_ptr<Gdiplus::Bitmap> MakeIcon() {
    auto bmp = std::make_unique<Gdiplus::Bitmap>(48, 48, PixelFormat32bppARGB);
    Gdiplus::Graphics g(bmp.get());
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    Gdiplus::LinearGradientBrush brush(Gdiplus::Point(0, 0), Gdiplus::Point(48, 48),
                                       Gdiplus::Color(255, 80, 160, 230), Gdiplus::Color(255, 20, 60, 140));
    g.FillEllipse(&brush, 2, 2, 44, 44);
    return bmp;
}

// The bench's groups live in an environment of their own with the default settings; never destroyed, so
// its pictures do not outlive the picture library.
clStandaloneGroupEnvironment& Env() {
    static auto* environment = new clStandaloneGroupEnvironment();
    return *environment;
}

clGroup* MakeGroup(int kind) {
    return kind == 0   ? static_cast<clGroup*>(new clGroupLine(Env()))
           : kind == 1 ? static_cast<clGroup*>(new clGroupCircle(Env()))
                       : new clGroupVertical(Env());
}

// The smallest rectangle holding every pixel that differs between before and after; empty (all zero) when
// they are equal, and the whole of after when their sizes differ.
RECT ChangedRect(const clBitmap& before, const clBitmap& after) {
    const int w = after.GetWidth(), h = after.GetHeight();
    if (before.GetWidth() != w || before.GetHeight() != h || !before.GetPixels() || !after.GetPixels())
        return {0, 0, w, h};
    const size_t rowBytes = static_cast<size_t>(w) * 4;
    // Most rows of a repaint are equal: whole-row compares find the first and last changed rows cheaply.
    int top = 0;
    while (top < h && std::memcmp(before.GetRow(top), after.GetRow(top), rowBytes) == 0)
        ++top;
    if (top == h) return {0, 0, 0, 0};
    int bottom = h;
    while (bottom > top + 1 &&
           std::memcmp(before.GetRow(bottom - 1), after.GetRow(bottom - 1), rowBytes) == 0)
        --bottom;
    int left = w, right = 0;
    for (int y = top; y < bottom; ++y) {
        const auto* a = reinterpret_cast<const uint32_t*>(before.GetRow(y));
        const auto* b = reinterpret_cast<const uint32_t*>(after.GetRow(y));
        int x = 0;
        while (x < left && a[x] == b[x])
            ++x;
        left = std::min(left, x);
        int r = w;
        while (r > right && a[r - 1] == b[r - 1])
            --r;
        right = std::max(right, r);
    }
    if (right <= left) return {0, 0, 0, 0};
    return {left, top, right, bottom};
}

// A render cycle as the window's render thread runs it: the group's Paint, then the part that changed handed
// to the window (the first cycle hands over the whole picture).
void PaintAndPresent(clGroupWindow* window, clLayeredPresenter& presenter) {
    clGroup* group = window->GetGroup();
    group->Paint();
    RECT rc;
    GetWindowRect(window->GetSafeHwnd(), &rc);
    const clBitmap& picture = group->GetPicture();
    presenter.Present(window->GetSafeHwnd(), picture.GetMemoryDC(), {rc.left, rc.top},
                      {picture.GetWidth(), picture.GetHeight()}, true, group->GetChangedRect());
}

// Runs a message loop for ms milliseconds, sleeping in GetMessage as the program does.
void PumpFor(double ms) {
    UINT_PTR timer = SetTimer(nullptr, 0, static_cast<UINT>(ms), nullptr);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == WM_TIMER && msg.wParam == timer) break;
        DispatchMessageA(&msg);
    }
    KillTimer(nullptr, timer);
}

// A shown group window of the layout kind holding count bench items, its top-left at at; the caller
// deletes it.
clGroupWindow* ShowBenchGroup(int kind, int count, Gdiplus::Bitmap* icon, POINT at = {0, 0}) {
    auto* window = new clGroupWindow(Env());
    window->SetGroup(MakeGroup(kind));
    window->Create(nullptr);
    clGroup* group = window->GetGroup();
    for (int i = 0; i < count; ++i)
        group->AppendItem(new BenchItem(icon));
    const RECT size = group->GetSize();
    window->SetPosition({at.x, at.y, at.x + size.right, at.y + size.bottom}, false);
    ShowWindow(window->GetSafeHwnd(), SW_SHOWNOACTIVATE);
    PumpFor(150);
    return window;
}

const char* kKindNames[] = {"line", "circle", "vertical"};

// What the summary line reports; a cycle is compared with its floor, the cost of presenting a picture
// of the same size that is already drawn, so the ratio shows what drawing adds.
struct Summary {
    double typicalMs = 0, typicalFloorMs = 0;
    double worstMs = 0, worstFloorMs = 0;
    double hoverMs = 0;
    double hookP99Ms = 0;
};

void BenchRenderCycles(Gdiplus::Bitmap* icon, Summary& summary) {
    std::printf(
        "render cycle (Paint + layered update of the part that changed), median of 40, budget 16.7 ms;\n"
        "floor: the layered update of the whole finished picture alone\n");
    std::printf("%-9s %5s %3s %-11s %9s %8s %8s %6s\n", "layout", "items", "S", "reflections", "median ms",
                "budget", "floor ms", "ratio");
    clSettings& settings = Env().Settings();
    for (int kind = 0; kind < 3; ++kind)
        for (int n : {10, 30, 60})
            for (int s : {24, 48})
                for (int refl : {1, 0}) {
                    settings.SetItemIconSize(s);
                    settings.set_reflection(refl);
                    clGroupWindow* window = ShowBenchGroup(kind, n, icon);
                    clGroup* group = window->GetGroup();
                    const RECT size = group->GetSize();
                    std::vector<double> times, floors;
                    const bool across = kind != 2;
                    const long extent = across ? size.right : size.bottom;
                    clLayeredPresenter presenter;
                    for (int i = 0; i < 40; ++i) {
                        // Hover over a moving point so the magnified layout changes every cycle.
                        const double along = double(20 + (i * 13) % std::max(1L, extent - 40));
                        group->OnHover(0, across ? clPointD{along, double(size.bottom / 2)}
                                                 : clPointD{double(size.right / 2), along});
                        double t0 = NowMs();
                        PaintAndPresent(window, presenter);
                        times.push_back(NowMs() - t0);
                        // The picture is finished: presenting it again costs only the layered update. Timed
                        // right after each cycle, as Wine's layered update swings between about 0.4 and 2.5
                        // ms for a while at a time, and a floor timed apart would often see the other speed.
                        t0 = NowMs();
                        UpdateLayered(window->GetSafeHwnd(), group->GetPicture(), 255);
                        floors.push_back(NowMs() - t0);
                    }
                    const double m = Median(times), f = Median(floors);
                    std::printf("%-9s %5d %3d %-11s %9.2f %7.1f%% %8.2f %6.2f\n", kKindNames[kind], n, s,
                                refl ? "on" : "off", m, 100.0 * m / 16.7, f, f > 0 ? m / f : 0);
                    if (refl && kind == 0 && n == 10 && s == 24)
                        summary.typicalMs = m, summary.typicalFloorMs = f;
                    if (refl && n == 60 && s == 48 && m > summary.worstMs)
                        summary.worstMs = m, summary.worstFloorMs = f;
                    delete window;
                }
    settings.SetItemIconSize(24);
    settings.set_reflection(1);
}

// Hands the finished picture to the layered window, whole or only the dirty part (null: whole).
double TimeIndirectUpdate(HWND wnd, const clBitmap& picture, const RECT* dirty) {
    RECT rc;
    GetWindowRect(wnd, &rc);
    const POINT dst = {rc.left, rc.top};
    const SIZE size = {rc.right - rc.left, rc.bottom - rc.top};
    std::vector<double> times;
    for (int i = 0; i < 40; ++i) {
        double t0 = NowMs();
        PresentLayered(wnd, picture.GetMemoryDC(), dst, size, dirty);
        times.push_back(NowMs() - t0);
    }
    return Median(times);
}

// Whether presenting only what changed pays: the same finished picture handed over whole and with a
// dirty rectangle as wide as one magnified item (what a hover step changes in the middle of a row).
void BenchDirtyRectangle(Gdiplus::Bitmap* icon) {
    struct Config {
        int kind, items, size;
    };
    const Config configs[] = {{0, 10, 24}, {0, 60, 48}, {1, 60, 48}, {2, 60, 48}};
    std::printf("\nlayered update of a finished picture, whole or with a dirty rectangle, median of 40\n");
    std::printf("%-9s %5s %3s %11s %9s %11s %9s\n", "layout", "items", "S", "window", "whole ms",
                "dirty rect", "dirty ms");
    clSettings& settings = Env().Settings();
    for (const Config& c : configs) {
        settings.SetItemIconSize(c.size);
        clGroupWindow* window = ShowBenchGroup(c.kind, c.items, icon);
        clGroup* group = window->GetGroup();
        const RECT size = group->GetSize();
        group->OnHover(0, {double(size.right / 2), double(size.bottom / 2)});
        group->Paint();
        const int w = size.right, h = size.bottom, cell = 2 * c.size;
        const RECT dirty =
            c.kind == 2 ? RECT{0, h / 2 - cell, w, h / 2 + cell} : RECT{w / 2 - cell, 0, w / 2 + cell, h};
        const double whole = TimeIndirectUpdate(window->GetSafeHwnd(), group->GetPicture(), nullptr);
        const double part = TimeIndirectUpdate(window->GetSafeHwnd(), group->GetPicture(), &dirty);
        char dims[32], dirtyDims[32];
        std::snprintf(dims, sizeof(dims), "%dx%d", w, h);
        std::snprintf(dirtyDims, sizeof(dirtyDims), "%ldx%ld", dirty.right - dirty.left,
                      dirty.bottom - dirty.top);
        std::printf("%-9s %5d %3d %11s %9.2f %11s %9.2f\n", kKindNames[c.kind], c.items, c.size, dims, whole,
                    dirtyDims, part);
        delete window;
    }
    settings.SetItemIconSize(24);
}

// Where a cycle's time goes, for the typical group and the worst layouts: presenting alone, painting
// a picture where nothing moved (every item's pixels kept), and painting while the magnification moves,
// without and with reflections.
void BenchCycleBreakdown(Gdiplus::Bitmap* icon) {
    struct Config {
        int kind, items, size;
    };
    const Config configs[] = {{0, 10, 24}, {0, 60, 48}, {1, 60, 48}, {2, 60, 48}};
    std::printf(
        "\nwhere a cycle goes (ms, median of 40): presenting alone, painting with nothing moved, painting\n"
        "while the magnification moves, without and with reflections; then the share of the window a moving\n"
        "step reports as changed, the share of the smallest rectangle holding the pixels that really differ\n"
        "(from a comparison with the last picture), and presenting only the reported part\n");
    std::printf("%-9s %5s %3s %8s %12s %14s %14s %10s %8s %8s\n", "layout", "items", "S", "present",
                "still, refl", "moving", "moving, refl", "changed %", "exact %", "partial");
    clSettings& settings = Env().Settings();
    for (const Config& c : configs) {
        double still = 0, moving[2] = {0, 0}, present = 0, changed = 0, exact = 0, partial = 0;
        for (int refl : {0, 1}) {
            settings.SetItemIconSize(c.size);
            settings.set_reflection(refl);
            clGroupWindow* window = ShowBenchGroup(c.kind, c.items, icon);
            clGroup* group = window->GetGroup();
            const RECT size = group->GetSize();
            const bool across = c.kind != 2;
            const long extent = across ? size.right : size.bottom;
            std::vector<double> times, kept, shown, changedShares, exactShares, partials;
            clBitmap last;
            clLayeredPresenter presenter;
            for (int i = 0; i < 40; ++i) {
                const double along = double(20 + (i * 13) % std::max(1L, extent - 40));
                group->OnHover(0, across ? clPointD{along, double(size.bottom / 2)}
                                         : clPointD{double(size.right / 2), along});
                double t0 = NowMs();
                group->Paint();
                times.push_back(NowMs() - t0);
                // The changed part is looked at with reflections only, as the typical group shows them.
                if (refl) {
                    const clBitmap& picture = group->GetPicture();
                    const RECT dirty = ChangedRect(last, picture), reported = group->GetChangedRect();
                    if (last.GetWidth() != picture.GetWidth() || last.GetHeight() != picture.GetHeight())
                        last.Resize(picture.GetWidth(), picture.GetHeight());
                    picture.CopyTo(last);
                    t0 = NowMs();
                    presenter.Present(window->GetSafeHwnd(), picture.GetMemoryDC(), {0, 0},
                                      {picture.GetWidth(), picture.GetHeight()}, true, reported);
                    const double whole = double(picture.GetWidth()) * picture.GetHeight();
                    if (i > 0) {
                        partials.push_back(NowMs() - t0);
                        changedShares.push_back(100.0 * (reported.right - reported.left) *
                                                (reported.bottom - reported.top) / whole);
                        exactShares.push_back(100.0 * (dirty.right - dirty.left) *
                                              (dirty.bottom - dirty.top) / whole);
                    }
                }
                t0 = NowMs();
                group->Paint();
                kept.push_back(NowMs() - t0);
                t0 = NowMs();
                UpdateLayered(window->GetSafeHwnd(), group->GetPicture(), 255);
                shown.push_back(NowMs() - t0);
            }
            moving[refl] = Median(times);
            if (refl)
                still = Median(kept), present = Median(shown), changed = Median(changedShares),
                exact = Median(exactShares), partial = Median(partials);
            delete window;
        }
        std::printf("%-9s %5d %3d %8.2f %12.2f %14.2f %14.2f %9.0f%% %7.0f%% %8.2f\n", kKindNames[c.kind],
                    c.items, c.size, present, still, moving[0], moving[1], changed, exact, partial);
    }
    settings.SetItemIconSize(24);
    settings.set_reflection(1);
}

void BenchHoverLatency(Gdiplus::Bitmap* icon, Summary& summary) {
    clGroupWindow* window = ShowBenchGroup(0, 10, icon);
    clGroup* group = window->GetGroup();
    const RECT size = group->GetSize();
    window->StartRendering();
    PumpFor(200);
    std::vector<double> times;
    for (int i = 0; i < 60; ++i) {
        clPointD p = {double(30 + (i * 17) % (size.right - 60)), double(size.bottom / 2)};
        double t0 = NowMs();
        group->OnHover(0, p);
        // The cycle clears the flag in Paint and holds the lock until the picture is on the screen.
        while (group->NeedsRepaint())
            Sleep(0);
        window->GetPaintLock().Lock();
        window->GetPaintLock().Unlock();
        times.push_back(NowMs() - t0);
        PumpFor(5);
    }
    summary.hoverMs = Median(times);
    std::printf("\nhover to screen (line, 10 items, S 24): median %.2f ms\n", summary.hoverMs);
    delete window;
}

void BenchStore(Gdiplus::Bitmap* icon) {
    std::vector<clGroup*> groups;
    for (int g = 0; g < 20; ++g) {
        clGroup* group = MakeGroup(g % 3);
        for (int i = 0; i < 50; ++i)
            group->AppendItem(i % 10 == 9 ? static_cast<clItem*>(new clDelimiterItem())
                                          : new BenchItem(icon));
        groups.push_back(group);
    }
    char tmp[MAX_PATH];
    GetTempPathA(MAX_PATH, tmp);
    const std::string path = std::string(tmp) + "tessaly_bench_groups.txt";
    std::vector<double> save, load;
    for (int r = 0; r < 10; ++r) {
        double t0 = NowMs();
        TiXmlDocument doc;
        BuildStoreDocument(doc, groups);
        WriteFileAtomically(path, StoreDocumentToText(doc));
        save.push_back(NowMs() - t0);
        t0 = NowMs();
        std::string text;
        ReadWholeFile(path, text);
        TiXmlDocument in;
        StoreDocumentFromText(text, in);
        std::vector<std::unique_ptr<clGroup>> loaded;
        ReadStoreDocument(in, [&](const std::string& type) {
            loaded.emplace_back(CreateGroup(type));
            return loaded.back().get();
        });
        load.push_back(NowMs() - t0);
    }
    std::printf("\nstore of 20 groups x 50 items: save median %.2f ms, load median %.2f ms\n", Median(save),
                Median(load));
    DeleteFileA(path.c_str());
    for (clGroup* g : groups)
        delete g;
}

void BenchIdle(Gdiplus::Bitmap* icon) {
    std::vector<clGroupWindow*> windows;
    for (int w = 0; w < 10; ++w) {
        clGroupWindow* window = ShowBenchGroup(w % 3, 10, icon, {w * 30, w * 40});
        window->StartRendering();
        windows.push_back(window);
    }
    // The pointer resting on a group keeps its 50 ms leave check running; idle means away from them.
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    PumpFor(1000); // first paints
    FILETIME c, e, k0, u0, k1, u1;
    GetProcessTimes(GetCurrentProcess(), &c, &e, &k0, &u0);
    PumpFor(10000);
    GetProcessTimes(GetCurrentProcess(), &c, &e, &k1, &u1);
    auto ms = [](FILETIME a, FILETIME b) {
        ULARGE_INTEGER x, y;
        x.LowPart = a.dwLowDateTime, x.HighPart = a.dwHighDateTime;
        y.LowPart = b.dwLowDateTime, y.HighPart = b.dwHighDateTime;
        return (y.QuadPart - x.QuadPart) / 10000.0;
    };
    std::printf("idle, 10 groups shown, 10 s: CPU %.1f ms (user %.1f, kernel %.1f)\n",
                ms(u0, u1) + ms(k0, k1), ms(u0, u1), ms(k0, k1));
    PROCESS_MEMORY_COUNTERS_EX memory = {};
    memory.cb = sizeof(memory);
    if (GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory),
                             sizeof(memory))) {
        // The commit charge is the process's private memory; Wine 8 leaves PrivateUsage at 0 and reports
        // the same figure as PagefileUsage only.
        const SIZE_T priv = memory.PrivateUsage ? memory.PrivateUsage : memory.PagefileUsage;
        std::printf("private memory, 10 groups shown: %.1f MB (working set %.1f MB)\n\n",
                    priv / (1024.0 * 1024.0), memory.WorkingSetSize / (1024.0 * 1024.0));
    }
    for (clGroupWindow* w : windows)
        delete w;
}

// The value below which a share p (0 to 1) of the figures lie: the nearest rank of the sorted figures.
double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t rank = static_cast<size_t>(std::ceil(p * v.size()));
    return v[std::min(v.size(), std::max<size_t>(rank, 1)) - 1];
}

// Moves the pointer between two neighbouring points in the bottom-right corner (away from the groups, so
// no group window wakes for it), one SendInput per move.
double InjectMouseMove(int step) {
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    const int x = w - 20 - (step & 1), y = h - 20;
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dx = static_cast<LONG>((x * 65535LL) / std::max(1, w - 1));
    input.mi.dy = static_cast<LONG>((y * 65535LL) / std::max(1, h - 1));
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    const double t0 = NowMs();
    SendInput(1, &input, sizeof(input));
    return NowMs() - t0;
}

// The third thread: injects mouse moves about a millisecond apart and keeps each one's SendInput time,
// only while `measuring` is set (null: always), until it has `count` of them or 60 s have passed.
struct MouseInjector {
    const std::atomic<bool>* measuring = nullptr;
    size_t count = 0;
    std::vector<double> times;
    std::atomic<bool> done{false};

    static DWORD WINAPI Run(void* self) {
        auto* injector = static_cast<MouseInjector*>(self);
        const double end = NowMs() + 60000;
        for (int step = 0; injector->times.size() < injector->count && NowMs() < end; ++step) {
            if (injector->measuring && !injector->measuring->load()) {
                Sleep(0);
                continue;
            }
            const double ms = InjectMouseMove(step);
            if (!injector->measuring || injector->measuring->load()) injector->times.push_back(ms);
            Sleep(1);
        }
        injector->done = true;
        return 0;
    }
};

// Runs the injector on a thread of its own while this (user-interface) thread waits in its message loop,
// as the program's does at rest.
std::vector<double> InjectWhileIdle(size_t count) {
    MouseInjector injector;
    injector.count = count;
    HANDLE thread = CreateThread(nullptr, 0, &MouseInjector::Run, &injector, 0, nullptr);
    if (!thread) return {};
    MSG msg;
    while (MsgWaitForMultipleObjects(1, &thread, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0)
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
    CloseHandle(thread);
    return injector.times;
}

// A low-level hook that takes 5 ms per event, on a thread of its own: SendInput's time with it in the
// chain says whether SendInput waits for low-level hooks (on Windows it does; the figures below rest on
// Wine doing the same).
LRESULT CALLBACK SlowMouseProc(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION) Sleep(5);
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

DWORD WINAPI SlowHookThread(void* ready) {
    MSG msg;
    PeekMessageA(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
    HHOOK hook = SetWindowsHookExA(WH_MOUSE_LL, &SlowMouseProc, GetModuleHandleA(nullptr), 0);
    SetEvent(static_cast<HANDLE>(ready));
    while (GetMessageA(&msg, nullptr, 0, 0) > 0)
        DispatchMessageA(&msg);
    if (hook) UnhookWindowsHookEx(hook);
    return 0;
}

double SendInputWithSlowHookMs() {
    HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, 0, &SlowHookThread, ready, 0, &id);
    if (!thread) return 0;
    WaitForSingleObject(ready, 5000);
    const double ms = Median(InjectWhileIdle(20));
    PostThreadMessageA(id, WM_QUIT, 0, 0);
    WaitForSingleObject(thread, 5000);
    CloseHandle(thread);
    CloseHandle(ready);
    return ms;
}

// Document types whose empty samples the link items show, each with the icon of its type.
const char* const kSampleExtensions[] = {"txt", "html", "ini", "bmp", "png",
                                         "zip", "doc",  "xml", "log", "bat"};

// Files and programs of several kinds, each with its own shell icon: programs of the Windows folders,
// folders, and small documents of common types made in a folder of the bench's own.
std::vector<std::string> LinkTargets(const std::string& documents) {
    std::vector<std::string> targets;
    char windows[MAX_PATH] = {}, system[MAX_PATH] = {};
    GetWindowsDirectoryA(windows, MAX_PATH);
    GetSystemDirectoryA(system, MAX_PATH);
    for (const std::string& folder : {std::string(windows), std::string(system)}) {
        WIN32_FIND_DATAA found;
        HANDLE find = FindFirstFileA((folder + "\\*.exe").c_str(), &found);
        if (find == INVALID_HANDLE_VALUE) continue;
        do
            targets.push_back(folder + "\\" + found.cFileName);
        while (FindNextFileA(find, &found));
        FindClose(find);
    }
    CreateDirectoryA(documents.c_str(), nullptr);
    for (const char* ext : kSampleExtensions) {
        const std::string path = documents + "\\sample." + ext;
        HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
        targets.push_back(path);
    }
    targets.push_back(windows);
    targets.push_back(system);
    targets.push_back(documents);
    return targets;
}

// The mouse hook as the program runs it (TessalyHook.dll from the program's folder on its own thread,
// reporting to a window of the bench's own). Low-level hooks run synchronously for injected input, so the
// time SendInput takes for a mouse move is the hook chain's time for that event; it is timed with the
// user-interface thread idle and while it loads groups of 60 link items as reading a store does (each
// item asks the shell for its name and icon), the work that held the pointer up when the hook ran there.
void BenchMouseHook(Summary& summary) {
    std::printf("\nmouse hook (TessalyHook.dll on its thread), time per injected mouse move (SendInput)\n");
    const double slow = SendInputWithSlowHookMs();
    std::printf("a hook that takes 5 ms per event makes SendInput take %.2f ms: %s\n", slow,
                slow >= 4.0 ? "SendInput waits for the hook chain" : "SendInput does NOT wait for hooks");
    const std::vector<double> bare = InjectWhileIdle(1000);
    std::printf("no hook installed (floor): median %.3f ms, 99th percentile %.3f ms (%zu events, slowest "
                "%.2f ms)\n",
                Median(bare), Percentile(bare, 0.99), bare.size(), Percentile(bare, 1.0));

    WNDCLASSA cls = {};
    cls.lpfnWndProc = DefWindowProcA;
    cls.hInstance = GetModuleHandleA(nullptr);
    cls.lpszClassName = "TessalyBenchHookTarget";
    RegisterClassA(&cls);
    HWND target =
        CreateWindowA(cls.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, cls.hInstance, nullptr);
    std::unique_ptr<clMouseHookThread> hook =
        clMouseHookThread::Start(target, clSettings::GetProgramFolder());
    if (!hook || !hook->Installed()) {
        std::printf("the mouse hook could not be installed from %s\n",
                    clSettings::GetProgramFolder().c_str());
        DestroyWindow(target);
        return;
    }

    const std::vector<double> idle = InjectWhileIdle(1000);
    std::printf("hook per mouse event while the UI thread is idle: median %.3f ms, 99th percentile %.3f ms "
                "(%zu events, slowest %.2f ms)\n",
                Median(idle), Percentile(idle, 0.99), idle.size(), Percentile(idle, 1.0));

    char tmp[MAX_PATH];
    GetTempPathA(MAX_PATH, tmp);
    const std::string documents = std::string(tmp) + "tessaly_bench_links";
    const std::vector<std::string> targets = LinkTargets(documents);
    std::atomic<bool> loading{false};
    MouseInjector injector;
    injector.measuring = &loading;
    injector.count = 1000;
    HANDLE thread = CreateThread(nullptr, 0, &MouseInjector::Run, &injector, 0, nullptr);
    std::vector<double> loads;
    size_t next = 0;
    // Round after round, each from the next 60 targets, so the shell is asked for icons it has not
    // handed out lately; the window of a round goes at the start of the next, outside the measurement.
    std::unique_ptr<clGroupWindow> shown;
    while (thread && !injector.done) {
        shown.reset();
        loading = true;
        const double t0 = NowMs();
        auto window = std::make_unique<clGroupWindow>(Env());
        window->SetGroup(MakeGroup(0));
        window->Create(nullptr);
        clGroup* group = window->GetGroup();
        for (int i = 0; i < 60; ++i)
            group->AppendItem(CreateLinkItem(targets[next++ % targets.size()]));
        const RECT size = group->GetSize();
        window->SetPosition({0, 0, size.right, size.bottom}, false);
        ShowWindow(window->GetSafeHwnd(), SW_SHOWNOACTIVATE);
        window->StartRendering();
        loads.push_back(NowMs() - t0);
        loading = false;
        shown = std::move(window);
    }
    if (thread) {
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
    }
    shown.reset();
    const std::vector<double>& busy = injector.times;
    summary.hookP99Ms = Percentile(busy, 0.99);
    // The slowest event tells the machine's scheduling (a few ms) from a hook held up by the loading
    // thread (as long as a load).
    std::printf("hook per mouse event while the UI thread loads 60 items: median %.3f ms, 99th percentile "
                "%.3f ms (%zu events, slowest %.2f ms)\n",
                Median(busy), summary.hookP99Ms, busy.size(), Percentile(busy, 1.0));
    std::printf("loading a group of 60 link items (from %zu targets) took the UI thread median %.0f ms "
                "(%zu loads)\n",
                targets.size(), Median(loads), loads.size());
    hook.reset();
    DestroyWindow(target);
    for (const char* ext : kSampleExtensions)
        DeleteFileA((documents + "\\sample." + ext).c_str());
    RemoveDirectoryA(documents.c_str());
}

} // namespace

int main() {
    OleInitialize(nullptr);
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    {
        // The delivered default skins, as the program starts with them: their reflection clips make the
        // "reflections on" rows draw reflections.
        for (int kind = 0; kind < 3; ++kind)
            Env().StyleLibrary().ApplyStyle(kind, Env().Settings().GetGroupStyleName(kind), Env().Styles());
        auto icon = MakeIcon();
        // Idle first: its private memory is then that of a program showing 10 groups, not what the heap
        // kept from the larger benchmarks.
        BenchIdle(icon.get());
        Summary summary;
        BenchRenderCycles(icon.get(), summary);
        BenchHoverLatency(icon.get(), summary);
        BenchCycleBreakdown(icon.get());
        BenchDirtyRectangle(icon.get());
        BenchStore(icon.get());
        // Last: it moves the real pointer and leaves the shell's caches warm.
        BenchMouseHook(summary);
        std::printf("\nsummary typical_ms=%.2f typical_floor_ms=%.2f worst_ms=%.2f worst_floor_ms=%.2f "
                    "hover_ms=%.2f hook_p99_ms=%.2f\n",
                    summary.typicalMs, summary.typicalFloorMs, summary.worstMs, summary.worstFloorMs,
                    summary.hoverMs, summary.hookP99Ms);
    }
    Gdiplus::GdiplusShutdown(token);
    OleUninitialize();
    return 0;
}
