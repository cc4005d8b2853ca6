// One picture of every input device, taken once per logic tick. The rules
// only ever read this; the platform fills it (or a test script does).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace vx {

struct JoystickSnapshot {
    int32_t X = 0, Y = 0;                 // -32768..32767
    std::array<uint8_t, 128> Buttons{};   // non-zero = down
};

struct InputSnapshot {
    std::array<uint8_t, 256> Keys{};      // by DirectInput scan code
    std::array<uint8_t, 8> MouseButtons{};
    int32_t MouseMoveX = 0, MouseMoveY = 0;  // summed since the previous snapshot
    std::vector<JoystickSnapshot> Joysticks;
};

}  // namespace vx
