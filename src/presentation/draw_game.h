// The running game's picture ("maingame").
#pragma once

#include "core/rng.h"
#include "core/state.h"
#include "render/surface.h"
#include "presentation/assets.h"

namespace vx {

// Draws one frame of the running game. Reads the state only, except for the
// two game fonts' scales and st.gfx.DimTextColour; `shake` is the random source
// of the screen shake of the big clears.
void DrawGameScreen(State& st, Assets& assets, Surface& s, Rng& shake);

}  // namespace vx
