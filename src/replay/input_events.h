// The input of a tick as the rules can tell it apart, and the changes from
// one tick to the next as replay events.
#pragma once

#include <vector>

#include "core/input_snapshot.h"
#include "replay/format.h"

namespace vx::replay {

// Keys and buttons as 0/1, at most the three joysticks that have latches,
// each stick axis moved to a stand-in value on the same side of the +-15000
// thresholds (the rules compare with nothing else), no mouse (the game does
// not read it).
InputSnapshot Normalise(const InputSnapshot& snap);

// Appends the events that turn `from` into `to` (both normalised) at `tick`.
void AppendChanges(const InputSnapshot& from, const InputSnapshot& to, int64_t tick, std::vector<Event>& out);

// Applies one input event; other kinds leave the snapshot alone.
void ApplyChange(const Event& e, InputSnapshot& snap);

}  // namespace vx::replay
