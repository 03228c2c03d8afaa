#include "items/PixelCompose.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>

void clPixelPicture::Resize(int w, int h) {
    width = std::max(w, 0);
    height = std::max(h, 0);
    pixels.assign(static_cast<size_t>(width) * height, 0);
}

namespace {

// (t + 127) / 255 for t in 0 .. 255 * 255, without a division.
inline uint32_t Div255(uint32_t t) {
    t += 128;
    return (t + (t >> 8)) >> 8;
}

inline uint32_t ScalePixel(uint32_t p, uint32_t k) {
    if (k >= 255) return p;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= Div255(((p >> shift) & 255) * k) << shift;
    return out;
}

inline uint32_t Over(uint32_t d, uint32_t s) {
    const uint32_t inverse = 255 - (s >> 24);
    if (inverse == 0) return s;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= std::min<uint32_t>(255, ((s >> shift) & 255) + Div255(((d >> shift) & 255) * inverse))
               << shift;
    return out;
}

// Four pixels at a time: each 16-bit lane holds one channel.
inline __m128i OverHalf(__m128i s16, __m128i d16) {
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
    const __m128i inverse = _mm_sub_epi16(_mm_set1_epi16(255), a);
    __m128i t = _mm_add_epi16(_mm_mullo_epi16(d16, inverse), _mm_set1_epi16(128));
    t = _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    return _mm_add_epi16(s16, t);
}

void OverRow(uint32_t* d, const uint32_t* s, int n) {
    int i = 0;
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; i + 4 <= n; i += 4) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i alphas = _mm_and_si128(sv, alphaBits);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alphas, zero)) == 0xFFFF) continue; // all clear
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alphas, alphaBits)) == 0xFFFF) {    // all opaque
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), sv);
            continue;
        }
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        const __m128i lo = OverHalf(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(dv, zero));
        const __m128i hi = OverHalf(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(dv, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(lo, hi));
    }
    for (; i < n; ++i)
        if (s[i]) d[i] = Over(d[i], s[i]);
}

// Four pixels, each scaled by its own factor (0 .. 255, in 16-bit lanes: the first two pixels' in lo, the
// last two's in hi) before the blend.
inline void OverFourFactors(uint32_t* d, const uint32_t* s, __m128i flo, __m128i fhi) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
    const __m128i round = _mm_set1_epi16(128);
    __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(sv, zero), flo), round);
    __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(sv, zero), fhi), round);
    lo = _mm_srli_epi16(_mm_add_epi16(lo, _mm_srli_epi16(lo, 8)), 8);
    hi = _mm_srli_epi16(_mm_add_epi16(hi, _mm_srli_epi16(hi, 8)), 8);
    lo = OverHalf(lo, _mm_unpacklo_epi8(dv, zero));
    hi = OverHalf(hi, _mm_unpackhi_epi8(dv, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(lo, hi));
}

// src scaled by k and by the coverage m (null: full) of each destination pixel, blended over d. A factor of
// 255 leaves a pixel as it is and one of 0 clears it, so every group of four takes the same arithmetic.
void OverRowCovered(uint32_t* d, const uint32_t* s, int n, uint32_t k, const uint8_t* m) {
    int i = 0;
    const __m128i zero = _mm_setzero_si128();
    const __m128i round = _mm_set1_epi16(128);
    const __m128i kv = _mm_set1_epi16(static_cast<short>(k));
    for (; i + 4 <= n; i += 4) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(sv, zero)) == 0xFFFF) continue;
        __m128i f = kv; // one factor per 16-bit lane, four lanes
        if (m) {
            int cover;
            std::memcpy(&cover, m + i, 4);
            if (cover == 0) continue;
            f = _mm_unpacklo_epi8(_mm_cvtsi32_si128(cover), zero);
            if (k != 255) {
                const __m128i t = _mm_add_epi16(_mm_mullo_epi16(f, kv), round);
                f = _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
            }
        }
        // Each pixel's factor across its four channels.
        const __m128i pairs = _mm_unpacklo_epi16(f, f);       // f0 f0 f1 f1 f2 f2 f3 f3
        const __m128i flo = _mm_unpacklo_epi32(pairs, pairs); // f0 x4, f1 x4
        const __m128i fhi = _mm_unpackhi_epi32(pairs, pairs); // f2 x4, f3 x4
        OverFourFactors(d + i, s + i, flo, fhi);
    }
    for (; i < n; ++i) {
        if (!s[i]) continue;
        const uint32_t cover = m ? Div255(k * m[i]) : k;
        if (cover) d[i] = Over(d[i], ScalePixel(s[i], cover));
    }
}

} // namespace

