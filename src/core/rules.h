// The steps of the running game, one group per file, called in order by
// MaingameTick (game.cpp) and Initgame (setup.cpp).
#pragma once

#include <cstdint>

#include "core/hooks.h"
#include "core/services.h"
#include "core/state.h"

namespace vx {

// --- supply.cpp: the piece queue
// A new piece kind 1..7 for a one-player game (dealt kinds first, then the generator).
int DrawPieceKind(GameState& g, Rng& rng);
// Makes the coming piece the active one and brings in the one after it.
void next(State& st, Services& svc);

// --- control.cpp: the piece under control
void PreviewSwitch(State& st);
void PieceControl(State& st, Services& svc);

// --- clearing.cpp: lines, scores, levels
void LevelCheck(State& st, Services& svc);
void ClearingPhases(State& st, Services& svc, GameHooks& hooks);
// The preview catches up with the queue after a piece came in.
void PreviewHandOver(GameState& g);

// --- phases.cpp: pause, the drawing bookkeeping, the start and the end of a game
void PauseAndQuit(State& st, Services& svc);
void GamePhases(State& st, Services& svc, GameHooks& hooks, int8_t kindAtTickStart);
void StopGameTunes(State& st, Services& svc);

}  // namespace vx
