/*
 * Keeps the state, mode and status text of one battle connection and drives the network object
 * through them. Host or Join sets the session going, and repeated Poll calls then carry it to
 * Started or Failed. Until the start, Stop and Close can end it; afterwards ConnectionLost is what
 * moves it on, to Lost. The network pointer may be null, so each use of it is guarded.
 */
#include "battle/battle_session.h"

#include "core/frame_state.h"

namespace vx {

namespace {

std::string JoinFailedText(const std::string& why) { return why.empty() ? "Failed!" : "Failed! " + why; }

}  // namespace

std::string BattleSession::Host(int position) {
    if (net_) {
        std::string err = net_->Listen(position);
        if (!err.empty()) {
            // Returns before mode, state and position are touched, so a failed listen changes the
            // status text alone.
            status_ = err;
            return err;
        }
    }
    position_ = position;
    mode_ = SessionMode::Host;
    state_ = SessionState::Hosting;
    status_ = "Waiting for Player 2 on Port " + std::to_string(position) + " ...";
    return {};
}

void BattleSession::Join(const std::string& host, int position) {
    if (net_) net_->Connect(host, position);
    position_ = position;
    mode_ = SessionMode::Join;
    state_ = SessionState::Joining;
    joinPolls_ = 0;
    // Forgets the previous attempt's reason, which would otherwise show up in this one's failure
    // text.
    joinFailure_.clear();
    status_ = "Looking for Player 1 on Port " + std::to_string(position) + " ...";
}

void BattleSession::Stop() {
    if (net_) {
        // The mode picks which side to shut, so it has to be read before it is reset below.
        if (mode_ == SessionMode::Host) net_->StopListening();
        else if (mode_ == SessionMode::Join) net_->Disconnect();
    }
    state_ = SessionState::Idle;
    mode_ = SessionMode::None;
}

void BattleSession::Close() {
    // started_ is never cleared once set, so this stays without effect even after the connection
    // is lost.
    if (started_) return;
    if (net_) {
        net_->Disconnect();
        net_->StopListening();
    }
    state_ = SessionState::Idle;
    mode_ = SessionMode::None;
}

// Sets `changed` but never clears it, so several calls in one poll add up. An empty text means no
// news and keeps the current status.
void BattleSession::SetStatus(const std::string& text, bool& changed) {
    if (text.empty() || text == status_) return;
    status_ = text;
    changed = true;
}

void BattleSession::Fail(const std::string& status) {
    if (net_ && mode_ == SessionMode::Join) net_->Disconnect();
    if (net_ && mode_ == SessionMode::Host) net_->StopListening();
    state_ = SessionState::Failed;
    mode_ = SessionMode::None;
    status_ = status;
}

void BattleSession::GiveUp() {
    // A session that has already failed keeps its first status text.
    if (state_ != SessionState::Failed) Fail(JoinFailedText(joinFailure_));
}

// Without a network nobody answers a join, and it times out as a real one
// would.
bool BattleSession::Poll() {
    if (!Active()) return false;
    const SessionNet::PollResult r = net_ ? net_->Poll() : SessionNet::PollResult{};
    bool changed = false;
    // Handled ahead of the time-out count, so a start on the last permitted poll still wins. The
    // role comes from the network's result, not from what was asked for.
    if (r.start) {
        state_ = SessionState::Started;
        mode_ = r.isHost ? SessionMode::Host : SessionMode::Join;
        started_ = true;
        SetStatus("starting...", changed);
        return true;
    }
    SetStatus(r.status, changed);
    if (mode_ == SessionMode::Host) {
        if (r.giveUp) Fail(r.failure);  // hosting has no "Failed!" of its own: the reason is the news
        return changed || r.giveUp;
    }
    // Kept across polls, because the time-out may come many polls after the reason was reported.
    if (!r.failure.empty()) joinFailure_ = r.failure;
    if (r.hostFound) {
        joinPolls_ = 0;
        // Compared before the state is assigned: the first greeting counts as a change, repeated
        // ones only restart the count.
        changed = changed || state_ != SessionState::HostFound;
        state_ = SessionState::HostFound;
        SetStatus("Host found!!", changed);
    }
    if (r.clockHeld) joinPolls_ = 0;
    // Counts first, then compares: with kJoinPolls at 39, the 40th poll after Join fails if
    // nothing reset the count, about 400 ms in. A greeting in this same poll leaves the count at
    // 1, measured against the longer limit.
    if (r.giveUp || ++joinPolls_ > (state_ == SessionState::HostFound ? kInitializePolls : kJoinPolls)) {
        GiveUp();
        return true;
    }
    return changed;
}

bool BattleSession::ConnectionLost(std::string& reason) {
    // Once lost, later calls repeat the stored reason without asking the network again.
    if (state_ == SessionState::Lost) {
        reason = lostReason_;
        return true;
    }
    if (state_ != SessionState::Started || !net_ || !net_->ConnectionLost(reason)) return false;
    lostReason_ = reason;
    state_ = SessionState::Lost;
    return true;
}

void SetBattleFlags(const BattleSession& session, FrameState& frame) {
    // In any other state, Lost included, the frame's flags keep the values they had.
    if (session.State() != SessionState::Started) return;
    frame.BattleActive = 1;
    frame.IsHost = session.IsHost() ? 1 : 0;
}

}  // namespace vx
