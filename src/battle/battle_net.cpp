#include "battle/battle_net.h"

#include <cstdlib>
#include <string_view>

#include "battle/launcher.h"

namespace vx {

namespace {

constexpr int kHostFoundCountdown = -10000;
constexpr int kJoinPolls = 39;  // the join fails when the counter exceeds this
// Connections that have not answered yet; more at once is not a joiner.
constexpr std::size_t kMaxPending = 8;
// A connection that does not even read its greetings is not a joiner either.
constexpr std::size_t kMaxUnsent = 64 * 1024;

// TCP is a stream: two greetings sent 10 ms apart may arrive as one block,
// so a block made only of repetitions of the text counts as that text.
bool RepeatsOf(std::string_view text, std::string_view unit) {
    if (text.empty() || text.size() % unit.size() != 0) return false;
    for (std::size_t i = 0; i < text.size(); i += unit.size())
        if (text.substr(i, unit.size()) != unit) return false;
    return true;
}

// "Initialize", possibly after greetings still in flight and before the
// first battle bytes; `rest` gets those bytes.
bool IsInitialize(std::string_view text, std::string& rest) {
    const std::string_view greeting = kGreeting;
    while (text.starts_with(greeting)) text.remove_prefix(greeting.size());
    if (!text.starts_with(kInitialize)) return false;
    rest = std::string(text.substr(std::string_view(kInitialize).size()));
    return true;
}

}  // namespace

int PortBaseFromEnvironment() {
    const char* value = std::getenv("VENDRIX_PORT_BASE");
    if (!value || !*value) return kDefaultPortBase;
    char* end = nullptr;
    long base = std::strtol(value, &end, 10);
    if (*end != '\0' || base < 0 || base + 99 > 65535) return kDefaultPortBase;
    return static_cast<int>(base);
}

int TcpPortFor(int position, int portBase) { return portBase + position; }

std::string BattleNet::Listen(int position) {
    StopListening();
    const int port = TcpPortFor(position, portBase_);
    std::string why = listener_.Open(static_cast<uint16_t>(port));
    if (why.empty()) return {};
    return "Port " + std::to_string(position) + " (TCP " + std::to_string(port) + "): " + why;
}

void BattleNet::StopListening() {
    listener_.Close();
    pending_.clear();
}

void BattleNet::Connect(const std::string& host, int position) {
    Disconnect();
    connector_.Start(host, static_cast<uint16_t>(TcpPortFor(position, portBase_)));
}

void BattleNet::Disconnect() {
    connector_.Cancel();
    joining_.reset();
}

void BattleNet::Close() {
    StopListening();
    Disconnect();
    peer_.reset();
    carry_.clear();
}

void BattleNet::HostPoll(PollResult& r) {
    while (auto c = listener_.Accept()) {
        if (pending_.size() < kMaxPending) pending_.push_back(std::move(c));
    }
    for (std::size_t i = 0; i < pending_.size();) {
        net::TcpConnection& c = *pending_[i];
        const std::string text = c.Receive(kReceiveLimit);
        if (RepeatsOf(text, kAnswer)) {
            c.Send(kInitialize);
            peer_ = std::move(pending_[i]);
            // Only the first connection to answer is kept; every other one
            // is closed now, and the closed listener turns later ones away.
            StopListening();
            r.status = "starting...";
            r.start = true;
            r.isHost = true;
            return;
        }
        c.Send(kGreeting);
        if (c.Broken() || c.Unsent() > kMaxUnsent) {
            pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));  // wait for the next one
        } else {
            ++i;
        }
    }
}

void BattleNet::JoinPoll(PollResult& r, int& joinCountdown) {
    if (auto c = connector_.Poll()) joining_ = std::move(c);
    if (!joining_) return;
    const std::string text = joining_->Receive(kReceiveLimit);
    std::string rest;
    if (RepeatsOf(text, kGreeting)) {
        r.status = "Host found!!";
        joinCountdown = kHostFoundCountdown;
        joining_->Send(kAnswer);
    } else if (IsInitialize(text, rest)) {
        peer_ = std::move(joining_);
        carry_ = std::move(rest);
        connector_.Cancel();
        r.status = "starting...";
        r.start = true;
        r.isHost = false;
    }
}

BattleNet::PollResult BattleNet::Poll(int& joinCountdown) {
    PollResult r;
    if (peer_) return r;  // the handshake is over
    if (listener_.IsOpen()) HostPoll(r);
    if (!r.start && (connector_.Active() || joining_)) JoinPoll(r, joinCountdown);
    if (r.start) return r;
    if (!listener_.IsOpen()) {
        joinCountdown += 1;
        if (joinCountdown > kJoinPolls) {
            Disconnect();
            r.status = "Failed!";
            r.failed = true;
        }
    }
    return r;
}

void BattleNet::TimerTimer(TForm2& launcher) {
    PollResult r = Poll(launcher.JoinCountdown);
    if (r.failed) {
        launcher.JoinFailed();  // "Failed!" and the window usable again
        return;
    }
    if (!r.status.empty()) launcher.status.Caption = r.status;
    if (!r.start) return;
    launcher.Timer.Enabled = false;
    if (launcher.Game) {
        launcher.Game->frame.BattleActive = 1;
        launcher.Game->frame.IsHost = r.isHost ? 1 : 0;
    }
    launcher.Button1Click();
}

void BattleNet::Send(const std::string& text) {
    if (peer_) peer_->Send(text);
}

std::string BattleNet::Receive() {
    if (!peer_) return {};
    std::string got = std::move(carry_);
    carry_.clear();
    if (got.size() > kReceiveLimit) got.resize(kReceiveLimit);
    got += peer_->Receive(kReceiveLimit - got.size());
    return got;
}

bool BattleNet::ConnectionLost(std::string& reason) {
    if (!peer_) return false;
    if (!peer_->Broken()) return false;
    reason = "battle connection lost: " + peer_->Failure();
    return true;
}

}  // namespace vx
