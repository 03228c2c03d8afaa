#include "groups/GroupPlaces.h"
#include "store/GroupPlacesStore.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

clMonitorArea Monitor(const char* id, RECT monitor, RECT work) {
    return {id, monitor, work};
}

// A 1920 x 1080 display with the taskbar at the bottom, and the same display at 1024 x 768.
const clMonitorArrangement kLarge = {Monitor("A", {0, 0, 1920, 1080}, {0, 0, 1920, 1040})};
const clMonitorArrangement kSmall = {Monitor("A", {0, 0, 1024, 768}, {0, 0, 1024, 728})};
// The same large display with the taskbar moved to its left edge.
const clMonitorArrangement kLargeTaskbarLeft = {Monitor("A", {0, 0, 1920, 1080}, {62, 0, 1920, 1080})};
// A second display left of the main one, so its coordinates are negative.
const clMonitorArrangement kDual = {Monitor("L", {-1280, 0, 0, 1024}, {-1280, 0, 0, 1024}),
                                    Monitor("R", {0, 0, 1920, 1080}, {0, 0, 1920, 1040})};
// Only the main display of kDual is left.
const clMonitorArrangement kRightOnly = {Monitor("R", {0, 0, 1920, 1080}, {0, 0, 1920, 1040})};
// Three displays: one above the main one and one to its right.
const clMonitorArrangement kTriple = {Monitor("T", {0, -1080, 1920, 0}, {0, -1080, 1920, 0}),
                                      Monitor("R", {0, 0, 1920, 1080}, {0, 0, 1920, 1040}),
                                      Monitor("X", {1920, 0, 3840, 1080}, {1920, 0, 3840, 1080})};

const SIZE kGroup = {200, 50};

clGroupPlaces Remembered(const std::vector<std::pair<clMonitorArrangement, POINT>>& at) {
    clGroupPlaces places;
    for (const auto& a : at)
        places.Remember(
            PlaceOf(a.first, {a.second.x, a.second.y, a.second.x + kGroup.cx, a.second.y + kGroup.cy}));
    return places;
}

clGroupPlaces Unarranged(POINT p) {
    clGroupPlaces places;
    clGroupPlace place;
    place.offset = p;
    places.Remember(place);
    return places;
}

struct PlaceCase {
    const char* name;
    clGroupPlaces places;
    clMonitorArrangement now;
    POINT current;
    POINT expected;
    bool usedUnarranged;
};

