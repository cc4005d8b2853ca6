// The first look at a data folder, before any window opens: a folder that
// is missing, is a plain file, or lacks or holds damaged pictures the screens
// load would otherwise give a launcher, then a black game window.
#pragma once

#include <string>

namespace vx {

// "" when `dataDir` holds the game's shared pictures and fonts, each of
// which loads, and at least one graphics set; else a message naming the path
// at fault and what to do about it. A graphics set's own pictures are left
// to its loader, which reports them when the set is chosen.
std::string CheckDataFolder(const std::string& dataDir);

}  // namespace vx
