// The compositor. Every drawing operation comes down to rows of source texels
// laid over rows of the surface by one span routine per (effect, tinted)
// pair, so clipping and sampling are worked out once per row and the inner
// loops stay branch-free. Scaled and rotated drawing first gather their
// texels into a row buffer and then use the same span routines.
#include "render/surface.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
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

constexpr uint32_t Div255(uint32_t v) {
    v += 128;
    return (v + (v >> 8)) >> 8;
}

// Div255 on both 16-bit lanes of a word at once.
inline uint32_t Div255Lanes(uint32_t t) {
    t += 0x00800080;
    return ((t + ((t >> 8) & kLanes)) >> 8) & kLanes;
}

inline Colour ScaleAll(Colour c, uint32_t k) {
    return Div255Lanes((c & kLanes) * k) | (Div255Lanes(((c >> 8) & kLanes) * k) << 8);
}

inline Colour MulChannels(Colour a, Colour b) {
    Colour r = 0;
    for (int shift = 0; shift < 32; shift += 8)
        r |= Div255(((a >> shift) & 255) * ((b >> shift) & 255)) << shift;
    return r;
}

inline Colour AddSaturate(Colour d, Colour s) {
    uint32_t rb = (d & kLanes) + (s & kLanes);
    uint32_t ga = ((d >> 8) & kLanes) + ((s >> 8) & kLanes);
    rb |= ((rb >> 8) & 0x00010001) * 255;
    ga |= ((ga >> 8) & 0x00010001) * 255;
    return (rb & kLanes) | ((ga & kLanes) << 8);
}

inline Colour Blend(Colour d, Colour s, uint32_t a) {
    const uint32_t na = 255 - a;
    const uint32_t rb = Div255Lanes((s & kLanes) * a + (d & kLanes) * na);
    const uint32_t ga = Div255Lanes(((s >> 8) & kLanes) * a + ((d >> 8) & kLanes) * na);
    return rb | (ga << 8);
}

