// A repaint reports the part of the picture it changed, composes only that part again and the window hands
// over only that part: every pixel that differs from the picture before must lie within it, or the picture
// and the screen keep stale pixels.
#include "groups/GroupCircle.h"
#include "groups/GroupLine.h"
#include "groups/GroupVertical.h"
#include "groupwindow/LayeredPresenter.h"
#include "items/Bitmap.h"
#include "GroupTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The pixels outside the changed rectangle that differ from before; the first few are named.
int StalePixels(const clBitmap& before, const clBitmap& after, const RECT& changed, std::string& where) {
    int stale = 0;
    for (int y = 0; y < after.GetHeight(); ++y)
        for (int x = 0; x < after.GetWidth(); ++x) {
            if (x >= changed.left && x < changed.right && y >= changed.top && y < changed.bottom) continue;
            if (std::memcmp(before.GetRow(y) + x * 4, after.GetRow(y) + x * 4, 4) == 0) continue;
            if (++stale <= 3) where += " (" + std::to_string(x) + "," + std::to_string(y) + ")";
        }
    return stale;
}

// Steps that change a few items: the pointer moving in small and large steps, leaving, an item's alpha, its
// picture, its removal; after each, the picture outside the reported rectangle is what it was.
TEST(ChangedRect, CoversEveryChangedPixel) {
    clTestEnvironment env;
    auto blue = MakeSamplePicture(48, 0xFF50A0E6, 0xFF143C8C);
    auto red = MakeSamplePicture(32, 0xC0E05030, 0x60802010);
    for (int layout = 0; layout < 3; ++layout)
        for (int reflection : {1, 0})
            for (int frame : {0, 1}) {
                env.IconSize(24);
                env.Reflection(reflection);
                env.Frame(frame);
                std::unique_ptr<clGroup> group(MakeSampleLayout(env, layout));
                std::vector<clItem*> items;
                for (int i = 0; i < 9; ++i) {
                    items.push_back(new clTestItem("item", i % 3 == 1 ? red.get() : blue.get()));
                    group->AppendItem(items.back());
                }
                const RECT size = group->GetSize();
                group->OnResize(size);
                const bool across = layout != 2;
                const double extent = across ? size.right : size.bottom;
                auto at = [&](double share) {
                    return across ? clPointD{extent * share, size.bottom * 0.5}
                                  : clPointD{size.right * 0.5, extent * share};
                };
                const std::vector<std::pair<std::string, std::function<void()>>> steps = {
                    {"hover", [&] { group->OnHover(0, at(0.3)); }},
                    {"small step", [&] { group->OnHover(0, at(0.31)); }},
                    {"step", [&] { group->OnHover(0, at(0.45)); }},
                    {"far step", [&] { group->OnHover(0, at(0.8)); }},
                    {"alpha", [&] { items[4]->SetAlpha(100); }},
                    {"new picture", [&] { items[6]->needsRedraw = 1; }},
                    {"leave", [&] { group->OnMouseLeave(); }},
                    {"nothing", [] {}},
                };
                group->Paint();
                clBitmap before;
                for (const auto& step : steps) {
                    before.Resize(group->GetPicture().GetWidth(), group->GetPicture().GetHeight());
                    group->GetPicture().CopyTo(before);
                    step.second();
                    group->Paint();
                    std::string where;
                    const RECT changed = group->GetChangedRect();
                    EXPECT_EQ(StalePixels(before, group->GetPicture(), changed, where), 0)
                        << "layout " << layout << " reflection " << reflection << " frame " << frame
                        << " after " << step.first << ":" << where;
                    // Only the changed part was composed again over the last picture: the result must be
                    // the picture a whole repaint gives.
                    clBitmap partial;
                    partial.Resize(group->GetPicture().GetWidth(), group->GetPicture().GetHeight());
                    group->GetPicture().CopyTo(partial);
                    group->MarkBackgroundChanged();
                    group->Paint();
                    where.clear();
                    EXPECT_EQ(StalePixels(group->GetPicture(), partial, RECT{0, 0, 0, 0}, where), 0)
                        << "layout " << layout << " reflection " << reflection << " frame " << frame
                        << " composed after " << step.first << " differs from a whole repaint:" << where;
                    if (step.first == "small step" || step.first == "nothing") {
                        // Presenting only the changed part must leave most of the picture out.
                        const long area = (changed.right - changed.left) * (changed.bottom - changed.top);
                        EXPECT_LT(area, long(size.right) * size.bottom / 2)
                            << "layout " << layout << " after " << step.first;
                    }
                }
            }
}

// The reflection clip's figure is kept between repaints: a new style's figure must reach the next picture
// just as it does in a group that starts with that style.
TEST(ChangedRect, ANewClipFigureReachesTheNextPicture) {
    clTestEnvironment env;
    env.IconSize(24);
    env.Reflection(1);
    env.Frame(0);
    auto blue = MakeSamplePicture(48, 0xFF50A0E6, 0xFF143C8C);
    auto make = [&](const char* clipText) {
        std::unique_ptr<clGroup> group(MakeSampleLayout(env, 0));
        clGroupStyle style = group->GetStyle();
        style.clipText = clipText;
        group->SetStyle(style);
        for (int i = 0; i < 5; ++i)
            group->AppendItem(new clTestItem("item", blue.get()));
        group->OnResize(group->GetSize());
        return group;
    };
    std::unique_ptr<clGroup> changed = make("ellipse 2,30,2,0");
    changed->Paint();
    clGroupStyle narrower = changed->GetStyle();
    narrower.clipText = "ellipse 40,34,40,0";
    changed->SetStyle(narrower);
    changed->Paint();
    std::unique_ptr<clGroup> fresh = make("ellipse 40,34,40,0");
    fresh->Paint();
    std::string where;
    ASSERT_EQ(changed->GetPicture().GetWidth(), fresh->GetPicture().GetWidth());
    ASSERT_EQ(changed->GetPicture().GetHeight(), fresh->GetPicture().GetHeight());
    EXPECT_EQ(StalePixels(fresh->GetPicture(), changed->GetPicture(), RECT{0, 0, 0, 0}, where), 0) << where;
}

// Whole when the window shows something else or stands elsewhere; nothing when nothing changed.
TEST(ChangedRect, PresentsWholeUnlessTheWindowShowsThePictureBefore) {
    clPresented shown;
    shown.valid = true;
    shown.at = {10, 20};
    shown.size = {300, 80};
    clPresented never, ringed = shown, elsewhere = shown;
    ringed.plain = false;
    const RECT part = {5, 0, 40, 80}, none = {0, 0, 0, 0};
    struct Case {
        const char* name;
        const clPresented& last;
        POINT at;
        SIZE size;
        bool plain;
        RECT changed;
        clPresentKind expected;
    } cases[] = {
        {"part", shown, {10, 20}, {300, 80}, true, part, clPresentKind::kPart},
        {"nothing changed", shown, {10, 20}, {300, 80}, true, none, clPresentKind::kNothing},
        {"first", never, {10, 20}, {300, 80}, true, part, clPresentKind::kWhole},
        {"moved", elsewhere, {11, 20}, {300, 80}, true, none, clPresentKind::kWhole},
        {"resized", shown, {10, 20}, {300, 81}, true, part, clPresentKind::kWhole},
        {"ring now", shown, {10, 20}, {300, 80}, false, part, clPresentKind::kWhole},
        {"ring before", ringed, {10, 20}, {300, 80}, true, none, clPresentKind::kWhole},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChoosePresent(c.last, c.at, c.size, c.plain, c.changed), c.expected) << c.name;
}

} // namespace
