// The title screen ("titel"): two pages, each faded in, held until any input
// and faded out, then the options screen.
#pragma once

#include "core/hooks.h"
#include "core/latches.h"  // AnyInputDown
#include "core/services.h"
#include "core/state_fwd.h"

namespace vx {

// Once per run, from the launcher's START: audio and tunes, title pictures.
void Inittitel(State& st, Services& svc, GameHooks& hooks);
void TitelTick(State& st, Services& svc, GameHooks& hooks);

}  // namespace vx
