// The steps of the running game, one group per file, called in order by
// MaingameTick (game.cpp) and Initgame (setup.cpp).
#pragma once

#include <cstdint>

#include "core/hooks.h"
#include "core/services.h"
#include "core/state_fwd.h"

namespace vx {

// --- supply.cpp: the piece queue
// A new piece kind 1..7 for a one-player game (dealt kinds first, then the generator).
int DrawPieceKind(GameState& g, Rng& rng);
// A battle's next kind from the shared sequence, for the first pieces as for every later one.
int SequenceKind(BattleState& b);
// The last entry of the shared sequence that is dealt: the index wraps to 1 after it.
inline constexpr int32_t kLastSequenceIndex = 996;
// Makes the coming piece the active one and brings in the one after it.
void next(State& st, Services& svc);

// --- control.cpp: the piece under control
void PreviewSwitch(State& st);
void PieceControl(State& st, Services& svc);

// --- clearing.cpp: lines, scores, levels
void LevelCheck(State& st, Services& svc);
void ClearingPhases(State& st, Services& svc, GameHooks& hooks);
// The preview shows the coming piece and the queue as they are now.
void ShowComingPieces(GameState& g);
// The same after a piece came in, fading the old preview out.
void PreviewHandOver(GameState& g);

// --- phases.cpp: pause, the drawing bookkeeping, the start and the end of a game
void PauseAndQuit(State& st, Services& svc);
void GamePhases(State& st, Services& svc, GameHooks& hooks, int8_t kindAtTickStart);
void StopGameTunes(State& st, Services& svc);

}  // namespace vx
