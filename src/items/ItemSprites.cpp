/*
 * Keeps ready-made pixel pictures of each item and places them on a group picture once per
 * repaint. A repaint runs Begin, then SetReflectionClip and DrawUpright or DrawReflection for each
 * shown item, then End, then Compose. Drawing calls only resolve a picture and queue a blend.
 * Resolve reuses a kept picture, draws the item exactly through GDI+, or scales one picture drawn
 * at the largest size. End compares each item's placement with the last repaint to find the
 * changed rectangle and drops entries the repaint skipped. Compose then blends the queued
 * pictures, in call order, within the area it is given.
 */
#include "items/ItemSprites.h"
#include "items/Bitmap.h"
#include "items/Item.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

clPixelView BitmapView(const clBitmap& b) {
    // Rows are stored bottom-up: the view walks them from the top with a negative stride.
    if (!b.GetPixels() || b.GetHeight() < 1) return {};
    // A bitmap with one row gives no stride to measure, so the width is used. For a 10x2 bitmap
    // stored bottom-up, GetRow(1) lies 40 bytes before GetRow(0), which gives a stride of -10
    // pixels.
    const int stride = b.GetHeight() > 1 ? static_cast<int>((b.GetRow(1) - b.GetRow(0)) / 4) : b.GetWidth();
    return {reinterpret_cast<uint32_t*>(b.GetRow(0)), b.GetWidth(), b.GetHeight(), stride};
}

// Only these four settings decide whether a kept picture still matches. Any other field of
// clLookSettings is ignored when sprites are reused.
bool SameSettings(const clLookSettings& a, const clLookSettings& b) {
    return a.itemColor == b.itemColor && a.itemContourColor == b.itemContourColor && a.glass == b.glass &&
           a.dpi == b.dpi;
}

} // namespace

// Sizes are compared as exact doubles. A width that differs by any fraction is another look, and
// needs another drawing or scaling.
bool clItemSprites::Look::operator==(const Look& o) const {
    return w == o.w && h == o.h && alpha == o.alpha && inFrame == o.inFrame && blinking == o.blinking &&
           phase == o.phase && SameSettings(settings, o.settings);
}

// A placement is unchanged only when its rectangles, pixel versions, alpha and turn all match.
// Otherwise End marks both its old and its new rectangles as changed.
bool clItemSprites::Placed::operator==(const Placed& o) const {
    return EqualRect(&upright, &o.upright) && EqualRect(&reflection, &o.reflection) &&
           uprightVersion == o.uprightVersion && reflectionVersion == o.reflectionVersion &&
           alpha == o.alpha && order == o.order;
}

// Grows the changed area so it also covers r.
void clItemSprites::NoteChange(const RECT& r) {
    m_changed = JoinRects(m_changed, r);
}

// Must open every repaint. It points drawing at picture, clears the per-repaint state and marks
// every kept entry unused, so End can tell which items this repaint skipped.
void clItemSprites::Begin(clBitmap& picture, const clLookSettings& look, double largest) {
    m_picture = &picture;
    m_changed = {0, 0, 0, 0};
    m_order = 0;
    m_showsScaled = false;
    // At another picture size the old placements mean nothing, so End reports the whole picture.
    if (picture.GetWidth() != m_lastW || picture.GetHeight() != m_lastH) m_wholeChanged = true;
    m_lastW = picture.GetWidth();
    m_lastH = picture.GetHeight();
    m_target = BitmapView(picture);
    m_look = look;
    m_largest = largest;
    m_clipped = false;
    m_currentItem = nullptr;
    m_current = nullptr;
    // Blends queued by a repaint that was never composed are dropped.
    m_blends.clear();
    for (auto& entry : m_entries) {
        entry.second.used = false;
        // The reset order of -1 lets Show give the item its turn at its first showing in this
        // repaint.
        entry.second.now = Placed();
    }
}

void clItemSprites::End() {
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        Entry& e = it->second;
        // An item that went, or whose placement differs, marks both where it was and where it is.
        // An unchanged item adds nothing.
        if (!e.used || !(e.now == e.last)) {
            NoteChange(e.last.upright);
            NoteChange(e.last.reflection);
            NoteChange(e.now.upright);
            NoteChange(e.now.reflection);
        }
        e.last = e.now;
        // The placement becomes the baseline for the next repaint. Entries of items this repaint
        // did not draw are erased, together with their kept pictures.
        it = e.used ? std::next(it) : m_entries.erase(it);
    }
    // Switching the clip on or off changes reflections anywhere, so the whole picture counts as
    // changed.
    if (m_clipped != m_lastClipped) m_wholeChanged = true;
    m_lastClipped = m_clipped;
    // For a 300x80 picture a whole change is {0, 0, 300, 80}. Otherwise the joined rectangles are
    // cut to the picture.
    m_changed = m_wholeChanged ? RECT{0, 0, m_lastW, m_lastH} : ClipRect(m_changed, m_lastW, m_lastH);
    m_wholeChanged = false;
    // A settle request lasts for one repaint only.
    m_settle = false;
    m_currentItem = nullptr;
    m_current = nullptr;
}

