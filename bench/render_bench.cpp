// Render and store figures under Wine: the render cycle of each layout, hover-to-screen latency, saving
// and loading a large store, and the CPU an idle program uses. Run with tools/bench.sh.
#include "app/GroupList.h"
#include "core/Settings.h"
#include "core/StoreFile.h"
#include "groups/GroupCircle.h"
#include "groups/GroupEnvironment.h"
#include "groups/GroupLine.h"
#include "groups/GroupStore.h"
#include "groups/GroupVertical.h"
#include "groups/GroupWindow.h"
#include "items/Drawing.h"
#include "items/ItemLook.h"
#include "items/PlainItems.h"
#include "styles/StyleLibrary.h"

#include <windows.h>
#include <gdiplus.h>
#include <ole2.h>

#include <algorithm>
#include <cstdio>
#include <memory>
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
    void DrawAt(Gdiplus::Graphics& g, const clPointD& c, const clLookSettings& look) override {
        DrawItemLook(g, *this, c, m_picture, look);
    }

private:
    Gdiplus::Bitmap* m_picture;
};

std::unique_ptr<Gdiplus::Bitmap> MakeIcon() {
    auto bmp = std::make_unique<Gdiplus::Bitmap>(48, 48, PixelFormat32bppARGB);
    Gdiplus::Graphics g(bmp.get());
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    Gdiplus::LinearGradientBrush brush(Gdiplus::Point(0, 0), Gdiplus::Point(48, 48), Gdiplus::Color(255, 80, 160, 230),
                                       Gdiplus::Color(255, 20, 60, 140));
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
    return kind == 0 ? static_cast<clGroup*>(new clGroupLine(Env()))
                     : kind == 1 ? static_cast<clGroup*>(new clGroupCircle(Env())) : new clGroupVertical(Env());
}

const char* kKindNames[] = {"line", "circle", "vertical"};

void BenchRenderCycles(Gdiplus::Bitmap* icon) {
    std::printf("render cycle (Paint + layered update), median of 40, budget 16.7 ms\n");
    std::printf("%-9s %5s %3s %-11s %9s %8s\n", "layout", "items", "S", "reflections", "median ms", "budget");
    clSettings& settings = Env().Settings();
    for (int kind = 0; kind < 3; ++kind)
        for (int n : {10, 30, 60})
            for (int s : {24, 48})
                for (int refl : {1, 0}) {
                    settings.SetItemIconSize(s);
                    settings.set_reflection(refl);
                    auto* window = new clGroupWindow(Env());
                    window->SetGroup(MakeGroup(kind));
                    window->Create(nullptr);
                    clGroup* group = window->GetGroup();
                    for (int i = 0; i < n; ++i) group->AppendItem(new BenchItem(icon));
                    RECT size = group->GetSize();
                    window->SetPosition({0, 0, size.right, size.bottom}, false);
                    ShowWindow(window->GetSafeHwnd(), SW_SHOWNOACTIVATE);
                    std::vector<double> times;
                    for (int i = 0; i < 40; ++i) {
                        // Hover over a moving point so the magnified layout changes every cycle.
                        clPointD p = {double(20 + (i * 13) % std::max(1L, size.right - 40)), double(size.bottom / 2)};
                        group->OnHover(0, p);
                        double t0 = NowMs();
                        group->Paint();
                        UpdateLayered(window->GetSafeHwnd(), group->GetPicture(), 255);
                        times.push_back(NowMs() - t0);
                    }
                    double m = Median(times);
                    std::printf("%-9s %5d %3d %-11s %9.2f %7.1f%%\n", kKindNames[kind], n, s, refl ? "on" : "off", m,
                                100.0 * m / 16.7);
                    delete window;
                }
    settings.SetItemIconSize(24);
    settings.set_reflection(1);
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

void BenchHoverLatency(Gdiplus::Bitmap* icon) {
    auto* window = new clGroupWindow(Env());
    window->SetGroup(new clGroupLine(Env()));
    window->Create(nullptr);
    clGroup* group = window->GetGroup();
    for (int i = 0; i < 10; ++i) group->AppendItem(new BenchItem(icon));
    RECT size = group->GetSize();
    window->SetPosition({0, 0, size.right, size.bottom}, false);
    ShowWindow(window->GetSafeHwnd(), SW_SHOWNOACTIVATE);
    window->StartRendering();
    PumpFor(200);
    std::vector<double> times;
    for (int i = 0; i < 60; ++i) {
        clPointD p = {double(30 + (i * 17) % (size.right - 60)), double(size.bottom / 2)};
        double t0 = NowMs();
        group->OnHover(0, p);
        // The cycle clears the flag in Paint and holds the lock until the picture is on the screen.
        while (group->NeedsRepaint()) Sleep(0);
        window->GetPaintLock().Lock();
        window->GetPaintLock().Unlock();
        times.push_back(NowMs() - t0);
        PumpFor(5);
    }
    std::printf("\nhover to screen (line, 10 items, S 24): median %.2f ms\n", Median(times));
    delete window;
}

void BenchStore(Gdiplus::Bitmap* icon) {
    std::vector<clGroup*> groups;
    for (int g = 0; g < 20; ++g) {
        clGroup* group = MakeGroup(g % 3);
        for (int i = 0; i < 50; ++i) group->AppendItem(i % 10 == 9 ? static_cast<clItem*>(new clDelimiterItem())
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
    for (clGroup* g : groups) delete g;
}

void BenchIdle(Gdiplus::Bitmap* icon) {
    std::vector<clGroupWindow*> windows;
    for (int w = 0; w < 10; ++w) {
        auto* window = new clGroupWindow(Env());
        window->SetGroup(MakeGroup(w % 3));
        window->Create(nullptr);
        for (int i = 0; i < 10; ++i) window->GetGroup()->AppendItem(new BenchItem(icon));
        RECT size = window->GetGroup()->GetSize();
        window->SetPosition({w * 30, w * 40, w * 30 + size.right, w * 40 + size.bottom}, false);
        ShowWindow(window->GetSafeHwnd(), SW_SHOWNOACTIVATE);
        window->StartRendering();
        windows.push_back(window);
    }
    // The pointer resting on a group keeps its 50 ms leave check running; idle means away from them.
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    PumpFor(1000);  // first paints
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
    std::printf("\nidle, 10 groups shown, 10 s: CPU %.1f ms (user %.1f, kernel %.1f)\n", ms(u0, u1) + ms(k0, k1),
                ms(u0, u1), ms(k0, k1));
    for (clGroupWindow* w : windows) delete w;
}

}  // namespace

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
        BenchRenderCycles(icon.get());
        BenchHoverLatency(icon.get());
        BenchStore(icon.get());
        BenchIdle(icon.get());
    }
    Gdiplus::GdiplusShutdown(token);
    OleUninitialize();
    return 0;
}
