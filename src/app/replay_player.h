// `vendrix --replay FILE`: the game window ("Window Full", no launcher)
// plays a recorded game again. Space pauses, the right arrow plays four
// times faster while held, Escape or closing the window ends it.
#pragma once

#include <string>

#include "platform/sdl_ui.h"

namespace vx {

// Returns the program's exit status: 0 once the game has been shown (or
// ended early by the viewer), 3 when it played differently from its record
// (said in a message), 2 for a file that cannot be played, 1 when the
// window could not be opened. SDL's video is already started.
int RunReplayWindow(const std::string& file, const std::string& programDir, const std::string& saveDir, SdlUi& ui);

}  // namespace vx
