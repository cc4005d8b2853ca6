// vendrix --watch NAME: a battle hosted on NAME in a window of its own, both
// sides side by side, each drawn by the game's own drawing, silent.
#pragma once

#include <string>

#include "platform/sdl_ui.h"

namespace vx {

// 0 once the battle is over or the window is closed, 1 when the host cannot
// be watched (said in a message).
int RunWatchWindow(const std::string& host, int position, const std::string& programDir,
                   const std::string& saveDir, SdlUi& ui);

}  // namespace vx
