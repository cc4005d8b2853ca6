// A minimal PNG reader and writer for the reference pictures: 8-bit RGB or
// RGBA, not interlaced. Enough for pictures this suite writes itself and for
// ones an image tool has re-saved.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vx::test {

struct RgbImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // width * height * 3, top row first
};

bool WritePng(const std::string& path, const RgbImage& image);
// Empty `error` on success.
bool ReadPng(const std::string& path, RgbImage& image, std::string& error);

}  // namespace vx::test
