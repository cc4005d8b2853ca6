// Putting the finished 800x600 surface into a window's own pixels without a
// GPU: the letterbox, the black bars, and a linear-filtered scale to any
// size. Pure C++ so that every size can be checked pixel by pixel.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/graph_device.h"
#include "platform/surface.h"

namespace vx {

// 32-bit pixels of a window, row by row.
struct PixelTarget {
    uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    int pitchPixels = 0;  // distance between rows, in pixels
    // The window keeps blue in the lowest byte (X11's usual XRGB) where
    // the surface keeps red there.
    bool swapRedBlue = false;
};

// Scales `s` into the letterbox of `dst` and paints the bars black. The
// fourth byte of every pixel written is 255. Sizes that come up all the
// time have exact short cuts: 800x600 is a copy and 400x300 the average of
// each 2x2 block (which is what linear filtering gives at half size).
class PresentScaler {
public:
    void Scale(const Surface& s, const PixelTarget& dst);

private:
    void PrepareBilinear(const Rect& r);
    template <bool Swap>
    void Bilinear(const Surface& s, const PixelTarget& dst, const Rect& r);

    // Source column (and its weight towards the next one, 0..256) of every
    // target column, and likewise for rows; rebuilt when the size changes.
    std::vector<int> col_, colWeight_, row_, rowWeight_;
    std::vector<uint32_t> blended_;  // the two source rows mixed for one target row
    Rect prepared_{};
};

}  // namespace vx
