// The options screen ("options"): the mouse-driven main menu with its
// settings, the key capture, the start of a one-player game and quitting.
#pragma once

#include "core/hooks.h"
#include "core/names.h"
#include "core/services.h"
#include "core/state_fwd.h"

namespace vx {

// Sets the options screen up (effects, title tune, pictures); the caller has
// set ScreenState to "none".
void Initoptions(State& st, Services& svc, GameHooks& hooks);
void OptionsTick(State& st, Services& svc, GameHooks& hooks);

// The item under (x, y) for this side of the game, item::None when there is none.
Item ItemAt(const State& st, int x, int y);

}  // namespace vx
