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

// One side's games from its records. Each record is read as it comes, so
// the work per record does not grow with the game: a follower is handed
// the start and the new events, and a finished game comes out whole.
class GameAssembler {
public:
    enum class Got { Nothing, Game, Rubbish };
    // A finished game's file and replay come out with Got::Game; Rubbish
    // says in `error` what was wrong, and the game is forgotten. With
    // `fresh`, the events an events record brought are appended to it.
    Got Take(const watch::Record& r, std::string& file, Replay& rep, std::string& error,
             std::vector<Event>* fresh = nullptr);
    bool InGame() const { return inGame_; }
    // Held to the names discovery sends: 63 printable characters.
    const std::string& Name() const { return name_; }
    // The game being followed: its start, and the tick of its last event.
    const Start& CurrentStart() const { return start_; }
    int64_t LastEventTick() const { return lastTick_; }
    // The game so far as a file, with `endBytes` for the end it has not had yet.
    std::string SoFar(const std::string& endBytes) const { return JoinParts(head_, count_, events_, endBytes); }

private:
    Got Refuse(std::string& error, std::string why);

    bool inGame_ = false;
    std::string name_, head_, events_;
    Start start_;
    uint64_t count_ = 0;
    int64_t lastTick_ = 0;
    std::vector<Event> scratch_;
};

// The host's judgement of the joiner's games: each must be a battle game of
// the joining side, on the piece sequence and in the mode the host's own
// rules hold, and may not have played more ticks than the time since its
// head arrived allows (50 a second, and a few seconds for the network).
class FeedCheck {
public:
    static constexpr int64_t kSlackTicks = 50 * 10;
    using Sequence = std::array<int8_t, 1001>;
    // "" when the record may be shown, else why its game may not.
    std::string Judge(const watch::Record& r, double now, const Sequence& hostSequence, int hostMode);

private:
    GameAssembler game_;
    double since_ = 0;
    bool refused_ = false;
};

}  // namespace vx::replay
