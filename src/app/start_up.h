// What the program checks and finds before its first window: a display it
// can use, its data folder and a folder for the saves.
#pragma once

#include <string>

#include "app/command_line.h"
#include "platform/sdl_ui.h"

namespace vx {

struct Folders {
    std::string program;  // the data
    std::string saves;
};

// Starts SDL's video and finds the folders; -1 when the run may go on,
// else the exit status, the problem said in a message and SDL stopped
// again.
int StartUp(const CommandLine& cl, SdlUi& ui, Folders& folders);

}  // namespace vx
