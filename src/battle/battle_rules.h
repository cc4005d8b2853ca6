// What a battle changes in a running game: received attacks become garbage
// lines, the opponent's heights and its game over are taken in, and this
// side's heights are reported twice a second.
#pragma once

#include "core/services.h"
#include "core/state.h"

namespace vx {

// First in every game tick while a battle is on (GameHooks::BattleGameStep).
void BattleGameStep(State& st, Services& svc);

// One garbage line pushed into the arm `side` (1 left, 2 top, 3 right,
// 4 bottom), next to the centre, with the hole of that side.
void InsertGarbageLine(State& st, int side);

// One garbage row pushed into the bottom of the mode C well; `holeSide`
// picks the hole from GarbageHoles.
void InsertGarbageRow(State& st, int holeSide);

// The height message this side sends now ("" in mode B).
std::string HeightMessage(const State& st);

}  // namespace vx
