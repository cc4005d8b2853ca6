#include "platform/present_scale.h"

#include <algorithm>

namespace vx {
namespace {

constexpr uint32_t kPair = 0x00FF00FF;  // two channels of a pixel, 16 bits apart
constexpr uint32_t kOpaque = 0xFF000000;

// Into the window's byte order, opaque. A template rather than a flag so
// that each row loop compiles to straight vector code.
template <bool Swap>
inline uint32_t Finish(uint32_t p) {
    if constexpr (Swap) p = ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
    return p | kOpaque;
}

// a + (b - a) * w / 256 in each channel, two channels per multiply: a
// channel times at most 256 stays below 65536, so the lanes never meet.
inline uint32_t Lerp(uint32_t a, uint32_t b, uint32_t w) {
    const uint32_t v = 256 - w;
    uint32_t rb = ((a & kPair) * v + (b & kPair) * w) >> 8;
    uint32_t ga = (((a >> 8) & kPair) * v + ((b >> 8) & kPair) * w) >> 8;
    return (rb & kPair) | ((ga & kPair) << 8);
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

}  // namespace

void PresentScaler::Scale(const Surface& s, const PixelTarget& dst) {
    if (!dst.pixels || dst.width <= 0 || dst.height <= 0) return;
    const Rect r = LetterboxRect(dst.width, dst.height);
    FillBars(dst, r);
    if (r.w <= 0 || r.h <= 0) return;
    constexpr int sw = Surface::kWidth, sh = Surface::kHeight;
    const bool swap = dst.swapRedBlue;
    if (r.w == sw && r.h == sh) {
        swap ? CopyRows<true>(s.Pixels(), dst, r) : CopyRows<false>(s.Pixels(), dst, r);
    } else if (r.w * 2 == sw && r.h * 2 == sh) {
        swap ? HalveRows<true>(s.Pixels(), dst, r) : HalveRows<false>(s.Pixels(), dst, r);
    } else {
        if (!(r == prepared_)) PrepareBilinear(r);
        swap ? Bilinear<true>(s, dst, r) : Bilinear<false>(s, dst, r);
    }
}

void PresentScaler::PrepareBilinear(const Rect& r) {
    SampleMap(r.w, Surface::kWidth, col_, colWeight_);
    SampleMap(r.h, Surface::kHeight, row_, rowWeight_);
    blended_.resize(Surface::kWidth);
    prepared_ = r;
}

template <bool Swap>
void PresentScaler::Bilinear(const Surface& s, const PixelTarget& dst, const Rect& r) {
    constexpr int sw = Surface::kWidth;
    const Colour* src = s.Pixels();
    int blendedRow = -1, blendedWeight = -1;
    for (int y = 0; y < r.h; ++y) {
        const int sy = row_[y], wy = rowWeight_[y];
        const Colour* line = src + static_cast<size_t>(sy) * sw;
        if (wy != 0) {
            // Mix the two source rows once per distinct pair, not per pixel.
            if (sy != blendedRow || wy != blendedWeight) {
                const Colour* __restrict a = line;
                const Colour* __restrict b = line + sw;
                uint32_t* __restrict mixed = blended_.data();
                for (int x = 0; x < sw; ++x) mixed[x] = Lerp(a[x], b[x], wy);
                blendedRow = sy;
                blendedWeight = wy;
            }
            line = blended_.data();
        }
        uint32_t* __restrict out = dst.pixels + static_cast<size_t>(r.y + y) * dst.pitchPixels + r.x;
        const int* cols = col_.data();
        const int* weights = colWeight_.data();
        for (int x = 0; x < r.w; ++x) {
            const int sx = cols[x];
            const uint32_t a = line[sx];
            const uint32_t b = line[sx + (sx < sw - 1)];
            out[x] = Finish<Swap>(Lerp(a, b, weights[x]));
        }
    }
}

}  // namespace vx
