// The input's part of the state: this tick's snapshot, the latches, the
// bindings and their display names, the last typed character.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include "core/input_snapshot.h"
#include "core/names.h"

namespace vx {

// Order of the bindings in "keys.cfg" and on the options screen.
enum BindingIndex { kIup, kIdown, kIleft, kIright, kIturnleft, kIturnright, kIpause, kInext, kBindingCount };
static_assert(sizeof(item::Bindings) / sizeof(item::Bindings[0]) == kBindingCount);

struct KeyBindings {
    uint16_t KeyUp = 200;
    uint16_t KeyDown = 208;
    uint16_t KeyLeft = 203;
    uint16_t KeyRight = 205;
    uint16_t KeyTurnLeft = 184;
    uint16_t KeyTurnRight = 157;
    uint16_t KeyPause = 25;
    uint16_t KeyNext = 49;

    uint16_t& at(int i) {
        uint16_t* all[kBindingCount] = {&KeyUp, &KeyDown, &KeyLeft, &KeyRight,
                                        &KeyTurnLeft, &KeyTurnRight, &KeyPause, &KeyNext};
        return *all[i];
    }
    uint16_t at(int i) const { return const_cast<KeyBindings*>(this)->at(i); }
};

struct PadLatchRecord {
    std::array<uint8_t, 128> Buttons{};
    std::array<uint8_t, 4> Stick{};  // up 200, down 210, left 220, right 230
};

struct InputState {
    InputSnapshot Snap;                     // taken once per tick by UpdateInput
    std::array<uint8_t, 256> KeyLatch{};
    std::array<PadLatchRecord, 3> PadLatch{};  // joysticks 1..3
    KeyBindings Keys;
    uint16_t EscapeCode = 1;
    std::array<std::string, 256> KeyNames{};
    std::array<std::string, 256> PadNames{};
    std::string TypedChar;                  // "" or one character
    // The binding (BindingIndex) whose new input the options screen awaits,
    // -1 when none is: while one is awaited the logic ticks stand still.
    int8_t AwaitedBinding = -1;
};

}  // namespace vx
