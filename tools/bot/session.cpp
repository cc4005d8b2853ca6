#include "session.h"

#include <chrono>

#include "battle/announce_state.h"

namespace vx::botprog {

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
            std::fprintf(stderr, "vendrix-bot: --battle-weights needs three numbers, A,H,L\n");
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
    ok = ui.reports == 0;
}

void Session::Announce() {
    if (!announce) return;
    using Clock = std::chrono::steady_clock;
    static const auto start = Clock::now();
    announcer.Poll(std::chrono::duration<double>(Clock::now() - start).count(), WhatToAnnounce(battle, form.st));
}

void Session::Tick() {
    form.PowerTimerProcess(form.TakeInput(player.UpdateInput()));
    form.PrepareFrame();
}

}  // namespace vx::botprog
