// vendrix-sim --list-online --relay RELAY: the public games a relay lists,
// one JSON line each, as the launcher's "Games on the internet" shows them.
#pragma once

#include <ostream>
#include <string>

namespace vx::sim {

// 0 when the relay answered (whatever it listed), 1 when it did not.
int ListOnline(const std::string& relay, std::ostream& out, std::ostream& err);

}  // namespace vx::sim
