// What the launcher dialog needs from the network: listening, joining and
// the 10 ms poll that runs the handshake.
#pragma once

#include <string>

namespace vx {

class TForm2;

class LauncherNet {
public:
    virtual ~LauncherNet() = default;
    // Starts listening for the launcher's port position (1..99). Returns an
    // empty string, or the reason it could not (shown in the status line).
    virtual std::string Listen(int position) = 0;
    virtual void StopListening() = 0;
    // Starts resolving and connecting in the background.
    virtual void Connect(const std::string& host, int position) = 0;
    virtual void Disconnect() = 0;
    // One poll of the launcher's timer: the handshake steps, acting on the
    // launcher's state (status text, JoinCountdown, START).
    virtual void TimerTimer(TForm2& launcher) = 0;
};

}  // namespace vx
