// What this copy of the game tells the network about itself: a host waiting
// for a joiner, a battle it hosts, or a one-player game its player lets
// others watch; nothing otherwise.
#pragma once

#include <optional>

#include "battle/battle_session.h"
#include "battle/discovery_packet.h"
#include "core/state_fwd.h"

namespace vx {

// A one-player game whose player lets others watch: where watchers find it.
struct WatchablePlace {
    int position = 0;  // the launcher's port position
    int tcpPort = 0;   // that position's battle port here; the watch port is beside it
};

std::optional<discovery::Announcement> WhatToAnnounce(const BattleSession& session, const State& st,
                                                      std::optional<WatchablePlace> onePlayer = std::nullopt);

}  // namespace vx