// Any difference in size, alpha, frame, blink state, blink phase or the repaint's settings makes
// another look, and therefore another picture.
clItemSprites::Look clItemSprites::LookOf(clItem* item) const {
    Look look;
    const clSizeD size = item->GetSize();
    look.w = size.width;
    look.h = size.height;
    look.alpha = item->GetAlpha();
    look.inFrame = item->IsInFrame() ? 1 : 0;
    look.blinking = item->IsBlinking() ? 1 : 0;
    look.phase = item->GetBlinkPhase();
    look.settings = m_look;
    return look;
}

void clItemSprites::DrawExact(clItem* item, const Look& look, Sprite& out) {
    // The box is widened by the margin on both sides plus one pixel for the rounded corner. A 40.5
    // x 40 look gives 41+6+1 = 48 by 40+6+1 = 47.
    const int w = static_cast<int>(std::ceil(look.w)) + 2 * kSpriteMargin + 1;
    const int h = static_cast<int>(std::ceil(look.h)) + 2 * kSpriteMargin + 1;
    if (!m_scratch) m_scratch = std::make_unique<clBitmap>();
    // The scratch bitmap only ever grows, so it is reused for items of any size drawn before.
    if (m_scratch->GetWidth() < w || m_scratch->GetHeight() < h)
        m_scratch->Resize(std::max(w, m_scratch->GetWidth()), std::max(h, m_scratch->GetHeight()));
    // Only the w x h corner is cleared, because only that corner is copied out.
    for (int r = 0; r < h; ++r)
        std::memset(m_scratch->GetRow(r), 0, static_cast<size_t>(w) * 4);
    {
        // The box lands at (margin, margin): the look places it at the rounded corner of the centre.
        Gdiplus::Graphics g(m_scratch->GetMemoryDC());
        item->DrawShown(g, {kSpriteMargin + look.w / 2, kSpriteMargin + look.h / 2}, {look.w, look.h},
                        look.alpha, look.settings);
        g.Flush(Gdiplus::FlushIntentionSync);
    }
    // GDI+ and then GDI are flushed so the drawn pixels are in the bitmap's memory before they are
    // copied.
    GdiFlush();
    out.picture.Resize(w, h);
    for (int r = 0; r < h; ++r)
        std::memcpy(&out.picture.pixels[static_cast<size_t>(r) * w], m_scratch->GetRow(r),
                    static_cast<size_t>(w) * 4);
    out.look = look;
    out.boxX = out.boxY = kSpriteMargin;
    out.valid = true;
    // Versions come from one counter shared by all sprites. Pixels remade in the same place
    // therefore still differ in Placed comparisons.
    out.version = ++m_versions;
    // A reflection made from the old pixels no longer fits, so it is marked for remaking.
    out.reflectionKind = -1;
}

