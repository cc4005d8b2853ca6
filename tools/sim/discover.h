// vendrix-sim --discover [--seconds S]: listens for games on the local
// network for S seconds (2 by default) and prints one JSON line per game
// heard. It only listens and asks; it never connects to what it hears.
#pragma once

#include <ostream>

namespace vx::sim {

// 0 when it listened (whether or not anything was heard), 1 when it could
// not listen.
int Discover(double seconds, std::ostream& out, std::ostream& err);

}  // namespace vx::sim
