// The high-score tables and line records as read from "hiscores.dat", and
// the rank a name is being entered for.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace vx {

struct HiScoreState {
    std::array<std::array<int32_t, 6>, 3> HiScores{};     // [mode][1..5]
    std::array<std::array<std::string, 6>, 3> HiNames{};  // [mode][1..5]
    std::array<int32_t, 3> LineRecords{};
    int8_t NewRank = 1;
    bool DamageReported = false;  // a damaged "hiscores.dat" is reported once a run
    // The file's 126 bytes as this copy last read or wrote them: another copy
    // sharing the save folder may have saved since, and a save adds only what
    // this copy changed to what the file holds then.
    std::string Known;
};

}  // namespace vx