clItemSprites::Sprite& clItemSprites::Resolve(clItem* item, int& alpha) {
    // Creates the item's entry the first time it is drawn.
    Entry& e = m_entries[item];
    e.used = true;
    alpha = 255;
    // A raised redraw flag means the item's picture changed, which the look does not show.
    if (item->needsRedraw != 0) {
        const Placed last = e.last, now = e.now;
        // Every kept picture is dropped, but the placements survive so End can still compare this
        // repaint with the last.
        e = Entry();
        e.last = last;
        e.now = now;
        e.used = true;
    }
    const Look look = LookOf(item);
    // An exact picture of this very look is preferred over everything else.
    for (Sprite& s : e.exact)
        if (s.valid && s.look == look) return s;
    Look plain = look;
    plain.alpha = 255;
    // The scaled picture is kept at full alpha. The same look at another alpha reuses it and
    // blends it with the look's alpha, except during a settling repaint.
    if (e.scaled.valid && e.scaled.look == plain && !m_settle) {
        alpha = look.alpha;
        m_showsScaled = true;
        return e.scaled;
    }
    // Sizes in between are scaled only while an item changes size (it has been drawn before at another
    // size) from one picture at the largest size; a first drawing, another look at a size drawn before, a
    // blink and a settling repaint are drawn exactly.
    bool resized = false;
    for (const Sprite& s : e.exact)
        if (s.valid && (s.look.w != look.w || s.look.h != look.h)) resized = true;
    for (const Sprite& s : e.exact)
        if (s.valid && s.look.w == look.w && s.look.h == look.h) resized = false;
    // The picture at the largest size serves every smaller size of the same proportions; a size past it
    // (a magnification beyond the layout's largest) makes it again with room to grow.
    const Sprite& source = e.source;
    // The source serves only a fully opaque, non-blinking, equally framed look with the same
    // settings. It must be at least as large and have the same proportions within 1e-9.
    const bool sourceFits = source.valid && source.look.alpha == 255 && source.look.inFrame == look.inFrame &&
                            source.look.blinking == 0 && SameSettings(source.look.settings, look.settings) &&
                            source.look.w >= look.w && source.look.h >= look.h && look.h > 0 &&
                            std::fabs(source.look.w / source.look.h - look.w / look.h) < 1e-9;
    // With m_largest 64, a 40x20 look makes a 64x32 source. A 70x50 look lies past it and makes
    // 1.25 * 70 = 87.5, giving 87.5 x 62.5.
    const double largest =
        look.w <= m_largest && look.h <= m_largest ? m_largest : 1.25 * std::max(look.w, look.h);
    Look big = plain;
    big.w = look.w >= look.h ? largest : largest * look.w / look.h;
    big.h = look.w >= look.h ? largest * look.h / look.w : largest;
    // Blinking looks and empty sizes are never scaled.
    const bool sizable = !look.blinking && look.w > 0 && look.h > 0;
    if (!resized || m_settle || !sizable) {
        Sprite& s = e.exact[e.nextExact];
        // The two exact slots are used in turn, so the two latest exact looks stay, for example
        // when an item alternates between two looks.
        e.nextExact ^= 1;
        DrawExact(item, look, s);
        // The picture at the largest size is drawn with the first one, so the first magnification that
        // passes over the item does not wait for it.
        if (sizable && !sourceFits) DrawExact(item, big, e.source);
        // The flag is cleared so the next repaint does not drop the pictures made here.
        item->needsRedraw = 0;
        return s;
    }
    if (!sourceFits) DrawExact(item, big, e.source);
    // Takes the source's actual size, which may be larger than big when an older source still
    // fits.
    big = e.source.look;
    item->needsRedraw = 0;
    // A 32-wide look from a 64-wide source gives kx = 0.5.
    const double kx = look.w / big.w, ky = look.h / big.h;
    Sprite& s = e.scaled;
    s.picture.Resize(static_cast<int>(std::ceil(look.w)) + 2 * kSpriteMargin + 1,
                     static_cast<int>(std::ceil(look.h)) + 2 * kSpriteMargin + 1);
    // Interpolating is as good as averaging down to half the size, and several times faster; smaller sizes
    // interpolate in the source averaged down to half its size once.
    const double originX = kSpriteMargin - kSpriteMargin / kx, originY = kSpriteMargin - kSpriteMargin / ky;
    if (kx >= 0.5 && ky >= 0.5) {
        ScaleBilinear(e.source.picture.View(), originX, originY, kx, ky, s.picture.View());
    } else {
        // The half picture is remade only when the source's pixels have a new version.
        if (e.halfVersion != e.source.version) {
            // Odd sizes round up, so a source 97 pixels wide gives a half 49 wide.
            e.half.Resize((e.source.picture.width + 1) / 2, (e.source.picture.height + 1) / 2);
            ScaleArea(e.source.picture.View(), 0, 0, 0.5, 0.5, e.half.View());
            e.halfVersion = e.source.version;
        }
        // Between a quarter and a half of the source, the half picture is interpolated. Below a
        // quarter, it is area-averaged. Factors are doubled and origins halved because the half
        // picture is half size.
        const auto scale = kx >= 0.25 && ky >= 0.25 ? ScaleBilinear : ScaleArea;
        scale(e.half.View(), originX / 2, originY / 2, 2 * kx, 2 * ky, s.picture.View());
    }
    s.look = plain;
    s.boxX = s.boxY = kSpriteMargin;
    s.valid = true;
    s.version = ++m_versions;
    s.reflectionKind = -1;
    alpha = look.alpha;
    m_showsScaled = true;
    return s;
}

void clItemSprites::DrawUpright(clItem* item) {
    int alpha = 255;
    Sprite& s = Resolve(item, alpha);
    m_currentItem = item;
    m_current = &s;
    // The resolved sprite and alpha are kept so a following DrawReflection of the same item uses
    // the same picture without resolving again.
    m_currentAlpha = alpha;
    const clPointD c = item->GetPosition();
    // The box corner is rounded from the centre less half the size, then the margin is subtracted.
    // A centre x of 50.25 with width 40 gives RoundHalfUp(30.25) = 30, minus 3 = 27.
    const int x = RoundHalfUp(c.x - s.look.w / 2) - s.boxX, y = RoundHalfUp(c.y - s.look.h / 2) - s.boxY;
    Placed& now = Show(item, s.picture, x, y, alpha, false);
    // The rectangle covers the whole picture, margin included.
    now.upright = {x, y, x + s.picture.width, y + s.picture.height};
    now.uprightVersion = s.version;
}

