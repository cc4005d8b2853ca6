#include "battle/announce_state.h"

#include "platform/udp_discovery.h"
#include "vendrix_version.h"

namespace vx {

std::optional<discovery::Announcement> WhatToAnnounce(const BattleNet& net, const State& st, bool watchable) {
    discovery::Announcement a;
    if (net.Listening()) {
        a.state = discovery::GameState::Waiting;
    } else if (net.Connected() && st.frame.BattleActive && st.frame.IsHost) {
        // The joiner stays quiet: watchers go to the host.
        a.state = discovery::GameState::Playing;
    } else if (watchable && !st.frame.BattleActive) {
        a.state = discovery::GameState::Watchable;
    } else {
        return std::nullopt;
    }
    a.computerName = net::ComputerName();
    a.position = net.Position();
    a.tcpPort = net.TcpPort();
    a.mode = st.game.Mode;
    a.programVersion = VENDRIX_VERSION;
    return a;
}

}  // namespace vx
