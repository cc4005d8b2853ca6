// A battle's live stream for watchers, wired to a game form: the host
// serves its own games and the joiner's on the watch port beside the battle
// port; the joiner sends its games to the host. Neither ever waits for it.
#pragma once

#include <string>

#include "app/form/form1.h"
#include "battle/battle_net.h"
#include "battle/battle_session.h"
#include "battle/watch_server.h"
#include "replay/live_stream.h"

namespace vx {

class LiveWatch {
public:
    LiveWatch() = default;
    LiveWatch(const LiveWatch&) = delete;
    LiveWatch& operator=(const LiveWatch&) = delete;
    ~LiveWatch();
    // A host opens its watch port as it starts hosting, so that watchers
    // may wait there for the battle: "" or why not.
    std::string Serve(int battlePort);
    // Stops serving (hosting was given up before a battle).
    void Stop() { server_.Close(); }
    // Once the session has started: the form's recorded games go out from
    // now on (the form must record games: a replay folder set). "" or why
    // watchers cannot be served (the battle is not affected either way).
    // The joiner binds its feed to the battle connection by a key said over
    // it; the host judges the joiner's games by its own rules' state.
    std::string Begin(const BattleSession& session, BattleNet& net, TForm1& form, const std::string& name);
    // A one-player game that its player lets others watch, on the watch
    // port of battle port `battlePort`.
    std::string BeginAlone(int battlePort, TForm1& form, const std::string& name);
    // After every logic tick; `now` in seconds, steady.
    void Poll(double now);
    // The battle is over: watchers are told.
    void End();
    const watch::WatchServer& Server() const { return server_; }
    // Serving a one-player game.
    bool Alone() const { return alone_ && server_.IsOpen(); }

private:
    void Follow(TForm1& form, watch::Side side, const std::string& name);
    void AdoptFromRelay(double now);

    TForm1* form_ = nullptr;
    BattleNet* net_ = nullptr;
    bool host_ = true;
    replay::FeedCheck check_;
    int64_t ticks_ = 0;  // this side's logic ticks, by its calls to Poll
    bool alone_ = false;
    int relayWatchers_ = 0;
    replay::StreamWriter writer_{watch::Side::Host};
    watch::WatchServer server_;
    watch::WatchFeed feed_;
};

}  // namespace vx
