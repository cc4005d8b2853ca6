// Plays a recorded game again through the real frame and rules: the start
// is put back, Initgame sets the game up as it did, and every tick is given
// the recorded input and the recorded battle text as its input. Whoever
// drives it (the headless check, the window) only supplies the seams.
#pragma once

#include <string>

#include "core/hooks.h"
#include "core/services.h"
#include "core/state_fwd.h"
#include "core/tick_input.h"
#include "replay/format.h"

namespace vx::replay {

// The first place where the game played again parts from the recording.
struct Difference {
    bool found = false;
    int64_t tick = 0;
    std::string what;
};

class Runner {
public:
    explicit Runner(const Replay& r) : rep_(r) {}

    // Puts the start into `st` and the generator, then tick 0: Initgame and
    // the exchange after it. False when the set-up failed.
    bool Begin(State& st, Services& svc, GameHooks& hooks);
    // One tick; false once the replay is over (every recorded tick played,
    // or the game left its screen).
    bool Step(State& st, Services& svc, GameHooks& hooks);
    // After the last step: the final Score, Lines and ClearCounts.
    void CompareEnd(const State& st);

    int64_t Tick() const { return tick_; }
    const Difference& First() const { return diff_; }

private:
    void Note(int64_t tick, std::string what);
    void Due(int64_t tick, bool input);

    const Replay& rep_;
    TickInput in_;          // the input of the tick being played
    size_t next_ = 0;       // the first event not yet used
    int64_t tick_ = 0;
    int32_t score_ = 0, lines_ = 0;  // the recorded values as of this tick
    Difference diff_;
};

}  // namespace vx::replay
