// The options screen's pointer, hovered item and click latch.
#pragma once

#include <cstdint>
#include "core/names.h"

namespace vx {

struct MenuState {
    Item HoveredItem = item::None;
    int32_t MouseX = 10, MouseY = 10;
    uint8_t OptionsActive = 0;
    uint8_t ClickLatch = 0;
    int32_t OptionsPulse = 0;
};

}  // namespace vx
