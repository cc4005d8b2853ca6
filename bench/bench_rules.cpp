// Ticks per second of the game rules alone: mode A, a scripted player that
// shifts, turns and drops, with games ending and starting again.
#include <benchmark/benchmark.h>

#include "core/frame.h"
#include "core/game.h"

namespace {

using namespace vx;

// Presses keys in a fixed rhythm; the drop key follows the piece's direction.
class ScriptedPlayer : public InputDevice {
public:
    explicit ScriptedPlayer(const State& st) : st_(st) {}
    InputSnapshot UpdateInput() override {
        ++tick_;
        InputSnapshot s;
        const KeyBindings& k = st_.input.Keys;
        const int dir = st_.game.Direction;
        const uint16_t drop = dir == 1 ? k.KeyDown : dir == 2 ? k.KeyLeft : dir == 3 ? k.KeyUp : k.KeyRight;
        const bool vertical = dir % 2 == 1;
        switch ((tick_ / 6) % 5) {
            case 0: s.Keys[vertical ? k.KeyLeft : k.KeyUp] = 0x80; break;
            case 1: s.Keys[vertical ? k.KeyRight : k.KeyDown] = 0x80; break;
            case 2: s.Keys[k.KeyTurnRight] = 0x80; break;
            default: s.Keys[drop] = 0x80; break;
        }
        if (tick_ % 13 == 0) s.Keys[k.KeyTurnLeft] = 0x80;
        return s;
    }

private:
    const State& st_;
    uint64_t tick_ = 0;
};

void BM_RulesTicks(benchmark::State& state) {
    State st;
    Rng rng(7);
    AudioOps audio;
    ScriptedPlayer player(st);
    Ui ui;
    Services svc{&rng, &audio, &player, &ui};
    GameHooks hooks;
    st.frame.GfxSetCount = 1;
    st.frame.IsHost = 1;
    for (auto& table : st.hi.HiScores) table = {0, 20000, 15000, 10000, 5000, 2500};

    int64_t games = 0, lines = 0;
    for (auto _ : state) {
        if (st.frame.ScreenState != screen::Maingame) {
            lines += st.game.Lines;
            st.game.Level = 0;
            Initgame(st, svc, hooks);
            ++games;
        }
        PowerTimerProcess(st, svc, hooks);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["games"] = static_cast<double>(games);
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_RulesTicks)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
