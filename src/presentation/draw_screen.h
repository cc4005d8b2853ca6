// PowerTimerRender: the frame's state step, then one frame of whichever screen is current.
#pragma once

#include "core/rng.h"
#include "core/state_fwd.h"
#include "presentation/assets.h"
#include "render/surface.h"

namespace vx {

// The one step of a frame that writes state, run just before the screen is
// drawn: the options pointer's move and the game border's colour. Headless
// runs, which draw nothing, call it where a frame would be drawn.
void PrepareFrame(State& st);

// Draws the screen named by st.frame.ScreenState onto `s`. Returns false
// (drawing nothing, so the last picture stays) for "nothing" and "none".
bool DrawScreen(const State& st, const Assets& assets, Surface& s, Rng& shake);

}  // namespace vx
