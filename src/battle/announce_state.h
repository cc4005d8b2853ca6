// What this copy of the game tells the network about itself: a host waiting
// for a joiner, a battle it hosts, or a one-player game its player lets
// others watch; nothing otherwise.
#pragma once

#include <optional>

#include "battle/battle_net.h"
#include "battle/discovery_packet.h"
#include "core/state.h"

namespace vx {

std::optional<discovery::Announcement> WhatToAnnounce(const BattleNet& net, const State& st,
                                                      bool watchable = false);

}  // namespace vx
