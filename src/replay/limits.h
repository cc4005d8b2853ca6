// What a replay file may hold at most: limits that keep a damaged or hostile
// file from asking for absurd work, and that a recording stays within.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vx::replay {

inline constexpr int64_t kMaxTicks = 50 * 60 * 60 * 6;  // six hours of play
inline constexpr size_t kMaxReceived = 64 * 1024;       // one exchange's text
inline constexpr size_t kMaxName = 255;
// No replay is larger: six hours of play at a key change every tick take a
// few megabytes, and a recording stops before its events pass this (so a
// reader never has to hold more).
inline constexpr size_t kMaxFileBytes = 64u << 20;

}  // namespace vx::replay
