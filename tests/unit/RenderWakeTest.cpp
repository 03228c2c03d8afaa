// Render threads sleep without a time limit, so every change that asks for a repaint must also wake them;
// and a group window's requests reach the program as they are raised.
#include "core/RenderSignal.h"
#include "groups/GroupLine.h"
#include "groupwindow/GroupWindow.h"
#include "items/LinkItem.h"
#include "items/StackItem.h"
#include "GroupTestSupport.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

clLinkItem* NewMember() {
    return new clLinkItem(std::string());
}

// Waits for cond while serving the window's messages, as the user-interface thread does; false after 10 s.
// The limit only ends a failing test: a change that does not wake the render thread is never painted.
bool WaitUntil(const std::function<bool()>& cond) {
    const DWORD start = GetTickCount();
    while (!cond()) {
        if (GetTickCount() - start > 10000) return false;
        PumpMessages();
        Sleep(2);
    }
    return true;
}

} // namespace

TEST(RenderWake, EveryStackChangeRaisesTheRenderSignal) {
    struct Case {
        const char* name;
        // member is in the stack; spare is not (the change owns it when it takes it in).
        std::function<void(clStackItem&, clLinkItem* member, std::unique_ptr<clLinkItem>& spare)> change;
    };
    const Case cases[] = {
        {"add a member", [](clStackItem& s, clLinkItem*, auto& spare) { s.AddItem(spare.release()); }},
        {"insert a member first",
         [](clStackItem& s, clLinkItem*, auto& spare) { s.InsertItem(spare.release(), 0); }},
        {"delete a member", [](clStackItem& s, clLinkItem* m, auto&) { s.DeleteMember(m); }},
        {"remove a member", [](clStackItem& s, clLinkItem* m, auto&) { EXPECT_TRUE(s.RemoveItem(m)); }},
        {"ask for a redraw", [](clStackItem& s, clLinkItem*, auto&) { s.RequestRedraw(); }},
    };
    for (const Case& c : cases) {
        clStackItem stack;
        clLinkItem* member = NewMember();
        stack.AddItem(member);
        std::unique_ptr<clLinkItem> spare(NewMember());
        stack.needsRedraw = 0;
        const uint64_t before = RenderGeneration();
        c.change(stack, member, spare);
        EXPECT_EQ(stack.needsRedraw, 1) << c.name;
        EXPECT_NE(RenderGeneration(), before) << c.name << ": a sleeping render thread would not see it";
    }
}

// A real group window with a line group of its own, in an environment of its own.
struct WakeWindow {
    WakeWindow() : window(new clGroupWindow(env)) {
        window->SetGroup(new clGroupLine(env));
        window->Create(nullptr);
    }
    clTestEnvironment env;
    std::unique_ptr<clGroupWindow> window;
};

TEST(RenderWake, AMemberRemovalRepaintsTheStackAtOnce) {
    WakeWindow test;
    clGroupWindow* window = test.window.get();
    clGroup* group = window->GetGroup();
    AppendItems(*group, 2);
    auto* stack = new clStackItem();
    clLinkItem* first = NewMember();
    stack->AddItem(first);
    stack->AddItem(NewMember());
    group->AppendItem(stack);
    ShowWindow(window->GetSafeHwnd(), SW_SHOWNOACTIVATE);
    window->StartRendering();
    auto painted = [&] {
        clPaintLockHold hold(&window->GetPaintLock());
        return !group->NeedsRepaint();
    };
    ASSERT_TRUE(WaitUntil(painted)) << "the first picture";
    // Let the thread settle into its sleep, where only the signal reaches it.
    for (int i = 0; i < 20; ++i) {
        PumpMessages();
        Sleep(10);
    }
    ASSERT_TRUE(painted());

    stack->DeleteMember(first);
    EXPECT_TRUE(WaitUntil(painted)) << "the stack still shows its removed first member";
    EXPECT_EQ(stack->GetItems().size(), 1u);
    window->StopRendering();
}

TEST(RenderWake, GroupRequestsReachTheEnvironmentWhenRaised) {
    struct Counting : clTestEnvironment {
        int raised = 0;
        void GroupRequestRaised() override { ++raised; }
    } env;
    clGroupWindow window(env);
    window.MarkNeedsSave();
    EXPECT_EQ(env.raised, 1) << "a save";
    window.RequestDelete();
    EXPECT_EQ(env.raised, 2) << "a removal";
    EXPECT_TRUE(window.NeedsSave());
    EXPECT_TRUE(window.IsDeleteRequested());
    // Taking the requests in is no new request.
    window.ClearNeedsSave();
    window.ClearDeleteRequest();
    EXPECT_EQ(env.raised, 2);
}
