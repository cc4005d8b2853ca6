// PowerTimerRender's drawing: one frame of whichever screen is current.
#pragma once

#include "core/rng.h"
#include "core/state.h"
#include "render/surface.h"
#include "presentation/assets.h"

namespace vx {

// Draws the screen named by st.frame.ScreenState onto `s`. Returns false
// (drawing nothing, so the last picture stays) for "nothing" and "none".
bool DrawScreen(State& st, Assets& assets, Surface& s, Rng& shake);

}  // namespace vx
