// Procedural textures shared by the pictures: smooth noise and star fields.
#pragma once

#include <cstdint>

#include "canvas.h"

namespace vx::assetgen {

// Smooth value noise in 0..1 on a lattice of `cell` pixels, summed over a few
// octaves; the same seed gives the same texture.
class ValueNoise {
public:
    explicit ValueNoise(uint32_t seed) : seed_(seed) {}
    double At(double x, double y, double cell, int octaves = 3) const;

private:
    double Lattice(int x, int y) const;
    uint32_t seed_;
};

// Scatters `count` stars of varying brightness over the rectangle.
void StarField(Canvas& canvas, int x, int y, int w, int h, int count, uint64_t seed);

}  // namespace vx::assetgen
