/*
 * Tests the item base class and the plain item kinds: an item's rectangle is centred on its
 * position with half-up rounding, and there are fixed defaults, the own-size lock and icon reset.
 * Icon sources are checked for emptiness by kind, the executable test, setter side effects and
 * deep copies. The blink animation is driven both through RunBlink, with a fake sleep that records
 * each phase, and through the start, stop and destroy calls of a clock item running on its own
 * thread. Delimiter, placeholder and clock items are checked for size rules, cloning and drawing
 * that leaves a bitmap untouched, with a stub owner that supplies the icon size.
 */
#include "core/Settings.h"
#include "items/Item.h"
#include "items/ItemLook.h"
#include "items/ItemOwner.h"
#include "items/PlainItems.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// ---- geometry ----

TEST(ItemRect, TopLeftRoundsHalfUp) {
    struct Case {
        double x, y, w, h;
        RECT expected;
    };
    // The position is the centre: left = RoundHalfUp(x - w/2) and right = left + w, and likewise
    // for top and bottom. Example: x = 10.5, w = 40 gives -9.5, which rounds to -9, so right is
    // 31. In the case y = 7.5, h = 5, top is 5 and bottom is 10.
    const Case cases[] = {
        {10.5, 10.5, 40, 40, {-9, -9, 31, 31}}, {0, 0, 41, 41, {-20, -20, 21, 21}}, // -20.5 rounds up to -20
        {20, 20, 40, 40, {0, 0, 40, 40}},       {5.49, 7.5, 10, 5, {0, 5, 10, 10}}, // 0.49 -> 0; 5.0 -> 5
        {17, 29, 12, 58, {11, 0, 23, 58}},
    };
    for (const Case& c : cases) {
        RECT r = ItemRectAt({c.x, c.y}, {c.w, c.h});
        EXPECT_EQ(r.left, c.expected.left) << c.x;
        EXPECT_EQ(r.top, c.expected.top) << c.y;
        EXPECT_EQ(r.right, c.expected.right) << c.x;
        EXPECT_EQ(r.bottom, c.expected.bottom) << c.y;
    }
    // Halves round toward positive infinity, so -0.5 becomes 0 where rounding away from zero would
    // give -1. Just below the half, -0.51 becomes -1.
    EXPECT_EQ(RoundHalfUp(-0.5), 0);
    EXPECT_EQ(RoundHalfUp(-0.51), -1);
    EXPECT_EQ(RoundHalfUp(2.5), 3);
}

// A new clock item starts with needsRedraw 1, alpha 255 and size 0. At height 30 and y = 10.5 the
// top is 10.5 - 15 = -4.5, which rounds to -4. With the own-size flag set, SetSize is ignored;
// once the flag is cleared, SetSize applies again.
TEST(Item, BaseFieldsAndOwnSize) {
    clClockItem item;
    EXPECT_EQ(item.needsRedraw, 1);
    EXPECT_EQ(item.GetAlpha(), 255);
    EXPECT_FALSE(item.IsInFrame());
    EXPECT_FALSE(item.IsStack());
    EXPECT_FALSE(item.IsRecycleBin());
    EXPECT_EQ(item.GetSize().width, 0);
    item.SetSize({40, 30});
    item.SetPosition({10.5, 10.5});
    RECT r = item.GetRect();
    EXPECT_EQ(r.left, -9);
    EXPECT_EQ(r.top, -4);
    item.SetHasOwnSize(true);
    item.SetSize({100, 100});
    EXPECT_EQ(item.GetSize().width, 40);
    EXPECT_EQ(item.GetSize().height, 30);
    item.SetHasOwnSize(false);
    item.SetSize({100, 100});
    EXPECT_EQ(item.GetSize().width, 100);
}

// ResetIcon brings the source back to empty and the icon index back to 0.
TEST(Item, ResetIconClearsSourceAndIndexOnly) {
    clClockItem item;
    clIconSource s;
    s.source = "C:\\a.exe";
    s.iconIndex = 3;
    item.SetIconSource(s);
    EXPECT_EQ(item.GetIconSource().source, "C:\\a.exe");
    item.ResetIcon();
    EXPECT_EQ(item.GetIconSource().source, "");
    EXPECT_EQ(item.GetIconSource().iconIndex, 0);
}

// ---- icon source ----

