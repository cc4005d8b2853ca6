/*
 * Carries battle messages between the game state and the other side. WriteMatchEvent and the
 * pending chat fill OutSlot, an exchange sends it and splits what arrived into MessageQueue, and
 * each call of Exchange then moves one queued message into CurrentMessage. Sending does not empty
 * OutSlot: it keeps its text until an event or a chat line replaces it.
 */
#include "battle/messages.h"

#include "battle/protocol.h"
#include "core/line_rules.h"
#include "core/state.h"

namespace vx {

// "none;attackl23;kap" fills slot 1 with "none" and slot 2 with "attackl23"; "kap" is lost. An
// empty piece still takes a slot, and PopMessage hands it out as "none".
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
        // The piece may just have been moved from, which leaves its content unspecified until it
        // is cleared.
        piece.clear();
    }
}

std::string PopMessage(BattleState& bt) {
    std::string first = bt.MessageQueue[1].empty() ? std::string(kNoMessage) : std::move(bt.MessageQueue[1]);
    for (int i = 1; i < kQueueSlots; ++i) bt.MessageQueue[i] = std::move(bt.MessageQueue[i + 1]);
    bt.MessageQueue[kQueueSlots].clear();
    return first;
}

namespace {

// Ticks 1 and 25 of a battle exchange; the chat that waits takes the slot.
bool Exchanging(State& st) {
    BattleState& bt = st.battle;
    const int tick = st.frame.TickCount;
    // This test comes before the chat is touched, so a chat line typed between exchanges stays
    // pending.
    if (!st.frame.BattleActive || (tick != 1 && tick != 25)) return false;
    if (!bt.PendingChat.empty()) {
        bt.OutSlot = bt.PendingChat;
        bt.PendingChat.clear();
    }
    return true;
}

// An empty `received` still clears the queue, so messages not yet taken are dropped at every
// exchange.
void Exchanged(BattleState& bt, std::string_view received) {
    SplitMessages(bt, received);
    bt.LastSent = bt.OutSlot;
    bt.SentThisTick = true;
}

}  // namespace

void TakeMessage(State& st, std::string text) {
    BattleState& bt = st.battle;
    bt.CurrentMessage = std::move(text);
    // Only the host picks the mode, and a game keeps the mode it began in.
    if (st.frame.IsHost || st.frame.ScreenState == screen::Maingame) return;
    // Is() also demands a well-formed message, so "modea1" changes nothing.
    const Message m = ReadMessage(bt.CurrentMessage);
    if (m.Is(MessageKind::Modea)) st.game.Mode = 0;
    if (m.Is(MessageKind::Modec)) st.game.Mode = 2;
}

void Exchange(State& st, BattleLink* link) {
    BattleState& bt = st.battle;
    bt.SentThisTick = false;
    if (Exchanging(st) && link) {
        // The ";" is added to a copy, so OutSlot, and LastSent after it, hold the bare message.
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
    // Popping after the exchange lets the first message that arrived be taken on the same tick.
    TakeMessage(st, PopMessage(bt));
}

void Exchange(State& st, const std::optional<std::string>& received) {
    st.battle.SentThisTick = false;
    // An empty string counts as an exchange in which nothing arrived; only a missing value skips
    // it and leaves SentThisTick false.
    if (Exchanging(st) && received) Exchanged(st.battle, *received);
    TakeMessage(st, PopMessage(st.battle));
}

void WriteMatchEvent(State& st, const MatchEvent& event) {
    BattleState& bt = st.battle;
    switch (event.what) {
    case MatchEvent::SendPeriodStarts:
        bt.OutSlot = kNoMessage;
        break;
    case MatchEvent::LinesCleared: {
        // The value indexes kClearKindRules, so one outside 0..7 is ignored and OutSlot stays as
        // it was.
        if (event.value < 0 || event.value >= 8) break;
        const ClearKindRule& rule = kClearKindRules[event.value];
        if (rule.attackLines > 0) bt.OutSlot = WriteMessage(AttackMessage(rule.cross, rule.attackLines, event.direction));
        break;
    }
    case MatchEvent::GameLost:
        bt.OutSlot = WriteMessage(PlainMessage(MessageKind::Kaputt));
        break;
    case MatchEvent::ModeChosen:
        // The joining side takes the host's mode; mode B has no message.
        if (!st.frame.BattleActive || !st.frame.IsHost) break;
        if (event.value == 0) bt.OutSlot = WriteMessage(PlainMessage(MessageKind::Modea));
        if (event.value == 2) bt.OutSlot = WriteMessage(PlainMessage(MessageKind::Modec));
        break;
    }
}

}  // namespace vx
