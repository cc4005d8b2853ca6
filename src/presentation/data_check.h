// The first look at a data folder, before any window opens: a folder that
// is missing, is a plain file, or lacks the pictures the screens load would
// otherwise give a launcher, then a black game window.
#pragma once

#include <string>

namespace vx {

// "" when `dataDir` holds the game's shared pictures and fonts and at least
// one graphics set; else a message naming the path at fault
// and what to do about it. Damaged contents are left to the loaders, which
// report them where they are read.
std::string CheckDataFolder(const std::string& dataDir);

}  // namespace vx