void BlendOver(const clPixelView& dst, int x, int y, const clPixelView& src, int alpha,
               const clPixelMask* mask, const RECT* clip) {
    int left = std::max(0, x), top = std::max(0, y);
    int right = std::min(dst.width, x + src.width), bottom = std::min(dst.height, y + src.height);
    if (clip) {
        left = std::max(left, static_cast<int>(clip->left));
        top = std::max(top, static_cast<int>(clip->top));
        right = std::min(right, static_cast<int>(clip->right));
        bottom = std::min(bottom, static_cast<int>(clip->bottom));
    }
    if (right <= left || bottom <= top || alpha <= 0) return;
    const bool masked =
        mask && !mask->coverage.empty() && mask->width == dst.width && mask->height == dst.height;
    const uint32_t k = static_cast<uint32_t>(std::min(alpha, 255));
    for (int row = top; row < bottom; ++row) {
        uint32_t* d = dst.Row(row) + left;
        const uint32_t* s = src.Row(row - y) + (left - x);
        const int n = right - left;
        if (!masked && k == 255)
            OverRow(d, s, n);
        else
            OverRowCovered(d, s, n, k,
                           masked ? &mask->coverage[static_cast<size_t>(row) * mask->width + left] : nullptr);
    }
}

namespace {

// The source pixels one destination pixel averages along one direction, with their shares.
struct Taps {
    std::vector<int> first, count;
    std::vector<float> weights; // count[i] weights from offset[i]
    std::vector<int> offset;
};

Taps MakeTaps(int dstSize, int srcSize, double origin, double scale) {
    Taps taps;
    taps.first.resize(dstSize);
    taps.count.resize(dstSize);
    taps.offset.resize(dstSize);
    const double step = 1.0 / scale;
    for (int i = 0; i < dstSize; ++i) {
        const double a = origin + i * step, b = origin + (i + 1) * step;
        const int from = std::max(0, static_cast<int>(std::floor(a)));
        const int to = std::min(srcSize, static_cast<int>(std::ceil(b)));
        taps.first[i] = from;
        taps.offset[i] = static_cast<int>(taps.weights.size());
        int n = 0;
        for (int s = from; s < to; ++s) {
            const double share = std::min(b, s + 1.0) - std::max(a, double(s));
            if (share <= 0) continue;
            if (n == 0) taps.first[i] = s;
            taps.weights.push_back(static_cast<float>(share * scale));
            ++n;
        }
        taps.count[i] = n;
    }
    return taps;
}

} // namespace

namespace {

inline __m128 PixelToFloats(uint32_t p) {
    const __m128i zero = _mm_setzero_si128();
    return _mm_cvtepi32_ps(
        _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(p)), zero), zero));
}

} // namespace

