// The compositor. Every drawing operation comes down to rows of source texels
// laid over rows of the surface by one span routine per (effect, tinted)
// pair, so clipping and sampling are worked out once per row and the inner
// loops stay branch-free. Scaled and rotated drawing first gather their
// texels into a row buffer and then use the same span routines.
#include "platform/surface.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vx {
namespace {

constexpr uint32_t kLanes = 0x00FF00FF;  // two 8-bit channels in 16-bit lanes
constexpr uint32_t kAlpha = 0xFF000000u;
constexpr Colour kWhite = 0x00FFFFFF;

// Divides by 255 with rounding to the nearest, without a division. It holds for products of two
// 8-bit values: 128 * 200 = 25600 becomes 25728, then (25728 + 100) >> 8 = 100, where 25600 / 255
// is 100.39.
constexpr uint32_t Div255(uint32_t v) {
    v += 128;
    return (v + (v >> 8)) >> 8;
}

// Div255 on both 16-bit lanes of a word at once.
inline uint32_t Div255Lanes(uint32_t t) {
    // A lane holds at most 255 * 255 = 65025; adding 128 and then the shifted copy (254) gives
    // 65407, still under 65536, so the low lane never carries into the high one.
    t += 0x00800080;
    return ((t + ((t >> 8) & kLanes)) >> 8) & kLanes;
}

// Scales all four channels, alpha included, by k / 255 with k in 0..255. Two channels go through
// each multiplication, since an 8-bit value times k still fits its 16-bit lane.
inline Colour ScaleAll(Colour c, uint32_t k) {
    return Div255Lanes((c & kLanes) * k) | (Div255Lanes(((c >> 8) & kLanes) * k) << 8);
}

// A factor of 255 leaves a channel exactly as it was, because Div255(255 * v) is v; TintTexel
// relies on this to preserve alpha.
inline Colour MulChannels(Colour a, Colour b) {
    Colour r = 0;
    for (int shift = 0; shift < 32; shift += 8)
        r |= Div255(((a >> shift) & 255) * ((b >> shift) & 255)) << shift;
    return r;
}

// Adds per channel and stops at 255. A sum that overflows sets bit 8 of its lane, and multiplying
// that bit by 255 fills the low byte: 200 + 100 = 0x12C, or-ed with 0xFF gives 0x1FF, and the mask
// leaves 0xFF.
inline Colour AddSaturate(Colour d, Colour s) {
    uint32_t rb = (d & kLanes) + (s & kLanes);
    uint32_t ga = ((d >> 8) & kLanes) + ((s >> 8) & kLanes);
    rb |= ((rb >> 8) & 0x00010001) * 255;
    ga |= ((ga >> 8) & 0x00010001) * 255;
    return (rb & kLanes) | ((ga & kLanes) << 8);
}

// Weights a and na add up to 255, so the sum of both products stays within 255 * 255 and is
// rounded only once. a = 255 yields exactly s, a = 0 exactly d.
inline Colour Blend(Colour d, Colour s, uint32_t a) {
    const uint32_t na = 255 - a;
    const uint32_t rb = Div255Lanes((s & kLanes) * a + (d & kLanes) * na);
    const uint32_t ga = Div255Lanes(((s >> 8) & kLanes) * a + ((d >> 8) & kLanes) * na);
    return rb | (ga << 8);
}

// Takes the colour from r and the alpha from d, so the effects other than kCopy leave the
// surface's alpha as they found it.
inline Colour KeepAlpha(Colour r, Colour d) { return (r & ~kAlpha) | (d & kAlpha); }

// The reference for what each effect does to one pixel. SpanSimd computes the same results four at
// a time, so a change here has to be made there too, or the last pixels of a row will differ from
// the rest.
template <int E>
inline Colour ApplyPixel(Colour d, Colour s) {
    if constexpr (E == kCopy) return s;
    if constexpr (E == kAdd) return KeepAlpha(AddSaturate(d, s), d);
    if constexpr (E == kBlend) return KeepAlpha(Blend(d, s, s >> 24), d);
    if constexpr (E == kAddAlpha) return KeepAlpha(AddSaturate(d, ScaleAll(s, s >> 24)), d);
    if constexpr (E == kMultiply) return KeepAlpha(MulChannels(d, s), d);
}

// The tint with an alpha of 255 multiplies the colour channels and leaves the
// texel's alpha alone.
inline Colour TintTexel(Colour s, Colour tint) { return MulChannels(s, tint | kAlpha); }

#if defined(__SSE2__)
// Four pixels at a time, each channel widened to 16 bits.
struct Simd {
    // Same rounding as the scalar Div255. The intermediate sums reach 65407, which fits 16 bits
    // only as unsigned, hence the logical shifts.
    static __m128i Div255(__m128i t) {
        t = _mm_add_epi16(t, _mm_set1_epi16(128));
        return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    }
    static __m128i Mul(__m128i a, __m128i b) { return Div255(_mm_mullo_epi16(a, b)); }
    // Copies word 3 of each half, the alpha of each of the two widened pixels, over all four words
    // of that half, ready to multiply every channel.
    static __m128i AlphaOf(__m128i wide) {
        return _mm_shufflehi_epi16(_mm_shufflelo_epi16(wide, 0xFF), 0xFF);
    }
    static __m128i BlendWide(__m128i d, __m128i s) {
        const __m128i a = AlphaOf(s);
        const __m128i na = _mm_sub_epi16(_mm_set1_epi16(255), a);
        return Div255(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, na)));
    }
};