TEST(GroupPlaces, PlacementRule) {
    // clang-format off
    const PlaceCase cases[] = {
        {"the place of a known arrangement, on the monitor at negative coordinates",
         Remembered({{kDual, {-1180, 200}}, {kLarge, {5, 5}}}), kDual, {0, 0}, {-1180, 200}, false},
        {"a known arrangement whose taskbar moved to the left keeps the group off the taskbar",
         Remembered({{kLarge, {0, 100}}}), kLargeTaskbarLeft, {0, 100}, {62, 100}, false},
        {"a known arrangement beats the latest place of another",
         Remembered({{kLarge, {1300, 800}}, {kSmall, {824, 678}}}), kLarge, {824, 678}, {1300, 800}, false},
        {"an unseen smaller arrangement keeps the corner the group stood in",
         Remembered({{kLarge, {1720, 990}}}), kSmall, {1720, 990}, {824, 678}, false},
        {"an unseen smaller arrangement keeps the middle as the middle",
         Remembered({{kLarge, {860, 495}}}), kSmall, {860, 495}, {412, 339}, false},
        {"a monitor that is gone: the same relative place on the one left",
         Remembered({{kDual, {-1180, 100}}}), kRightOnly, {-1180, 100}, {159, 102}, false},
        {"a monitor that is gone: the nearest one of several takes the group",
         Remembered({{kTriple, {3000, 500}}}), kDual, {3000, 500}, {1080, 481}, false},
        {"a monitor above the main one keeps its group above",
         Remembered({{kTriple, {100, -500}}}),
         clMonitorArrangement{Monitor("T", {0, -1080, 1920, 0}, {0, -1080, 1920, 0}),
                              Monitor("R", {0, 0, 1280, 1024}, {0, 0, 1280, 984})},
         {0, 0}, {100, -500}, false},
        {"a position from before places were remembered that fits is taken as it is",
         Unarranged({1300, 800}), kLarge, {1300, 800}, {1300, 800}, true},
        {"a position from before places were remembered that does not fit is moved inside",
         Unarranged({1300, 800}), kSmall, {1300, 800}, {824, 678}, false},
        {"nothing remembered and inside: stays", clGroupPlaces(), kDual, {-700, 300}, {-700, 300}, false},
        {"nothing remembered and across two monitors: into the one holding most of it", clGroupPlaces(),
         kDual, {-50, 300}, {0, 300}, false},
        {"nothing remembered and far off to the left: onto the nearest monitor", clGroupPlaces(), kDual,
         {-3000, 50}, {-1280, 50}, false},
        {"nothing remembered and under a taskbar on the left", clGroupPlaces(), kLargeTaskbarLeft, {10, 10},
         {62, 10}, false},
        {"no monitors reported: nothing moves", Remembered({{kLarge, {1300, 800}}}), {}, {5, 6}, {5, 6},
         false},
    };
    // clang-format on
    for (const PlaceCase& c : cases) {
        const clPlacement p = PlaceGroup(c.places, c.now, kGroup, c.current);
        EXPECT_EQ(p.at.x, c.expected.x) << c.name;
        EXPECT_EQ(p.at.y, c.expected.y) << c.name;
        EXPECT_EQ(p.usedUnarranged, c.usedUnarranged) << c.name;
        if (!c.now.empty()) {
            EXPECT_TRUE(InsideAWorkArea(c.now, {p.at.x, p.at.y, p.at.x + kGroup.cx, p.at.y + kGroup.cy}))
                << c.name;
        }
    }
}

TEST(GroupPlaces, TimeOnASmallerArrangementLeavesTheLargerOnesPlace) {
    // Placed by the user on the large display, then the display shrinks, the user moves the group there,
    // and the large display comes back.
    clGroupPlaces places = Remembered({{kLarge, {1300, 800}}});
    const POINT onSmall = PlaceGroup(places, kSmall, kGroup, {1300, 800}).at;
    // 1300 of 1720 free pixels across and 800 of 990 down, of 824 and 678 now.
    EXPECT_EQ(onSmall.x, 623);
    EXPECT_EQ(onSmall.y, 548);
    places.Remember(PlaceOf(kSmall, {onSmall.x, onSmall.y, onSmall.x + kGroup.cx, onSmall.y + kGroup.cy}));
    places.Remember(PlaceOf(kSmall, {10, 20, 10 + kGroup.cx, 20 + kGroup.cy}));
    ASSERT_EQ(places.All().size(), 2u);
    const POINT back = PlaceGroup(places, kLarge, kGroup, {10, 20}).at;
    EXPECT_EQ(back.x, 1300);
    EXPECT_EQ(back.y, 800);
    // And the small arrangement keeps what the user chose there.
    const POINT small = PlaceGroup(places, kSmall, kGroup, back).at;
    EXPECT_EQ(small.x, 10);
    EXPECT_EQ(small.y, 20);
}

