// The title, options and high-score name-entry screens.
#pragma once

#include "core/state.h"
#include "render/surface.h"
#include "presentation/assets.h"

namespace vx {

void DrawTitleScreen(const State& st, const Assets& assets, Surface& s);

// Also moves the menu's mouse pointer by the motion of the latest input
// snapshot (once per drawn frame) and sets optionsFont's scale.
void DrawOptionsScreen(State& st, Assets& assets, Surface& s);

void DrawHiscoreScreen(const State& st, Assets& assets, Surface& s);

}  // namespace vx
