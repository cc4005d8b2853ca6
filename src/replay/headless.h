// Plays a replay without window, sound or files: the check behind
// `vendrix-sim --replay`, the tests and the fuzzer.
#pragma once

#include <functional>

#include "core/hooks.h"
#include "core/services.h"
#include "core/state.h"
#include "replay/runner.h"

namespace vx::replay {

// The seams of a headless replay: the battle rules and the exchange on the
// recorded text; no graphics, default high scores.
class HeadlessHooks : public GameHooks {
public:
    HeadlessHooks(State& st, Services& svc) : st_(st), svc_(svc) {}
    void ReadHiScores() override;
    void Initoptions() override { st_.frame.ScreenState = screen::Options; }
    void TakeMultistones() override;
    void BattleGameStep() override;
    void Raise(const MatchEvent& event) override;
    void Exchange(const std::optional<std::string>& received) override;

private:
    State& st_;
    Services& svc_;
};

struct Outcome {
    bool started = false;  // Initgame set the game up
    Difference first;      // found: status 3
    int64_t ticks = 0;
};

// Sees the state after tick 0 (the set-up) and after every tick played.
using TickWatcher = std::function<void(const State& st, int64_t tick)>;

// Plays `rep` to its end in `st` (a fresh State) and compares it with the
// recording. `maxTicks` stops early (the fuzzer keeps each input short).
Outcome PlayHeadless(const Replay& rep, State& st, int64_t maxTicks = -1, const TickWatcher& watch = {});

}  // namespace vx::replay