TEST(IconSource, EmptinessByKind) {
    clIdList list;
    list.FromHex("0400616200"
                 "00");
    struct Case {
        const char* name;
        std::function<void(clIconSource&)> make;
        bool empty;
    };
    // A new source, whose kind is file and whose path is empty, counts as empty. A special folder
    // is not empty even with id 0. A list source is empty only when the list is. The comma in the
    // last lambda performs both assignments, and kind 7 counts as empty even with a source path.
    const Case cases[] = {
        {"new", [](clIconSource&) {}, true},
        {"file", [](clIconSource& s) { s.source = "x.png"; }, false},
        {"special folder", [](clIconSource& s) { s.SetSpecialFolder(0); }, false},
        {"empty list", [](clIconSource& s) { s.SetIdList(clIdList()); }, true},
        {"list", [&](clIconSource& s) { s.SetIdList(list); }, false},
        {"unknown kind", [](clIconSource& s) { s.kind = 7, s.source = "x"; }, true},
    };
    for (const Case& c : cases) {
        clIconSource s;
        c.make(s);
        EXPECT_EQ(s.IsEmpty(), c.empty) << c.name;
    }
}

TEST(IconSource, ExecutableTest) {
    struct Case {
        int kind;
        const char* source;
        bool executable;
    };
    // Only kind 0 is tested by file name. The name must end in ".exe" or ".dll", in any letter
    // case, so an extension earlier in the path or a bare "exe" with no dot does not count. Kinds
    // 1 and 2 are never executable.
    const Case cases[] = {
        {0, "C:\\prog\\App.EXE", true},
        {0, "C:\\win\\shell32.Dll", true},
        {0, "a.exe", true},
        {0, "C:\\prog\\readme", false},
        {0, "C:\\a.exe\\b", false},
        {0, "C:\\pic.exe.png", false},
        {0, "", false},
        {0, "exe", false},
        {1, "C:\\a.exe", false},
        {2, "C:\\a.dll", false},
    };
    for (const Case& c : cases) {
        clIconSource s;
        s.kind = c.kind;
        s.source = c.source;
        EXPECT_EQ(s.IsExecutable(), c.executable) << c.kind << " " << c.source;
    }
}

// SetSpecialFolder clears the source path and icon index, and SetIdList sets the special folder
// back to 0. Passing the object's own list must keep it intact. A copy gets its own list buffer,
// since Get() differs, so Reset on the original, which leaves it empty with kind kFile, does not
// touch the copy.
TEST(IconSource, SettersResetAndCopiesAreDeep) {
    clIconSource s;
    s.source = "a.exe";
    s.iconIndex = 4;
    s.SetSpecialFolder(17);
    EXPECT_TRUE(s.IsSpecialFolder());
    EXPECT_EQ(s.specialFolder, 17);
    EXPECT_EQ(s.source, "");
    EXPECT_EQ(s.iconIndex, 0);

    clIdList list;
    list.FromHex("0400616200"
                 "00");
    s.SetIdList(list);
    EXPECT_TRUE(s.IsIdList());
    EXPECT_EQ(s.specialFolder, 0);
    EXPECT_TRUE(s.idList.Equals(list));
    s.SetIdList(s.idList); // its own list
    EXPECT_TRUE(s.idList.Equals(list));

    clIconSource copy = s;
    EXPECT_NE(copy.idList.Get(), s.idList.Get());
    s.Reset();
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(s.kind, clIconSource::kFile);
    EXPECT_TRUE(copy.idList.Equals(list));
}

TEST(IconSource, RecycleBinListIsRecognised) {
    // The recycle bin list is recognised, while the drives folder list and an empty list are not.
    EXPECT_TRUE(IsRecycleBinIdList(clIdList::RecycleBinIdList()));
    clIdList drives;
    drives.FromSpecialFolder(CSIDL_DRIVES);
    EXPECT_FALSE(IsRecycleBinIdList(drives));
    EXPECT_FALSE(IsRecycleBinIdList(clIdList()));
}

// ---- blink ----

namespace {

// Drives RunBlink in the test's own thread. The sleep callback checks that each step asks for 30
// ms and has set needsRedraw, clears the flag and records the phase. With stopAfter at -1 it never
// matches the count, which is at least 1, so the run goes to its own end.
struct BlinkRun {
    std::atomic<int32_t> running{1}, phase{0}, needsRedraw{0};
    std::vector<int> phases; // phase seen at each sleep
    int stopAfter = -1;      // clear running after this many sleeps

    void Run() {
        RunBlink(running, phase, needsRedraw, [this](int ms) {
            EXPECT_EQ(ms, 30);
            EXPECT_EQ(needsRedraw, 1);
            needsRedraw = 0;
            phases.push_back(phase);
            if (static_cast<int>(phases.size()) == stopAfter) running = 0;
        });
    }
};

} // namespace