namespace {

// Halving from the top-left corner: each pixel the mean of a block of four (outside counting as clear),
// rounded to the nearest whole value with halves to even, as the general averaging rounds it.
void Halve(const clPixelView& src, const clPixelView& dst) {
    for (int j = 0; j < dst.height; ++j) {
        const uint32_t* r0 = 2 * j < src.height ? src.Row(2 * j) : nullptr;
        const uint32_t* r1 = 2 * j + 1 < src.height ? src.Row(2 * j + 1) : nullptr;
        uint32_t* d = dst.Row(j);
        for (int i = 0; i < dst.width; ++i) {
            const int x = 2 * i;
            auto at = [&](const uint32_t* row, int k) { return row && k < src.width ? row[k] : 0u; };
            const uint32_t a = at(r0, x), b = at(r0, x + 1), c = at(r1, x), e = at(r1, x + 1);
            uint32_t out = 0;
            if (a | b | c | e)
                for (int shift = 0; shift < 32; shift += 8) {
                    const uint32_t sum = ((a >> shift) & 255) + ((b >> shift) & 255) + ((c >> shift) & 255) +
                                         ((e >> shift) & 255);
                    const uint32_t q = sum >> 2, r = sum & 3;
                    out |= (q + (r > 2 || (r == 2 && (q & 1)) ? 1 : 0)) << shift;
                }
            d[i] = out;
        }
    }
}

} // namespace

void ScaleArea(const clPixelView& src, double originX, double originY, double scaleX, double scaleY,
               const clPixelView& dst) {
    if (dst.width <= 0 || dst.height <= 0 || scaleX <= 0 || scaleY <= 0) return;
    if (originX == 0 && originY == 0 && scaleX == 0.5 && scaleY == 0.5) return Halve(src, dst);
    const Taps across = MakeTaps(dst.width, src.width, originX, scaleX);
    const Taps down = MakeTaps(dst.height, src.height, originY, scaleY);
    // Rows of src averaged across first, four channels each; only the rows some destination row needs.
    int rowFrom = src.height, rowTo = 0;
    for (int j = 0; j < dst.height; ++j)
        if (down.count[j] > 0) {
            rowFrom = std::min(rowFrom, down.first[j]);
            rowTo = std::max(rowTo, down.first[j] + down.count[j]);
        }
    std::vector<float> rows(static_cast<size_t>(std::max(0, rowTo - rowFrom)) * dst.width * 4);
    for (int r = rowFrom; r < rowTo; ++r) {
        const uint32_t* s = src.Row(r);
        float* out = &rows[static_cast<size_t>(r - rowFrom) * dst.width * 4];
        for (int i = 0; i < dst.width; ++i) {
            __m128 c = _mm_setzero_ps();
            const float* w = across.weights.data() + across.offset[i];
            const uint32_t* p = s + across.first[i];
            for (int t = 0; t < across.count[i]; ++t)
                if (p[t]) c = _mm_add_ps(c, _mm_mul_ps(_mm_set1_ps(w[t]), PixelToFloats(p[t])));
            _mm_storeu_ps(out + i * 4, c);
        }
    }
    for (int j = 0; j < dst.height; ++j) {
        uint32_t* d = dst.Row(j);
        const float* w = down.weights.data() + down.offset[j];
        if (down.count[j] == 0) {
            std::memset(d, 0, static_cast<size_t>(dst.width) * 4);
            continue;
        }
        for (int i = 0; i < dst.width; ++i) {
            __m128 c = _mm_setzero_ps();
            const float* p = &rows[(static_cast<size_t>(down.first[j] - rowFrom) * dst.width + i) * 4];
            for (int t = 0; t < down.count[j]; ++t)
                c = _mm_add_ps(c, _mm_mul_ps(_mm_set1_ps(w[t]),
                                             _mm_loadu_ps(p + static_cast<size_t>(t) * dst.width * 4)));
            // Rounded to the nearest whole value, which keeps every colour within its alpha.
            const __m128i v = _mm_cvtps_epi32(c);
            const __m128i packed = _mm_packs_epi32(v, v);
            d[i] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(packed, packed)));
        }
    }
}