TEST(GroupPlaces, GeometryHelpers) {
    // A group larger than the work area goes to its top-left corner.
    const POINT big = KeepInside({62, 0, 1920, 1080}, {4000, 2000}, {500, 500});
    EXPECT_EQ(big.x, 62);
    EXPECT_EQ(big.y, 0);
    // Place on the monitor at negative coordinates: the offset is from that monitor's work area.
    const clGroupPlace p = PlaceOf(kDual, {-1000, 10, -800, 60});
    EXPECT_EQ(p.monitor, "L");
    EXPECT_EQ(p.offset.x, 280);
    EXPECT_EQ(p.offset.y, 10);
    // Arrangements are the same whatever order the system lists the monitors in, and differ by size.
    clMonitorArrangement reversed(kDual.rbegin(), kDual.rend());
    EXPECT_EQ(ArrangementKey(reversed), ArrangementKey(kDual));
    EXPECT_NE(ArrangementKey(kLarge), ArrangementKey(kSmall));
    EXPECT_EQ(ArrangementKey(kLarge), ArrangementKey(kLargeTaskbarLeft));
}

TEST(GroupPlaces, RememberKeepsOnePlacePerArrangementAndABoundedList) {
    clGroupPlaces places;
    for (int i = 0; i < 40; ++i) {
        const clMonitorArrangement one = {Monitor("A", {0, 0, 800 + i, 600}, {0, 0, 800 + i, 600})};
        places.Remember(PlaceOf(one, {i, i, i + 10, i + 10}));
        places.Remember(PlaceOf(one, {i + 1, i, i + 11, i + 10}));
    }
    ASSERT_EQ(places.All().size(), clGroupPlaces::kMaxPlaces);
    EXPECT_EQ(places.All().back().offset.x, 40);
    EXPECT_EQ(places.All().front().offset.x, 40 - int(clGroupPlaces::kMaxPlaces) + 1);
}

TEST(GroupPlaces, StoredAsAnElementOlderReadersSkip) {
    clGroupPlaces places = Remembered({{kDual, {-1180, 200}}, {kSmall, {824, 678}}});
    TiXmlElement data("data");
    AddElement(data, "pos")->SetAttribute("x", 824);
    WritePlaces(data, places, {824, 678});
    // What an older reader sees is unchanged: its own elements come first by name.
    EXPECT_EQ(IntAttribute(data.FirstChildElement("pos"), "x"), 824);

    TiXmlDocument doc;
    ASSERT_TRUE(ParseXmlText(PrintXml(data), doc));
    clGroupPlaces read;
    ReadPlaces(*doc.FirstChildElement("data"), {824, 678}, read);
    ASSERT_EQ(read.All().size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const clGroupPlace& a = places.All()[i];
        const clGroupPlace& b = read.All()[i];
        EXPECT_EQ(b.arrangement, a.arrangement);
        EXPECT_EQ(b.monitor, a.monitor);
        EXPECT_TRUE(EqualRect(&b.work, &a.work)) << i;
        EXPECT_EQ(b.offset.x, a.offset.x);
        EXPECT_EQ(b.offset.y, a.offset.y);
    }
    EXPECT_EQ(read.All()[0].offset.x, 100); // from the left monitor's left edge at -1280

    // A store that remembered no places gives its position as one from before places were remembered.
    TiXmlElement old("data");
    ReadPlaces(old, {1300, 800}, read);
    ASSERT_EQ(read.All().size(), 1u);
    EXPECT_TRUE(read.All()[0].arrangement.empty());
    EXPECT_EQ(read.All()[0].offset.x, 1300);
    EXPECT_EQ(read.All()[0].offset.y, 800);
    // Nothing to remember writes nothing, and neither does a position from before places were remembered
    // that is the stored position; one that is not (moved inside a smaller screen since) is kept.
    TiXmlElement none("data");
    WritePlaces(none, clGroupPlaces(), {0, 0});
    WritePlaces(none, read, {1300, 800});
    EXPECT_EQ(none.FirstChildElement("places"), nullptr);
    WritePlaces(none, read, {824, 678});
    ASSERT_NE(none.FirstChildElement("places"), nullptr);
    ReadPlaces(none, {824, 678}, read);
    ASSERT_EQ(read.All().size(), 1u);
    EXPECT_EQ(read.All()[0].offset.x, 1300);
}

} // namespace
