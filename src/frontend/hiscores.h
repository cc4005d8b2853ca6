// The high-score tables (five places per mode plus a line record per mode),
// their file "hiscores.dat" and the name-entry screen ("hiscore").
#pragma once

#include <cstdint>
#include <string>

#include "core/hooks.h"
#include "core/score_text.h"
#include "core/services.h"
#include "core/state_fwd.h"
#include "frontend/atomic_file.h"

namespace vx {

inline constexpr const char* kHiScoresDat = "hiscores.dat";
inline constexpr size_t kHiScoresSize = 126;

void SetHiScoreDefaults(HiScoreState& hi);

// Defaults, then whatever the file holds (the save folder's copy, else the
// program folder's; an empty `saveDir` means the program folder). A short or
// unreadable file keeps the defaults for what is missing and is reported
// once a run; it never stops a game from being set up.
void ReadHiScores(State& st, const std::string& programDir, Ui& ui, const std::string& saveDir = {});

// Saves the tables into `saveDir`, making the folder on the first save.
// Another copy of the game may have saved there since this one read the
// file: under the folder's lock the file is read again and what this copy
// added goes into it, so both copies' entries stay; the tables in memory
// become what was saved. A failure is reported and play goes on.
void savehiscores(State& st, const std::string& saveDir, Ui& ui, const ChunkWriter& writer = {});

// The 126 bytes of the file, and the parse of (a prefix of) them; the parse
// returns how many records (entries, then line records) were whole.
std::string EncodeHiScores(const HiScoreState& hi);
int DecodeHiScores(HiScoreState& hi, const std::string& bytes);

// One tick of the name entry; the caller enters it only with a score not
// below place 5 of the current mode.
void HiscoreTick(State& st, Services& svc, GameHooks& hooks);

}  // namespace vx