// Handles whole groups of four and reports through `done` how many pixels it finished; Span draws
// the remainder. For n = 10, done is 8 and two pixels are left.
template <int E, bool Tinted>
void SpanSimd(Colour* d, const Colour* s, int n, Colour tint, int& done) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(kAlpha));
    // The tint's alpha is forced to 255, so the multiplication below leaves the texels' alpha
    // unchanged.
    const __m128i tintWide = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(tint | kAlpha)), zero);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        if constexpr (E == kBlend || E == kAddAlpha) {
            // Keyed pictures are mostly fully transparent or fully opaque.
            const __m128i sa = _mm_and_si128(sv, alphaMask);
            // Four texels of alpha 0 add nothing in either effect, so the surface is left
            // untouched. The test may look at the untinted texels because tinting does not change
            // alpha.
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(sa, zero)) == 0xFFFF) continue;
            // Four opaque texels blend to their own colour, so they are stored directly with the
            // surface's alpha. Tinted texels still need their multiplication and kAddAlpha still
            // has to add, so both take the long way.
            if (E == kBlend && !Tinted && _mm_movemask_epi8(_mm_cmpeq_epi32(sa, alphaMask)) == 0xFFFF) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i),
                                 _mm_or_si128(_mm_andnot_si128(alphaMask, sv), _mm_and_si128(alphaMask, dv)));
                continue;
            }
        }
        __m128i slo = _mm_unpacklo_epi8(sv, zero), shi = _mm_unpackhi_epi8(sv, zero);
        if constexpr (Tinted) {
            slo = Simd::Mul(slo, tintWide);
            shi = Simd::Mul(shi, tintWide);
            // kCopy and kAdd work on packed bytes, so the tinted halves are packed back into sv;
            // the other effects go on from slo and shi.
            sv = _mm_packus_epi16(slo, shi);
        }
        __m128i r;
        if constexpr (E == kCopy) {
            r = sv;
        } else if constexpr (E == kAdd) {
            r = _mm_adds_epu8(dv, sv);
        } else if constexpr (E == kAddAlpha) {
            r = _mm_adds_epu8(dv, _mm_packus_epi16(Simd::Mul(slo, Simd::AlphaOf(slo)),
                                                   Simd::Mul(shi, Simd::AlphaOf(shi))));
        } else {
            const __m128i dlo = _mm_unpacklo_epi8(dv, zero), dhi = _mm_unpackhi_epi8(dv, zero);
            if constexpr (E == kBlend)
                r = _mm_packus_epi16(Simd::BlendWide(dlo, slo), Simd::BlendWide(dhi, shi));
            else
                r = _mm_packus_epi16(Simd::Mul(dlo, slo), Simd::Mul(dhi, shi));
        }
        // The arithmetic above ran over the alpha bytes as well; this puts the surface's own alpha
        // back, as KeepAlpha does.
        if constexpr (E != kCopy) r = _mm_or_si128(_mm_andnot_si128(alphaMask, r), _mm_and_si128(alphaMask, dv));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), r);
    }
    done = i;
}
#endif

// Draws n texels over n surface pixels. Without SSE2 the scalar loop does the whole row, with it
// only what SpanSimd left over, at most three pixels.
template <int E, bool Tinted>
void Span(Colour* d, const Colour* s, int n, Colour tint) {
    int i = 0;
#if defined(__SSE2__)
    SpanSimd<E, Tinted>(d, s, n, tint, i);
#endif
    for (; i < n; ++i) d[i] = ApplyPixel<E>(d[i], Tinted ? TintTexel(s[i], tint) : s[i]);
}

// Stands in for an untinted Span of kCopy. It uses memcpy, so source and destination must not
// overlap.
void CopySpan(Colour* d, const Colour* s, int n, Colour) { std::memcpy(d, s, sizeof(Colour) * n); }

