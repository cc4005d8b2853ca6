// A host's side of a relay room: the room connection that gets the code and
// hears the calls, and one new connection answering each call, handed out
// by what it is for (the battle, a watcher, the joiner's feed) once paired.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "relay/hello.h"
#include "relay/relay_dial.h"

namespace vx::relay {

class RelayHost {
public:
    void Start(const std::string& relay, const RoomInfo& room);
    void Stop();
    // Every poll: the room's lines, the answers under way.
    void Poll();
    // The code once the relay has given it ("" before), as the relay spells it.
    const std::string& Code() const { return code_; }
    // The room is gone or never came (the relay cannot be reached, refused,
    // or the code expired): why, in plain words; "" while all is well.
    const std::string& Failure() const { return failure_; }
    bool Active() const { return control_ != nullptr || dial_.Active(); }
    void SetState(RoomState state);
    // Paired connections of each kind, oldest first; nullptr when none.
    std::unique_ptr<net::TcpConnection> Take(CallKind kind);
    const std::string& Relay() const { return relay_; }

private:
    void Fail(const std::string& why);
    void OnLine(const std::string& line);

    std::string relay_, code_, key_, failure_, in_;
    RoomInfo room_;
    Dialer dial_;  // the room connection, until ROOM
    std::unique_ptr<net::TcpConnection> control_;
    struct Answer {
        CallKind kind;
        Dialer dial;
    };
    std::vector<std::unique_ptr<Answer>> answering_;
    std::deque<std::pair<CallKind, std::unique_ptr<net::TcpConnection>>> ready_;
};

}  // namespace vx::relay