inline Colour KeepAlpha(Colour r, Colour d) { return (r & ~kAlpha) | (d & kAlpha); }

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
// Four pixels at a time, each channel widened to 16 bits for the arithmetic.
namespace sse2 {
using Vec = __m128i;
inline Vec Load(const Colour* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void Store(Colour* p, Vec v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
inline Vec Set32(uint32_t v) { return _mm_set1_epi32(static_cast<int>(v)); }
inline Vec Set16(int v) { return _mm_set1_epi16(static_cast<short>(v)); }
inline Vec Zero() { return _mm_setzero_si128(); }
inline Vec And(Vec a, Vec b) { return _mm_and_si128(a, b); }
inline Vec AndNot(Vec a, Vec b) { return _mm_andnot_si128(a, b); }
inline Vec Or(Vec a, Vec b) { return _mm_or_si128(a, b); }
inline bool AllEqual32(Vec a, Vec b) { return _mm_movemask_epi8(_mm_cmpeq_epi32(a, b)) == 0xFFFF; }
inline Vec WidenLo(Vec a) { return _mm_unpacklo_epi8(a, Zero()); }
inline Vec WidenHi(Vec a) { return _mm_unpackhi_epi8(a, Zero()); }
inline Vec Narrow(Vec lo, Vec hi) { return _mm_packus_epi16(lo, hi); }
inline Vec AddSat8(Vec a, Vec b) { return _mm_adds_epu8(a, b); }
inline Vec Add16(Vec a, Vec b) { return _mm_add_epi16(a, b); }
inline Vec Sub16(Vec a, Vec b) { return _mm_sub_epi16(a, b); }
inline Vec MulLo16(Vec a, Vec b) { return _mm_mullo_epi16(a, b); }
inline Vec MulHi16(Vec a, Vec b) { return _mm_mulhi_epu16(a, b); }
inline Vec AlphaOf(Vec wide) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(wide, 0xFF), 0xFF); }

constexpr int kPixels = 4;

// (t + 128) * 257 >> 16 equals the shift form of the rounded division by 255.
inline Vec Div255(Vec t) { return MulHi16(Add16(t, Set16(128)), Set16(257)); }
inline Vec Mul(Vec a, Vec b) { return Div255(MulLo16(a, b)); }
inline Vec BlendWide(Vec d, Vec s) {
    const Vec a = AlphaOf(s);
    return Div255(Add16(MulLo16(s, a), MulLo16(d, Sub16(Set16(255), a))));
}

// The effect on one vector of pixels; false when all of them stay as they are.
template <int E, bool Tinted>
inline bool Group(Vec dv, Vec sv, Vec tintWide, Vec& r) {
    const Vec alphaMask = Set32(kAlpha);
    if constexpr (E == kBlend || E == kAddAlpha) {
        // Keyed pictures are mostly fully transparent or fully opaque.
        const Vec sa = And(sv, alphaMask);
        if (AllEqual32(sa, Zero())) return false;
        if (E == kBlend && !Tinted && AllEqual32(sa, alphaMask)) {
            r = Or(AndNot(alphaMask, sv), And(alphaMask, dv));
            return true;
        }
    }
    Vec slo = WidenLo(sv), shi = WidenHi(sv);
    if constexpr (Tinted) {
        slo = Mul(slo, tintWide);
        shi = Mul(shi, tintWide);
        sv = Narrow(slo, shi);
    }
    if constexpr (E == kCopy) {
        r = sv;
        return true;
    } else if constexpr (E == kAdd) {
        // Adding nothing to the alpha byte keeps the surface's.
        r = AddSat8(dv, AndNot(alphaMask, sv));
        return true;
    } else if constexpr (E == kAddAlpha) {
        r = AddSat8(dv, Narrow(Mul(slo, AlphaOf(slo)), Mul(shi, AlphaOf(shi))));
    } else if constexpr (E == kBlend) {
        r = Narrow(BlendWide(WidenLo(dv), slo), BlendWide(WidenHi(dv), shi));
    } else {
        r = Narrow(Mul(WidenLo(dv), slo), Mul(WidenHi(dv), shi));
    }
    r = Or(AndNot(alphaMask, r), And(alphaMask, dv));
    return true;
}

// A span of at least one vector ends with a group that overlaps the one
// before it; that group is worked out from the pixels as they were before the
// span, so the overlapped pixels are written the same value twice rather than
// given the effect twice. Source and surface never share memory.
template <int E, bool Tinted>
bool SpanSimd(Colour* d, const Colour* s, int n, Colour tint) {
    if (n < kPixels) return false;
    const Vec tintWide = WidenLo(Set32(tint | kAlpha));
    const Vec lastD = Load(d + n - kPixels), lastS = Load(s + n - kPixels);
    Vec r;
    for (int i = 0; i + kPixels <= n; i += kPixels)
        if (Group<E, Tinted>(Load(d + i), Load(s + i), tintWide, r)) Store(d + i, r);
    if (n % kPixels && Group<E, Tinted>(lastD, lastS, tintWide, r)) Store(d + n - kPixels, r);
    return true;
}

// Blending texels that are all opaque: their colour, the surface's alpha.
inline bool OpaqueSpanSimd(Colour* d, const Colour* s, int n) {
    if (n < kPixels) return false;
    const Vec alphaMask = Set32(kAlpha);
    auto group = [&](Vec dv, Vec sv) { return Or(AndNot(alphaMask, sv), And(alphaMask, dv)); };
    const Vec last = group(Load(d + n - kPixels), Load(s + n - kPixels));
    for (int i = 0; i + kPixels <= n; i += kPixels) Store(d + i, group(Load(d + i), Load(s + i)));
    if (n % kPixels) Store(d + n - kPixels, last);
    return true;
}

inline void Fill(Colour* d, size_t n, Colour c) {
    const Vec v = Set32(c);
    size_t i = 0;
    for (; i + kPixels <= n; i += kPixels) Store(d + i, v);
    for (; i < n; ++i) d[i] = c;
}
}  // namespace sse2
#endif

