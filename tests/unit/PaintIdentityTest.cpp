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

// A 32-bit picture with soft, partly transparent edges, so scaling and alpha both show in the result.
std::unique_ptr<Gdiplus::Bitmap> MakePicture(int size, Gdiplus::ARGB a, Gdiplus::ARGB b) {
    auto bmp = std::make_unique<Gdiplus::Bitmap>(size, size, PixelFormat32bppARGB);
    Gdiplus::Graphics g(bmp.get());
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    Gdiplus::LinearGradientBrush brush(Gdiplus::Point(0, 0), Gdiplus::Point(size, size), Gdiplus::Color(a),
                                       Gdiplus::Color(b));
    g.FillEllipse(&brush, 2, 2, size - 4, size - 4);
    Gdiplus::SolidBrush dot(Gdiplus::Color(140, 250, 240, 20));
    g.FillRectangle(&dot, size / 4, size / 4, size / 3, size / 5);
    return bmp;
}

uint64_t Checksum(const clBitmap& b) {
    uint64_t h = 1469598103934665603ull;
    for (int r = 0; r < b.GetHeight(); ++r) {
        const uint8_t* row = b.GetRow(r);
        for (int i = 0; i < b.GetWidth() * 4; ++i)
            h = (h ^ row[i]) * 1099511628211ull;
    }
    return h;
}

clGroup* MakeLayout(clIGroupEnvironment& env, int layout) {
    clGroupStyle style;
    style.builtIn = 1;
    style.hasReflectionClip = 1;
    clGroup* group = nullptr;
    if (layout == 0) {
        group = new clGroupLine(env);
        style.name = "Circle Stand";
        style.clipText = "ellipse 2,30,2,0";
    } else if (layout == 1) {
        group = new clGroupCircle(env);
        style.name = "Circle Stand";
    } else {
        group = new clGroupVertical(env);
        style.name = "Internal1";
        style.leftOffset = style.topOffset = style.rightOffset = style.bottomOffset = 5;
    }
    group->SetStyleMode(0);
    group->SetStyle(style);
    return group;
}

struct Case {
    struct {
        int layout, size, reflection, frame;
    } setup;
    // Checksums of the pixels of the reference drawing (the straightforward one: every item drawn afresh into
    // a fully cleared scratch picture): not hovered, hovered at two points, and after the pointer left.
    uint64_t sums[4];
};

const Case kCases[] = {
    {{0, 24, 1, 0},
     {0x16e8e3082b776b07ull, 0x9b7875356029e445ull, 0x11414caa2e1f838aull, 0x16e8e3082b776b07ull}},
    {{0, 24, 0, 0},
     {0x39129457637fcd3cull, 0xe4415794c871c08aull, 0xed0674595a32a1b6ull, 0x39129457637fcd3cull}},
    {{0, 48, 1, 0},
     {0x6b073580d5fd437dull, 0x051ac358751ba1c3ull, 0xab14212233f9130full, 0x6b073580d5fd437dull}},
    {{0, 48, 0, 0},
     {0x5f31356f9bc7923cull, 0x649623940e5a36f2ull, 0xd992cd3c1207de40ull, 0x5f31356f9bc7923cull}},
    {{0, 24, 1, 1},
     {0xef32262ff025f351ull, 0x520b23b084c6d5d1ull, 0x6b4330aa02aedf4eull, 0xef32262ff025f351ull}},
    {{0, 48, 1, 1},
     {0xc4a7685e8738947aull, 0x4f9db418692da0baull, 0x8fa43efc3a787582ull, 0xc4a7685e8738947aull}},
    {{1, 24, 1, 0},
     {0xde7a904383d7bc36ull, 0xbf7fc168dabcec23ull, 0x9a911db5e73e3f67ull, 0xbf7fc168dabcec23ull}},
    {{1, 24, 0, 0},
     {0xae34bd7cf5f5b1d1ull, 0xad2e557213fe24e9ull, 0xadb40a901331f103ull, 0xad2e557213fe24e9ull}},
    {{1, 48, 1, 0},
     {0x216ab0613f4f207aull, 0x34fd49650d1263b2ull, 0x44d8a8cefe121cb4ull, 0x274537eb6035fc39ull}},
    {{1, 48, 0, 0},
     {0xd14ced0f6ef55910ull, 0x540f1d669f2912d0ull, 0x0247e1be9a8c3da7ull, 0xc586ef430f11e820ull}},
    {{1, 24, 1, 1},
     {0x99eeae02afc56540ull, 0x6b420f3a9204115full, 0xc08cc0897c6944f1ull, 0x032f3dadf1aa2d41ull}},
    {{1, 48, 1, 1},
     {0xca560bad407c2d38ull, 0xe8c3e37616907814ull, 0x6a93e6c2f9b2e782ull, 0x377ce43aed4236dbull}},
    {{2, 24, 1, 0},
     {0xa8a50e460c561ce9ull, 0x92f01f77278a2a07ull, 0x1df06e227425b729ull, 0xa8a50e460c561ce9ull}},
    {{2, 48, 0, 0},
     {0xf1c0503b02157eedull, 0xc10ee4611d70ec03ull, 0x5da66c30e4ebbecdull, 0xf1c0503b02157eedull}},
    {{2, 24, 1, 1},
     {0x251b144eef852063ull, 0x05c2d6fc2ec95ed7ull, 0xbd9f0f06ac4a9a6full, 0x251b144eef852063ull}},
    {{2, 48, 1, 1},
     {0x24f4e19d6b1c32f7ull, 0xeabb614b79026c37ull, 0x407b78dc9924dedbull, 0x24f4e19d6b1c32f7ull}},
};

