// Finding games on the local network. A game that can be joined or watched
// answers queries and announces itself every second or two (GameAnnouncer);
// a launcher or `vendrix-sim --discover` asks and listens (GameFinder).
// Both are driven by the program's own loop with a steady clock in seconds,
// and neither ever connects anywhere: what was heard is only shown.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/discovery_packet.h"
#include "platform/udp_discovery.h"

namespace vx::discovery {

inline constexpr double kAnnounceSeconds = 1.5;
inline constexpr double kQuerySeconds = 3.0;
// Two announcements missed and a third late: the game is gone.
inline constexpr double kSilentSeconds = 5.0;
// What one poll reads at most: enough to empty the socket under a flood of
// thousands of datagrams a second (dropping what is not ours costs little),
// so that a game's announcement is never crowded out; a bound still, so a
// flood cannot hold up the program's loop.
inline constexpr int kReadsPerPoll = 4096;
// However many packets arrive, the list stays this short.
inline constexpr std::size_t kMaxGames = 64;
inline constexpr std::size_t kMaxAddresses = 4;

class GameAnnouncer {
public:
    GameAnnouncer(uint16_t port = net::DiscoveryPortFromEnvironment(),
                  net::InterfaceFilter filter = net::InterfaceFilter::FromEnvironment());

    // Once per pass. With nothing to announce the port is closed, so a
    // one-player game that nobody may watch opens none.
    void Poll(double now, const std::optional<Announcement>& what);
    // Fills in what tells this copy of the game from others.
    uint32_t Instance() const { return instance_; }
    bool Open() const { return socket_.IsOpen(); }
    // Why the port could not be opened; the game goes on without announcing.
    const std::string& Error() const { return error_; }

private:
    void AnswerQueries(double now, const std::string& packet);

    uint16_t port_;
    net::InterfaceFilter filter_;
    net::UdpDiscovery socket_;
    AnswerLimit limit_;
    uint32_t instance_;
    std::string lastSent_;
    double nextAnnounce_ = 0;
    double retryAt_ = 0;
    std::string error_;
};

// One row of what was heard: a game from its first source. The same game
// (its instance) heard later from another address of the same family is
// a row of its own, marked, so that nobody on the link can move a game
// already listed to an address of theirs.
struct HeardGame {
    Announcement game;
    // Where it was heard from: the first address, then one of the other
    // family (the same computer over IPv6 as well as IPv4). Only the first
    // one's packets change what the row says.
    std::vector<std::string> addresses;
    double lastHeard = 0;
    uint32_t row = 0;           // the row's own identity, never reused in a run
    bool secondSource = false;  // its instance was already listed from elsewhere
};

class GameFinder {
public:
    GameFinder(uint16_t port = net::DiscoveryPortFromEnvironment(),
               net::InterfaceFilter filter = net::InterfaceFilter::FromEnvironment());

    // Opens the sockets and sends a first query; "" or why it cannot listen.
    std::string Start(double now);
    void Stop();
    bool Running() const { return replies_.IsOpen() || everybody_.IsOpen(); }
    // Reads what has arrived, asks again now and then, forgets the silent.
    void Poll(double now);
    // The games heard, in the order first heard; this copy's own (`ignore`) left out.
    const std::vector<HeardGame>& Games() const { return games_; }
    void Ignore(uint32_t instance) { ignore_ = instance; }
    // A datagram from a sender on the link it arrived on, as Poll hands it
    // on: listed when it is a game's.
    void Take(std::string_view bytes, const net::UdpPeer& from, double now);

private:
    void Heard(const Announcement& a, const net::UdpPeer& from, double now);

    uint16_t port_;
    net::InterfaceFilter filter_;
    net::UdpDiscovery everybody_;  // on the discovery port: announcements
    net::UdpDiscovery replies_;    // on a port of its own: queries out, answers in
    std::vector<HeardGame> games_;
    uint32_t nextRow_ = 1;
    double nextQuery_ = 0;
    std::optional<uint32_t> ignore_;
};

}  // namespace vx::discovery
