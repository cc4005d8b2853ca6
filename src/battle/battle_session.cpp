#include "battle/battle_session.h"
#include "core/frame_state.h"

namespace vx {

std::string BattleSession::Host(int position) {
    joinCountdown_ = 0;
    if (net_) {
        std::string err = net_->Listen(position);
        if (!err.empty()) {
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
    joinCountdown_ = 0;
    status_ = "Looking for Player 1 on Port " + std::to_string(position) + " ...";
}

void BattleSession::Stop() {
    if (net_) {
        if (mode_ == SessionMode::Host) net_->StopListening();
        else if (mode_ == SessionMode::Join) net_->Disconnect();
    }
    state_ = SessionState::Idle;
    mode_ = SessionMode::None;
}

void BattleSession::Close() {
    if (started_) return;
    if (net_) {
        net_->Disconnect();
        net_->StopListening();
    }
    state_ = SessionState::Idle;
    mode_ = SessionMode::None;
}

void BattleSession::SetStatus(const std::string& text, bool& changed) {
    if (text.empty() || text == status_) return;
    status_ = text;
    changed = true;
}

bool BattleSession::Poll() {
    if (!Active()) return false;
    bool changed = false;
    if (!net_) {
        // Nobody can answer a join; it times out as a real one would.
        if (mode_ == SessionMode::Join && ++joinCountdown_ > kJoinPolls) {
            state_ = SessionState::Failed;
            SetStatus("Failed!", changed);
            return true;
        }
        return false;
    }
    const SessionNet::PollResult r = net_->Poll(joinCountdown_);
    SetStatus(r.status, changed);
    if (r.start) {
        state_ = SessionState::Started;
        mode_ = r.isHost ? SessionMode::Host : SessionMode::Join;
        started_ = true;
        return true;
    }
    if (r.failed) {
        state_ = SessionState::Failed;
        return true;
    }
    if (mode_ == SessionMode::Join && state_ == SessionState::Joining && joinCountdown_ < 0) {
        state_ = SessionState::HostFound;
        changed = true;
    }
    return changed;
}

bool BattleSession::ConnectionLost(std::string& reason) {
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
    if (session.State() != SessionState::Started) return;
    frame.BattleActive = 1;
    frame.IsHost = session.IsHost() ? 1 : 0;
}

}  // namespace vx