// One cycle rises through phases 0 to 15 and falls from 15 to 0, 32 steps, and three cycles make
// the 96 steps of kBlinkSteps. At the end running is cleared and the phase is back to 0.
// BlinkPhaseAt must give the same phase for each step index.
TEST(Blink, ThreeCyclesUpAndDown) {
    BlinkRun run;
    run.Run();
    std::vector<int> expected;
    for (int cycle = 0; cycle < 3; ++cycle) {
        for (int p = 0; p <= 15; ++p)
            expected.push_back(p);
        for (int p = 15; p >= 0; --p)
            expected.push_back(p);
    }
    EXPECT_EQ(run.phases, expected);
    EXPECT_EQ(static_cast<int>(expected.size()), kBlinkSteps);
    EXPECT_EQ(run.running, 0);
    EXPECT_EQ(run.phase, 0);
    for (int step = 0; step < kBlinkSteps; ++step)
        EXPECT_EQ(BlinkPhaseAt(step), expected[step]);
}

TEST(Blink, ClearedFlagEndsBeforeTheNextStep) {
    BlinkRun run;
    // 16 sleeps cover phases 0 to 15, then the fall goes 15, 14, 13, 12, so the 20th sleep sees
    // phase 12.
    run.stopAfter = 20; // during the first way down, at phase 12
    run.Run();
    EXPECT_EQ(run.phases.size(), 20u);
    EXPECT_EQ(run.phases.back(), 12);
    EXPECT_EQ(run.phase, 0);
}

// Uses the item's own blink thread, so the test polls with Sleep instead of counting steps.
TEST(Blink, StartStopOnAnItem) {
    clClockItem item;
    item.StopBlink(); // idle: returns at once
    EXPECT_FALSE(item.IsBlinking());

    item.StartBlink();
    EXPECT_TRUE(item.IsBlinking());
    // Wait until it is well into its first rise, then ask again: a restart would set the phase back to 0.
    while (item.IsBlinking() && item.GetBlinkPhase() < 5)
        Sleep(1);
    int before = item.GetBlinkPhase();
    item.StartBlink();
    // The tolerance of one step allows for the phase having just turned downward between the two
    // reads.
    EXPECT_GE(item.GetBlinkPhase(), before - 1);
    item.needsRedraw = 0;
    while (item.IsBlinking() && item.needsRedraw == 0)
        Sleep(1);
    EXPECT_EQ(item.needsRedraw, 1); // every step asks for a repaint

    // StopBlink must have ended the run by the time it returns, with the phase reset to 0.
    item.StopBlink();
    EXPECT_FALSE(item.IsBlinking());
    EXPECT_EQ(item.GetBlinkPhase(), 0);
}

TEST(Blink, RunsToItsEndAndCanStartAgain) {
    clClockItem item;
    item.StartBlink();
    // A full run takes about 96 × 30 ms, roughly 2.9 s, and the loop gives up after about 20 s of
    // waiting.
    for (int waited = 0; item.IsBlinking() && waited < 20000; waited += 10)
        Sleep(10);
    EXPECT_FALSE(item.IsBlinking());
    EXPECT_EQ(item.GetBlinkPhase(), 0);
    item.StartBlink();
    EXPECT_TRUE(item.IsBlinking());
    item.StopBlink();
    EXPECT_FALSE(item.IsBlinking());
}

TEST(Blink, DestroyingABlinkingItemStopsIt) {
    // Destroys the item at a different point in its blink each time, 0 to 28 ms after the start.
    for (int i = 0; i < 5; ++i) {
        auto item = std::make_unique<clClockItem>();
        item->StartBlink();
        Sleep(i * 7);
        item.reset(); // must not leave a thread touching freed memory
    }
    SUCCEED();
}

// ---- delimiter, placeholder, clock ----

namespace {

// An owner whose icon size the test sets.
class clSizedOwner : public clIItemOwner {
public:
    int size = 24;
    int GetIconSize() const override { return size; }
    int GetOrientation() const override { return 0; }
    bool ReleaseMember(clItem*, const clUngroupTarget&) override { return true; }
    HWND GetOwnerWindow() const override { return nullptr; }
    clUngroupTarget UngroupTarget() const override { return {}; }
};

} // namespace

