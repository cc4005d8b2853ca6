#include "render/present_scale.h"

#include <algorithm>
#include <cstring>

#if VX_SCALER_SSE2
#include <emmintrin.h>
#endif

#include "render/present_scale_simd.h"

namespace vx {
namespace {

using scale_kernels::kOpaque;
using scale_kernels::kPair;
using scale_kernels::Lerp;

// Into the window's byte order, opaque. A template rather than a flag so
// that each row loop compiles to straight vector code.
template <bool Swap>
inline uint32_t Finish(uint32_t p) {
    if constexpr (Swap) p = ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
    return p | kOpaque;
}

// The rounded mean of four pixels, each channel apart.
inline uint32_t Mean4(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    uint32_t rb = ((a & kPair) + (b & kPair) + (c & kPair) + (d & kPair) + 0x00020002) >> 2;
    uint32_t ga = (((a >> 8) & kPair) + ((b >> 8) & kPair) + ((c >> 8) & kPair) + ((d >> 8) & kPair) + 0x00020002) >> 2;
    return (rb & kPair) | ((ga & kPair) << 8);
}

void FillBars(const PixelTarget& dst, const Rect& r) {
    for (int y = 0; y < dst.height; ++y) {
        uint32_t* row = dst.pixels + static_cast<size_t>(y) * dst.pitchPixels;
        if (y < r.y || y >= r.y + r.h || r.w <= 0) {
            std::fill(row, row + dst.width, kOpaque);
            continue;
        }
        std::fill(row, row + r.x, kOpaque);
        std::fill(row + r.x + r.w, row + dst.width, kOpaque);
    }
}

// Where each of `n` target samples falls among `size` source samples, with
// the centres of both lined up: the source index and the weight (0..255)
// of the one after it.
void SampleMap(int n, int size, std::vector<int>& index, std::vector<int>& weight) {
    index.resize(n);
    weight.resize(n);
    for (int i = 0; i < n; ++i) {
        // 16.16 fixed point: (i + 0.5) * size / n - 0.5
        int64_t pos = ((2 * static_cast<int64_t>(i) + 1) * size << 16) / (2 * static_cast<int64_t>(n)) - 32768;
        if (pos < 0) pos = 0;
        int at = static_cast<int>(pos >> 16);
        int w = static_cast<int>((pos >> 8) & 0xFF);
        if (at >= size - 1) {
            at = size - 1;
            w = 0;
        }
        index[i] = at;
        weight[i] = w;
    }
}

using Span = PresentScaler::Span;

// The two window sizes write every row whole: loops of a fixed length,
// which the compiler vectorises.
template <bool Swap>
void CopyRows(const Colour* __restrict src, const PixelTarget& dst, const Rect& r) {
    for (int y = 0; y < Surface::kHeight; ++y) {
        const Colour* __restrict in = src + static_cast<size_t>(y) * Surface::kWidth;
        uint32_t* __restrict out = dst.pixels + static_cast<size_t>(r.y + y) * dst.pitchPixels + r.x;
        for (int x = 0; x < Surface::kWidth; ++x) out[x] = Finish<Swap>(in[x]);
    }
}

template <bool Swap>
void HalveRows(const Colour* __restrict src, const PixelTarget& dst, const Rect& r) {
    for (int y = 0; y < r.h; ++y) {
        const Colour* __restrict in0 = src + static_cast<size_t>(2 * y) * Surface::kWidth;
        const Colour* __restrict in1 = in0 + Surface::kWidth;
        uint32_t* __restrict out = dst.pixels + static_cast<size_t>(r.y + y) * dst.pitchPixels + r.x;
        for (int x = 0; x < r.w; ++x)
            out[x] = Finish<Swap>(Mean4(in0[2 * x], in0[2 * x + 1], in1[2 * x], in1[2 * x + 1]));
    }
}

// Where a row differs from the one shown before, as [first, last), with the
// shown row brought up to date. A sprite moving on a row leaves most of it
// alike at both ends, so each end is walked in from outside, several pixels
// a step, and only what lies between is copied.
Span TakeDifference(const Colour* now, Colour* before, int n) {
    // Most rows are alike throughout, which the C library tells fastest.
    if (std::memcmp(now, before, static_cast<size_t>(n) * sizeof(Colour)) == 0) return {};
    int first = 0;
#if VX_SCALER_SSE2
    auto same8 = [&](int x) {
        const __m128i* a = reinterpret_cast<const __m128i*>(now + x);
        const __m128i* b = reinterpret_cast<const __m128i*>(before + x);
        const __m128i eq = _mm_and_si128(_mm_cmpeq_epi32(_mm_loadu_si128(a), _mm_loadu_si128(b)),
                                         _mm_cmpeq_epi32(_mm_loadu_si128(a + 1), _mm_loadu_si128(b + 1)));
        return _mm_movemask_epi8(eq) == 0xFFFF;
    };
    while (first + 8 <= n && same8(first)) first += 8;
#endif
    while (first < n && now[first] == before[first]) ++first;
    if (first == n) return {};
    int last = n;
#if VX_SCALER_SSE2
    while (last - 8 > first && same8(last - 8)) last -= 8;
#endif
    while (now[last - 1] == before[last - 1]) --last;  // stops at `first` at the latest
    std::memcpy(before + first, now + first, static_cast<size_t>(last - first) * sizeof(Colour));
    return {first, last};
}

Span Union(Span a, Span b) {
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    return {std::min(a.first, b.first), std::max(a.last, b.last)};
}

}  // namespace

void PresentScaler::Scale(const Surface& s, const PixelTarget& dst) { ScaleChanges(s, dst, false); }

void PresentScaler::LimitSimd(ScalerSimd widest) {
    limit_ = widest;
    prepared_ = {};  // the tables depend on the level; the pixels shown do not
}

void PresentScaler::ScaleChanges(const Surface& s, const PixelTarget& dst, bool kept) {
    written_.clear();
    if (!dst.pixels || dst.width <= 0 || dst.height <= 0) return;
    const Rect r = LetterboxRect(dst.width, dst.height);
    constexpr int sw = Surface::kWidth, sh = Surface::kHeight;
    const bool swap = dst.swapRedBlue;
    const bool copy = r.w == sw && r.h == sh, halve = r.w * 2 == sw && r.h * 2 == sh;
    // At the two window sizes comparing with the last picture costs more
    // than writing the whole of it anew.
    if (copy || halve || r.w <= 0 || r.h <= 0) {
        shown_.clear();
        FillBars(dst, r);
        if (copy) swap ? CopyRows<true>(s.Pixels(), dst, r) : CopyRows<false>(s.Pixels(), dst, r);
        if (halve) swap ? HalveRows<true>(s.Pixels(), dst, r) : HalveRows<false>(s.Pixels(), dst, r);
        written_.push_back({0, 0, dst.width, dst.height});
        return;
    }
    const bool full = !kept || !(r == shownRect_) || swap != shownSwap_ || shown_.empty();
    if (full) FillBars(dst, r);
    // What of each source row differs from the picture last shown.
    if (shown_.size() != static_cast<size_t>(sw) * sh) shown_.assign(static_cast<size_t>(sw) * sh, 0);
    changed_.resize(sh);
    for (int sy = 0; sy < sh; ++sy) {
        const Colour* now = s.Pixels() + static_cast<size_t>(sy) * sw;
        Colour* before = shown_.data() + static_cast<size_t>(sy) * sw;
        if (full) std::memcpy(before, now, sw * sizeof(Colour));
        changed_[sy] = full ? Span{0, sw} : TakeDifference(now, before, sw);
    }
    shownRect_ = r;
    shownSwap_ = swap;

    // The target columns made from changed source pixels, row by row:
    // target column x reads source columns col_[x] and col_[x] + 1.
    if (!(r == prepared_)) PrepareBilinear(r);
    want_.resize(r.h);
    for (int y = 0; y < r.h; ++y) {
        Span src = changed_[row_[y]], out;
        if (rowWeight_[y] != 0) src = Union(src, changed_[row_[y] + 1]);
        if (!src.Empty()) {
            out.first = static_cast<int>(std::lower_bound(col_.begin(), col_.end(), src.first - 1) - col_.begin());
            out.last = static_cast<int>(std::lower_bound(col_.begin(), col_.end(), src.last) - col_.begin());
        }
        want_[y] = out;
        if (out.Empty() || full) continue;  // a full picture is put on screen whole
        // Rows in a band of up to 16 share one rectangle to put on screen.
        Rect* band = written_.empty() ? nullptr : &written_.back();
        if (band && band->y + band->h == r.y + y && band->h < 16) {
            const int left = std::min(band->x, r.x + out.first);
            const int right = std::max(band->x + band->w, r.x + out.last);
            *band = {left, band->y, right - left, band->h + 1};
        } else {
            written_.push_back({r.x + out.first, r.y + y, out.last - out.first, 1});
        }
    }
    if (full) written_.assign(1, {0, 0, dst.width, dst.height});
    swap ? Bilinear<true>(s, dst, r) : Bilinear<false>(s, dst, r);
}

void PresentScaler::PrepareBilinear(const Rect& r) {
    simd_ = std::min(limit_, ProcessorScalerSimd());
    SampleMap(r.w, Surface::kWidth, col_, colWeight_);
    SampleMap(r.h, Surface::kHeight, row_, rowWeight_);
    // Each column reads the pair (col, col + 1); the last column would read
    // past the row, so it reads (col - 1, col) with all the weight on the
    // second instead: the same pixel.
    for (int x = 0; x < r.w; ++x)
        if (col_[x] >= Surface::kWidth - 1) {
            col_[x] = Surface::kWidth - 2;
            colWeight_[x] = 256;
        }
    colWeights_.resize(static_cast<size_t>(r.w) * 8);
    for (int x = 0; x < r.w; ++x)
        for (int lane = 0; lane < 8; ++lane)
            colWeights_[x * 8 + lane] = static_cast<int16_t>(lane < 4 ? 256 - colWeight_[x] : colWeight_[x]);
    PrepareGroups(r.w);
    for (auto& row : scaledRows_) row.assign(r.w, 0);
    prepared_ = r;
}

void PresentScaler::PrepareGroups(int width) {
    constexpr int last = Surface::kWidth - 1;
    const int groups = width / 4;
    const size_t plane = static_cast<size_t>(groups) * 16;
    groupBase_.resize(groups);
    groupShuffle_.resize(4 * plane);
    groupWeight_.resize(plane);
    groupsFit_ = simd_ >= ScalerSimd::Ssse3;
    for (int g = 0; g < groups && groupsFit_; ++g) {
        const int base = std::min(col_[4 * g], last - 3);
        groupBase_[g] = base;
        for (int k = 0; k < 4; ++k) {
            const int x = 4 * g + k;
            // The last column reads one pixel; here that is both neighbours
            // with no weight, which keeps the load inside the row.
            const bool end = colWeight_[x] == 256;
            const int left = col_[x] + (end ? 1 : 0) - base, right = std::min(col_[x] + 1, last) - base;
            if (left < 0 || right > 3) groupsFit_ = false;
            for (int c = 0; c < 4; ++c) {
                uint8_t* m = &groupShuffle_[static_cast<size_t>(g) * 16 + 4 * k + c];
                const int swapped = c == 3 ? 3 : 2 - c;
                m[0] = static_cast<uint8_t>(4 * left + c);
                m[plane] = static_cast<uint8_t>(4 * right + c);
                m[2 * plane] = static_cast<uint8_t>(4 * left + swapped);
                m[3 * plane] = static_cast<uint8_t>(4 * right + swapped);
                // Pixels 0 and 1 of the group come out of the bytes' low half, 2 and 3 of the high one.
                const size_t lane = (k < 2 ? 0 : plane / 2) + static_cast<size_t>(g) * 8 + 4 * (k & 1) + c;
                groupWeight_[lane] = static_cast<int16_t>((end ? 0 : colWeight_[x]) * 128);
            }
        }
    }
}

// Target columns [first, last) of one source row scaled across: out[x] =
// line[col] + (line[col + 1] - line[col]) * weight / 256 in every channel,
// in the window's byte order, opaque.
template <bool Swap>
void PresentScaler::ScaleRowAcross(const Colour* line, uint32_t* out, int first, int last) const {
    const int* cols = col_.data();
    int x = first;
    if (groupsFit_) {
        for (; x < last && (x & 3) != 0; ++x) out[x] = Finish<Swap>(Lerp(line[cols[x]], line[cols[x] + 1], colWeight_[x]));
        const int end = std::min(last, static_cast<int>(groupBase_.size()) * 4) & ~3;
        if (x < end) {
            const size_t plane = groupBase_.size() * 16;
            const uint8_t* shuffles = groupShuffle_.data() + (Swap ? 2 * plane : 0);
            const scale_kernels::Groups groups{groupBase_.data(), shuffles, shuffles + plane, groupWeight_.data(),
                                               groupWeight_.data() + plane / 2};
            scale_kernels::ShuffleGroups(line, out, groups, x / 4, end / 4, simd_);
            x = end;
        }
    }
#if VX_SCALER_SSE2
    if (simd_ >= ScalerSimd::Sse2) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i opaque = _mm_set1_epi32(static_cast<int>(kOpaque));
        const int16_t* weights = colWeights_.data();
        // The pair of neighbours is one 8-byte load; its 16-bit lanes are
        // weighted and the two halves added.
        auto one = [&](int x) {
            __m128i ab = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(line + cols[x])), zero);
            __m128i p = _mm_mullo_epi16(ab, _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights + 8 * x)));
            return _mm_add_epi16(p, _mm_srli_si128(p, 8));  // the low four lanes hold the pixel, times 256
        };
        for (; x + 4 <= last; x += 4) {
            __m128i lo = _mm_srli_epi16(_mm_unpacklo_epi64(one(x), one(x + 1)), 8);
            __m128i hi = _mm_srli_epi16(_mm_unpacklo_epi64(one(x + 2), one(x + 3)), 8);
            if constexpr (Swap) {
                lo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(lo, _MM_SHUFFLE(3, 0, 1, 2)), _MM_SHUFFLE(3, 0, 1, 2));
                hi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(hi, _MM_SHUFFLE(3, 0, 1, 2)), _MM_SHUFFLE(3, 0, 1, 2));
            }
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_or_si128(_mm_packus_epi16(lo, hi), opaque));
        }
    }