// A block of `rows` rows of `n` pixels on the surface; the source rows are
// `sourceStride` texels apart (0 repeats one row, as fills do).
template <int E, bool Tinted>
void Span(Colour* d, const Colour* s, std::ptrdiff_t sourceStride, int n, int rows, Colour tint) {
    for (int row = 0; row < rows; ++row, d += Surface::kWidth, s += sourceStride) {
#if defined(__SSE2__)
        if (sse2::SpanSimd<E, Tinted>(d, s, n, tint)) continue;
#endif
        for (int i = 0; i < n; ++i) d[i] = ApplyPixel<E>(d[i], Tinted ? TintTexel(s[i], tint) : s[i]);
    }
}

void CopySpan(Colour* d, const Colour* s, std::ptrdiff_t sourceStride, int n, int rows, Colour) {
    for (int row = 0; row < rows; ++row, d += Surface::kWidth, s += sourceStride)
        std::memcpy(d, s, sizeof(Colour) * n);
}

// Effect 2 untinted where every texel is opaque.
void OpaqueBlendSpan(Colour* d, const Colour* s, std::ptrdiff_t sourceStride, int n, int rows, Colour) {
    for (int row = 0; row < rows; ++row, d += Surface::kWidth, s += sourceStride) {
#if defined(__SSE2__)
        if (sse2::OpaqueSpanSimd(d, s, n)) continue;
#endif
        for (int i = 0; i < n; ++i) d[i] = KeepAlpha(s[i], d[i]);
    }
}

using SpanFn = void (*)(Colour* d, const Colour* s, std::ptrdiff_t sourceStride, int n, int rows, Colour tint);

SpanFn PickSpan(int effect, Colour tint) {
    static constexpr SpanFn kPlain[] = {CopySpan, Span<1, false>, Span<2, false>, Span<3, false>, Span<4, false>};
    static constexpr SpanFn kTinted[] = {Span<0, true>, Span<1, true>, Span<2, true>, Span<3, true>,
                                         Span<4, true>};
    if (effect < kCopy || effect > kMultiply) return nullptr;
    return (tint & kWhite) == kWhite ? kPlain[effect] : kTinted[effect];
}

// The span routines for one drawing call: the general one, and the one for
// runs of opaque texels, which may be faster.
struct Spans {
    SpanFn any = nullptr, opaque = nullptr;
    explicit operator bool() const { return any != nullptr; }
};
Spans PickSpans(int effect, Colour tint) {
    const SpanFn any = PickSpan(effect, tint);
    return {any, effect == kBlend && (tint & kWhite) == kWhite ? OpaqueBlendSpan : any};
}

// Effects under which a texel of 0 leaves the surface as it was.
bool SkipsZero(int effect) { return effect == kAdd || effect == kBlend || effect == kAddAlpha; }

// Calls draw(lo, hi, opaque) for the parts of [lo, hi) of row y of `pic`
// that hold texels other than 0, or once for all of it when the picture has
// no runs.
template <typename Draw>
void ForEachRun(const Picture& pic, bool useRuns, int y, int lo, int hi, Draw draw) {
    if (!useRuns) {
        draw(lo, hi, false);
        return;
    }
    const Picture::Run* first = pic.Runs.data() + pic.RowRuns[y];
    const Picture::Run* last = pic.Runs.data() + pic.RowRuns[y + 1];
    first = std::upper_bound(first, last, lo, [](int x, const Picture::Run& r) { return x < r.end; });
    for (; first != last && first->start < hi; ++first)
        draw(std::max<int>(lo, first->start), std::min<int>(hi, first->end), first->opaque);
}

// The tinted texel of each coverage of a GreyCoverage picture; texts keep
// one colour for many glyphs, so the table is kept until the tint changes.
const Colour* TintedCoverage(Colour tint) {
    static thread_local Colour table[256];
    static thread_local Colour tableTint = kWhite;  // never asked for: white draws untinted
    tint &= kWhite;
    if (tint != tableTint) {
        for (uint32_t c = 0; c < 256; ++c) table[c] = TintTexel(c * 0x01010101u, tint);
        tableTint = tint;
    }
    return table;
}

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
Range Clip(int64_t start, int64_t len, int limit) {
    const int64_t lo = std::max<int64_t>(start, 0), hi = std::min<int64_t>(start + len, limit);
    return {static_cast<int>(lo), static_cast<int>(std::max(lo, hi))};
}

