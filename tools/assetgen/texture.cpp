/*
 * Makes repeatable textures from seeds: noise blends hashed lattice corners over octaves of
 * halving size and weight, while stars are random draws painted straight onto the canvas.
 */
#include "texture.h"

#include <algorithm>
#include <cmath>

#include "rng.h"

namespace vx::assetgen {

double ValueNoise::Lattice(int x, int y) const {
    // Unsigned arithmetic wraps, so negative coordinates hash as well as positive ones.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed_ * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}

double ValueNoise::At(double x, double y, double cell, int octaves) const {
    double sum = 0, weight = 0, amp = 1;
    for (int o = 0; o < octaves; ++o) {
        double fx = x / cell, fy = y / cell;
        // Floor, not truncation, keeps tx and ty in 0..1 left of and above zero.
        int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
        double tx = fx - ix, ty = fy - iy;
        tx = tx * tx * (3 - 2 * tx);
        ty = ty * ty * (3 - 2 * ty);
        // Each octave reads lattice rows 1000 further down, so it does not repeat the pattern of
        // the one before.
        double a = Lattice(ix, iy + o * 1000), b = Lattice(ix + 1, iy + o * 1000);
        double c = Lattice(ix, iy + 1 + o * 1000), d = Lattice(ix + 1, iy + 1 + o * 1000);
        sum += amp * ((a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty);
        weight += amp;
        amp *= 0.5;
        cell *= 0.5;
    }
    // Three octaves weigh 1.75 together; dividing by that restores 0..1. At least one octave is
    // needed.
    return sum / weight;
}

void StarField(Canvas& canvas, int x, int y, int w, int h, int count, uint64_t seed) {
    Prng rng(seed);
    for (int i = 0; i < count; ++i) {
        double sx = x + rng.Unit() * w, sy = y + rng.Unit() * h;
        // Multiplying two draws favours dim stars; only a product above about 0.71 earns the glow.
        double bright = 0.3 + 0.7 * rng.Unit() * rng.Unit();
        int level = static_cast<int>(120 + 135 * bright);
        Rgba c = RgbaOf(level, level, std::min(255, level + 30));
        if (bright > 0.8) {
            canvas.Glow(sx, sy, 4, RgbaOf(level, level, 255, 120));
            canvas.Disc(sx, sy, 1.1, c);
        } else {
            canvas.Blend(static_cast<int>(sx), static_cast<int>(sy), c, bright);
        }
    }
}

}  // namespace vx::assetgen
