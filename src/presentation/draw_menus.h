// The title, options and high-score name-entry screens.
#pragma once

#include "core/state_fwd.h"
#include "presentation/assets.h"
#include "render/surface.h"

namespace vx {

void DrawTitleScreen(const State& st, const Assets& assets, Surface& s);

// The options screen's pointer step, once before each of its frames: the
// pointer moves by the motion no frame has used yet, and uses it up.
void StepOptionsPointer(State& st);

void DrawOptionsScreen(const State& st, const Assets& assets, Surface& s);

void DrawHiscoreScreen(const State& st, const Assets& assets, Surface& s);

// Whether the name entry's caret shows at this tick (1..50): the first half
// of every second.
bool CaretShown(int tickCount);

}  // namespace vx
