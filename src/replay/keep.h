// Where replays go and which stay: one file a game in the "replays" folder,
// named by date and time, mode and score; the best of each mode and the
// newest 100 are kept, older ones removed.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "replay/format.h"

namespace vx::replay {

inline constexpr int kKeepNewest = 100;
inline constexpr const char* kExtension = ".vxr";

// The game's modes as replay names, the statistics and the launcher call
// them ("battle-" goes in front of a battle's).
inline constexpr const char* kModeNames[] = {"modea", "modeb", "modec"};
inline const char* ModeName(uint8_t mode) { return kModeNames[mode <= 2 ? mode : 0]; }

// What a replay's file name tells.
struct Entry {
    std::string name;   // "20261218-193012-modea-0012345.vxr", maybe "...-0012345-2.vxr"
    std::string stamp;  // "20261218-193012"
    int serial = 1;     // the "-2" of a second game in the same second
    std::string mode;   // "modea", "modeb", "modec", "battle-modea", "battle-modec"
    int score = 0;
    bool best = false;  // the highest score of its mode (the oldest of equals)
};

// The file name of a replay finished at local time `when`, `serial` 1 for
// the first game of that second.
std::string FileName(const Replay& r, const std::tm& when, int serial = 1);

// False for a name this program did not write.
bool ParseName(const std::string& name, Entry& e);

// Marks the best of each mode; returns the names to remove: everything that
// is neither among the newest kKeepNewest nor the best of its mode, nor
// named `spare` (the file just written).
std::vector<std::string> KeepRule(std::vector<Entry>& entries, const std::string& spare = {});

// How the launcher lists an entry: "2026-12-18 19:30:12  mode A  12345".
std::string Label(const Entry& e);

// The replays in `dir`, newest first, the best of each mode marked.
std::vector<Entry> ListReplays(const std::string& dir);

// Writes `r` into `dir` (made when missing) with the atomic write, then
// removes what the keep rule lets go. Returns "" or the message to report;
// `written` gets the file's path.
std::string SaveReplay(const std::string& dir, const Replay& r, const std::tm& when, std::string* written = nullptr);

// Reads and decodes a file; on failure `error` says why in one line. Only a
// regular file is read, and only once its first bytes are a replay's and
// its size one a replay can have.
bool ReadReplayFile(const std::string& path, Replay& r, std::string& error);

// The replay folder inside a save folder.
std::string ReplayFolder(const std::string& saveDir);

}  // namespace vx::replay
