// The game window's main loop: events, the fixed-rate timer driving the
// game form's logic and drawing steps, and the pacing that keeps it off a
// busy core.
#pragma once

#include "app/form/form1.h"
#include "battle/battle_session.h"
#include "platform/power_timer.h"
#include "platform/sdl_graph.h"
#include "platform/sdl_input.h"

namespace vx {

// Runs until the game form is closed (its close has run) or the battle
// connection is lost. Returns the program's exit status.
int RunGame(TForm1& form, SdlPowerGraph& graph, PowerTimer& timer, BattleSession* battle);

}  // namespace vx
