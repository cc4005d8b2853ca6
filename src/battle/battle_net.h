// The battle connection: hosting and joining from the launcher, the text
// handshake run by the launcher's 10 ms poll, and afterwards the link that
// the exchange sends and receives through.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "battle/launcher_net.h"
#include "battle/messages.h"
#include "platform/socket.h"

namespace vx {

// The fixed texts that tell two copies of the game from anything else.
inline constexpr const char* kGreeting = "VENDRIX-HOST-01";  // host -> joiner, every poll
inline constexpr const char* kAnswer = "VENDRIX-JOIN-01";    // joiner -> host
inline constexpr const char* kInitialize = "Initialize";     // host -> joiner, once

inline constexpr int kDefaultPortBase = 47000;
// What one receive keeps between two exchanges; a peer sends about a
// kilobyte at most, anything beyond is a flood and thrown away.
inline constexpr std::size_t kReceiveLimit = 64 * 1024;

// Ports below 1024 need root, so the launcher's position 1..99 is an offset
// from a base: VENDRIX_PORT_BASE when it holds a usable number (0 makes the
// position itself the port), else 47000.
int PortBaseFromEnvironment();
int TcpPortFor(int position, int portBase);

class BattleNet : public LauncherNet, public BattleLink {
public:
    explicit BattleNet(int portBase = PortBaseFromEnvironment()) : portBase_(portBase) {}

    // LauncherNet
    std::string Listen(int position) override;
    void StopListening() override;
    void Connect(const std::string& host, int position) override;
    void Disconnect() override;
    void TimerTimer(TForm2& launcher) override;

    // One handshake poll without the dialog: `joinCountdown` is the
    // launcher's counter; the result says what the launcher shows and does.
    struct PollResult {
        std::string status;    // new status text, "" to leave it
        bool start = false;    // connected: set BattleActive and IsHost, stop the timer, press START
        bool isHost = false;
        bool failed = false;   // the join timed out: stop the timer, enable the window
    };
    PollResult Poll(int& joinCountdown);

    // BattleLink, once the handshake is done.
    void Send(const std::string& text) override;
    std::string Receive() override;

    // After START: true (with the reason) once the connection has closed or
    // failed; the program then ends. Called every pass of the main loop.
    bool ConnectionLost(std::string& reason);
    bool Connected() const { return peer_ != nullptr; }
    bool Listening() const { return listener_.IsOpen(); }
    // Closes everything (the game form's close, the launcher's close).
    void Close();

private:
    void HostPoll(PollResult& r);
    void JoinPoll(PollResult& r, int& joinCountdown);

    int portBase_;
    net::TcpListener listener_;
    std::vector<std::unique_ptr<net::TcpConnection>> pending_;  // accepted, not yet answered
    net::TcpConnector connector_;
    std::unique_ptr<net::TcpConnection> joining_;
    std::unique_ptr<net::TcpConnection> peer_;  // the one connection of the battle
    std::string carry_;  // battle bytes that arrived together with "Initialize"
};

}  // namespace vx
