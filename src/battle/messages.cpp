#include "battle/messages.h"
#include "core/state.h"

namespace vx {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool InRange(char c, char lo, char hi) { return c >= lo && c <= hi; }

}  // namespace

void SplitMessages(BattleState& bt, std::string_view text) {
    for (int i = 1; i <= kQueueSlots; ++i) bt.MessageQueue[i].clear();
    std::string piece;
    int slot = 1;
    for (char c : text) {
        if (c != kMessageEnd) {
            piece.push_back(c);
            continue;
        }
        // One message per side per exchange never fills the queue; whatever
        // a misbehaving peer sends beyond the 20th message is dropped.
        if (slot <= kQueueSlots) bt.MessageQueue[slot] = std::move(piece);
        ++slot;
        piece.clear();
    }
}

std::string PopMessage(BattleState& bt) {
    std::string first = bt.MessageQueue[1].empty() ? "none" : std::move(bt.MessageQueue[1]);
    for (int i = 1; i < kQueueSlots; ++i) bt.MessageQueue[i] = std::move(bt.MessageQueue[i + 1]);
    bt.MessageQueue[kQueueSlots].clear();
    return first;
}

namespace {

// Ticks 1 and 25 of a battle exchange; the chat that waits takes the slot.
bool Exchanging(State& st) {
    BattleState& bt = st.battle;
    const int tick = st.frame.TickCount;
    if (!st.frame.BattleActive || (tick != 1 && tick != 25)) return false;
    if (!bt.PendingChat.empty()) {
        bt.OutSlot = bt.PendingChat;
        bt.PendingChat.clear();
    }
    return true;
}

void Exchanged(BattleState& bt, std::string_view received) {
    SplitMessages(bt, received);
    bt.LastSent = bt.OutSlot;
    bt.SentThisTick = true;
}

void TakeNext(State& st) {
    BattleState& bt = st.battle;
    bt.CurrentMessage = PopMessage(bt);
    // Only the host picks the mode, and a game keeps the mode it began in.
    if (!st.frame.IsHost && st.frame.ScreenState != screen::Maingame) {
        if (bt.CurrentMessage == "modea") st.game.Mode = 0;
        if (bt.CurrentMessage == "modec") st.game.Mode = 2;
    }
}

}  // namespace

void Exchange(State& st, BattleLink* link) {
    BattleState& bt = st.battle;
    bt.SentThisTick = false;
    if (Exchanging(st) && link) {
        const std::string wire = bt.OutSlot + kMessageEnd;
        std::string received;
        if (st.frame.IsHost) {
            link->Send(wire);
            received = link->Receive();
        } else {
            received = link->Receive();
            link->Send(wire);
        }
        Exchanged(bt, received);
    }
    TakeNext(st);
}

void Exchange(State& st, const std::optional<std::string>& received) {
    st.battle.SentThisTick = false;
    if (Exchanging(st) && received) Exchanged(st.battle, *received);
    TakeNext(st);
}

bool ValidAttack(std::string_view msg) {
    return msg.size() == 9 && msg.starts_with("attack") && (msg[6] == 'l' || msg[6] == 'q') &&
           IsDigit(msg[7]) && InRange(msg[8], '1', '4');
}

bool ValidHeights(std::string_view msg, int mode) {
    if (!msg.starts_with("opphigh")) return false;
    if (mode == 0) {
        if (msg.size() != 11) return false;
        for (int i = 7; i < 11; ++i)
            if (!IsDigit(msg[i]) && msg[i] != 'x') return false;
        return true;
    }
    if (mode == 2) {
        // A well is at most 20 rows high; anything above is not a height.
        return msg.size() == 9 && IsDigit(msg[7]) && IsDigit(msg[8]) &&
               (msg[7] - '0') * 10 + (msg[8] - '0') <= 20;
    }
    return false;
}

bool ValidMultistones(std::string_view msg) {
    if (msg.size() != 1011 || !msg.starts_with("multistones")) return false;
    for (std::size_t i = 11; i < msg.size(); ++i)
        if (!InRange(msg[i], '1', '7')) return false;
    return true;
}

}  // namespace vx
