#include "sim_hooks.h"

#include "battle/battle_rules.h"

namespace vx::sim {

void SimHooks::ReadHiScores() {
    static const int defaults[6] = {0, 20000, 15000, 10000, 5000, 2500};
    for (auto& table : st_.hi.HiScores)
        for (int rank = 1; rank <= 5; ++rank) table[rank] = defaults[rank];
}

void SimHooks::BattleGameStep() {
    if (svc) vx::BattleGameStep(st_, *svc);
}

void SimHooks::InjectReceived(int forTick) {
    const auto it = receive.find(forTick);
    if (it == receive.end()) return;
    st_.battle.CurrentMessage = it->second;
}

// What the battle exchange does, without a socket: on ticks 1 and 25 the
// message in OutSlot goes out; every tick the next received message comes in.
void SimHooks::Exchange(const std::optional<std::string>&) {
    BattleState& b = st_.battle;
    sent.reset();
    b.SentThisTick = false;
    if (st_.frame.BattleActive && (st_.frame.TickCount == 1 || st_.frame.TickCount == 25)) {
        if (!b.PendingChat.empty()) {
            b.OutSlot = b.PendingChat;
            b.PendingChat.clear();
        }
        sent = b.OutSlot + ";";
        b.LastSent = b.OutSlot;
        b.SentThisTick = true;
    }

    b.CurrentMessage = b.MessageQueue[1].empty() ? "none" : b.MessageQueue[1];
    for (int i = 1; i < 20; ++i) b.MessageQueue[i] = b.MessageQueue[i + 1];
    b.MessageQueue[20].clear();
    InjectReceived(tick + 1);

    if (b.CurrentMessage == "modea") st_.game.Mode = 0;
    if (b.CurrentMessage == "modec") st_.game.Mode = 2;
}

}  // namespace vx::sim
