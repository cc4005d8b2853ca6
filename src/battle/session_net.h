// What a battle session needs from the network: listening, joining, the
// 10 ms handshake poll, and noticing that the connection has gone. BattleNet
// is the real one; tests plug in their own.
#pragma once

#include <string>

namespace vx {

class SessionNet {
public:
    // What one handshake poll found.
    struct PollResult {
        bool start = false;  // connected: the battle can begin
        bool isHost = false;
        bool hostFound = false;  // the joiner read the host's greeting and answered it
        std::string status;      // news for the status line (a relay room's code), "" for none
        // Why the connection cannot be made, once it is known. A join goes
        // on until its time is up, unless `giveUp` (a relay that refused).
        std::string failure;
        bool giveUp = false;
        bool clockHeld = false;  // the join's time has not begun (a relay still pairing)
    };

    virtual ~SessionNet() = default;
    // Starts listening for the launcher's port position (1..99). Returns an
    // empty string, or the reason it could not (shown in the status line).
    virtual std::string Listen(int position) = 0;
    virtual void StopListening() = 0;
    // Starts resolving and connecting in the background.
    virtual void Connect(const std::string& host, int position) = 0;
    virtual void Disconnect() = 0;
    // One handshake step. How long a join may take is the session's to say.
    virtual PollResult Poll() = 0;
    // After the start: true (with the reason) once the connection has closed.
    virtual bool ConnectionLost(std::string& reason) = 0;
    // The TCP port that position `position` uses (for what others are told).
    virtual int PortFor(int position) const = 0;
};

}  // namespace vx
