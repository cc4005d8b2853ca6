// What a battle session needs from the network: listening, joining, the
// 10 ms handshake poll, and noticing that the connection has gone. BattleNet
// is the real one; tests plug in their own.
#pragma once

#include <string>

namespace vx {

// The joiner gives up when its counter passes this many polls without the
// host's greeting (a greeting sets it far below zero).
inline constexpr int kJoinPolls = 39;

class SessionNet {
public:
    // What one handshake poll found.
    struct PollResult {
        std::string status;  // new status text, "" to leave it
        bool start = false;  // connected: the battle can begin
        bool isHost = false;
        bool failed = false;  // the join timed out
    };

    virtual ~SessionNet() = default;
    // Starts listening for the launcher's port position (1..99). Returns an
    // empty string, or the reason it could not (shown in the status line).
    virtual std::string Listen(int position) = 0;
    virtual void StopListening() = 0;
    // Starts resolving and connecting in the background.
    virtual void Connect(const std::string& host, int position) = 0;
    virtual void Disconnect() = 0;
    // One handshake step; `joinCountdown` counts a join's polls.
    virtual PollResult Poll(int& joinCountdown) = 0;
    // After the start: true (with the reason) once the connection has closed.
    virtual bool ConnectionLost(std::string& reason) = 0;
    // The TCP port that position `position` uses (for what others are told).
    virtual int PortFor(int position) const = 0;
};

}  // namespace vx
