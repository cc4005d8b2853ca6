/*
 * Hosts a room over one lasting connection to the relay and dials a fresh connection back for each
 * call it accepts. Start sends the host hello through dial_; Poll, which must be called again and
 * again, takes over that connection with the room's code and key, moves the answers under way
 * forward, and reads lines. OnLine turns a call into an entry in answering_, whose finished
 * connection goes to ready_ for Take. After a failure Poll does nothing until Stop or Start clears
 * it.
 */
#include "relay/relay_host.h"


namespace vx::relay {

namespace {
// Answers under way at once: more calls than this wait for the relay's
// own time-out (a crowd of watchers cannot make the host dial without end).
constexpr std::size_t kMostAnswering = 8;
}  // namespace

void RelayHost::Start(const std::string& relay, const RoomInfo& room) {
    Stop();
    relay_ = relay;
    room_ = room;
    Hello h;
    h.kind = Hello::Kind::Host;
    h.room = room;
    dial_.StartRelay(relay, FormatHello(h));
}

void RelayHost::Stop() {
    dial_.Cancel();
    control_.reset();
    answering_.clear();
    ready_.clear();
    code_.clear();
    key_.clear();
    failure_.clear();
    in_.clear();
}

// Keeps the first reason only. ready_ is left alone, so connections already paired can still be
// taken after the room is lost.
void RelayHost::Fail(const std::string& why) {
    if (failure_.empty()) failure_ = why;
    dial_.Cancel();
    control_.reset();
    answering_.clear();
}

void RelayHost::SetState(RoomState state) {
    room_.state = state;
    if (control_) control_->Send(FormatRoomMessage({state}));
}

void RelayHost::OnLine(const std::string& line) {
    const auto r = ParseReply(line);
    if (!r) return Fail("the relay " + relay_ + " does not speak the relay protocol");
    switch (r->kind) {
    case Reply::Kind::Call: {
        if (code_.empty() || answering_.size() >= kMostAnswering) return;
        // Held by pointer, so growing or erasing from answering_ never moves a Dialer in mid-dial.
        auto a = std::make_unique<Answer>();
        a->kind = r->callKind;
        Hello h;
        h.kind = Hello::Kind::Answer;
        h.code = code_;
        h.secret = key_;
        h.call = r->call;
        a->dial.StartRelay(relay_, FormatHello(h));
        answering_.push_back(std::move(a));
        return;
    }
    case Reply::Kind::Expired: return Fail("nobody came within 10 minutes: the code has expired");
    case Reply::Kind::Error: return Fail("the relay says: " + r->text);
    default: return Fail("the relay " + relay_ + " answered out of turn");
    }
}

void RelayHost::Poll() {
    if (!failure_.empty()) return;
    if (!control_) {
        control_ = dial_.Poll();
        if (dial_.Failed()) return Fail(dial_.Failure());
        if (!control_) return;
        code_ = dial_.Ended().code;
        key_ = dial_.Ended().key;
    }
    for (auto& a : answering_)
        if (auto c = a->dial.Poll()) ready_.emplace_back(a->kind, std::move(c));
    // An answer the relay refused (its caller went) is simply dropped.
    std::erase_if(answering_, [](const auto& a) { return !a->dial.Active(); });
    // What follows the last newline stays in in_ until a later poll completes it.
    in_ += control_->Receive(4096);
    while (failure_.empty()) {
        const std::size_t nl = in_.find('\n');
        if (nl == std::string::npos) break;
        const std::string line = in_.substr(0, nl);
        in_.erase(0, nl + 1);
        OnLine(line);
    }
    // OnLine may have failed and reset control_, so this must come before control_ is used again.
    if (!failure_.empty()) return;
    if (in_.size() >= kMaxLine) return Fail("the relay " + relay_ + " does not speak the relay protocol");
    // Looked at last, so that an expiry or error line already received gives its own reason.
    if (control_->Broken()) Fail("the relay " + relay_ + " closed the game's room");
}

std::unique_ptr<net::TcpConnection> RelayHost::Take(CallKind kind) {
    for (auto it = ready_.begin(); it != ready_.end(); ++it)
        if (it->first == kind) {
            auto c = std::move(it->second);
            ready_.erase(it);
            return c;
        }
    return nullptr;
}

}  // namespace vx::relay