// floor(n / d) and its remainder for d > 0, as a stepping counter.
struct Stepper {
    int64_t q, r, d;
    Stepper(int64_t n, int64_t den) : q(n / den), r(n % den), d(den) {
        if (r < 0) r += d, --q;
    }
    void Add(const Stepper& step) {
        q += step.q;
        r += step.r;
        if (r >= d) r -= d, ++q;
    }
};

}  // namespace

Surface::Surface() : pixels_(static_cast<size_t>(kWidth) * kHeight, kAlpha) {}

// Texels of 0 between two runs of a row: fewer than this and the runs are
// drawn as one.
constexpr int kShortGap = 16;
// Rows at least this wide are drawn run by run.
constexpr int kWideRows = 64;

void Picture::FindRuns() {
    Runs.clear();
    RowRuns.clear();
    GreyCoverage = !Pixels.empty() && std::all_of(Pixels.begin(), Pixels.end(), [](Colour c) {
        return c == (c & 255) * 0x01010101u;
    });
    if (Width <= 0 || Height <= 0 || Width > UINT16_MAX || Pixels.size() < static_cast<size_t>(Width) * Height)
        return;
    RowRuns.reserve(static_cast<size_t>(Height) + 1);
    for (int y = 0; y < Height; ++y) {
        RowRuns.push_back(static_cast<uint32_t>(Runs.size()));
        const Colour* line = Pixels.data() + static_cast<size_t>(y) * Width;
        for (int x = 0; x < Width;) {
            if (line[x] == 0) {
                ++x;
                continue;
            }
            const int start = x;
            bool opaque = true;
            for (; x < Width && line[x] != 0; ++x) opaque &= (line[x] >> 24) == 255;
            // A short gap costs less to draw over than a second call.
            const Run run{static_cast<uint16_t>(start), static_cast<uint16_t>(x), opaque};
            if (Runs.size() > RowRuns.back() && start - Runs.back().end < kShortGap)
                Runs.back() = {Runs.back().start, run.end, false};
            else
                Runs.push_back(run);
        }
    }
    RowRuns.push_back(static_cast<uint32_t>(Runs.size()));
}

void Surface::ClearFrame() {
#if defined(__SSE2__)
    sse2::Fill(pixels_.data(), pixels_.size(), kAlpha);
#else
    std::fill(pixels_.begin(), pixels_.end(), kAlpha);
#endif
}

void Surface::ClearFrameUnder(const Picture& pic, int x, int y) {
    const int pw = pic.PatternWidth, ph = pic.PatternHeight;
    // A pattern larger than its picture is cut and keeps its scale: leave
    // that rare case to the two plain steps.
    if (!Drawable(pic) || pw <= 0 || ph <= 0 || pw > pic.Width || ph > pic.Height) {
        ClearFrame();
        DrawPattern(pic, x, y, 0, kCopy);
        return;
    }
    const Range rx = Clip(x, pw, kWidth), ry = Clip(y, ph, kHeight);
    const int covered = rx.Empty() ? 0 : rx.hi - rx.lo;
    for (int py = 0; py < kHeight; ++py) {
        Colour* row = &pixels_[static_cast<size_t>(py) * kWidth];
        if (py < ry.lo || py >= ry.hi || covered == 0) {
            std::fill(row, row + kWidth, kAlpha);
            continue;
        }
        std::fill(row, row + rx.lo, kAlpha);
        std::fill(row + rx.hi, row + kWidth, kAlpha);
    }
    DrawPattern(pic, x, y, 0, kCopy);
}

void Surface::FillRectangle(int x, int y, int w, int h, Colour colour, int effect) {
    const SpanFn span = PickSpan(effect, kWhite);
    const Range rx = Clip(x, w, kWidth), ry = Clip(y, h, kHeight);
    if (!span || rx.Empty() || ry.Empty()) return;
    Colour row[kWidth];
    std::fill(row, row + (rx.hi - rx.lo), colour);
    span(&pixels_[static_cast<size_t>(ry.lo) * kWidth + rx.lo], row, 0, rx.hi - rx.lo, ry.hi - ry.lo, 0);
}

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
        if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) span(&pixels_[y * kWidth + x], &colour, 0, 1, 1, 0);
        if (x == x2 && y == y2) break;
        // Both coordinates only ever move one way: once past an edge, done.
        if ((sx > 0 && x >= kWidth) || (sx < 0 && x < 0) || (sy > 0 && y >= kHeight) || (sy < 0 && y < 0)) break;
        const int64_t e2 = 2 * err;
        if (e2 >= dy) err += dy, x += sx;
        if (e2 <= dx) err += dx, y += sy;
    }
}

