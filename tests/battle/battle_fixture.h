// A battle-side State with stand-ins: the shared audio recorder, a fixed
// random generator, and a link that hands over scripted blocks.
#pragma once

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "battle/messages.h"
#include "core/services.h"
#include "core/state.h"
#include "doubles/recording_audio.h"

namespace vx::test {

// Records the order of sends and receives and answers receives from a script.
class ScriptLink : public BattleLink {
public:
    std::vector<std::string> calls;  // "send <text>" / "receive"
    std::deque<std::string> incoming;
    void Send(const std::string& text) override { calls.push_back("send " + text); }
    std::string Receive() override {
        calls.push_back("receive");
        if (incoming.empty()) return {};
        std::string s = incoming.front();
        incoming.pop_front();
        return s;
    }
};

struct BattleRig {
    State st;
    Rng rng{11};
    RecordingAudio audio;
    Services svc{&rng, &audio, nullptr, nullptr};

    explicit BattleRig(bool host = true) {
        st.frame.BattleActive = 1;
        st.frame.IsHost = host ? 1 : 0;
        for (int i = 0; i < sfx::Count; ++i) st.sound.SoundEffects[i] = SlotHandle(sfx::Slot(i));
        st.game.GamePhase = phase::Move;
        PlacePiece({15, 16, 15, 16}, {15, 15, 16, 16});  // in the centre, clear of every arm
    }
    void PlacePiece(std::array<int8_t, 4> xs, std::array<int8_t, 4> ys) {
        st.game.ActivePiece.CellX = xs;
        st.game.ActivePiece.CellY = ys;
    }
    Cell& At(int x, int y) { return st.game.Field[x][y]; }
    // How often the sound in this slot was played.
    int Played(sfx::Slot slot) const { return static_cast<int>(audio.Of("SamplePlayEx", SlotHandle(slot)).size()); }
    static uint32_t SlotHandle(sfx::Slot slot) { return 100u + slot; }
};

inline bool SameField(const FieldArray& a, const FieldArray& b) {
    for (int x = 0; x < 32; ++x)
        for (int y = 0; y < 32; ++y)
            if (a[x][y].Filled != b[x][y].Filled || a[x][y].Tile != b[x][y].Tile) return false;
    return true;
}

}  // namespace vx::test
