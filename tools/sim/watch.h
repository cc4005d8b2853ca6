// vendrix-sim --watch NAME: follows a battle's watch streams and prints a
// JSON line for every side of every finished game.
#pragma once

#include <ostream>
#include <string>

namespace vx::sim {

// 0 when the battle ended, 1 when the host could not be watched (why on `err`).
// `files` (when not empty) is a folder that gets each watched game's file.
int Watch(const std::string& host, int position, const std::string& files, std::ostream& out, std::ostream& err);
// The same for the battle with invite code `code` (as typed), through a relay.
int WatchCode(const std::string& code, const std::string& relay, const std::string& files, std::ostream& out,
              std::ostream& err);

}  // namespace vx::sim
