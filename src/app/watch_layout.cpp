/*
 * Turns a window size into pixel positions for the scoreboard, fields and key band, and derives a
 * first window size from the desktop's usable area. Both functions scale the same band and margin
 * constants, so changing one shifts layout and opening size together.
 */
#include "app/watch_layout.h"

#include <algorithm>
#include <cmath>

namespace vx {

namespace {
constexpr float kHeader = 92, kFooter = 40, kMargin = 8;  // at unit 1
}  // namespace

WatchLayout LayOutWatch(int width, int height) {
    WatchLayout l;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // The tighter dimension sets the scale: 1200 x 640 gives 1, and 1200 x 480 gives 0.75.
    l.unit = std::clamp(std::min(w / 1200, h / 640), 0.5f, 4.0f);
    const float m = kMargin * l.unit, header = std::round(kHeader * l.unit), footer = std::round(kFooter * l.unit);
    const float roomW = (w - 3 * m) / 2, roomH = h - header - footer - 3 * m;
    // The 1 keeps the width positive in tiny windows. At 1200 x 640 width limits: 588 against 645,
    // so 588 x 441.
    const float sw = std::floor(std::max(1.0f, std::min(roomW, roomH * 4 / 3))), sh = std::floor(sw * 3 / 4);
    const float gap = std::round((w - 2 * sw) / 3);
    l.headerTop = std::round((h - (header + sh + footer + 2 * m)) / 2);
    l.headerBottom = l.headerTop + header;
    const float top = l.headerBottom + m;
    l.side[0] = WatchRect{gap, top, sw, sh};
    l.side[1] = WatchRect{w - gap - sw, top, sw, sh};
    l.footerTop = top + sh + m;
    l.footerBottom = l.footerTop + footer;
    l.left = gap;
    l.right = w - gap;
    return l;
}

void DefaultWatchSize(int usableW, int usableH, int& width, int& height) {
    const float fitW = usableW * 0.92f, fitH = usableH * 0.92f;
    float w = std::max(800.0f, fitW);
    // The height the fields need at that width, else the width the
    // desktop's height leaves them.
    auto needed = [](float w) {
        const float u = w / 1200;
        return (w - 3 * kMargin * u) / 2 * 3 / 4 + (kHeader + kFooter + 2 * kMargin) * u;
    };
    while (needed(w) > fitH && w > 800) w -= 8;
    width = static_cast<int>(w);
    // The 500 floor wins even on a shorter desktop; 1920 x 1080 gives 1766 x 867.
    height = static_cast<int>(std::min(std::max(needed(w), 500.0f), std::max(fitH, 500.0f)));
}

}  // namespace vx