namespace {

// Where each destination pixel's centre falls between two source pixels: the first of them (-1 and the last
// may lie outside) and the share of the second in 256ths.
void BilinearPlaces(int dstSize, double origin, double scale, std::vector<int>& first,
                    std::vector<int>& share) {
    first.resize(dstSize);
    share.resize(dstSize);
    for (int i = 0; i < dstSize; ++i) {
        const double u = origin + (i + 0.5) / scale - 0.5;
        const double f = std::floor(u);
        first[i] = static_cast<int>(f);
        share[i] = static_cast<int>((u - f) * 256 + 0.5);
        if (share[i] == 256) {
            ++first[i];
            share[i] = 0;
        }
    }
}

// (x * (256 - w) + y * w) / 256 on every 16-bit lane.
inline __m128i Mix(__m128i x, __m128i y, __m128i w) {
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(256), w);
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(x, keep), _mm_mullo_epi16(y, w)), 8);
}

} // namespace

namespace {

// The interpolated pixel between the four around it, one at a time; any of them may lie outside src.
uint32_t BilinearPixel(const uint32_t* r0, const uint32_t* r1, int width, int x, int wx, __m128i wy) {
    const __m128i zero = _mm_setzero_si128();
    auto at = [&](const uint32_t* row, int i) -> int {
        return row && i >= 0 && i < width ? static_cast<int>(row[i]) : 0;
    };
    // The upper pair in the low half of each register, the lower pair in the high half.
    const __m128i left = _mm_unpacklo_epi8(
        _mm_unpacklo_epi32(_mm_cvtsi32_si128(at(r0, x)), _mm_cvtsi32_si128(at(r1, x))), zero);
    const __m128i right = _mm_unpacklo_epi8(
        _mm_unpacklo_epi32(_mm_cvtsi32_si128(at(r0, x + 1)), _mm_cvtsi32_si128(at(r1, x + 1))), zero);
    const __m128i across = Mix(left, right, _mm_set1_epi16(static_cast<short>(wx)));
    const __m128i down = Mix(across, _mm_unpackhi_epi64(across, across), wy);
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(down, down)));
}

// Upper and lower rows across for one destination pixel whose four source pixels all lie inside: the upper
// mix in the low half, the lower in the high half, as BilinearPixel makes them.
inline __m128i AcrossInside(const uint32_t* r0, const uint32_t* r1, int x, int wx) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i upper = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(r0 + x)), zero);
    const __m128i lower = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(r1 + x)), zero);
    return Mix(_mm_unpacklo_epi64(upper, lower), _mm_unpackhi_epi64(upper, lower),
               _mm_set1_epi16(static_cast<short>(wx)));
}

// The destination columns whose two source columns both lie inside a source width wide: from first to
// last, when the places grow from left to right.
void InsideColumns(const std::vector<int>& xs, int width, int& first, int& last) {
    const int n = static_cast<int>(xs.size());
    first = 0;
    while (first < n && xs[first] < 0)
        ++first;
    last = first;
    while (last < n && xs[last] + 1 < width)
        ++last;
}

} // namespace

void ScaleBilinear(const clPixelView& src, double originX, double originY, double scaleX, double scaleY,
                   const clPixelView& dst) {
    if (dst.width <= 0 || dst.height <= 0 || scaleX <= 0 || scaleY <= 0) return;
    // Kept between calls: a moving ring scales every item every frame.
    thread_local std::vector<int> xs, wxs, ys, wys;
    BilinearPlaces(dst.width, originX, scaleX, xs, wxs);
    BilinearPlaces(dst.height, originY, scaleY, ys, wys);
    int inFrom = 0, inTo = 0;
    InsideColumns(xs, src.width, inFrom, inTo);
    for (int j = 0; j < dst.height; ++j) {
        const int y = ys[j];
        const uint32_t* r0 = y >= 0 && y < src.height ? src.Row(y) : nullptr;
        const uint32_t* r1 = y + 1 >= 0 && y + 1 < src.height ? src.Row(y + 1) : nullptr;
        uint32_t* d = dst.Row(j);
        if (!r0 && !r1) {
            std::memset(d, 0, static_cast<size_t>(dst.width) * 4);
            continue;
        }
        const __m128i wy = _mm_set1_epi16(static_cast<short>(wys[j]));
        const bool rowsInside = r0 && r1;
        const int from = rowsInside ? inFrom : dst.width, to = rowsInside ? inTo : dst.width;
        int i = 0;
        for (; i < from; ++i)
            d[i] = BilinearPixel(r0, r1, src.width, xs[i], wxs[i], wy);
        // Two destination pixels at a time, mixed down together.
        for (; i + 2 <= to; i += 2) {
            const __m128i a = AcrossInside(r0, r1, xs[i], wxs[i]);
            const __m128i b = AcrossInside(r0, r1, xs[i + 1], wxs[i + 1]);
            const __m128i down = Mix(_mm_unpacklo_epi64(a, b), _mm_unpackhi_epi64(a, b), wy);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(down, down));
        }
        for (; i < dst.width; ++i)
            d[i] = BilinearPixel(r0, r1, src.width, xs[i], wxs[i], wy);
    }
}

