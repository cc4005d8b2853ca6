// Entry points of the running game.
#pragma once

#include "core/hooks.h"
#include "core/services.h"
#include "core/state_fwd.h"

namespace vx {

// Sets up a new game and switches to "maingame" (returns false, leaving the
// screen as it is, when the graphics set failed to load).
bool Initgame(State& st, Services& svc, GameHooks& hooks);

// One tick of the running game ("maingame").
void MaingameTick(State& st, Services& svc, GameHooks& hooks);

// Ticks between gravity steps for a level in the current mode.
int FallDelay(const State& st);
// The same for a mode, level and TickCount (the fastest mode C levels alternate).
int FallDelay(int mode, int level, int tick);

}  // namespace vx
