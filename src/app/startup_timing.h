// Opt-in start-up figures (VENDRIX_TIMING=1): how long the program took to
// show its first launcher frame and, after START, its first title frame.
// One line each on stderr, for bench/run_figures.sh.
#pragma once

#include <chrono>

namespace vx::timing {

using Clock = std::chrono::steady_clock;

// When the process started (the first call) and when START was pressed.
Clock::time_point ProcessStart();
void NoteStart();
Clock::time_point StartPressedAt();

// Prints "vendrix: timing <name>-ms N" the first time it is called for a name.
void FirstTime(const char* name, Clock::time_point since);

}  // namespace vx::timing
