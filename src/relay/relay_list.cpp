/*
 * Asks a relay for its public games over a short connection of its own, one step per Poll. Start
 * parses the address and begins connecting; Poll sends the list hello once connected, then gathers
 * game lines in coming_ until the end line moves them to games_. A failure leaves games_ as it
 * was, so a half-received list is never shown.
 */
#include "relay/relay_list.h"

#include "relay/relay_dial.h"

namespace vx::relay {

namespace {
// Set once in Start, so it covers connecting and the whole answer together.
constexpr auto kAskTime = std::chrono::seconds(10);
// The relay lists at most 100 games; a longer answer is not a relay's.
constexpr std::size_t kMostBytes = 128 * kMaxLine;
}  // namespace

void RelayList::Start(const std::string& relay) {
    relay_ = relay;
    conn_.reset();
    in_.clear();
    coming_.clear();
    failure_.clear();
    RelayTarget to;
    if (!ParseRelayAddress(relay, to)) {
        Fail("\"" + relay + "\" is not a relay address");
        return;
    }
    status_ = Status::Asking;
    deadline_ = std::chrono::steady_clock::now() + kAskTime;
    connector_.Start(to.host, to.port, to.tls);
}

RelayList::Status RelayList::Fail(const std::string& why) {
    connector_.Cancel();
    conn_.reset();
    failure_ = why;
    return status_ = Status::Failed;
}

RelayList::Status RelayList::Poll() {
    if (status_ != Status::Asking) return status_;
    if (std::chrono::steady_clock::now() > deadline_) return Fail("the relay " + relay_ + " did not answer in time");
    if (!conn_) {
        conn_ = connector_.Poll();
        // Asked before Failed, so that a TLS failure gets its own wording.
        if (connector_.FailedInTls())
            return Fail("the secure connection to the relay " + relay_ + " failed: " + connector_.Failure());
        if (connector_.Failed()) return Fail("the relay " + relay_ + " cannot be reached (" + connector_.Failure() + ")");
        if (!conn_) return status_;
        Hello h;
        h.kind = Hello::Kind::List;
        conn_->Send(FormatHello(h));
    }
    in_ += conn_->Receive(kMostBytes);
    while (auto line = TakeLine(in_)) {
        const auto r = ParseReply(*line);
        if (r && r->kind == Reply::Kind::Game) {
            coming_.push_back(ListedGame{r->code, r->room});
            continue;
        }
        if (r && r->kind == Reply::Kind::End) {
            games_ = std::move(coming_);
            coming_.clear();
            conn_.reset();
            return status_ = Status::Done;
        }
        if (r && r->kind == Reply::Kind::Error) return Fail("the relay says: " + r->text);
        return Fail("the relay " + relay_ + " does not speak the relay protocol");
    }
    // Whole lines are gone from in_ by now, so its size is that of one unfinished line. A list of
    // 100 games passes; 101 fails.
    if (in_.size() >= kMaxLine || coming_.size() > 100)
        return Fail("the relay " + relay_ + " does not speak the relay protocol");
    // Tested after the lines are read: a list whose end line came just before the close still
    // counts as done.
    if (conn_->Broken()) {
        RelayTarget to;
        // Only a relay dialled in clear that sent nothing at all gets the unanswered wording.
        if (in_.empty() && coming_.empty() && ParseRelayAddress(relay_, to) && !to.tls)
            return Fail(ClosedUnanswered(relay_, false));
        return Fail("the relay " + relay_ + " closed the connection before the list's end");
    }
    return status_;
}

}  // namespace vx::relay
