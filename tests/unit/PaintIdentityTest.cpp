// Group repaints take shortcuts (cached pictures, partial clears); these checksums hold them to the exact
// pixels of the reference drawing.
#include "groups/GroupCircle.h"
#include "groups/GroupLine.h"
#include "groups/GroupVertical.h"
#include "items/Bitmap.h"
#include "items/ItemLook.h"
#include "GroupTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Hashes every pixel byte of the bitmap into one 64-bit value, so two drawings match only if all
// their bytes match in the same order.
uint64_t Checksum(const clBitmap& b) {
    // The sum starts from a fixed seed, so an empty bitmap (zero width or height) returns this
    // seed unchanged.
    uint64_t h = 1469598103934665603ull;
    for (int r = 0; r < b.GetHeight(); ++r) {
        const uint8_t* row = b.GetRow(r);
        // Only width times four bytes of each row are folded in, so any bytes past the last pixel
        // of a row never affect the sum. Each byte is xored into the sum and then multiplied,
        // which makes the result depend on byte order.
        for (int i = 0; i < b.GetWidth() * 4; ++i)
            h = (h ^ row[i]) * 1099511628211ull;
    }
    return h;
}

// One drawing setup and the four checksums expected from it.
struct Case {
    struct {
        // These are the layout index passed to MakeSampleLayout, the icon size, and the reflection
        // and frame flags, all set on the environment before the group is built. For example, {0,
        // 24, 1, 0} is layout 0 at size 24 with reflection and no frame.
        int layout, size, reflection, frame;
    } setup;
    // Checksums of the pixels of the reference drawing: not hovered, hovered at two points (items that
    // changed size shown scaled from their largest picture, as while the magnification moves), and after the
    // pointer left.
    uint64_t sums[4];
};

// For layouts 0 and 2 the expected sum after the pointer left equals the not-hovered sum. For
// layout 1 the two differ.
const Case kCases[] = {
    {{0, 24, 1, 0},
     {0xc6c43cfe20009820ull, 0xe3050f8fcbd222e1ull, 0x3844965513cf503bull, 0xc6c43cfe20009820ull}},
    {{0, 24, 0, 0},
     {0x89a3055cee94a2c6ull, 0xbf0e900dd5218dfbull, 0x40796fa46426c2fbull, 0x89a3055cee94a2c6ull}},
    {{0, 48, 1, 0},
     {0x0c75c14b08b89b2bull, 0xbae7fbb97bd13fdbull, 0x64959db5c89aa9cfull, 0x0c75c14b08b89b2bull}},
    {{0, 48, 0, 0},
     {0x996dbd420899071full, 0x9c200cbebffe292aull, 0xa36be1b74b079afbull, 0x996dbd420899071full}},
    {{0, 24, 1, 1},
     {0xa435684b5f80a313ull, 0xe6c975bbbe85da16ull, 0x0a0f95cc2e05f4c2ull, 0xa435684b5f80a313ull}},
    {{0, 48, 1, 1},
     {0x7a997f73deb4c7edull, 0x0e8d5f954e32714eull, 0xfaa0cc32f3c53af1ull, 0x7a997f73deb4c7edull}},
    {{1, 24, 1, 0},
     {0xdbf145096c8697a9ull, 0x6cdaf59ab687170aull, 0x989b9ccf80da8230ull, 0xcd6132bd8901c822ull}},
    {{1, 24, 0, 0},
     {0x85f8dfe6d97180cfull, 0x521d293f940311ceull, 0xa5c4ad5cb674e462ull, 0x28b8359f4258296eull}},
    {{1, 48, 1, 0},
     {0x52dd22b3dd443c01ull, 0x8a2f89234be22fe6ull, 0xbd73c7bc9cd1fd73ull, 0x64dac3f734545829ull}},
    {{1, 48, 0, 0},
     {0xaef6403b2e72eba5ull, 0xe110c284c4f02adfull, 0x532ac435b8dd997eull, 0x3671f99302ec337aull}},
    {{1, 24, 1, 1},
     {0xd3cfce6bfe9bda7eull, 0xe2f35baf28fad1a6ull, 0xae66a7bcf6e8d5adull, 0x6cee29deed706da6ull}},
    {{1, 48, 1, 1},
     {0xe1d7711fdc6be795ull, 0x71463992d0826ab5ull, 0x6fa64d46d61910c4ull, 0x39c47639dcf6b04full}},
    {{2, 24, 1, 0},
     {0x3d641c3ef6d40605ull, 0x9f7d24b23211010eull, 0x9d49b6b9f3aefca0ull, 0x3d641c3ef6d40605ull}},
    {{2, 48, 0, 0},
     {0xf207af3841c9cf06ull, 0xd7b7ff9d715f397full, 0xa90e83fab5d2a6ccull, 0xf207af3841c9cf06ull}},
    {{2, 24, 1, 1},
     {0x31d9c16e08253015ull, 0x8f1bab4e72cc6e97ull, 0xeea1381dccf7e64aull, 0x31d9c16e08253015ull}},
    {{2, 48, 1, 1},
     {0x20b7dfe737536f08ull, 0x87ed314732b5459bull, 0xa97cb6568adc59adull, 0x20b7dfe737536f08ull}},
};

