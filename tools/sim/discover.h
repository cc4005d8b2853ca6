// vendrix-sim --discover [--seconds S]: listens for games on the local
// network for S seconds (2 by default) and prints one JSON line per game
// heard. It only listens and asks; it never connects to what it hears.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace vx::sim {

// `args` are the words after --discover. 0 when it listened (whether or not
// anything was heard), 1 when it could not listen, 2 on a bad argument.
int Discover(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace vx::sim
