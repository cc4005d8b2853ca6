#include "battle/discovery.h"

#include <algorithm>
#include <random>

namespace vx::discovery {
namespace {

// A port another program holds without sharing is tried again now and then.
constexpr double kRetrySeconds = 5.0;

}  // namespace

GameAnnouncer::GameAnnouncer(uint16_t port, net::InterfaceFilter filter)
    : port_(port), filter_(std::move(filter)), instance_(std::random_device{}()) {}

void GameAnnouncer::Poll(double now, const std::optional<Announcement>& what) {
    if (!what) {
        if (socket_.IsOpen()) socket_.Close();
        lastSent_.clear();
        return;
    }
    if (!socket_.IsOpen()) {
        if (now < retryAt_) return;
        error_ = socket_.Open(port_, true, filter_);
        if (!error_.empty()) {
            retryAt_ = now + kRetrySeconds;
            return;
        }
    }
    Announcement a = *what;
    a.instance = instance_;
    const std::string packet = EncodeAnnouncement(a);
    AnswerQueries(now, packet);
    // A change is told at once, not at the next turn.
    if (packet != lastSent_ || now >= nextAnnounce_) {
        socket_.SendToAll(packet);
        lastSent_ = packet;
        nextAnnounce_ = now + kAnnounceSeconds;
    }
}

// Only a query of ours, from a sender on one of our links, within the limit,
// gets an answer, and the answer goes to that sender alone.
void GameAnnouncer::AnswerQueries(double now, const std::string& packet) {
    net::Datagram d;
    for (int n = 0; n < kReadsPerPoll && socket_.Receive(d, kMaxPacket); ++n) {
        if (!IsQuery(d.bytes) || !socket_.OnLinkOf(d.from, d.interfaceName)) continue;
        if (!limit_.Allow(d.from.Host(), now)) continue;
        socket_.SendTo(d.from, packet);
    }
}

GameFinder::GameFinder(uint16_t port, net::InterfaceFilter filter) : port_(port), filter_(std::move(filter)) {}

std::string GameFinder::Start(double now) {
    games_.clear();
    // Either socket alone still finds games: answers to our queries, or the
    // announcements when the port is taken by a program that will not share.
    const std::string heard = everybody_.Open(port_, true, filter_);
    const std::string asked = replies_.Open(port_, false, filter_);
    if (!heard.empty() && !asked.empty()) return asked;
    nextQuery_ = now;
    Poll(now);
    return {};
}

void GameFinder::Stop() {
    everybody_.Close();
    replies_.Close();
    games_.clear();
}

void GameFinder::Heard(const Announcement& a, const net::UdpPeer& from, double now) {
    if (ignore_ && a.instance == *ignore_) return;
    const std::string host = from.Host();
    const auto v6 = [](const std::string& h) { return h.find(':') != std::string::npos; };
    const auto same = [&](const HeardGame& g) { return g.game.instance == a.instance; };
    auto it = std::find_if(games_.begin(), games_.end(), [&](const HeardGame& g) {
        return same(g) && std::find(g.addresses.begin(), g.addresses.end(), host) != g.addresses.end();
    });
    if (it == games_.end()) {
        // The first row of this game takes one address of the other family.
        it = std::find_if(games_.begin(), games_.end(), [&](const HeardGame& g) {
            return same(g) && !g.secondSource && g.addresses.size() < kMaxAddresses &&
                   std::none_of(g.addresses.begin(), g.addresses.end(),
                                [&](const std::string& h) { return v6(h) == v6(host); });
        });
        if (it != games_.end()) it->addresses.push_back(host);
    }
    if (it == games_.end()) {
        if (games_.size() >= kMaxGames) return;
        const bool listed = std::any_of(games_.begin(), games_.end(), same);
        games_.push_back(HeardGame{a, {host}, now, nextRow_++, listed});
        it = games_.end() - 1;
    }
    if (it->addresses.front() == host) it->game = a;  // a game's state changes: the newest word counts
    it->lastHeard = now;
}

void GameFinder::Take(std::string_view bytes, const net::UdpPeer& from, double now) {
    if (auto a = DecodeAnnouncement(bytes)) Heard(*a, from, now);
}

void GameFinder::Poll(double now) {
    if (!Running()) return;
    if (now >= nextQuery_) {
        replies_.SendToAll(EncodeQuery());
        nextQuery_ = now + kQuerySeconds;
    }
    for (net::UdpDiscovery* s : {&everybody_, &replies_}) {
        net::Datagram d;
        for (int n = 0; n < kReadsPerPoll && s->Receive(d, kMaxPacket); ++n)
            if (s->OnLinkOf(d.from, d.interfaceName)) Take(d.bytes, d.from, now);
    }
    std::erase_if(games_, [now](const HeardGame& g) { return now - g.lastHeard > kSilentSeconds; });
}

}  // namespace vx::discovery