using SpanFn = void (*)(Colour*, const Colour*, int, Colour);

// The tables are indexed by the effect's number, so their order must follow the numbering of the
// effect constants. An effect outside the range gives nullptr, which the drawing methods take as
// nothing to draw.
SpanFn PickSpan(int effect, Colour tint) {
    static constexpr SpanFn kPlain[] = {CopySpan, Span<1, false>, Span<2, false>, Span<3, false>, Span<4, false>};
    static constexpr SpanFn kTinted[] = {Span<0, true>, Span<1, true>, Span<2, true>, Span<3, true>,
                                         Span<4, true>};
    if (effect < kCopy || effect > kMultiply) return nullptr;
    // Only the tint's colour bits count: white would multiply by 255 everywhere, so it takes the
    // plain routines whatever its alpha is.
    return (tint & kWhite) == kWhite ? kPlain[effect] : kTinted[effect];
}

// The drawing methods read texels without further checks, so the pixel array must really cover
// Width * Height. The product is formed in size_t so that it does not overflow int.
bool Drawable(const Picture& pic) {
    return !pic.Empty() && pic.Width > 0 && pic.Height > 0 &&
           pic.Pixels.size() >= static_cast<size_t>(pic.Width) * pic.Height;
}

// Half-open range [lo, hi) of a span of `len` starting at `start`, cut to
// [0, limit); 64-bit so that absurd coordinates cannot overflow.
struct Range {
    int lo, hi;
    bool Empty() const { return lo >= hi; }
};
// A start of -5 with length 20 and limit 100 gives [0, 15). Starting at 110 gives lo = 110 and hi
// raised to 110, which is empty, as is a zero or negative length.
Range Clip(int64_t start, int64_t len, int limit) {
    const int64_t lo = std::max<int64_t>(start, 0), hi = std::min<int64_t>(start + len, limit);
    return {static_cast<int>(lo), static_cast<int>(std::max(lo, hi))};
}

// floor(n / d) and its remainder for d > 0, as a stepping counter.
struct Stepper {
    int64_t q, r, d;
    Stepper(int64_t n, int64_t den) : q(n / den), r(n % den), d(den) {
        // C++ division rounds towards zero, so a negative remainder moves q down by one: -7 / 4
        // gives q = -1, r = -3, corrected to q = -2, r = 1. Without this, positions just left of
        // or above the pattern would count as column or row 0.
        if (r < 0) r += d, --q;
    }
    // Both counters must have the same d. Each remainder is below d, so their sum is below 2 * d
    // and a single carry is enough.
    void Add(const Stepper& step) {
        q += step.q;
        r += step.r;
        if (r >= d) r -= d, ++q;
    }
};

}  // namespace

Surface::Surface() : pixels_(static_cast<size_t>(kWidth) * kHeight, kAlpha) {}

void Surface::ClearFrame() { std::fill(pixels_.begin(), pixels_.end(), kAlpha); }

// Fills one row with the colour and lays it over each line with the untinted span. The colour
// therefore acts as a texel, with its own alpha deciding the strength in kBlend and kAddAlpha.
void Surface::FillRectangle(int x, int y, int w, int h, Colour colour, int effect) {
    const SpanFn span = PickSpan(effect, kWhite);
    const Range rx = Clip(x, w, kWidth), ry = Clip(y, h, kHeight);
    if (!span || rx.Empty() || ry.Empty()) return;
    Colour row[kWidth];
    std::fill(row, row + (rx.hi - rx.lo), colour);
    for (int py = ry.lo; py < ry.hi; ++py) span(&pixels_[static_cast<size_t>(py) * kWidth + rx.lo], row, rx.hi - rx.lo, 0);
}

// Steps from one end to the other with integer error terms and draws both end pixels. Positions
// off the surface are stepped through without drawing, so a line that is partly outside keeps its
// slope.
void Surface::DrawLine(int x1, int y1, int x2, int y2, Colour colour, int effect) {
    const SpanFn span = PickSpan(effect, kWhite);
    if (!span) return;
    // Both ends beyond the same edge: nothing of it is on the surface.
    if ((x1 < 0 && x2 < 0) || (y1 < 0 && y2 < 0) || (x1 >= kWidth && x2 >= kWidth) ||
        (y1 >= kHeight && y2 >= kHeight))
        return;
    int64_t x = x1, y = y1;
    const int64_t dx = std::llabs(int64_t{x2} - x1), dy = -std::llabs(int64_t{y2} - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int64_t err = dx + dy;
    for (;;) {
        if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) span(&pixels_[y * kWidth + x], &colour, 1, 0);
        if (x == x2 && y == y2) break;
        // Both tests use the error from before either step, which allows a diagonal move. From (0,
        // 0) to (4, 2) this visits (0, 0), (1, 1), (2, 1), (3, 2) and (4, 2).
        const int64_t e2 = 2 * err;
        if (e2 >= dy) err += dy, x += sx;
        if (e2 <= dx) err += dx, y += sy;
    }
}

