// Decoders for the two picture formats the game reads. They take the whole
// file in memory and never read past it, whatever the bytes say; a refusal
// comes back as a message without the file name (the loader adds it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "render/surface.h"

namespace vx {

// Pictures larger than this on a side are refused rather than allocated.
constexpr int kMaxPictureSide = 8192;

struct RawImage {
    int Width = 0, Height = 0;
    std::vector<Colour> Pixels;  // top row first, alpha kept (255 where the file has none)
};

using Bytes = std::vector<uint8_t>;

// Empty string on success.
std::string DecodeTga(const Bytes& file, RawImage& out);
std::string DecodeBmp(const Bytes& file, RawImage& out);

// Reads `file` and decodes it by its extension (".tga" in any case, else a
// Windows bitmap). The message names the file.
LoadResult ReadPictureFile(const std::string& file, RawImage& out);

}  // namespace vx
