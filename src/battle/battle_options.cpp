#include "battle/battle_options.h"

#include "battle/messages.h"
#include "core/service_access.h"
#include "core/state.h"

namespace vx {

namespace {

constexpr int kSequenceLength = 1000;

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
    if (!keepHostSequence)
        for (int i = 1; i <= kSequenceLength; ++i)
            bt.PieceSequence[i] = static_cast<int8_t>(RngOf(svc).Range(1, 7));
    std::string out = "multistones";
    out.reserve(11 + kSequenceLength);
    for (int i = 1; i <= kSequenceLength; ++i) out.push_back(static_cast<char>('0' + bt.PieceSequence[i]));
    bt.OutSlot = std::move(out);
    bt.ReadyState = Ready::None;
}

void ReadinessStep(State& st, Services& svc) {
    BattleState& bt = st.battle;
    const int tick = st.frame.TickCount;
    if (tick == 1) bt.DobeginSeen = 0;
    if (bt.ReadyState == Ready::None && bt.CurrentMessage == "dobegin") bt.DobeginSeen = 1;
    if (tick == 50) bt.OpponentReady = bt.DobeginSeen;
    if (st.menu.OptionsActive == 0 && st.frame.FadeLevel < 50) bt.OutSlot = "dobegin";
    if (bt.ReadyState == Ready::Waiting) {
        bt.OutSlot = "dobegin";
        // A height message means the opponent is already playing.
        if (bt.CurrentMessage == "dobegin" || bt.CurrentMessage.starts_with("opp")) StartBattleGame(st, svc);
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
            bt.PendingChat = "message" + line.substr(0, line.size() - 1);
            line = ">";
        } else if (c == 8) {
            if (line.size() > 1) line.erase(line.size() - 2, 1);
        } else if (line.size() < kChatLineMax && c != kMessageEnd) {
            // ";" ends a message on the wire, so it cannot be part of one.
            const char* insert = c == 222 ? "AE" : c == 192 ? "OE" : c == 186 ? "UE" : nullptr;
            line.insert(line.size() - 1, insert ? std::string(insert) : typed.substr(0, 1));
        }
        typed.clear();
    }
    if (bt.CurrentMessage.starts_with("message")) {
        bt.ReceivedChat = bt.CurrentMessage.substr(7, 999);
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
    if (!ValidMultistones(bt.CurrentMessage)) return;
    for (int i = 1; i <= kSequenceLength; ++i)
        bt.PieceSequence[i] = static_cast<int8_t>(bt.CurrentMessage[10 + i] - '0');
    bt.MultistonesReceived = 1;
}

}  // namespace vx
