// The rooms a relay holds, without sockets: who hosts, who asked to come in,
// and which connections belong to a room, so that bytes only ever pass
// between members of one room. Connections are named by numbers the
// network layer hands out.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "relay/hello.h"
#include "relay/limits.h"

namespace vx::relay {

using ConnId = uint64_t;

struct Room {
    std::string code, key, feedToken;
    ConnId host = 0;
    std::string hostAddress;
    RoomInfo info;
    double opened = 0;
    bool joined = false;      // a joiner has been let in
    bool feedTaken = false;   // the joiner's feed, once a battle
    std::size_t watchers = 0;
    struct Call {
        ConnId caller = 0;
        CallKind kind = CallKind::Battle;
        double since = 0;
    };
    std::map<uint32_t, Call> calls;  // waiting for the host's answer
    uint32_t nextCall = 1;
    std::vector<ConnId> members;     // paired connections, both ends
};

class RoomBook {
public:
    explicit RoomBook(const Limits& limits) : limits_(limits), roomsPerAddress_(limits.roomsPerAddress) {}

    bool Has(const std::string& code) const { return rooms_.count(code) != 0; }
    // A new room under a fresh code (the caller draws code, key and feed
    // token); "" or why not.
    std::string Open(const std::string& code, const std::string& key, const std::string& feedToken, ConnId host,
                     const std::string& address, const RoomInfo& info, double now);
    const Room* Find(const std::string& code) const;

    struct Called {
        uint32_t id = 0;
        ConnId host = 0;
        std::string error;  // "" when the host is being called
    };
    // A joiner, watcher or feed asks to come in: the host is to be sent a CALL.
    Called Call(const std::string& code, ConnId caller, CallKind kind, const std::string& feedToken, double now);
    struct Answered {
        ConnId caller = 0;
        CallKind kind = CallKind::Battle;
        std::string error;
    };
    // The host's new connection answers call `id`: the two are paired.
    Answered Answer(const std::string& code, const std::string& key, uint32_t id, ConnId answering);
    // A caller went before its call was answered, or a paired member closed.
    void Leave(const std::string& code, ConnId conn, bool watcher);
    void SetState(const std::string& code, RoomState state);

    struct Closed {
        std::string code;
        ConnId host = 0;
        std::vector<ConnId> members;  // every connection of the room to close
        std::vector<ConnId> callers;  // still waiting: told the room is gone
        bool expired = false;         // unused: the host is told
    };
    // The host's room connection went: the room and its code go with it.
    std::optional<Closed> HostGone(const std::string& code);
    // Rooms nobody joined in time, and calls the host did not answer.
    struct Timeouts {
        std::vector<Closed> rooms;
        std::vector<ConnId> unanswered;
    };
    Timeouts Expire(double now);

    // The public rooms (or all of them), at most `most`.
    std::vector<std::pair<std::string, RoomInfo>> Listed(std::size_t most, bool publicOnly = true) const;
    std::size_t Size() const { return rooms_.size(); }

private:
    Closed Close(Room& r);
    const Limits& limits_;
    AddressCount roomsPerAddress_;
    std::map<std::string, Room> rooms_;
};

}  // namespace vx::relay
