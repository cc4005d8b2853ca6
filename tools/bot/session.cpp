/*
 * Joins the game form, a computer player and a battle connection into one side that can be ticked,
 * and supplies the in-memory link for playing both sides in one program. Until LinkTo sets a peer,
 * the link's methods pass straight to BattleNet; afterwards the two links read each other's flags
 * and fill each other's inbox. Callers check ok after construction, before the first Tick.
 */
#include "session.h"

#include <chrono>
#include <utility>

#include "battle/announce_state.h"

namespace vx::botprog {

std::string LocalLink::Listen(int position) {
    if (!peer_) return BattleNet::Listen(position);
    hosting_ = true;
    return {};
}

// started_ stays set, so a joiner that polls after the host stopped listening still meets it
// through peer_->started_.
void LocalLink::StopListening() {
    if (!peer_) return BattleNet::StopListening();
    hosting_ = false;
}

void LocalLink::Connect(const std::string& host, int position) {
    if (!peer_) return BattleNet::Connect(host, position);
    joining_ = true;
}

SessionNet::PollResult LocalLink::Poll() {
    if (!peer_) return BattleNet::Poll();
    PollResult r;
    // A join meets a host that listens; both sides start from then on.
    const bool meet = (hosting_ && peer_->joining_) || (joining_ && (peer_->hosting_ || peer_->started_));
    if (meet || started_) {
        started_ = true;
        r.start = true;
        // A started host may have cleared hosting_ by now; never having joined still marks it as
        // the host.
        r.isHost = hosting_ || !joining_;
        r.status = "starting...";
    }
    return r;
}

void LocalLink::Send(const std::string& text) {
    if (!peer_) return BattleNet::Send(text);
    // Successive sends run together without a boundary, and one Receive takes them all.
    peer_->inbox_ += text;
}

std::string LocalLink::Receive() {
    if (!peer_) return BattleNet::Receive();
    return std::exchange(inbox_, {});
}

bool LocalLink::ConnectionLost(std::string& reason) {
    if (!peer_) return BattleNet::ConnectionLost(reason);
    return false;
}

// The form is handed pointers to silence, ui and net, and the player is handed form.st, so the
// header must keep declaring them in that order. An early return leaves ok false.
Session::Session(const Options& o)
    : form(&silence, nullptr, &ui, nullptr, &net),
      player(form.st, bot::StrengthFor(o.level), o.seed * 2654435761u + 17),
      announce(o.announce) {
    if (scratch.path().empty()) {
        std::fprintf(stderr, "vendrix-bot: cannot make a scratch folder\n");
        return;
    }
    if (!o.weights.empty()) {
        bot::Weights w;
        if (!bot::ParseWeights(o.weights, w)) {
            std::fprintf(stderr, "vendrix-bot: --weights needs %d numbers\n", int(bot::kFeatureCount));
            return;
        }
        player.SetWeights(o.mode < 0 ? 0 : o.mode, w);
    }
    if (!o.battleWeights.empty()) {
        bot::BattleWeights w;
        if (!bot::ParseBattleWeights(o.battleWeights, w)) {
            std::fprintf(stderr, "vendrix-bot: --battle-weights needs three or four numbers, A,H,L[,S]\n");
            return;
        }
        // A joiner plays the host's mode: the weights go to both.
        player.SetBattleWeights(0, w);
        player.SetBattleWeights(2, w);
    }
    form.st.frame.SaveDir = scratch.path();
    // Games are always recorded: a battle's watchers follow the recording.
    form.ReplayDir = o.replaysDir.empty() ? scratch.path() + "/replays" : o.replaysDir;
    form.FormCreate(o.dataDir, o.seed);
    // A message shown during FormCreate counts as failed setup; later ones leave ok alone.
    ok = ui.reports == 0;
}

void Session::Announce() {
    if (!announce) return;
    using Clock = std::chrono::steady_clock;
    // Static, so all sessions in the process share one time origin, the first announcing call.
    static const auto start = Clock::now();
    announcer.Poll(std::chrono::duration<double>(Clock::now() - start).count(), WhatToAnnounce(battle, form.st));
}

void Session::Tick() {
    form.PowerTimerProcess(form.TakeInput(player.UpdateInput()));
    form.PrepareFrame();
}

}  // namespace vx::botprog
