// The battle connection: listening and connecting for a battle session, the
// text handshake run by the session's 10 ms poll, and afterwards the link
// that the exchange sends and receives through.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "battle/handshake_text.h"
#include "battle/session_net.h"
#include "battle/watch_server.h"
#include "battle/messages.h"
#include "platform/socket.h"
#include "relay/relay_dial.h"
#include "relay/relay_host.h"

namespace vx {

// The fixed texts that tell two copies of the game from anything else.
inline constexpr const char* kGreeting = "VENDRIX-HOST-01";  // host -> joiner, every poll
inline constexpr const char* kAnswer = "VENDRIX-JOIN-01";    // joiner -> host
inline constexpr const char* kInitialize = "Initialize";     // host -> joiner, once

inline constexpr int kDefaultPortBase = 47000;
// What one receive keeps between two exchanges; a peer sends about a
// kilobyte at most, anything beyond is a flood and thrown away.
inline constexpr std::size_t kReceiveLimit = 64 * 1024;
// How long the host waits for a connection to answer its greetings, in
// polls of 10 ms; a joiner answers within a round trip.
inline constexpr int kAnswerPolls = 300;
// Connections that have not answered yet; when a newcomer finds them all
// taken, the one that has waited longest gives way. Room for a crowd of
// idle connections, so that a joiner among them is greeted and can answer.
inline constexpr std::size_t kMaxPending = 64;

// Ports below 1024 need root, so the launcher's position 1..99 is an offset
// from a base: VENDRIX_PORT_BASE when it holds a usable number (0 makes the
// position itself the port), else 47000.
int PortBaseFromEnvironment();
int TcpPortFor(int position, int portBase);

class BattleNet : public SessionNet, public BattleLink {
public:
    explicit BattleNet(int portBase = PortBaseFromEnvironment(), int answerPolls = kAnswerPolls)
        : portBase_(portBase), answerPolls_(answerPolls) {}

    // SessionNet
    std::string Listen(int position) override;
    void StopListening() override;
    void Connect(const std::string& host, int position) override;
    void Disconnect() override;
    PollResult Poll() override;
    int PortFor(int position) const override { return TcpPortFor(position, portBase_); }

    // BattleLink, once the handshake is done.
    void Send(const std::string& text) override;
    std::string Receive() override;

    // After START: true (with the reason) once the connection has closed or
    // failed; the program then ends. Called every pass of the main loop.
    bool ConnectionLost(std::string& reason) override;
    bool Connected() const { return peer_ != nullptr; }
    // The battle peer's address once connected ("" before).
    std::string PeerAddress() const { return peer_ ? peer_->RemoteAddress() : std::string(); }
    bool Listening() const { return listener_.IsOpen(); }
    // Accepted connections that have not answered yet.
    std::size_t Pending() const { return pending_.size(); }
    // Closes everything (the game form's close, the launcher's close).
    void Close();
    // The joiner's watch feed key, said with its first few exchanges so that
    // the host takes a feed only from the program at this connection's other
    // end; the host takes it out of what it receives (PROTOCOL.md).
    void SayFeedKey(const std::string& key, int exchanges = 4) {
        feedKey_ = key;
        keySends_ = exchanges;
    }
    const std::string& HeardFeedKey() const { return heardKey_; }

    // Through a relay (host[:port]) from now on, "" for direct: hosting asks
    // the relay for a room, and joining takes an invite code for the host's
    // name. The battle's bytes are the same either way.
    void UseRelay(const std::string& relay, const relay::RoomInfo& room = {}) {
        relay_ = relay;
        room_ = room;
    }
    const std::string& RelayAddress() const { return relay_; }
    // The room hosted through the relay (its code, its watchers), else null.
    relay::RelayHost* RelayRoom() { return relayHost_.get(); }
    // Joined through the relay: the feed token its pairing carried.
    const std::string& RelayToken() const { return relayToken_; }
    const std::string& RelayCode() const { return relayCode_; }

private:
    void HostPoll(PollResult& r);
    bool RelayRoomPoll(PollResult& r);
    void JoinPoll(PollResult& r);

    struct PendingPeer {
        std::unique_ptr<net::TcpConnection> conn;
        HandshakeReader answer{kAnswer};
        int polls = 0;  // since it was accepted
    };
    bool AnswerArrived();
    void AcceptNewcomers();
    void GreetPending();

    int portBase_;
    int answerPolls_;
    net::TcpListener listener_;
    std::vector<PendingPeer> pending_;  // accepted, not yet answered; the longest waiting first
    relay::Dialer connector_;
    std::unique_ptr<net::TcpConnection> joining_;
    std::string relay_, relayToken_, relayCode_;
    relay::RoomInfo room_;
    std::unique_ptr<relay::RelayHost> relayHost_;
    bool roomShown_ = false, badCode_ = false;
    HandshakeReader hostTexts_{kGreeting, kInitialize};
    std::unique_ptr<net::TcpConnection> peer_;  // the one connection of the battle
    std::string carry_;  // battle bytes that arrived together with "Initialize"
    std::string feedKey_, heardKey_;
    int keySends_ = 0;
};

}  // namespace vx
