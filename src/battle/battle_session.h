// One battle connection's life, apart from any dialog: hosting or joining,
// the handshake polled every 10 ms, the start, and the loss of the
// connection afterwards. The launcher dialog and the headless tools drive it
// and show what it says; nothing here knows a window.
#pragma once

#include <string>

#include "battle/session_net.h"
#include "core/state_fwd.h"

namespace vx {

// A join gives up when this many polls (10 ms each) pass without the host's
// greeting; once greeted, it waits about 100 s more for "Initialize", counted
// from the last greeting.
inline constexpr int kJoinPolls = 39;
inline constexpr int kInitializePolls = kJoinPolls + 10000;

enum class SessionState {
    Idle,       // nothing under way (also after Stop)
    Hosting,    // listening, greeting whoever connects
    Joining,    // connecting, or connected and waiting for the greeting
    HostFound,  // the host's greeting arrived and was answered
    Started,    // the handshake is done: the battle runs over the connection
    Failed,     // the join timed out or was given up (Join again to retry)
    Lost,       // after the start, the connection closed or failed
};

enum class SessionMode { None, Host, Join };

// Others read a session only through its const accessors (state, mode,
// position, port, status): announcing a hosted game or serving watchers
// needs no more, and the session stays the only one that changes it.
class BattleSession {
public:
    // `net` may be null: no network, so a host waits for nobody and a join
    // times out as a real one would.
    explicit BattleSession(SessionNet* net = nullptr) : net_(net) {}

    // Starts listening on port position 1..99: "" or why not (the session
    // then stays as it was and Status() says why).
    std::string Host(int position);
    // Starts joining `host` on `position`; a join under way starts over.
    void Join(const std::string& host, int position);
    // Ends hosting or joining; back to Idle.
    void Stop();
    // Ends a join as failed: "Failed!", and why when the connection could
    // not be made. The join's time-out comes here too.
    void GiveUp();
    // Gives up whatever is under way before the start: both sockets shut.
    // After the start the connection belongs to the game, which closes it.
    void Close();
    // One 10 ms poll while hosting or joining; true when the state or the
    // status text changed.
    bool Poll();
    // After the start: true (with the reason) once the connection has gone.
    bool ConnectionLost(std::string& reason);

    SessionState State() const { return state_; }
    SessionMode Mode() const { return mode_; }
    bool Active() const { return state_ == SessionState::Hosting || state_ == SessionState::Joining ||
                                 state_ == SessionState::HostFound; }
    bool IsHost() const { return started_ && mode_ == SessionMode::Host; }
    int Position() const { return position_; }
    // The TCP port of the position hosted or joined (0 without a network).
    int Port() const { return net_ && position_ ? net_->PortFor(position_) : 0; }
    const std::string& Status() const { return status_; }

private:
    void SetStatus(const std::string& text, bool& changed);
    void Fail(const std::string& status);

    SessionNet* net_;
    SessionState state_ = SessionState::Idle;
    SessionMode mode_ = SessionMode::None;
    int position_ = 0;
    int joinPolls_ = 0;  // since Join, or since the last greeting once the host is found
    std::string joinFailure_;
    bool started_ = false;
    std::string status_;
    std::string lostReason_;
};

// What START needs from a started session: the game form's battle flags.
void SetBattleFlags(const BattleSession& session, FrameState& frame);

}  // namespace vx
