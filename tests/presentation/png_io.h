// PNG for the reference pictures, through libpng: written as 8-bit RGB, and
// read from any PNG (an image tool's re-save included) as 8-bit RGB.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/surface.h"

namespace vx::test {

struct RgbImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // width * height * 3, top row first
};

// The surface's pixels (red in the low byte) as RGB.
RgbImage FromSurface(const Surface& s);

bool WritePng(const std::string& path, const RgbImage& image);
// Empty `error` on success.
bool ReadPng(const std::string& path, RgbImage& image, std::string& error);

}  // namespace vx::test
