// The plate a watched replay shows along the bottom of the game's picture:
// that it is a replay, how fast it runs, how far it has come and the keys
// that steer it.
#pragma once

#include <cstdint>
#include <string>

#include "render/surface.h"

namespace vx {

// The playback speeds, slowest first, as ticks per second of the game's 50.
class PlaybackSpeed {
public:
    void Faster() { step_ = step_ + 1 < kSteps ? step_ + 1 : step_; }
    void Slower() { step_ = step_ > 0 ? step_ - 1 : 0; }
    int TicksPerSecond() const { return kTicks[step_]; }
    // "x1", "x0.5", ...
    std::string Text() const { return kTexts[step_]; }

private:
    static constexpr int kSteps = 6;
    static constexpr int kTicks[kSteps] = {13, 25, 50, 100, 200, 400};
    static constexpr const char* kTexts[kSteps] = {"x0.25", "x0.5", "x1", "x2", "x4", "x8"};
    int step_ = 2;
};

struct PlaybackView {
    std::string speed;  // as PlaybackSpeed says it
    bool paused = false;
    int64_t tick = 0, total = 0;  // played so far, and the whole game's
};

inline constexpr int kPlateTop = Surface::kHeight - 26;
inline constexpr int kPlaybackBarWidth = 128;

// Where the plate's parts start across the strip (x in pixels), and the
// size of its keys' lettering (256 = the font's own).
struct PlateLayout {
    int state = 0, bar = 0, clock = 0, clockEnd = 0, keys = 0, keyScale = 256;
    std::string clockText;
};
PlateLayout LayOutPlaybackPlate(const PowerFont& font, const PlaybackView& v);

// Over the finished frame; only the rows from kPlateTop down are touched.
void DrawPlaybackPlate(Surface& s, const PowerFont& font, const PlaybackView& v);

// Game ticks as minutes and seconds ("1:05").
std::string PlaybackClock(int64_t ticks);

}  // namespace vx
