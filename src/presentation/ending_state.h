// The rocket ending's countdown.
#pragma once

#include <cstdint>

namespace vx {

struct EndingState {
    int32_t LaunchCountdown = 10;
    int32_t LaunchCounter = 0;
};

}  // namespace vx
