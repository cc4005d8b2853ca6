#include "battle/battle_net.h"

#include "relay/code.h"

#include <cstdlib>


namespace vx {

namespace {

// What one poll reads from a connection that has not answered: far more than
// a joiner ever sends before its answer, and little enough that a crowd of
// connections that flood costs the host little time.
constexpr std::size_t kAnswerReadKeep = 4 * 1024;
constexpr std::size_t kAnswerReadDiscard = 64 * 1024;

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
    if (!relay_.empty()) {
        relayHost_ = std::make_unique<relay::RelayHost>();
        relayHost_->Start(relay_, room_);
        roomShown_ = false;
        return {};
    }
    const int port = TcpPortFor(position, portBase_);
    std::string why = listener_.Open(static_cast<uint16_t>(port));
    if (why.empty()) return {};
    return "Port " + std::to_string(position) + " (TCP " + std::to_string(port) + "): " + why;
}

void BattleNet::StopListening() {
    listener_.Close();
    pending_.clear();
    relayHost_.reset();
}

void BattleNet::Connect(const std::string& host, int position) {
    Disconnect();
    if (relay_.empty()) return connector_.Start(host, static_cast<uint16_t>(TcpPortFor(position, portBase_)));
    // Through a relay the name is the invite code, as the player typed it.
    relay::Hello h;
    h.kind = relay::Hello::Kind::Join;
    const auto code = relay::NormalizeCode(host);
    h.code = code.value_or("");
    badCode_ = !code;
    relayCode_ = h.code;
    if (code) connector_.StartRelay(relay_, relay::FormatHello(h));
}

void BattleNet::Disconnect() {
    badCode_ = false;
    connector_.Cancel();
    joining_.reset();
    hostTexts_.Clear();
}

void BattleNet::Close() {
    StopListening();
    Disconnect();
    peer_.reset();
    carry_.clear();
    heardKey_.clear();
    keySends_ = 0;
}

// Connections already greeted are read before newcomers are let in, so an
// answer that has arrived cannot be pushed out by a crowd behind it.
bool BattleNet::AnswerArrived() {
    for (PendingPeer& p : pending_) {
        if (p.answer.Take(p.conn->Receive(kAnswerReadKeep, kAnswerReadDiscard)).repeats == 0) continue;
        p.conn->Send(kInitialize);
        peer_ = std::move(p.conn);
        // Only the first connection to answer is kept; every other one is
        // closed now, and the closed listener turns later ones away. A
        // relay's room stays: it is the battle's, and its watchers come by it.
        listener_.Close();
        pending_.clear();
        if (relayHost_) relayHost_->SetState(relay::RoomState::Playing);
        return true;
    }
    return false;
}

void BattleNet::AcceptNewcomers() {
    auto next = [this] {
        if (auto c = listener_.Accept()) return c;
        return relayHost_ ? relayHost_->Take(relay::CallKind::Battle) : nullptr;
    };
    while (auto c = next()) {
        if (pending_.size() >= kMaxPending) pending_.erase(pending_.begin());
        pending_.push_back(PendingPeer{std::move(c)});
    }
}

// The relay's room: its code shown once it comes, its failure ends hosting.
bool BattleNet::RelayRoomPoll(PollResult& r) {
    relayHost_->Poll();
    if (!relayHost_->Failure().empty()) {
        r.failure = relayHost_->Failure();
        r.giveUp = true;
        relayHost_.reset();
        return false;
    }
    if (!roomShown_ && !relayHost_->Code().empty()) {
        roomShown_ = true;
        r.status = "Code " + relay::DisplayCode(relayHost_->Code()) + ": waiting for Player 2 ...";
    }
    return true;
}

// A peer that never reads is found by the time limit: the kernels on both
// sides hold minutes of greetings before anything backs up in our buffer.
void BattleNet::GreetPending() {
    std::erase_if(pending_, [this](PendingPeer& p) {
        p.conn->Send(kGreeting);
        return p.conn->Broken() || ++p.polls > answerPolls_;
    });
}

void BattleNet::HostPoll(PollResult& r) {
    if (relayHost_ && !RelayRoomPoll(r)) return;
    if (AnswerArrived()) {
        r.start = true;
        r.isHost = true;
        return;
    }
    AcceptNewcomers();
    GreetPending();
}

void BattleNet::JoinPoll(PollResult& r) {
    if (auto c = connector_.Poll()) {
        joining_ = std::move(c);
        relayToken_ = connector_.Token();
        hostTexts_.Clear();
    }
    if (connector_.Failed()) r.failure = connector_.Failure();
    if (!joining_) return;
    HandshakeReader::Result got = hostTexts_.Take(joining_->Receive(kReceiveLimit));
    if (got.last) {
        peer_ = std::move(joining_);
        carry_ = std::move(got.after);
        connector_.Cancel();
        r.start = true;
        r.isHost = false;
    } else if (got.repeats > 0) {
        r.hostFound = true;
        joining_->Send(kAnswer);
    }
}

BattleNet::PollResult BattleNet::Poll() {
    PollResult r;
    if (peer_) return r;  // the handshake is over
    const bool hosting = listener_.IsOpen() || relayHost_;
    if (hosting) HostPoll(r);
    if (r.start || r.giveUp) return r;
    if (!relay_.empty() && !hosting && (badCode_ || connector_.Failed())) {
        r.failure = badCode_ ? "That is not an invite code" : connector_.Failure();
        r.giveUp = true;
        Disconnect();
        return r;
    }
    if (connector_.Active() || connector_.Failed() || joining_) JoinPoll(r);
    // Through a relay the clock starts once paired: the relay's own time
    // limits end a wait that goes nowhere, and say why.
    r.clockHeld = !r.start && !hosting && connector_.ThroughRelay() && connector_.Active();
    return r;
}

void BattleNet::Send(const std::string& text) {
    if (!peer_) return;
    if (keySends_ > 0) {
        --keySends_;
        peer_->Send(watch::FeedKeyMessage(feedKey_));
    }
    peer_->Send(text);
}

std::string BattleNet::Receive() {
    if (!peer_) return {};
    std::string got = std::move(carry_);
    carry_.clear();
    if (got.size() > kReceiveLimit) got.resize(kReceiveLimit);
    got += peer_->Receive(kReceiveLimit - got.size());
    watch::TakeFeedKeys(got, heardKey_);
    return got;
}

bool BattleNet::ConnectionLost(std::string& reason) {
    if (!peer_) return false;
    if (!peer_->Broken()) return false;
    reason = "battle connection lost: " + peer_->Failure();
    return true;
}

}  // namespace vx
