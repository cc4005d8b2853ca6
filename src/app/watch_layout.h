// Where the watching window's parts go at a window size: the scoreboard
// across the top, the two fields side by side as large as the rest allows
// (each 4:3, as the game draws them), the keys along the bottom.
#pragma once

namespace vx {

struct WatchRect {
    float x = 0, y = 0, w = 0, h = 0;
};

struct WatchLayout {
    float unit = 1;  // 1 at 1200 pixels across; the lettering's scale
    // The scoreboard's band and the keys' band, kept against the fields
    // (all three centred together in the window), and the fields' run
    // across, which the scoreboard spans.
    float headerTop = 0, headerBottom = 0, footerTop = 0, footerBottom = 0;
    float left = 0, right = 0;
    WatchRect side[2];
};

WatchLayout LayOutWatch(int width, int height);

// The window's first size on a desktop whose usable area is `usableW` x
// `usableH`: most of its width, and the height the fields then need.
void DefaultWatchSize(int usableW, int usableH, int& width, int& height);

}  // namespace vx
