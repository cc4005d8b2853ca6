// A player for the soak runs: it looks at the game's state before each
// tick and makes the tick's snapshot of what a hasty human would press. Through the title with any
// key, onto START with the mouse, ready with a click, and in a game it drops
// every piece quickly with a few random shifts and turns, so that games end
// soon and the battle sends plenty of attacks.
#pragma once

#include <cstdint>
#include <random>

#include "core/input_snapshot.h"
#include "core/state_fwd.h"

namespace vx::soak {

class ScriptedPlayer {
public:
    ScriptedPlayer(const State& st, uint64_t seed) : st_(st), rng_(seed) {}

    InputSnapshot Next();

    // No more clicks on START: the run has played its games.
    bool stopReadying = false;

private:
    void Title(InputSnapshot& s);
    void Options(InputSnapshot& s);
    void Game(InputSnapshot& s);
    bool Chance(int percent) { return static_cast<int>(rng_() % 100) < percent; }

    const State& st_;
    std::mt19937_64 rng_;
    uint64_t tick_ = 0;
    int clickHeld_ = 0;       // ticks left of the button press on START
    int clickCooldown_ = 0;   // ticks before the next click may start
    uint16_t tapKey_ = 0;     // a shift or turn held for this tick only
    int dropDelay_ = 0;       // ticks a piece falls on its own before the soft drop
    int pieceAge_ = 0;
};

}  // namespace vx::soak