// Stretches a source rectangle over dw by dh surface pixels, taking the nearest texel. The source
// is cut to the picture first and the destination to the surface second, so no read or write falls
// outside.
void Surface::DrawRegion(const Picture& pic, int sx, int sy, int sw, int sh, int x, int y, int dw, int dh,
                         Colour tint, int effect) {
    const SpanFn span = PickSpan(effect, tint);
    if (!span || !Drawable(pic) || dw <= 0 || dh <= 0) return;
    // Cutting the source keeps the scale of the part that remains.
    const Range cx = Clip(sx, sw, pic.Width), cy = Clip(sy, sh, pic.Height);
    if (cx.Empty() || cy.Empty()) return;
    if (cx.lo != sx || cx.hi - cx.lo != sw || cy.lo != sy || cy.hi - cy.lo != sh) {
        // Moves and shrinks the destination in proportion to the cut. With sx = -10, sw = 40, a
        // picture 20 wide, x = 100 and dw = 80, ten source columns go on each side: nx = 120 and
        // nw = 40. sw and sh are positive here, since the clipped ranges are not empty.
        const int64_t nx = x + (int64_t{cx.lo} - sx) * dw / sw, ny = y + (int64_t{cy.lo} - sy) * dh / sh;
        const int64_t nw = int64_t{cx.hi - cx.lo} * dw / sw, nh = int64_t{cy.hi - cy.lo} * dh / sh;
        if (nw <= 0 || nh <= 0 || std::llabs(nx) > (1 << 30) || std::llabs(ny) > (1 << 30)) return;
        sx = cx.lo, sy = cy.lo, sw = cx.hi - cx.lo, sh = cy.hi - cy.lo;
        x = static_cast<int>(nx), y = static_cast<int>(ny);
        dw = static_cast<int>(std::min<int64_t>(nw, 1 << 30)), dh = static_cast<int>(std::min<int64_t>(nh, 1 << 30));
    }
    const Range rx = Clip(x, dw, kWidth), ry = Clip(y, dh, kHeight);
    if (rx.Empty() || ry.Empty()) return;
    const int n = rx.hi - rx.lo;
    const Colour* src = pic.Pixels.data();
    // At the original size the spans read straight from the picture, skipping the texels that
    // clipping removed at the left and top.
    if (dw == sw && dh == sh) {
        for (int py = ry.lo; py < ry.hi; ++py)
            span(&pixels_[static_cast<size_t>(py) * kWidth + rx.lo],
                 src + static_cast<size_t>(sy + py - y) * pic.Width + sx + (rx.lo - x), n, tint);
        return;
    }
    int columns[kWidth];
    // The source column for each surface column is the same in every row, so it is worked out
    // once. With sw = 2 and dw = 6 the columns are 0, 0, 0, 1, 1, 1; the offset stays below dw, so
    // the result stays below sx + sw.
    for (int i = 0; i < n; ++i) columns[i] = sx + static_cast<int>(int64_t{rx.lo - x + i} * sw / dw);
    Colour row[kWidth];
    for (int py = ry.lo; py < ry.hi; ++py) {
        const Colour* line = src + static_cast<size_t>(sy + int64_t{py - y} * sh / dh) * pic.Width;
        for (int i = 0; i < n; ++i) row[i] = line[columns[i]];
        span(&pixels_[static_cast<size_t>(py) * kWidth + rx.lo], row, n, tint);
    }
}

// Takes the pattern from the picture's top-left corner, whatever the unnamed int argument is.
void Surface::DrawPattern(const Picture& pic, int x, int y, int, int effect) {
    DrawRegion(pic, 0, 0, pic.PatternWidth, pic.PatternHeight, x, y, pic.PatternWidth, pic.PatternHeight, kWhite,
               effect);
}

void Surface::DrawPatternTinted(const Picture& pic, int x, int y, Colour tint, int, int effect) {
    DrawRegion(pic, 0, 0, pic.PatternWidth, pic.PatternHeight, x, y, pic.PatternWidth, pic.PatternHeight, tint,
               effect);
}

