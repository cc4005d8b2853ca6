// The running game's picture ("maingame").
#pragma once

#include "core/rng.h"
#include "core/state_fwd.h"
#include "presentation/assets.h"
#include "render/surface.h"

namespace vx {

// The border's colour, st.gfx.DimTextColour: TextColour darkened by
// DimAmount. Set before each frame of the running game is drawn.
void ComputeDimTextColour(State& st);

// Draws one frame of the running game; `shake` is the random source of the
// screen shake of the big clears.
void DrawGameScreen(const State& st, const Assets& assets, Surface& s, Rng& shake);

}  // namespace vx
