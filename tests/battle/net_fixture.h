// Loopback helpers for the battle connection's tests: free ports, polling
// until something holds, a host and joiner pair, and the handshake spoken
// by hand from either side.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "battle/battle_net.h"

namespace vx::test {

inline constexpr int kPosition = 47;

inline void Pause(int ms = 2) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// A base that puts position 47 on a port that was free a moment ago.
inline int FreePortBase() {
    net::TcpListener probe;
    EXPECT_EQ(probe.Open(0), "");
    return probe.Port() - kPosition;
}

template <class Done>
bool PollUntil(Done done, int tries = 500) {
    for (int i = 0; i < tries; ++i) {
        if (done()) return true;
        Pause();
    }
    return done();
}

// A host and a joiner that have completed the handshake.
struct Pair {
    int base = FreePortBase();
    BattleNet host{base}, joiner{base};
    bool started = false;
    Pair() {
        EXPECT_EQ(host.Listen(kPosition), "");
        joiner.Connect("127.0.0.1", kPosition);
        bool hostStarted = false, joinerStarted = false;
        started = PollUntil([&] {
            hostStarted = hostStarted || host.Poll().start;
            joinerStarted = joinerStarted || joiner.Poll().start;
            return hostStarted && joinerStarted;
        });
    }
};

// A bare client that speaks the handshake by hand.
struct RawPeer {
    net::TcpConnector connector;
    std::unique_ptr<net::TcpConnection> conn;
    RawPeer(int base) {
        connector.Start("127.0.0.1", uint16_t(TcpPortFor(kPosition, base)));
        PollUntil([&] { return (conn = connector.Poll()) != nullptr; });
    }
};

// A host's side of the handshake spoken by hand.
struct RawHost {
    net::TcpListener listener;
    std::unique_ptr<net::TcpConnection> conn;
    explicit RawHost(int base) { EXPECT_EQ(listener.Open(uint16_t(TcpPortFor(kPosition, base))), ""); }
};

}  // namespace vx::test