// A scale of 256 is the original size: a width of 40 at 384 becomes 60. The pattern grows from its
// top-left corner at (x, y); a size that rounds down to 0 is turned away by DrawRegion.
void Surface::DrawPatternScaled(const Picture& pic, int x, int y, int scale, Colour tint, int, int effect) {
    if (scale <= 0) return;
    const int64_t w = int64_t{pic.PatternWidth} * scale / 256, h = int64_t{pic.PatternHeight} * scale / 256;
    DrawRegion(pic, 0, 0, pic.PatternWidth, pic.PatternHeight, x, y, static_cast<int>(std::min<int64_t>(w, 1 << 30)),
               static_cast<int>(std::min<int64_t>(h, 1 << 30)), tint, effect);
}

// Draws the pattern turned about its centre, which lies at (x, y). It walks the surface pixels and
// looks up the texel behind each one, so the turned picture has no holes.
void Surface::DrawPatternRotated(const Picture& pic, int x, int y, int angle, int scale, Colour tint, int,
                                 int effect) {
    const SpanFn span = PickSpan(effect, tint);
    const int pw = pic.PatternWidth, ph = pic.PatternHeight;
    // The texels are read without clipping to the picture, so the pattern must fit inside it.
    if (!span || !Drawable(pic) || scale <= 0 || pw <= 0 || ph <= 0 || pw > pic.Width || ph > pic.Height ||
        pw > 65536 || ph > 65536)
        return;
    // Exact at the quarter turns: cos and sin round to 0 and +-1 there.
    const double theta = (angle & 255) * (2.0 * std::numbers::pi / 256.0);
    const int64_t c = std::llround(std::cos(theta) * 65536), s = std::llround(std::sin(theta) * 65536);
    // Half the size of the box around the turned pattern, plus 2 pixels to spare for rounding. For
    // 100 by 50 at angle 64 and scale 256, halfW is 27 and halfH 52. A box that is too large costs
    // only time, since each pixel is tested below.
    const double halfW = (std::fabs(pw * std::cos(theta)) + std::fabs(ph * std::sin(theta))) * scale / 512.0 + 2;
    const double halfH = (std::fabs(pw * std::sin(theta)) + std::fabs(ph * std::cos(theta))) * scale / 512.0 + 2;
    const int64_t bx = static_cast<int64_t>(std::floor(x - std::min(halfW, 1e9)));
    const int64_t by = static_cast<int64_t>(std::floor(y - std::min(halfH, 1e9)));
    const Range rx = Clip(bx, 2 * (x - bx) + 1, kWidth), ry = Clip(by, 2 * (y - by) + 1, kHeight);
    if (rx.Empty() || ry.Empty()) return;

    // Each surface pixel centre maps back into the pattern:
    //   u = (dx cos + dy sin) / scale' + pw / 2,  v = (-dx sin + dy cos) / scale' + ph / 2
    // in integers over the denominator 65536 * scale, with dx, dy doubled so
    // that the pixel centres (+0.5) stay whole.
    const int64_t den = 65536 * int64_t{scale};
    // One pixel to the right raises dx2 by 2, which is 256 * c in the numerator of u and -256 * s
    // in that of v.
    const Stepper stepU(256 * c, den), stepV(-256 * s, den);
    Colour row[kWidth];
    for (int py = ry.lo; py < ry.hi; ++py) {
        const int64_t dx2 = 2 * int64_t{rx.lo} + 1 - 2 * int64_t{x}, dy2 = 2 * int64_t{py} + 1 - 2 * int64_t{y};
        // With angle 0, scale 256, pw = 4 and x = 10, pixel 8 has dx2 = -3 and u = 0.5, so it
        // takes column 0; pixel 11 gets u = 3.5, column 3; pixel 12 gets 4.5 and is outside.
        Stepper u((dx2 * c + dy2 * s) * 128 + int64_t{pw} * 32768 * scale, den);
        Stepper v((dy2 * c - dx2 * s) * 128 + int64_t{ph} * 32768 * scale, den);
        int first = -1, count = 0;
        for (int px = rx.lo; px < rx.hi; ++px, u.Add(stepU), v.Add(stepV)) {
            if (u.q < 0 || u.q >= pw || v.q < 0 || v.q >= ph) {
                if (count) break;  // u and v are linear in px: the inside is one run
                continue;
            }
            // Texels are gathered from the start of `row`, so the surface column where the run
            // began has to be remembered.
            if (!count) first = px;
            row[count++] = pic.Pixels[static_cast<size_t>(v.q) * pic.Width + u.q];
        }
        if (count) span(&pixels_[static_cast<size_t>(py) * kWidth + first], row, count, tint);
    }
}

}  // namespace vx
