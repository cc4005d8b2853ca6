// What the program makes sure of before it opens a window, so that a bad
// environment ends with a message and status 1 instead of a window nobody
// sees or a game that cannot save.
#pragma once

#include <string>

#include "platform/game_paths.h"

namespace vx {

// Without DISPLAY or WAYLAND_DISPLAY, SDL would fall back to a driver that
// draws nowhere; "" when there is a desktop to open on, or when the user
// named a video driver with SDL_VIDEODRIVER.
std::string DisplayProblem(const EnvLookup& env);

// The same after SDL has chosen its driver `driver` (say, the desktop named
// by DISPLAY cannot be reached and SDL fell back): the invisible drivers
// only when SDL_VIDEODRIVER asked for them.
std::string VideoDriverProblem(const std::string& driver, const EnvLookup& env);

// Why no saves can be kept in `saveDir` (the folder ChooseSaveDir gave; ""
// when it found none), or "" when they can.
std::string SaveFolderProblem(const std::string& saveDir);

// What the player is told when their save folder `saveDir` exists but cannot
// be written, and this run reads copies of their files from `runOnlyDir`
// and saves there.
std::string ReadOnlySavesNote(const std::string& saveDir, const std::string& runOnlyDir);

}  // namespace vx
