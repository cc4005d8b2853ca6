#pragma once

#include <string>

#include "canvas.h"

namespace vx::assetgen {

// A Windows bitmap, 24 bits a pixel, BI_RGB, rows bottom-up; alpha dropped.
void WriteBmp(const std::string& path, const Canvas& canvas);

}  // namespace vx::assetgen
