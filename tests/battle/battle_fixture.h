// A battle-side State with stand-ins: sounds recorded by slot, a fixed
// random generator, and a link that hands over scripted blocks.
#pragma once

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "battle/messages.h"
#include "core/services.h"
#include "core/state.h"

namespace vx::test {

class SlotAudio : public AudioOps {
public:
    std::vector<uint32_t> played;
    void SamplePlayEx(uint32_t sample, int, int) override { played.push_back(sample); }
    int Count(sfx::Slot slot) const {
        return static_cast<int>(std::count(played.begin(), played.end(), SlotHandle(slot)));
    }
    static uint32_t SlotHandle(sfx::Slot slot) { return 100u + slot; }
};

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
    SlotAudio audio;
    Services svc{&rng, &audio, nullptr, nullptr};

    explicit BattleRig(bool host = true) {
        st.frame.BattleActive = 1;
        st.frame.IsHost = host ? 1 : 0;
        for (int i = 0; i < sfx::Count; ++i) st.sound.SoundEffects[i] = SlotAudio::SlotHandle(sfx::Slot(i));
        st.game.GamePhase = phase::Move;
        PlacePiece({15, 16, 15, 16}, {15, 15, 16, 16});  // in the centre, clear of every arm
    }
    void PlacePiece(std::array<int8_t, 4> xs, std::array<int8_t, 4> ys) {
        st.game.ActivePiece.CellX = xs;
        st.game.ActivePiece.CellY = ys;
    }
    Cell& At(int x, int y) { return st.game.Field[x][y]; }
};

inline bool SameField(const FieldArray& a, const FieldArray& b) {
    for (int x = 0; x < 32; ++x)
        for (int y = 0; y < 32; ++y)
            if (a[x][y].Filled != b[x][y].Filled || a[x][y].Tile != b[x][y].Tile) return false;
    return true;
}

}  // namespace vx::test
