// Ticks per second of the game rules alone: mode A, a scripted player that
// shifts, turns and drops, with games ending and starting again.
#include <benchmark/benchmark.h>

#include "headless_game.h"

namespace {

using namespace vx;

void BM_RulesTicks(benchmark::State& state) {
    bench::HeadlessGame g;
    for (auto& table : g.st.hi.HiScores) table = {0, 20000, 15000, 10000, 5000, 2500};

    int64_t lines = 0;
    for (auto _ : state) {
        if (g.Over()) {
            lines += g.st.game.Lines;
            g.StartAgain();
        }
        g.Tick();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["games"] = static_cast<double>(g.games);
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_RulesTicks)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