TEST(PaintIdentity, RepaintsKeepTheReferencePixels) {
    clTestEnvironment env;
    auto blue = MakeSamplePicture(48, 0xFF50A0E6, 0xFF143C8C);
    auto red = MakeSamplePicture(32, 0xC0E05030, 0x60802010);
    // Each case builds its own group, but the environment is shared and only the three settings
    // below are reset per case.
    for (const Case& test : kCases) {
        const auto& c = test.setup;
        env.IconSize(c.size);
        env.Reflection(c.reflection);
        env.Frame(c.frame);
        std::unique_ptr<clGroup> group(MakeSampleLayout(env, c.layout));
        // There are seven items: those with i % 3 == 1 (items 1 and 4) use the red picture and the
        // rest use blue. Item 5 is also drawn at alpha 120, so translucent drawing is covered.
        for (int i = 0; i < 7; ++i) {
            auto* item = new clTestItem("item", i % 3 == 1 ? red.get() : blue.get());
            if (i == 5) item->SetAlpha(120);
            group->AppendItem(item);
        }
        // The group is sized to the size it reports before anything is painted.
        const RECT size = group->GetSize();
        group->OnResize(size);
        // The two hover points sit at 37% and 61% of the width. For example, a group 400 wide and
        // 60 high is hovered at (148, 30) and then (244, 27).
        const clPointD points[] = {{size.right * 0.37, size.bottom * 0.5},
                                   {size.right * 0.61, size.bottom * 0.45}};
        uint64_t sums[4];
        group->Paint();
        sums[0] = Checksum(group->GetPicture());
        // The second hover follows the first without a leave in between, so the second paint
        // starts from the first hovered state rather than from rest.
        for (int k = 0; k < 2; ++k) {
            group->OnHover(0, points[k]);
            group->Paint();
            sums[1 + k] = Checksum(group->GetPicture());
        }
        group->OnMouseLeave();
        group->Paint();
        sums[3] = Checksum(group->GetPicture());
        // This names the case in failure messages so a failing row of kCases can be found.
        const std::string name = "layout " + std::to_string(c.layout) + " S " + std::to_string(c.size) +
                                 " reflection " + std::to_string(c.reflection) + " frame " +
                                 std::to_string(c.frame);
        char text[200];
        // The drawn sums are printed in the same form as a kCases entry.
        std::snprintf(text, sizeof text, "{0x%016llxull, 0x%016llxull, 0x%016llxull, 0x%016llxull}",
                      (unsigned long long)sums[0], (unsigned long long)sums[1], (unsigned long long)sums[2],
                      (unsigned long long)sums[3]);
        // Each state is compared separately, so a failure reports which of the four paints
        // differed.
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(sums[k], test.sums[k]) << name << " state " << k << "; drawn " << text;
    }
}

// An item whose picture can be swapped, raising its redraw flag as link items do when their icon changes.
class SwappableItem : public clItem {
public:
    // The item keeps the pointer without owning it. In the tests the pictures are declared before
    // the groups and so outlive them.
    explicit SwappableItem(Gdiplus::Image* picture) : m_picture(picture) {}
    // A clone shares the same picture pointer.
    clItem* Clone() const override { return new SwappableItem(m_picture); }
    void DrawShown(Gdiplus::Graphics& g, const clPointD& c, const clSizeD& size, int alpha,
                   const clLookSettings& look) override {
        DrawItemLook(g, *this, c, size, alpha, m_picture, look);
    }
    void Swap(Gdiplus::Image* picture) {
        m_picture = picture;
        needsRedraw = 1;
    }

private:
    Gdiplus::Image* m_picture;
};

