// The public games a relay lists, asked for without waiting: the launcher's
// "Games on the internet" and vendrix-sim --list-online.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/socket.h"
#include "platform/tls.h"
#include "relay/hello.h"

namespace vx::relay {

struct ListedGame {
    std::string code;  // as the relay spells it
    RoomInfo room;
};

class RelayList {
public:
    enum class Status { Idle, Asking, Done, Failed };
    void Start(const std::string& relay);
    Status Poll();
    // Back to Idle, the answer taken.
    void Reset() {
        connector_.Cancel();
        conn_.reset();
        status_ = Status::Idle;
    }
    const std::vector<ListedGame>& Games() const { return games_; }
    const std::string& Failure() const { return failure_; }

private:
    Status Fail(const std::string& why);
    net::Connector connector_;
    std::unique_ptr<net::TcpConnection> conn_;
    std::string relay_, in_, failure_;
    std::vector<ListedGame> games_, coming_;
    Status status_ = Status::Idle;
    std::chrono::steady_clock::time_point deadline_;
};

}  // namespace vx::relay