// DelimiterSize gives width s / 2 with integer division, so 25 gives 12, and height s + 10. The
// delimiter asks its owner for the icon size on every GetSize, so changing owner.size takes effect
// at once.
TEST(DelimiterItem, SizeFollowsIconSize) {
    struct Case {
        int s;
        double w, h;
    };
    for (const Case& c : {Case{48, 24, 58}, Case{25, 12, 35}, Case{32, 16, 42}, Case{16, 8, 26}}) {
        clSizeD size = DelimiterSize(c.s);
        EXPECT_EQ(size.width, c.w) << c.s;
        EXPECT_EQ(size.height, c.h) << c.s;
    }
    clSizedOwner owner;
    clDelimiterItem d;
    d.SetOwner(&owner);
    owner.size = 48;
    EXPECT_EQ(d.GetSize().width, 24);
    EXPECT_EQ(d.GetSize().height, 58);
    owner.size = 32; // no call to the delimiter in between
    EXPECT_EQ(d.GetSize().width, 16);
    EXPECT_EQ(d.GetSize().height, 42);
}

// A delimiter keeps its computed size: SetSize is ignored, and it reports its own size whatever
// SetHasOwnSize is given.
TEST(DelimiterItem, IgnoresSizeAndOwnSizeChanges) {
    clDelimiterItem d;
    clSizeD before = d.GetSize();
    d.SetSize({100, 100});
    EXPECT_EQ(d.GetSize().width, before.width);
    EXPECT_EQ(d.GetSize().height, before.height);
    d.SetHasOwnSize(false);
    EXPECT_TRUE(d.HasOwnSize());
    d.SetHasOwnSize(true);
    EXPECT_TRUE(d.HasOwnSize());
}

// Clone gives a default delimiter: the caption, alpha and owner of the original are not carried
// over.
TEST(DelimiterItem, CloneIsAFreshDelimiter) {
    clDelimiterItem d;
    d.SetCaption("Tools");
    d.SetAlpha(10);
    d.SetOwner(reinterpret_cast<clIItemOwner*>(&d)); // any non-null back-reference
    std::unique_ptr<clItem> c(d.Clone());
    ASSERT_NE(dynamic_cast<clDelimiterItem*>(c.get()), nullptr);
    EXPECT_EQ(c->GetCaption(), "");
    EXPECT_EQ(c->GetOwner(), nullptr);
    EXPECT_EQ(c->GetAlpha(), 255);
}

// A placeholder starts at size 0 with no own size. The first SetSize applies, and once the
// own-size flag is set later calls are ignored. A clone is a default placeholder again, with size
// 0 and no own size.
TEST(PlainItems, PlaceholderAndClockDefaults) {
    clEmptyItem e;
    EXPECT_EQ(e.GetSize().width, 0);
    EXPECT_EQ(e.GetSize().height, 0);
    EXPECT_FALSE(e.HasOwnSize());
    e.SetSize({24, 58});
    e.SetHasOwnSize(true);
    e.SetSize({40, 40});
    EXPECT_EQ(e.GetSize().width, 24);
    std::unique_ptr<clItem> ec(e.Clone());
    ASSERT_NE(dynamic_cast<clEmptyItem*>(ec.get()), nullptr);
    EXPECT_EQ(ec->GetSize().width, 0);
    EXPECT_FALSE(ec->HasOwnSize());

    clClockItem k;
    std::unique_ptr<clItem> kc(k.Clone());
    EXPECT_NE(dynamic_cast<clClockItem*>(kc.get()), nullptr);
    EXPECT_EQ(kc->needsRedraw, 1);
}

TEST(PlainItems, DrawingChangesNothing) {
    Gdiplus::Bitmap target(32, 32, PixelFormat32bppARGB);
    Gdiplus::Graphics g(&target);
    g.Clear(Gdiplus::Color(0x11223344));
    std::unique_ptr<clItem> items[] = {std::make_unique<clDelimiterItem>(), std::make_unique<clEmptyItem>(),
                                       std::make_unique<clClockItem>()};
    // The clock starts with needsRedraw 1 and the other two with 0, and drawing must leave each
    // flag as it was.
    const int startFlag[] = {0, 0, 1};
    for (int i = 0; i < 3; ++i) {
        items[i]->SetPosition({16, 16});
        items[i]->SetSize({20, 20});
        items[i]->SetInFrame(true);
        EXPECT_EQ(items[i]->needsRedraw, startFlag[i]);
        items[i]->Draw(g, clLookSettings());
        items[i]->DrawAt(g, {5, 5}, clLookSettings());
        EXPECT_EQ(items[i]->needsRedraw, startFlag[i]);
        EXPECT_FALSE(items[i]->IsStack());
        EXPECT_FALSE(items[i]->IsRecycleBin());
    }
    g.Flush();
    // Every pixel must still hold the clear colour, so neither Draw nor DrawAt painted anything.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            Gdiplus::Color c;
            target.GetPixel(x, y, &c);
            ASSERT_EQ(c.GetValue(), 0x11223344u) << x << "," << y;
        }
}
