// The plain part of the graphics set; the pictures and fonts themselves are
// presentation assets owned next to this state by the game form.
#pragma once

#include <array>
#include <cstdint>

namespace vx {

struct GfxState {
    std::array<uint8_t, 3> TextColour{255, 255, 255};
    std::array<int32_t, 11> TileFrameCount{};      // kinds 1..10
    std::array<int32_t, 11> TileFrameDelay{};
    std::array<int32_t, 11> TileFrame{};
    std::array<int32_t, 11> TileFrameCountdown{};
    std::array<uint8_t, 3> DimTextColour{};
};

}  // namespace vx