#endif
    for (; x < last; ++x) out[x] = Finish<Swap>(Lerp(line[cols[x]], line[cols[x] + 1], colWeight_[x]));
}

// Across first, then down: each source row is scaled across once (into one
// of two rows kept from the previous target row), and every target row is
// a straight mix of two such rows, which vectorises without gathers. A kept
// row serves only the same columns.
template <bool Swap>
const uint32_t* PresentScaler::ScaledRow(const Surface& s, int sy, Span cols) {
    for (int i = 0; i < 2; ++i)
        if (scaledRowOf_[i] == sy && scaledCols_[i].first == cols.first && scaledCols_[i].last == cols.last)
            return scaledRows_[i].data();
    // Replace the row the current target row does not also need.
    const int slot = scaledRowOf_[0] == sy - 1 ? 1 : 0;
    ScaleRowAcross<Swap>(s.Pixels() + static_cast<size_t>(sy) * Surface::kWidth, scaledRows_[slot].data(),
                         cols.first, cols.last);
    scaledRowOf_[slot] = sy;
    scaledCols_[slot] = cols;
    return scaledRows_[slot].data();
}

template <bool Swap>
void PresentScaler::Bilinear(const Surface& s, const PixelTarget& dst, const Rect& r) {
    // The picture (and maybe the byte order) is new: nothing kept is valid.
    scaledRowOf_[0] = scaledRowOf_[1] = -1;
    for (int y = 0; y < r.h; ++y) {
        const Span cols = want_[y];
        if (cols.Empty()) continue;
        const int sy = row_[y], wy = rowWeight_[y];
        uint32_t* out = dst.pixels + static_cast<size_t>(r.y + y) * dst.pitchPixels + r.x;
        const uint32_t* a = ScaledRow<Swap>(s, sy, cols);
        if (wy == 0) {
            std::copy(a + cols.first, a + cols.last, out + cols.first);
            continue;
        }
        const uint32_t* b = ScaledRow<Swap>(s, sy + 1, cols);
        scale_kernels::MixRows(a + cols.first, b + cols.first, out + cols.first, cols.last - cols.first, wy, simd_);
    }
#if VX_SCALER_SSE2
    _mm_sfence();  // the streamed pixels are in memory before the window system reads them
#endif
}

}  // namespace vx
