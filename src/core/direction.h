// The geometry of a travel direction (1..4) that the rules of piece control
// define and the computer player plans with: the step gravity takes, the
// corridor a piece may occupy, where it locks, and what the keys mean.
#pragma once

#include <cstdint>

#include "core/input_state.h"

namespace vx {

struct Step {
    int dx, dy;
};

inline Step TravelStep(int direction) {
    switch (direction) {
        case 1: return {0, 1};
        case 2: return {-1, 0};
        case 3: return {0, -1};
        default: return {1, 0};
    }
}

// The direction of the piece after one of `direction` in `mode`: the four in
// turn, in mode C always from the top.
inline int NextDirection(int direction, int mode) { return mode >= 2 ? 1 : direction >= 4 ? 1 : direction + 1; }

inline bool InField(int x, int y) { return x >= 0 && x <= 31 && y >= 0 && y <= 31; }

// The corridor a piece of `direction` may occupy: closed on three sides, open at its entry.
inline bool InTravelRegion(int direction, int x, int y) {
    if (!InField(x, y)) return false;
    switch (direction) {
        case 1: return x >= 11 && x <= 20 && y <= 20;
        case 2: return y >= 11 && y <= 20 && x >= 11;
        case 3: return x >= 11 && x <= 20 && y >= 11;
        default: return y >= 11 && y <= 20 && x <= 20;
    }
}

inline bool AtFarEdge(int direction, int x, int y) {
    switch (direction) {
        case 1: return y >= 20;
        case 2: return x <= 11;
        case 3: return y <= 11;
        default: return x >= 20;
    }
}

// The two sideways steps across a direction of travel; A is tried first.
struct ShiftSteps {
    Step a, b;
};
inline ShiftSteps ShiftStepsFor(int direction) {
    constexpr Step left{-1, 0}, right{1, 0}, up{0, -1}, down{0, 1};
    if (direction % 2 == 1) return {left, right};
    return {up, down};
}

// A sideways step may take a cell to any of the centre square's ten lanes
// but not beyond, even where an arm would leave room.
inline bool InShiftLanes(Step s, int x, int y) {
    const int moved = s.dx != 0 ? x : y;
    return moved >= 11 && moved <= 20;
}

// The orientation (1..4) a turn leads to; turns wrap round.
inline int TurnedOrientation(int orientation, bool rightTurn) {
    const int o = orientation + (rightTurn ? 1 : -1);
    return o < 1 ? 4 : o > 4 ? 1 : o;
}

// What the keys mean for a piece travelling in a direction.
struct DirectionKeys {
    uint16_t softDrop;
    uint16_t shiftA, shiftB;  // A is tried first
    Step stepA, stepB;
};

inline DirectionKeys KeysFor(const KeyBindings& k, int direction) {
    const ShiftSteps s = ShiftStepsFor(direction);
    switch (direction) {
        case 1: return {k.KeyDown, k.KeyLeft, k.KeyRight, s.a, s.b};
        case 2: return {k.KeyLeft, k.KeyUp, k.KeyDown, s.a, s.b};
        case 3: return {k.KeyUp, k.KeyLeft, k.KeyRight, s.a, s.b};
        default: return {k.KeyRight, k.KeyUp, k.KeyDown, s.a, s.b};
    }
}

}  // namespace vx
