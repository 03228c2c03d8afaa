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

void clTestItem::DrawAt(Gdiplus::Graphics& g, const clPointD& c) {
    if (m_picture)
        DrawItemLook(g, *this, c, m_picture);
    else
        needsRedraw = 0;
}

void clTestItem::Draw(Gdiplus::Graphics& g) {
    DrawAt(g, GetPosition());
}

clSettingsScope::clSettingsScope()
    : m_iconSize(clSettings::Instance().GetItemIconSize()),
      m_frame(clSettings::Instance().get_icon_in_frame()),
      m_reflection(clSettings::Instance().get_reflection()) {
    clSettings::Instance().SetItemIconSize(24);
}

clSettingsScope::~clSettingsScope() {
    clSettings::Instance().SetItemIconSize(m_iconSize);
    clSettings::Instance().set_icon_in_frame(m_frame);
    clSettings::Instance().set_reflection(m_reflection);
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
