// The client side of the relay, in the game's own non-blocking sockets:
// Dialer makes one connection, directly (as TcpConnector does) or through
// a relay, saying a hello and reading the relay's lines until it is paired;
// what it then gives is a connection like any other, whose every byte is
// the partner's. Nothing here waits.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "platform/socket.h"
#include "platform/tls.h"
#include "relay/hello.h"

namespace vx::relay {

// The relay's TCP port when an address names none.
inline constexpr uint16_t kDefaultRelayPort = 47800;

// "host", "host:port" or "[v6]:port" into its parts; false for text that
// is none of these.
bool SplitAddress(const std::string& text, std::string& host, uint16_t& port);

// A relay's address as a player writes it: "host[:port]" over plain TCP,
// "tls://host[:port]" under TLS; false for anything else.
inline constexpr const char* kTlsScheme = "tls://";
struct RelayTarget {
    std::string host;
    uint16_t port = kDefaultRelayPort;
    bool tls = false;
};
bool ParseRelayAddress(const std::string& text, RelayTarget& target);
// Why a relay's connection ended; `answered` false when nothing came back,
// which is how a TLS relay meets a client in clear.
std::string ClosedUnanswered(const std::string& relay, bool answered);

class Dialer {
public:
    // Directly, as TcpConnector.
    void Start(const std::string& host, uint16_t port);
    // Through the relay at `relay` (host[:port]), saying `hello`; a relay
    // that sends it to another (a shared directory) is followed.
    void StartRelay(const std::string& relay, const std::string& hello);
    // Advances; the connection once made (and, through a relay, paired, or
    // for a host's hello given its room).
    std::unique_ptr<net::TcpConnection> Poll();
    void Cancel();
    bool Active() const;
    bool Failed() const { return failed_; }
    // Why, in words a player can be shown.
    const std::string& Failure() const { return failure_; }
    // Through a relay: what its PAIRED line carried (a joiner's feed token).
    const std::string& Token() const { return token_; }
    // Through a relay: the line that ended the dial (PAIRED, or a host's ROOM).
    const Reply& Ended() const { return ended_; }
    bool ThroughRelay() const { return !hello_.empty(); }

private:
    void Fail(const std::string& why);
    void Dial(const std::string& address);

    net::Connector tcp_;
    std::unique_ptr<net::TcpConnection> conn_;  // connected, not yet paired
    std::string hello_, line_, token_, failure_, relay_;
    Reply ended_;
    bool failed_ = false;
    int moves_ = 0;
    bool tls_ = false;  // the relay first dialled was, so every one it sends us to is
    std::chrono::steady_clock::time_point deadline_;
};

}  // namespace vx::relay