TEST(PaintIdentity, RepaintsKeepTheReferencePixels) {
    clTestEnvironment env;
    auto blue = MakePicture(48, 0xFF50A0E6, 0xFF143C8C);
    auto red = MakePicture(32, 0xC0E05030, 0x60802010);
    for (const Case& test : kCases) {
        const auto& c = test.setup;
        env.IconSize(c.size);
        env.Reflection(c.reflection);
        env.Frame(c.frame);
        std::unique_ptr<clGroup> group(MakeLayout(env, c.layout));
        for (int i = 0; i < 7; ++i) {
            auto* item = new clTestItem("item", i % 3 == 1 ? red.get() : blue.get());
            if (i == 5) item->SetAlpha(120);
            group->AppendItem(item);
        }
        const RECT size = group->GetSize();
        group->OnResize(size);
        const clPointD points[] = {{size.right * 0.37, size.bottom * 0.5},
                                   {size.right * 0.61, size.bottom * 0.45}};
        uint64_t sums[4];
        group->Paint();
        sums[0] = Checksum(group->GetPicture());
        for (int k = 0; k < 2; ++k) {
            group->OnHover(0, points[k]);
            group->Paint();
            sums[1 + k] = Checksum(group->GetPicture());
        }
        group->OnMouseLeave();
        group->Paint();
        sums[3] = Checksum(group->GetPicture());
        const std::string name = "layout " + std::to_string(c.layout) + " S " + std::to_string(c.size) +
                                 " reflection " + std::to_string(c.reflection) + " frame " +
                                 std::to_string(c.frame);
        char text[200];
        std::snprintf(text, sizeof text, "{0x%016llxull, 0x%016llxull, 0x%016llxull, 0x%016llxull}",
                      (unsigned long long)sums[0], (unsigned long long)sums[1], (unsigned long long)sums[2],
                      (unsigned long long)sums[3]);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(sums[k], test.sums[k]) << name << " state " << k << "; drawn " << text;
    }
}

// An item whose picture can be swapped, raising its redraw flag as link items do when their icon changes.
class SwappableItem : public clItem {
public:
    explicit SwappableItem(Gdiplus::Image* picture) : m_picture(picture) {}
    clItem* Clone() const override { return new SwappableItem(m_picture); }
    void DrawAt(Gdiplus::Graphics& g, const clPointD& c, const clLookSettings& look) override {
        DrawItemLook(g, *this, c, m_picture, look);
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
    auto blue = MakePicture(48, 0xFF50A0E6, 0xFF143C8C);
    auto red = MakePicture(32, 0xC0E05030, 0x60802010);
    for (int layout = 0; layout < 6; ++layout) {
        // Line and circle with and without reflections (a different way of drawing items), and the column.
        env.Reflection(layout < 3 ? 1 : 0);
        std::unique_ptr<clGroup> group(MakeLayout(env, layout % 3)), fresh(MakeLayout(env, layout % 3));
        std::vector<SwappableItem*> items;
        for (int i = 0; i < 4; ++i) {
            items.push_back(new SwappableItem(blue.get()));
            group->AppendItem(items.back());
        }
        group->OnResize(group->GetSize());
        group->Paint();
        items[1]->Swap(red.get());
        items[2]->SetAlpha(90);
        group->Paint();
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
