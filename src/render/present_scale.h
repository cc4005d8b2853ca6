// Putting the finished 800x600 surface into a window's own pixels without a
// GPU: the letterbox, the black bars, and a linear-filtered scale to any
// size. Pure C++ so that every size can be checked pixel by pixel.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#define VX_SCALER_SSE2 1
#else
#define VX_SCALER_SSE2 0
#endif
// Byte shuffles and 256-bit vectors where the processor has them, chosen
// while running.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VX_SCALER_SSSE3 1
#define VX_SCALER_AVX2 1
#else
#define VX_SCALER_SSSE3 0
#define VX_SCALER_AVX2 0
#endif

#include "render/graph_device.h"
#include "render/surface.h"

namespace vx {

// 32-bit pixels of a window, row by row.
struct PixelTarget {
    uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    int pitchPixels = 0;  // distance between rows, in pixels
    // The window keeps blue in the lowest byte (X11's usual XRGB) where
    // the surface keeps red there.
    bool swapRedBlue = false;
};

// The vector instructions the scaler's row loops may use, narrowest first.
// Every level gives the very same pixels; the wider ones only take less time.
enum class ScalerSimd { Plain, Sse2, Ssse3, Avx2 };
// The widest this build on this processor can use.
ScalerSimd ProcessorScalerSimd();

// Scales `s` into the letterbox of `dst` and paints the bars black. The
// fourth byte of every pixel written is 255. Sizes that come up all the
// time have exact short cuts: 800x600 is a copy and 400x300 the average of
// each 2x2 block (which is what linear filtering gives at half size).
class PresentScaler {
public:
    void Scale(const Surface& s, const PixelTarget& dst);

    // The same, but when `kept` says that `dst` still shows what the last
    // call put there (same window pixels, size and byte order), only the
    // pixels made from source pixels that changed since are written: most
    // frames of the menus and of a game change a small part of the picture,
    // and scaling up to a whole screen costs most of a frame's time.
    void ScaleChanges(const Surface& s, const PixelTarget& dst, bool kept);
    // Uses no wider instructions than `widest` (the processor's limit still
    // applies), so that one machine can check every level against another.
    void LimitSimd(ScalerSimd widest);
    // The window rectangles the last call wrote, to put only those on screen.
    const std::vector<Rect>& Written() const { return written_; }

    struct Span {
        int first = 0, last = 0;  // columns [first, last)
        bool Empty() const { return first >= last; }
    };

private:
    void PrepareBilinear(const Rect& r);
    void PrepareGroups(int width);
    template <bool Swap>
    void Bilinear(const Surface& s, const PixelTarget& dst, const Rect& r);
    template <bool Swap>
    const uint32_t* ScaledRow(const Surface& s, int sy, Span cols);
    template <bool Swap>
    void ScaleRowAcross(const Colour* line, uint32_t* out, int first, int last) const;

    // Source column (and its weight towards the next one, 0..256) of every
    // target column, and likewise for rows; rebuilt when the size changes.
    std::vector<int> col_, colWeight_, row_, rowWeight_;
    // Per column eight 16-bit lanes: four of 256 - weight, four of weight.
    std::vector<int16_t> colWeights_;
    // Where every four target columns read at most four neighbouring source
    // pixels (a picture made larger by a third or more), each group of four
    // is one load and a byte shuffle: per group the first source column
    // read, the shuffles giving the left and the right neighbours (in both
    // byte orders) and the weights of the right ones (times 128, per lane).
    // Each table is a run of planes, the groups one after another in each,
    // so that neighbouring groups make one wider load.
    bool groupsFit_ = false;
    std::vector<int> groupBase_;
    std::vector<uint8_t> groupShuffle_;  // planes of 16 bytes a group: left, right, then both with red and blue swapped
    std::vector<int16_t> groupWeight_;   // planes of 8 lanes a group: pixels 0 and 1, then 2 and 3
    // Two source rows scaled across, and which source rows they are (-1: none).
    std::array<std::vector<uint32_t>, 2> scaledRows_;
    std::array<int, 2> scaledRowOf_{-1, -1};
    std::array<Span, 2> scaledCols_{};
    // The picture last shown, where and how, and this call's bookkeeping.
    std::vector<Colour> shown_;
    Rect shownRect_{};
    bool shownSwap_ = false;
    std::vector<Span> changed_, want_;  // per source row; per target row
    std::vector<Rect> written_;
    Rect prepared_{};
    ScalerSimd limit_ = ScalerSimd::Avx2, simd_ = ScalerSimd::Plain;  // simd_: what PrepareBilinear chose
};

}  // namespace vx
