// Item kinds without a picture: the separator, the drop-position placeholder and the clock item.
#pragma once
#include "items/Item.h"

// (S / 2, S + 10) for the effective icon size S, S / 2 truncated.
clSizeD DelimiterSize(int iconSize);

// A separator; its size follows its group's icon size and it draws nothing.
class clDelimiterItem : public clItem {
public:
    clDelimiterItem();
    clItem* Clone() const override;
    void SetSize(const clSizeD& size) override;
    clSizeD GetSize() const override;
    bool HasOwnSize() const override;
    void SetHasOwnSize(bool hasOwnSize) override;
    bool IsDelimiter() const override { return true; }
    void DrawShown(Gdiplus::Graphics& g, const clPointD& c, const clSizeD& size, int alpha,
                   const clLookSettings& look) override;
};

// Reserves a slot (where a dragged item would land); draws nothing.
class clEmptyItem : public clItem {
public:
    clEmptyItem();
    clItem* Clone() const override;
    bool IsPlaceholder() const override { return true; }
    void DrawShown(Gdiplus::Graphics& g, const clPointD& c, const clSizeD& size, int alpha,
                   const clLookSettings& look) override;
};

// A kind with no drawing or behaviour of its own.
class clClockItem : public clItem {
public:
    clItem* Clone() const override;
    void DrawShown(Gdiplus::Graphics& g, const clPointD& c, const clSizeD& size, int alpha,
                   const clLookSettings& look) override;
};
