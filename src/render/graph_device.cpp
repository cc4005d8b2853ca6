/*
 * Maps a launcher choice to a display mode and fits the 4:3 surface inside an output; both are
 * pure functions that keep no state.
 */
#include "render/graph_device.h"

namespace vx {

DisplayMode DisplayModeFromChoice(const std::string& choice) {
    if (choice == "Fullscreen") return DisplayMode::Fullscreen;
    if (choice == "Window Half") return DisplayMode::WindowHalf;
    return DisplayMode::WindowFull;
}

Rect LetterboxRect(int outputWidth, int outputHeight) {
    if (outputWidth <= 0 || outputHeight <= 0) return {};
    const long sw = Surface::kWidth, sh = Surface::kHeight;
    Rect r;
    // Compare the aspects in integers so that an exact 4:3 output gets no bar.
    if (static_cast<long>(outputWidth) * sh > static_cast<long>(outputHeight) * sw) {
        // For 1920x1080, 1152000 exceeds 864000, so the height fills: w = 1080 * 800 / 600 = 1440
        // and x = 240.
        r.h = outputHeight;
        r.w = static_cast<int>(outputHeight * sw / sh);
    } else {
        r.w = outputWidth;
        r.h = static_cast<int>(outputWidth * sh / sw);
    }
    r.x = (outputWidth - r.w) / 2;
    r.y = (outputHeight - r.h) / 2;
    return r;
}

}  // namespace vx
