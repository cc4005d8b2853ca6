// vendrix-sim --replay FILE: plays a recorded game headless and prints its
// final state as one JSON line.
#pragma once

#include <ostream>
#include <string>

#include "replay/format.h"

namespace vx::sim {

// 0 when the recomputed Score, Lines and ClearCounts match the recording,
// 3 when they differ (the first difference and its tick on `err`), 2 when
// the file cannot be played (one line on `err`).
int CheckReplay(const std::string& path, std::ostream& out, std::ostream& err);

// vendrix-sim --replay FILE --rerecord OUT: the game of FILE recorded anew
// from its start, input and received text by this program (its checks and
// end as today's rules play them) into OUT. 0 when written; 2 (one line on
// `err`) when FILE cannot be read, its game cannot be set up or OUT cannot
// be written.
int RerecordReplay(const std::string& path, const std::string& outPath, std::ostream& err);

namespace replay_check {
// The same for a replay already read; `label` names it in messages, and
// `side` (when given) is added to the line as "side".
int Check(const vx::replay::Replay& rep, const std::string& label, const char* side, std::ostream& out,
          std::ostream& err);
}

}  // namespace vx::sim
