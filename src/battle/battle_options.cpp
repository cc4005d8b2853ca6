/*
 * Runs the battle side of the options screen by reading CurrentMessage and leaving replies in
 * OutSlot or PendingChat. BattleOptionsStep handles readiness first and chat second, and both
 * parse the same CurrentMessage without consuming it. Once this side is Waiting and the opponent
 * shows it is ready or playing, the game starts and the piece sequence goes out. TakeMultistones
 * fills that sequence on the joiner, and the flag it sets decides whether the start draws new
 * pieces.
 */
#include "battle/battle_options.h"

#include "battle/messages.h"
#include "battle/protocol.h"
#include "core/service_access.h"
#include "core/state.h"

namespace vx {

namespace {

void StartBattleGame(State& st, Services& svc) {
    BattleState& bt = st.battle;
    bt.SequenceIndex = 1;
    bt.OppHeightTop = bt.OppHeightBottom = bt.OppHeightLeft = bt.OppHeightRight = 0;
    st.menu.OptionsActive = 0;
    st.frame.FadeLevel = 255;
    AudioOf(svc).SamplePlayEx(st.sound.SoundEffects[sfx::Start]);
    // A joiner that already holds the host's sequence keeps it: the host's
    // draw is the one both games use.
    const bool keepHostSequence = !st.frame.IsHost && bt.MultistonesReceived;
    // A joiner without the host's sequence draws its own for now; TakeMultistones overwrites it
    // when the host's arrives. The host ignores the joiner's copy.
    if (!keepHostSequence)
        for (int i = 1; i <= kSequenceLength; ++i)
            bt.PieceSequence[i] = static_cast<int8_t>(RngOf(svc).Range(1, 7));
    // Replaces the Dobegin that ReadinessStep put in OutSlot just before calling this.
    bt.OutSlot = WriteMessage(MultistonesMessage(bt.PieceSequence));
    bt.ReadyState = Ready::None;
}

void ReadinessStep(State& st, Services& svc) {
    BattleState& bt = st.battle;
    const int tick = st.frame.TickCount;
    const Message got = ReadMessage(bt.CurrentMessage);
    const bool dobegin = got.Is(MessageKind::Dobegin);
    // Readiness is sampled over ticks 1 to 50: the flag is cleared first, so a Dobegin arriving on
    // tick 1 still counts, and one on tick 50 is latched before the copy into OpponentReady.
    if (tick == 1) bt.DobeginSeen = 0;
    if (bt.ReadyState == Ready::None && dobegin) bt.DobeginSeen = 1;
    if (tick == 50) bt.OpponentReady = bt.DobeginSeen;
    const std::string asking = WriteMessage(PlainMessage(MessageKind::Dobegin));
    if (st.menu.OptionsActive == 0 && st.frame.FadeLevel < 50) bt.OutSlot = asking;
    if (bt.ReadyState == Ready::Waiting) {
        bt.OutSlot = asking;
        // A height message, even one this side could not read, means the
        // opponent is already playing.
        if (dobegin || got.IsHeights()) StartBattleGame(st, svc);
    }
}

}  // namespace

void ChatStep(State& st, Services& svc) {
    BattleState& bt = st.battle;
    std::string& typed = st.input.TypedChar;
    if (!typed.empty()) {
        const unsigned char c = static_cast<unsigned char>(typed[0]);
        std::string& line = bt.ChatLine;  // the text, then the cursor ">"
        if (c == 13) {
            // The cursor is cut off before sending: "hi>" goes out as "hi".
            bt.PendingChat = WriteMessage(ChatMessage(std::string_view(line).substr(0, line.size() - 1)));
            line = ">";
        } else if (c == 8) {
            // The character before the cursor goes: "ab>" becomes "a>". A line of size 1 is the
            // cursor alone and must stay.
            if (line.size() > 1) line.erase(line.size() - 2, 1);
        } else if (line.size() < kChatLineMax && c != kMessageEnd) {
            // ";" ends a message on the wire, so it cannot be part of one.
            const char* insert = c == 222 ? "AE" : c == 192 ? "OE" : c == 186 ? "UE" : nullptr;
            // Text goes in ahead of the cursor, so "ab>" with code 222 becomes "abAE>".
            line.insert(line.size() - 1, insert ? std::string(insert) : typed.substr(0, 1));
        }
        // Marks the key as used, or the next tick would enter it again.
        typed.clear();
    }
    if (const Message got = ReadMessage(bt.CurrentMessage); got.Is(MessageKind::Chat)) {
        bt.ReceivedChat = got.text;
        AudioOf(svc).SamplePlayEx(st.sound.SoundEffects[sfx::Menu2]);
    }
}

void BattleOptionsStep(State& st, Services& svc) {
    if (!st.frame.BattleActive) return;
    ReadinessStep(st, svc);
    ChatStep(st, svc);
}

void TakeMultistones(State& st) {
    BattleState& bt = st.battle;
    if (!st.frame.BattleActive || st.frame.IsHost) return;
    const Message got = ReadMessage(bt.CurrentMessage);
    if (!got.Is(MessageKind::Multistones)) return;
    // The message counts pieces from 0, the sequence from 1: pieces[0] lands in PieceSequence[1].
    for (int i = 1; i <= kSequenceLength; ++i) bt.PieceSequence[i] = got.pieces[i - 1];
    bt.MultistonesReceived = 1;
}

}  // namespace vx
