#include "sim_hooks.h"

#include "battle/battle_rules.h"
#include "battle/messages.h"
#include "frontend/hiscores.h"

namespace vx::sim {

void SimHooks::ReadHiScores() { SetHiScoreDefaults(st_.hi); }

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
