#include "GroupTestSupport.h"

#include "items/ItemLook.h"

clTestItem::clTestItem(const std::string& caption, Gdiplus::Image* picture) : m_picture(picture) {
    SetCaption(caption);
}

clTestItem::~clTestItem() {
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
