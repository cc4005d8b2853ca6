// The program's screens, one row each in one table: how a screen ticks
// (the front end's title, options, name entry and endings; the running
// match is the core's own), the step before it is drawn that writes state,
// and how it is drawn. A new screen is a row here and its two functions.
#pragma once

#include "core/hooks.h"
#include "core/names.h"
#include "core/rng.h"
#include "core/services.h"
#include "core/state_fwd.h"
#include "presentation/assets.h"
#include "render/surface.h"

namespace vx {

struct ScreenEntry {
    Screen screen;
    // One logic tick of the screen; null for the match, which the core
    // ticks itself.
    void (*tick)(State& st, Services& svc, GameHooks& hooks);
    // Run just before the screen is drawn (null: nothing to do).
    void (*prepare)(State& st);
    void (*draw)(const State& st, const Assets& assets, Surface& s, Rng& shake);
};

// The row of `screen`; null for "nothing" and "none", which have none.
const ScreenEntry* FindScreen(Screen screen);

// The one step of a frame that writes state, run just before the screen is
// drawn: the options pointer's move and the game border's colour. Headless
// runs, which draw nothing, call it where a frame would be drawn.
void PrepareFrame(State& st);

// Draws the screen named by st.frame.ScreenState onto `s`. Returns false
// (drawing nothing, so the last picture stays) for "nothing" and "none".
bool DrawScreen(const State& st, const Assets& assets, Surface& s, Rng& shake);

}  // namespace vx
