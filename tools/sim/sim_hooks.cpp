#include "sim_hooks.h"

#include "battle/battle_rules.h"
#include "battle/messages.h"

namespace vx::sim {

void SimHooks::ReadHiScores() {
    static const int defaults[6] = {0, 20000, 15000, 10000, 5000, 2500};
    for (auto& table : st_.hi.HiScores)
        for (int rank = 1; rank <= 5; ++rank) table[rank] = defaults[rank];
}

void SimHooks::BattleGameStep() {
    if (svc) vx::BattleGameStep(st_, *svc);
}

void SimHooks::Raise(const MatchEvent& event) { WriteMatchEvent(st_, event); }

void SimHooks::InjectReceived(int forTick) {
    const auto it = receive.find(forTick);
    if (it != receive.end()) TakeMessage(st_, it->second);
}

// The game's own exchange, over a connection through which nothing arrives:
// the scenario's message for the next tick is taken in the queue's place.
void SimHooks::Exchange(const std::optional<std::string>&) {
    vx::Exchange(st_, std::optional<std::string>(std::string()));
    sent.reset();
    if (st_.battle.SentThisTick) sent = st_.battle.LastSent + kMessageEnd;
    InjectReceived(tick + 1);
}

}  // namespace vx::sim
