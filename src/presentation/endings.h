// The two endings of a good one-player game: the rocket launch
// ("rocketlaunch") and the mode B ending ("modebend"), their per-tick steps
// and their pictures. Both end on the high-score entry or the options screen.
#pragma once

#include "core/hooks.h"
#include "core/services.h"
#include "core/state_fwd.h"
#include "presentation/assets.h"
#include "render/surface.h"

namespace vx {

void RocketlaunchTick(State& st, Services& svc, GameHooks& hooks);
void ModebendTick(State& st, Services& svc, GameHooks& hooks);

void DrawRocketLaunch(const State& st, const Assets& assets, Surface& s);
void DrawModeBEnding(const State& st, const Assets& assets, Surface& s);

}  // namespace vx