namespace {

// Alpha by f / 255, the colour by (f / 255)^2.
void FadeInto(const uint32_t* s, uint32_t* d, int w, int f) {
    const uint32_t f2 = Div255(static_cast<uint32_t>(f * f));
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i factors = _mm_set_epi16(
        static_cast<short>(f), static_cast<short>(f2), static_cast<short>(f2), static_cast<short>(f2),
        static_cast<short>(f), static_cast<short>(f2), static_cast<short>(f2), static_cast<short>(f2));
    const __m128i round = _mm_set1_epi16(128);
    auto scale = [&](__m128i v16) {
        const __m128i t = _mm_add_epi16(_mm_mullo_epi16(v16, factors), round);
        return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    };
    int i = 0;
    for (; i + 4 <= w; i += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        // A pixel without alpha becomes clear, whatever its colour.
        const __m128i clear = _mm_cmpeq_epi32(_mm_and_si128(p, alphaBits), zero);
        const __m128i out =
            _mm_packus_epi16(scale(_mm_unpacklo_epi8(p, zero)), scale(_mm_unpackhi_epi8(p, zero)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_andnot_si128(clear, out));
    }
    for (; i < w; ++i) {
        const uint32_t p = s[i];
        if ((p >> 24) == 0) {
            d[i] = 0;
            continue;
        }
        d[i] = (Div255((p >> 24) * f) << 24) | (Div255(((p >> 16) & 255) * f2) << 16) |
               (Div255(((p >> 8) & 255) * f2) << 8) | Div255((p & 255) * f2);
    }
}

} // namespace

void ReflectFullInto(const clPixelView& src, int w, int h, clPixelPicture& dst) {
    w = std::max(0, std::min(w, src.width));
    h = std::max(0, std::min(h, src.height));
    dst.Resize(w, h);
    for (int k = 0; k < h; ++k)
        FadeInto(src.Row(h - 1 - k), &dst.pixels[static_cast<size_t>(k) * w], w,
                 h == 1 ? 255 : 255 - k * 255 / (h - 1));
}

void ReflectHalfInto(const clPixelView& src, int w, int h, clPixelPicture& dst) {
    w = std::max(0, std::min(w, src.width));
    h = std::max(0, std::min(h, src.height));
    dst.Resize(w, h);
    const int n = h / 2 + 1;
    // Rows from (h + 1) / 2 down stay clear.
    for (int k = 0; k < (h + 1) / 2; ++k)
        FadeInto(src.Row(k < h / 2 ? h - 1 - k : k), &dst.pixels[static_cast<size_t>(k) * w], w,
                 255 - k * 255 / n);
}

bool IsEmptyRect(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

RECT JoinRects(const RECT& a, const RECT& b) {
    if (IsEmptyRect(a)) return IsEmptyRect(b) ? RECT{0, 0, 0, 0} : b;
    if (IsEmptyRect(b)) return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

RECT ClipRect(const RECT& a, int w, int h) {
    const RECT r = {std::max<LONG>(a.left, 0), std::max<LONG>(a.top, 0), std::min<LONG>(a.right, w),
                    std::min<LONG>(a.bottom, h)};
    return IsEmptyRect(r) ? RECT{0, 0, 0, 0} : r;
}
