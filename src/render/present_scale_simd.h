// The scaler's row loops that come in one variant per instruction set, the
// widest the processor has chosen while running. Only the scaler uses them.
#pragma once

#include <cstdint>

#include "render/present_scale.h"

namespace vx::scale_kernels {

constexpr uint32_t kPair = 0x00FF00FF;  // two channels of a pixel, 16 bits apart
constexpr uint32_t kOpaque = 0xFF000000;

// a + (b - a) * w / 256 in each channel, two channels per multiply: a
// channel times at most 256 stays below 65536, so the lanes never meet.
// Every vector variant rounds down exactly as this does.
inline uint32_t Lerp(uint32_t a, uint32_t b, uint32_t w) {
    const uint32_t v = 256 - w;
    uint32_t rb = ((a & kPair) * v + (b & kPair) * w) >> 8;
    uint32_t ga = (((a >> 8) & kPair) * v + ((b >> 8) & kPair) * w) >> 8;
    return (rb & kPair) | ((ga & kPair) << 8);
}

// The tables of groups of four target pixels, each table the groups one
// after another: the first source column a group reads, the byte shuffles
// that take each pixel's left and right neighbour from the 16 bytes read
// there, and the weights of the right ones times 128 (16-bit lanes, for
// the group's first two pixels and its last two apart).
struct Groups {
    const int* base;
    const uint8_t *left, *right;         // 16 bytes a group
    const int16_t *weightLo, *weightHi;  // 8 lanes a group
};

// Groups [g0, g1) into out[4 * g0, 4 * g1). Needs at least SSSE3.
void ShuffleGroups(const Colour* line, uint32_t* out, const Groups& groups, int g0, int g1, ScalerSimd simd);

// out = a + (b - a) * w / 256 for two rows already in the window's order,
// 0 < w < 256. `out` is the window's: its whole cache lines are written
// around the cache.
void MixRows(const uint32_t* a, const uint32_t* b, uint32_t* out, int n, int w, ScalerSimd simd);

}  // namespace vx::scale_kernels
