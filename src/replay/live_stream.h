// A game's replay sent while it is played, as watch records: the writer
// follows a Recorder tick by tick, the assembler makes the replay file whole
// again at the other end, byte for byte what the player keeps.
#pragma once

#include <cstdint>
#include <string>

#include "battle/watch_stream.h"
#include "replay/format.h"
#include "replay/recorder.h"

namespace vx::replay {

class StreamWriter {
public:
    explicit StreamWriter(watch::Side side) : side_(side) {}
    // After every tick, before the ended game's replay is taken: `ended` is
    // what AfterTick (or Cut) returned. The records that are new, or "".
    std::string Follow(const Recorder& rec, bool ended);

private:
    watch::Side side_;
    bool inGame_ = false;
    std::size_t sent_ = 0;
    int64_t lastTick_ = 0;
    int64_t ticks_ = 0;  // played since the set-up
};

// One side's games from its records.
class GameAssembler {
public:
    enum class Got { Nothing, Game, Rubbish };
    // A finished game's file and replay come out with Got::Game.
    Got Take(const watch::Record& r, std::string& file, Replay& rep, std::string& error);
    bool InGame() const { return inGame_; }
    const std::string& Name() const { return name_; }
    // The game so far as a file, with `endBytes` for the end it has not had yet.
    std::string SoFar(const std::string& endBytes) const { return JoinParts(head_, count_, events_, endBytes); }

private:
    bool inGame_ = false;
    std::string name_, head_, events_;
    uint64_t count_ = 0;
};

}  // namespace vx::replay
