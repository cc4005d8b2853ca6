// The numbers of a game, found by playing its replay again headless: how
// long it took, how fast and how cleanly it was played, how high the stacks
// rose and, in a battle, how much was sent and received, with series over
// time for charts.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "replay/format.h"
#include "replay/runner.h"

namespace vx::replay {

inline constexpr int kTicksPerSecond = 50;
// The series take a sample this often, and once more at the game's end.
inline constexpr int kSampleSeconds = 5;
// A garbage line is the width of the centre less its hole.
inline constexpr int kBlocksPerLine = 9;

struct Sample {
    double seconds = 0;
    int32_t score = 0, lines = 0;
    std::array<int, 4> stacks{};  // as StackHeights: top, bottom, left, right (mode C: the well first)
    int sentLines = 0, receivedLines = 0;  // so far
};

struct GameStats {
    std::string mode;  // "modea", "modeb", "modec"
    bool battle = false;
    bool finished = true;  // the game left its screen (false: cut by the program's end)
    int64_t ticks = 0;
    double seconds = 0;
    int pieces = 0;       // pieces locked into the field
    int keyPresses = 0;   // keys and buttons pressed (not released)
    int32_t score = 0, lines = 0, level = 0;
    std::array<int32_t, 8> clearCounts{};  // order of clear::Kinds
    int wrongClears = 0;  // clears of the wrong orientation
    int wrongLines = 0;   // the full lines in them
    std::array<int, 4> highestStacks{};
    int sentLines = 0, receivedLines = 0;  // battle attacks
    int sentAttacks = 0, receivedAttacks = 0;
    std::vector<Sample> series;
    Difference difference;  // found: the re-play parted from the record

    double PiecesPerSecond() const { return seconds > 0 ? pieces / seconds : 0; }
    double KeysPerPiece() const { return pieces > 0 ? static_cast<double>(keyPresses) / pieces : 0; }
    double PerMinute(double n) const { return seconds > 0 ? n * 60 / seconds : 0; }
};

// False when the game could not be set up (then `error` says so).
// `maxTicks` stops early (the fuzzer keeps each input short).
bool ComputeStats(const Replay& rep, GameStats& stats, std::string& error, int64_t maxTicks = -1);

}  // namespace vx::replay
