// What one logic tick is given, and all it reads of the world outside: the
// picture of the input devices and the battle text that arrived for the
// tick's exchange. Live play makes it from the devices and the socket, a
// replay from its file, the simulator, the computer player and the tests
// from their scripts; each tick gets exactly one.
#pragma once

#include <optional>
#include <string>

#include "core/input_snapshot.h"

namespace vx {

struct TickInput {
    InputSnapshot Snap;
    // What the opponent sent since the last exchange, as it came off the
    // connection; read by the exchange on ticks 1 and 25 of a battle. None
    // when no connection is wired (one player, or a test of the rules).
    std::optional<std::string> Received;
};

}  // namespace vx
