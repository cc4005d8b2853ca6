// vendrix-sim --stats: the numbers of recorded games as JSON, one object for
// one game (--replay FILE --stats), one line per game for several files or
// folders. The fields are described in docs/STATS.md.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "replay/stats.h"

namespace vx::sim {

nlohmann::ordered_json StatsJson(const std::string& file, const replay::GameStats& s);

// `paths`: replay files and folders of them (their *.vxr files, in name
// order, which is the order they were played). Status 0 when every game
// played as recorded, 3 when one differs, 2 when one could not be read.
int PrintStats(const std::vector<std::string>& paths, bool oneObject, std::ostream& out, std::ostream& err);

}  // namespace vx::sim
