#pragma once

#include <string>

#include "canvas.h"

namespace vx::assetgen {

// Uncompressed 32-bit true-colour TGA (image type 2), rows bottom-up, the
// alpha channel kept.
void WriteTga(const std::string& path, const Canvas& canvas);
// The same picture run-length coded (image type 10): for pictures that are
// mostly one colour, such as a keyed overlay's key.
void WriteTgaRle(const std::string& path, const Canvas& canvas);

}  // namespace vx::assetgen
