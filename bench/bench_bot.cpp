// The computer player's placement search on a half-filled field: one plan
// without and with the next piece (strengths 1-2 and 3) and through every
// piece the preview shows, at level 20 speed (strength 4, in mode C with the
// unknown piece after the next one); and one lock with
// its line clear, the step every scored placement takes.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "bot/search.h"
#include "bot/strength.h"

namespace {

vx::bot::Board HalfFilled(int mode) {
    vx::bot::Board b;
    // Uneven stacks with a gap in every line, as in the middle of a game.
    for (int x = 11; x <= 20; ++x)
        for (int y = 20; y > 20 - (x * 7 % 5) - 2; --y)
            if ((x + y) % 9) b.Set(x, y);
    if (mode < 2)
        for (int y = 11; y <= 20; ++y)
            for (int x = 20 - (y * 3 % 4); x <= 20; ++x) b.Set(x, y);
    return b;
}

void Plan(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    const bool lookahead = state.range(1) != 0;
    const vx::bot::Board b = HalfFilled(mode);
    vx::bot::SearchRequest r;
    r.mode = mode;
    r.kind = 6;
    r.direction = mode < 2 ? 2 : 1;
    r.start = vx::bot::PieceModel(r.kind, r.direction).Entry();
    r.nextKind = 1;
    r.lookahead = lookahead;
    r.weights = &vx::bot::DefaultWeights(mode);
    if (state.range(1) == 2) {
        const vx::bot::Strength s = vx::bot::StrengthFor(4);
        r.known = {1, 3, 7, 2};
        if (mode >= 2) r.known.resize(1);  // mode C shows the next piece only
        r.guessNext = s.guessNext && r.known.size() == 1;
        r.beamWidth = s.beamWidth;
        r.timed = true;
        r.now = {0, 10.0 / 3, 5, 10};
        r.fresh = {double(s.reactionTicks), 10.0 / 3, 10, 10};
    }
    vx::bot::Search search;
    for (auto _ : state) benchmark::DoNotOptimize(search.Rank(b, r));
    state.counters["placements"] = benchmark::Counter(static_cast<double>(search.evaluated) / state.iterations());
}
BENCHMARK(Plan)->ArgNames({"mode", "next"})->Args({0, 0})->Args({0, 1})->Args({0, 2})->Args({2, 0})->Args({2, 1})
    ->Args({2, 2})->Unit(benchmark::kMicrosecond);

// Random crowded fields where the locked cells complete rows and columns,
// so that most locks find lines and collapse them.
void LockAndClear(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    std::mt19937 rng(3);
    std::vector<vx::bot::Board> boards(64);
    for (vx::bot::Board& b : boards) {
        for (int x = 1; x <= 30; ++x)
            for (int y = 1; y <= 30; ++y)
                if (((x >= 11 && x <= 20) || (y >= 11 && y <= 20)) && rng() % 10 < 8) b.Set(x, y);
        for (int x = 11; x <= 20; ++x) b.Set(x, 14), b.Set(x, 18);
        if (mode < 2)
            for (int y = 11; y <= 20; ++y) b.Set(13, y);
    }
    const vx::bot::Cells cells{{15, 15, 16, 16}, {14, 18, 14, 18}};
    size_t i = 0, cleared = 0;
    for (auto _ : state) {
        vx::bot::Board b = boards[i++ % boards.size()];
        cleared += vx::bot::LockAndClear(b, cells, 1, mode).rows;
        benchmark::DoNotOptimize(b);
    }
    state.counters["rows"] = benchmark::Counter(static_cast<double>(cleared) / state.iterations());
}
BENCHMARK(LockAndClear)->ArgNames({"mode"})->Arg(0)->Arg(2);

}  // namespace

BENCHMARK_MAIN();
