/*
 * Turns the battle session's state into the announcement to send, or into none. The session is
 * asked first, so hosting or playing as host takes precedence over a watchable one-player game.
 */
#include "battle/announce_state.h"

#include "core/state.h"
#include "platform/udp_discovery.h"
#include "vendrix_version.h"

namespace vx {

std::optional<discovery::Announcement> WhatToAnnounce(const BattleSession& session, const State& st,
                                                      std::optional<WatchablePlace> onePlayer) {
    discovery::Announcement a;
    a.position = session.Position();
    a.tcpPort = session.Port();
    if (session.State() == SessionState::Hosting) {
        a.state = discovery::GameState::Waiting;
    } else if (session.State() == SessionState::Started && session.IsHost()) {
        // The joiner stays quiet: watchers go to the host.
        a.state = discovery::GameState::Playing;
    } else if (onePlayer && !st.frame.BattleActive) {
        // The session's position and port, filled in above, are replaced by those where this
        // game's watchers connect.
        a.state = discovery::GameState::Watchable;
        a.position = onePlayer->position;
        a.tcpPort = onePlayer->tcpPort;
    } else {
        return std::nullopt;
    }
    // Reached only when there is something to announce; these fields are the same for all three
    // states.
    a.computerName = net::ComputerName();
    a.mode = st.game.Mode;
    a.programVersion = VENDRIX_VERSION;
    return a;
}

}  // namespace vx
