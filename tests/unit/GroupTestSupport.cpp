/*
 * Builds the objects the group tests share: test items that can report their own deletion and draw
 * an optional picture, one environment built on first use, batches of captioned items, a gradient
 * picture, and groups of the three layouts with a style already set. An item keeps the picture
 * pointer it is given without owning it, and every clone holds the same pointer, so the picture
 * has to outlive all of them.
 */
#include "GroupTestSupport.h"

#include "groups/GroupCircle.h"
#include "groups/GroupLine.h"
#include "groups/GroupVertical.h"
#include "items/ItemLook.h"

clTestItem::clTestItem(const std::string& caption, Gdiplus::Image* picture) : m_picture(picture) {
    SetCaption(caption);
}

clTestItem::~clTestItem() {
    // Tests point deleted at a local flag. Clone leaves the copy's pointer unset, so deleting a
    // copy never sets the original's flag.
    if (deleted) *deleted = true;
}

clItem* clTestItem::Clone() const {
    return new clTestItem(GetCaption(), m_picture);
}

void clTestItem::DrawShown(Gdiplus::Graphics& g, const clPointD& c, const clSizeD& size, int alpha,
                           const clLookSettings& look) {
    if (m_picture)
        DrawItemLook(g, *this, c, size, alpha, m_picture, look);
    else
        needsRedraw = 0;
}

clTestEnvironment& SharedTestEnvironment() {
    // Built on the first call and kept until the program ends, so every test that reads it sees
    // the icon size of 24 that its constructor sets.
    static clTestEnvironment environment;
    return environment;
}

std::vector<clItem*> AppendItems(clGroup& group, int count) {
    std::vector<clItem*> items;
    for (int i = 0; i < count; ++i) {
        clItem* item = new clTestItem("item " + std::to_string(i));
        group.AppendItem(item);
        items.push_back(item);
    }
    return items;
}

std::unique_ptr<Gdiplus::Bitmap> MakeSamplePicture(int size, Gdiplus::ARGB a, Gdiplus::ARGB b) {
    auto bmp = std::make_unique<Gdiplus::Bitmap>(size, size, PixelFormat32bppARGB);
    Gdiplus::Graphics g(bmp.get());
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    Gdiplus::LinearGradientBrush brush(Gdiplus::Point(0, 0), Gdiplus::Point(size, size), Gdiplus::Color(a),
                                       Gdiplus::Color(b));
    // With size 32 the ellipse spans 2 to 30, and the translucent rectangle starts at (8, 8) and
    // is 10 wide and 6 high.
    g.FillEllipse(&brush, 2, 2, size - 4, size - 4);
    Gdiplus::SolidBrush dot(Gdiplus::Color(140, 250, 240, 20));
    g.FillRectangle(&dot, size / 4, size / 4, size / 3, size / 5);
    return bmp;
}

clGroup* MakeSampleLayout(clIGroupEnvironment& env, int layout) {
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
