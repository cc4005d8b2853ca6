// PowerGraph as the game form sees it: the device that shows the 800x600
// surface in the game window. The SDL version lives in sdl_graph.h; tests
// and headless runs pass none.
#pragma once

#include <string>

#include "render/surface.h"

namespace vx {

// The launcher's display choice.
enum class DisplayMode { Fullscreen, WindowFull, WindowHalf };

// "Fullscreen", "Window Full" or "Window Half"; anything else is a window at
// full size.
DisplayMode DisplayModeFromChoice(const std::string& choice);

class GraphDevice {
public:
    virtual ~GraphDevice() = default;
    // Opens the game window for the chosen mode and shows it; false when no
    // window could be made.
    virtual bool StartDevice(DisplayMode mode) = 0;
    virtual void StopDevice() = 0;
    virtual void SetFullScreen(bool on) = 0;
    // Shows the finished surface, scaled into the window.
    virtual void PresentFrame(const Surface& s) = 0;
};

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Rect&) const = default;
};

// Where the 4:3 picture goes in an output of this size: as large as fits,
// centred, with black bars on the sides that are too long.
Rect LetterboxRect(int outputWidth, int outputHeight);

}  // namespace vx
