// Records a game as it is played: the start when Initgame announces the
// game (GameHooks::GameStarts), then after every tick the input the rules read, the battle text that
// arrived and the score whenever it changed, until the game leaves its screen
// or the program ends during it.
#pragma once

#include <string>
#include <vector>

#include "core/state_fwd.h"
#include "replay/format.h"

namespace vx::replay {

// The recorded start of a game, taken when Initgame announces a game with
// graphics set `gfxSet`: the state then is still the one the set-up reads.
Start CaptureStart(const State& st, uint64_t rngState, uint64_t shakeState, int gfxSet,
                   const std::string& programVersion);

// Puts a recorded start into `st` so that Initgame sets the same game up
// (the graphics set is given by number, so no set is drawn at random).
void ApplyStart(const Start& s, State& st);

class Recorder {
public:
    void BeginGame(Start start);
    // What one battle exchange received, during the current tick.
    void Received(const std::string& text);
    // After every logic tick. True when a game has just ended; its replay is
    // then in Take().
    bool AfterTick(const State& st);
    // The program ends (or the connection is lost) during a game: true when
    // there is a replay of what was played.
    bool Cut(const State& st);
    bool Recording() const { return phase_ != Phase::Idle; }
    // The game as far as it has been recorded: its events grow after every
    // tick, and its end is set once AfterTick or Cut has said it ended (until
    // Take). What a live stream sends on.
    const Replay& Current() const { return rep_; }
    Replay Take() { return std::move(rep_); }

private:
    enum class Phase { Idle, Starting, Running };
    void Finish(const State& st, bool leftGame);
    void Flush(int64_t tick);

    Phase phase_ = Phase::Idle;
    Replay rep_;
    InputSnapshot last_;
    std::vector<std::string> received_;
    int64_t tick_ = 0;
    int32_t score_ = 0, lines_ = 0;
    // More than any event takes in the file, summed: the recording ends
    // (as cut) before the file could pass kMaxFileBytes, the start's few
    // hundred kilobytes at most included.
    static constexpr size_t kEventBudget = kMaxFileBytes - (4u << 20);
    size_t counted_ = 0, eventBytes_ = 0;
};

}  // namespace vx::replay
