// vendrix-sim --replay FILE: plays a recorded game headless and prints its
// final state as one JSON line.
#pragma once

#include <ostream>
#include <string>

namespace vx::sim {

// 0 when the recomputed Score, Lines and ClearCounts match the recording,
// 3 when they differ (the first difference and its tick on `err`), 2 when
// the file cannot be played (one line on `err`).
int CheckReplay(const std::string& path, std::ostream& out, std::ostream& err);

}  // namespace vx::sim