void Surface::DrawRegion(const Picture& pic, int sx, int sy, int sw, int sh, int x, int y, int dw, int dh,
                         Colour tint, int effect) {
    // Stretched drawing gathers its texels anyway, and tinting a grey texel
    // through the table on the way gives the same colour as the span's own
    // tint, for less work per texel.
    const bool stretched = dw != sw || dh != sh;
    const Colour* tinted =
        stretched && pic.GreyCoverage && (tint & kWhite) != kWhite ? TintedCoverage(tint) : nullptr;
    const Spans spans = PickSpans(effect, tinted ? kWhite : tint);
    if (!spans || !Drawable(pic) || dw <= 0 || dh <= 0) return;
    // Cutting the source keeps the scale of the part that remains.
    const Range cx = Clip(sx, sw, pic.Width), cy = Clip(sy, sh, pic.Height);
    if (cx.Empty() || cy.Empty()) return;
    if (cx.lo != sx || cx.hi - cx.lo != sw || cy.lo != sy || cy.hi - cy.lo != sh) {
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
    const bool useRuns = SkipsZero(effect) && pic.HasRuns();
    if (!stretched) {
        const int left = sx + (rx.lo - x);
        // On narrow pictures, such as tiles, a row costs less drawn whole
        // than looked up.
        if (!useRuns || n < kWideRows) {
            spans.any(&pixels_[static_cast<size_t>(ry.lo) * kWidth + rx.lo],
                      src + static_cast<size_t>(sy + ry.lo - y) * pic.Width + left, pic.Width, n, ry.hi - ry.lo, tint);
            return;
        }
        for (int py = ry.lo; py < ry.hi; ++py) {
            const int line = sy + py - y;
            Colour* d = &pixels_[static_cast<size_t>(py) * kWidth + rx.lo];
            const Colour* s = src + static_cast<size_t>(line) * pic.Width;
            ForEachRun(pic, true, line, left, left + n, [&](int lo, int hi, bool opaque) {
                (opaque ? spans.opaque : spans.any)(d + (lo - left), s + lo, 0, hi - lo, 1, tint);
            });
        }
        return;
    }
    // Source column of each surface column, and source row of each surface
    // row, stepped rather than divided: floor((i + offset) * sw / dw).
    int columns[kWidth];
    {
        Stepper column(int64_t{rx.lo - x} * sw, dw);
        const Stepper step(sw, dw);
        for (int i = 0; i < n; ++i, column.Add(step)) columns[i] = sx + static_cast<int>(column.q);
    }
    Stepper line(int64_t{ry.lo - y} * sh, dh);
    const Stepper lineStep(sh, dh);
    Colour row[kWidth];
    for (int py = ry.lo; py < ry.hi; ++py, line.Add(lineStep)) {
        const int ly = sy + static_cast<int>(line.q);
        const Colour* texels = src + static_cast<size_t>(ly) * pic.Width;
        Colour* d = &pixels_[static_cast<size_t>(py) * kWidth + rx.lo];
        ForEachRun(pic, useRuns, ly, columns[0], columns[n - 1] + 1, [&](int lo, int hi, bool opaque) {
            // The surface columns sampling texels [lo, hi): columns rise.
            const int i0 = useRuns ? static_cast<int>(std::lower_bound(columns, columns + n, lo) - columns) : 0;
            const int i1 = useRuns ? static_cast<int>(std::lower_bound(columns + i0, columns + n, hi) - columns) : n;
            if (i0 >= i1) return;
            if (tinted)
                for (int i = i0; i < i1; ++i) row[i] = tinted[texels[columns[i]] >> 24];
            else
                for (int i = i0; i < i1; ++i) row[i] = texels[columns[i]];
            (opaque ? spans.opaque : spans.any)(d + i0, row + i0, 0, i1 - i0, 1, tint);
        });
    }
}

void Surface::DrawPattern(const Picture& pic, int x, int y, int, int effect) {
    DrawRegion(pic, 0, 0, pic.PatternWidth, pic.PatternHeight, x, y, pic.PatternWidth, pic.PatternHeight, kWhite,
               effect);
}

void Surface::DrawPatternTinted(const Picture& pic, int x, int y, Colour tint, int, int effect) {
    DrawRegion(pic, 0, 0, pic.PatternWidth, pic.PatternHeight, x, y, pic.PatternWidth, pic.PatternHeight, tint,
               effect);
}

void Surface::DrawPatternScaled(const Picture& pic, int x, int y, int scale, Colour tint, int, int effect) {
    if (scale <= 0) return;
    const int64_t w = int64_t{pic.PatternWidth} * scale / 256, h = int64_t{pic.PatternHeight} * scale / 256;
    DrawRegion(pic, 0, 0, pic.PatternWidth, pic.PatternHeight, x, y, static_cast<int>(std::min<int64_t>(w, 1 << 30)),
               static_cast<int>(std::min<int64_t>(h, 1 << 30)), tint, effect);
}

void Surface::DrawPatternRotated(const Picture& pic, int x, int y, int angle, int scale, Colour tint, int,
                                 int effect) {
    const SpanFn span = PickSpan(effect, tint);
    const int pw = pic.PatternWidth, ph = pic.PatternHeight;
    if (!span || !Drawable(pic) || scale <= 0 || pw <= 0 || ph <= 0 || pw > pic.Width || ph > pic.Height ||
        pw > 8192 || ph > 8192)  // the loaders' limit, which keeps the sums below in 64 bits
        return;
    // Exact at the quarter turns: cos and sin round to 0 and +-1 there.
    const double theta = (angle & 255) * (2.0 * std::numbers::pi / 256.0);
    const int64_t c = std::llround(std::cos(theta) * 65536), s = std::llround(std::sin(theta) * 65536);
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
    const Stepper stepU(256 * c, den), stepV(-256 * s, den);
    Colour row[kWidth];
    for (int py = ry.lo; py < ry.hi; ++py) {
        const int64_t dy2 = 2 * int64_t{py} + 1 - 2 * int64_t{y};
        const int64_t u0 = (dy2 * s - (2 * int64_t{x} - 1) * c) * 128 + int64_t{pw} * 32768 * scale;
        const int64_t v0 = (dy2 * c + (2 * int64_t{x} - 1) * s) * 128 + int64_t{ph} * 32768 * scale;
        // Where this row crosses the pattern, worked out roughly and widened
        // by a pixel each way; the exact test below decides.
        double lo = rx.lo, hi = rx.hi - 1;
        auto within = [&](int64_t n0, int64_t step, int64_t limit) {
            if (step == 0) {
                if (n0 < 0 || n0 >= limit) hi = lo - 1;
                return;
            }
            double a = -static_cast<double>(n0) / step, b = static_cast<double>(limit - n0) / step;
            if (a > b) std::swap(a, b);
            lo = std::max(lo, std::floor(a) - 1);
            hi = std::min(hi, std::ceil(b) + 1);
        };
        within(u0, 256 * c, int64_t{pw} * den);
        within(v0, -256 * s, int64_t{ph} * den);
        if (lo > hi) continue;
        const int start = static_cast<int>(lo), end = static_cast<int>(hi) + 1;
        Stepper u(u0 + 256 * c * start, den), v(v0 - 256 * s * start, den);
        int first = -1, count = 0;
        for (int px = start; px < end; ++px, u.Add(stepU), v.Add(stepV)) {
            if (u.q < 0 || u.q >= pw || v.q < 0 || v.q >= ph) {
                if (count) break;  // u and v are linear in px: the inside is one run
                continue;
            }
            if (!count) first = px;
            row[count++] = pic.Pixels[static_cast<size_t>(v.q) * pic.Width + u.q];
        }
        if (count) span(&pixels_[static_cast<size_t>(py) * kWidth + first], row, 0, count, 1, tint);
    }
}

}  // namespace vx