// A group that has painted before, then had an item's picture or alpha changed, paints what a new group
// holding the changed items paints.
TEST(PaintIdentity, ChangedItemsArePaintedAfresh) {
    clTestEnvironment env;
    auto blue = MakeSamplePicture(48, 0xFF50A0E6, 0xFF143C8C);
    auto red = MakeSamplePicture(32, 0xC0E05030, 0x60802010);
    // Layouts 0 to 5 cover three layout kinds twice: layout % 3 picks the kind, and reflection is
    // on for layouts below 3. For example, layout 4 is kind 1 without reflection.
    for (int layout = 0; layout < 6; ++layout) {
        // Line and circle with and without reflections (a different way of drawing items), and the column.
        env.Reflection(layout < 3 ? 1 : 0);
        std::unique_ptr<clGroup> group(MakeSampleLayout(env, layout % 3)),
            fresh(MakeSampleLayout(env, layout % 3));
        std::vector<SwappableItem*> items;
        for (int i = 0; i < 4; ++i) {
            items.push_back(new SwappableItem(blue.get()));
            group->AppendItem(items.back());
        }
        group->OnResize(group->GetSize());
        // The first paint comes before the changes, so the second paint has to notice the swapped
        // picture and the new alpha on a group that has already drawn.
        group->Paint();
        items[1]->Swap(red.get());
        items[2]->SetAlpha(90);
        group->Paint();
        // The fresh group is built directly in the end state (item 1 red, item 2 at alpha 90) and
        // is painted only once.
        for (int i = 0; i < 4; ++i) {
            auto* item = new SwappableItem(i == 1 ? red.get() : blue.get());
            if (i == 2) item->SetAlpha(90);
            fresh->AppendItem(item);
        }
        fresh->OnResize(fresh->GetSize());
        fresh->Paint();
        EXPECT_EQ(Checksum(group->GetPicture()), Checksum(fresh->GetPicture())) << "layout " << layout;
    }
}

} // namespace

namespace {

// Items magnified step by step are shown scaled from a larger picture; once settled they show the pixels of
// a group that drew them at those sizes straight away.
TEST(PaintIdentity, SettledItemsShowTheirExactDrawing) {
    clTestEnvironment env;
    auto blue = MakeSamplePicture(48, 0xFF50A0E6, 0xFF143C8C);
    auto red = MakeSamplePicture(32, 0xC0E05030, 0x60802010);
    // Each of the three layouts is run with and without a frame, always with reflection on.
    for (int layout = 0; layout < 3; ++layout)
        for (int frame : {0, 1}) {
            env.Reflection(1);
            env.Frame(frame);
            std::unique_ptr<clGroup> group(MakeSampleLayout(env, layout)),
                fresh(MakeSampleLayout(env, layout));
            for (clGroup* g : {group.get(), fresh.get()}) {
                for (int i = 0; i < 6; ++i)
                    g->AppendItem(new clTestItem("item", i % 3 == 1 ? red.get() : blue.get()));
                g->OnResize(g->GetSize());
            }
            const RECT size = group->GetSize();
            // Layout 2 is hovered along its height and the others along their width, both at the
            // middle of the other axis.
            const bool across = layout != 2;
            auto at = [&](double share) {
                return across ? clPointD{size.right * share, size.bottom * 0.5}
                              : clPointD{size.right * 0.5, size.bottom * share};
            };
            group->Paint();
            // Three hovers step toward 42% of the extent. For example, on a width of 400 the
            // pointer moves to x = 120, 140 and then 168.
            for (double share : {0.3, 0.35, 0.42}) {
                group->OnHover(0, at(share));
                group->Paint();
            }
            // After stepped hovers the group must be showing scaled items, or the comparison below
            // would not test settling.
            EXPECT_TRUE(group->ShowsScaledItems()) << "layout " << layout;
            group->SettleItems();
            group->Paint();
            EXPECT_FALSE(group->ShowsScaledItems()) << "layout " << layout;
            // The fresh group is hovered only once, straight at the final point, so it draws its
            // items at their sizes without any stepping.
            fresh->OnHover(0, at(0.42));
            fresh->Paint();
            EXPECT_EQ(Checksum(group->GetPicture()), Checksum(fresh->GetPicture()))
                << "layout " << layout << " frame " << frame;
        }
}

} // namespace
