// What a battle changes in a running game: received attacks become garbage
// lines, the opponent's heights and its game over are taken in, and this
// side's heights are reported twice a second.
#pragma once

#include <array>
#include <string>

#include "core/services.h"
#include "core/state_fwd.h"

namespace vx {

// First in every game tick while a battle is on (GameHooks::BattleGameStep).
void BattleGameStep(State& st, Services& svc);

// One garbage line pushed into the arm `side` (1 left, 2 top, 3 right,
// 4 bottom), next to the centre, with the hole of that side.
void InsertGarbageLine(State& st, int side);

// One garbage row pushed into the bottom of the mode C well; `holeSide`
// picks the hole from GarbageHoles.
void InsertGarbageRow(State& st, int holeSide);

// How high the stacks stand, as the height message tells them: in modes A
// and B how far the stack of the top, bottom, left and right arm reaches
// out from the centre (0..10 each), in mode C the well's (0..20) first and
// zeros after.
std::array<int, 4> StackHeights(const State& st);

// The height message this side sends now ("" in mode B).
std::string HeightMessage(const State& st);

}  // namespace vx
