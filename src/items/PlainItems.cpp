#include "items/PlainItems.h"
#include "items/ItemOwner.h"
#include "core/DpiScale.h"

namespace {

// A delimiter is only asked for its size once a group holds it; one without a group answers with the size
// a fresh group starts with.
int OwnerIconSize(const clIItemOwner* owner) {
    constexpr int kStartIconSize = 24;
    return owner ? owner->GetIconSize() : kStartIconSize;
}

unsigned OwnerDpi(const clIItemOwner* owner) {
    return owner ? owner->GetDpi() : kBaseDpi;
}

} // namespace

clSizeD DelimiterSize(int iconSize) {
    clSizeD size;
    size.width = static_cast<double>(iconSize / 2);
    size.height = static_cast<double>(iconSize + 10);
    return size;
}

// The delimiter and the placeholder start clean: drawing them changes nothing, so they never ask
// their group for a repaint.
clDelimiterItem::clDelimiterItem() {
    needsRedraw = 0;
}

clItem* clDelimiterItem::Clone() const {
    return new clDelimiterItem();
}
void clDelimiterItem::SetSize(const clSizeD&) {}
clSizeD clDelimiterItem::GetSize() const {
    const clSizeD size = DelimiterSize(OwnerIconSize(GetOwner()));
    const unsigned dpi = OwnerDpi(GetOwner());
    return {ScaleLength(size.width, dpi), ScaleLength(size.height, dpi)};
}
bool clDelimiterItem::HasOwnSize() const {
    return true;
}
void clDelimiterItem::SetHasOwnSize(bool) {
    m_hasOwnSize = 0;
}
void clDelimiterItem::DrawShown(Gdiplus::Graphics&, const clPointD&, const clSizeD&, int,
                                const clLookSettings&) {}

clEmptyItem::clEmptyItem() {
    needsRedraw = 0;
}

clItem* clEmptyItem::Clone() const {
    return new clEmptyItem();
}
void clEmptyItem::DrawShown(Gdiplus::Graphics&, const clPointD&, const clSizeD&, int, const clLookSettings&) {
}

clItem* clClockItem::Clone() const {
    return new clClockItem();
}
void clClockItem::DrawShown(Gdiplus::Graphics&, const clPointD&, const clSizeD&, int, const clLookSettings&) {
}
