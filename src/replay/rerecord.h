// Records a game anew from what was put into it: its start, its input and
// the battle text it received are played through today's rules and the
// real recorder, which writes the checks and the end as today's rules
// reach them. How the committed recordings are remade after the format or
// the rules change (scripts/rerecord-replays).
#pragma once

#include <string>

#include "replay/format.h"

namespace vx::replay {

// The game of `old` recorded again by a program of `programVersion`, in
// the present format. False (with `error`) when its game cannot be set up.
bool Rerecord(const Replay& old, const std::string& programVersion, Replay& out, std::string& error);

}  // namespace vx::replay