clItemSprites::Placed& clItemSprites::Show(clItem* item, const clPixelPicture& picture, int x, int y,
                                           int alpha, bool masked) {
    // Only a pointer to the picture is kept, so the picture must still exist when Compose runs.
    m_blends.push_back({&picture, x, y, alpha, masked});
    Placed& now = m_entries[item].now;
    now.alpha = alpha;
    // The first showing in a repaint fixes the item's turn. A reflection shown later keeps that
    // same turn.
    if (now.order < 0) now.order = m_order++;
    return now;
}

void clItemSprites::DrawReflection(clItem* item, Reflection kind, int x, int y, int w, int h) {
    // An item not just drawn upright is resolved here, and its alpha is kept for the reflection.
    if (m_currentItem != item || !m_current) {
        m_currentItem = item;
        m_current = &Resolve(item, m_currentAlpha);
    }
    Sprite& s = *m_current;
    // The reflection is cached on the sprite and remade only when its kind or size changes.
    if (s.reflectionKind != kind || s.reflectionW != w || s.reflectionH != h) {
        clPixelView box = s.picture.View();
        // The view starts at the box's corner, skipping the margin above and to the left.
        box.pixels += static_cast<ptrdiff_t>(s.boxY) * box.stride + s.boxX;
        box.width -= s.boxX;
        box.height -= s.boxY;
        if (kind == kReflectFull)
            ReflectFullInto(box, w, h, s.reflection);
        else
            ReflectHalfInto(box, w, h, s.reflection);
        s.reflectionKind = kind;
        s.reflectionW = w;
        s.reflectionH = h;
        s.reflectionVersion = ++m_versions;
    }
    // The mask applies only while a reflection clip is set.
    Placed& now = Show(item, s.reflection, x, y, m_currentAlpha, m_clipped);
    now.reflection = {x, y, x + s.reflection.width, y + s.reflection.height};
    now.reflectionVersion = s.reflectionVersion;
}

// Pictures are blended in the order they were shown, so later items cover earlier ones.
void clItemSprites::Compose(const RECT& area) {
    // BlendOver leaves at once what lies wholly outside area.
    for (const Blend& b : m_blends)
        BlendOver(m_target, b.x, b.y, b.picture->View(), b.alpha, b.masked ? &m_mask : nullptr, &area);
    // The queue is emptied, so a second Compose without a new repaint blends nothing.
    m_blends.clear();
}

void clItemSprites::SetReflectionClip(Gdiplus::GraphicsPath* clip, const std::string& context) {
    // Recorded on every call, so End can compare it with the last repaint.
    m_clipped = clip != nullptr;
    if (!clip) return;
    const int pw = m_picture->GetWidth(), ph = m_picture->GetHeight();
    // The same figure on a picture of the same size keeps the mask already made.
    if (context == m_maskContext && pw == m_maskW && ph == m_maskH) return;
    MakeMask(clip);
    // A new mask can change reflections anywhere, so the whole picture counts as changed.
    m_wholeChanged = true;
    m_maskContext = context;
    m_maskW = pw;
    m_maskH = ph;
}

void clItemSprites::MakeMask(Gdiplus::GraphicsPath* clip) {
    const int pw = m_picture->GetWidth(), ph = m_picture->GetHeight();
    clBitmap area;
    area.Resize(pw, ph);
    area.Fill(0);
    {
        Gdiplus::Graphics g(area.GetMemoryDC());
        g.SetClip(clip);
        Gdiplus::SolidBrush white(Gdiplus::Color(255, 255, 255, 255));
        // White is filled through the clip onto a transparent bitmap, so a pixel's alpha tells how
        // much of it lies inside the figure.
        g.FillRectangle(&white, 0, 0, pw, ph);
        g.Flush(Gdiplus::FlushIntentionSync);
    }
    GdiFlush();
    m_mask.width = pw;
    m_mask.height = ph;
    m_mask.coverage.resize(static_cast<size_t>(pw) * ph);
    for (int r = 0; r < ph; ++r) {
        const uint8_t* row = area.GetRow(r);
        for (int i = 0; i < pw; ++i)
            m_mask.coverage[static_cast<size_t>(r) * pw + i] = row[i * 4 + 3];
    }
}
