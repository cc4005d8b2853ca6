/*
 * Checks the watch window's geometry through its numbers alone. One test lays out both fields for
 * window shapes from wide and low to tall and narrow, and holds each result to order, centring and
 * 4:3. The other feeds the size picked for a desktop back through the same layout.
 */
#include "app/watch_layout.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vx {
namespace {

TEST(WatchLayout, BothFieldsAsLargeAsTheWindowAllowsBetweenHeaderAndKeys) {
    const int sizes[][2] = {{640, 400},  {900, 560},   {1177, 577}, {1280, 720},
                            {1920, 1080}, {3840, 2160}, {2400, 600}, {800, 1400}};
    for (const auto& [w, h] : sizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const WatchLayout l = LayOutWatch(w, h);
        const WatchRect& a = l.side[0];
        const WatchRect& b = l.side[1];
        EXPECT_GE(l.headerTop, 0);
        EXPECT_LT(l.headerBottom, l.footerTop);
        EXPECT_LE(l.footerBottom, h);
        EXPECT_NEAR(l.headerTop, h - l.footerBottom, 1) << "not centred top to bottom";
        for (const WatchRect& r : {a, b}) {
            // Integer division drops the fraction, so a pixel of slack is needed: a width of 401
            // gives 300, not 300.75.
            EXPECT_NEAR(r.w * 3 / 4, r.h, 1) << "a field drawn out of its 4:3";
            EXPECT_GE(r.x, 0);
            EXPECT_LE(r.x + r.w, w);
            EXPECT_GT(r.y, l.headerBottom) << "under the scoreboard";
            EXPECT_LT(r.y + r.h, l.footerTop) << "over the keys";
        }
        EXPECT_EQ(a.w, b.w);
        EXPECT_EQ(a.y, b.y);
        EXPECT_LT(a.x + a.w, b.x) << "the fields overlap";
        EXPECT_NEAR(a.x, w - (b.x + b.w), 1) << "not centred";
        // Tight one way or the other: no more than a margin is left over
        // across, or above and below.
        const float m = 8 * l.unit;
        // Three margins count across: left, between the fields, and right. The 2 absorbs rounding
        // to whole pixels.
        const bool fullWidth = 2 * a.w + 3 * m >= w - 2;
        const bool fullHeight = l.footerBottom - l.headerTop + 2 * m + 2 >= h;
        EXPECT_TRUE(fullWidth || fullHeight) << "fields " << a.w << "x" << a.h;
    }
}

TEST(WatchLayout, OpensLargerThanTheGamesHalvesAndFitsTheDesktop) {
    const int desktops[][2] = {{1024, 768}, {1280, 1024}, {1920, 1050}, {3840, 2160}, {1280, 600}};
    for (const auto& [uw, uh] : desktops) {
        SCOPED_TRACE(std::to_string(uw) + "x" + std::to_string(uh));
        int w = 0, h = 0;
        // Sizes left at zero would pass both upper bounds; the field width below is what demands a
        // real window.
        DefaultWatchSize(uw, uh, w, h);
        EXPECT_LE(w, uw);
        EXPECT_LE(h, uh);
        // The window the watcher had before: 400x300 a side.
        EXPECT_GT(LayOutWatch(w, h).side[0].w, 400);
    }
}

}  // namespace
}  // namespace vx
