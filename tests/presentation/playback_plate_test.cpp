// The replay's plate: it stays in its strip, its bar shows how far the game
// has come, and its speeds and clock read right at their ends.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "presentation/playback_plate.h"

namespace vx {
namespace {

constexpr Colour kFill = Rgb(200, 146, 70);

int LitBar(const Surface& s) {
    int n = 0;
    for (int x = 0; x < Surface::kWidth; ++x) n += s.At(x, kPlateTop + 13) == kFill;
    return n;
}

TEST(PlaybackPlate, StaysInItsStripAndItsBarFollowsTheGame) {
    Assets a;
    test::FillFixtureAssets(a);
    struct Case {
        int64_t tick, total;
        int lit;  // of the bar's kPlaybackBarWidth
    };
    constexpr int kW = kPlaybackBarWidth;
    for (const Case& c : {Case{0, 1000, 0}, Case{500, 1000, kW / 2}, Case{1000, 1000, kW - 2},
                          Case{5000, 1000, kW - 2}, Case{-3, 1000, 0}, Case{10, 0, kW - 2}}) {
        Surface s;
        s.FillRectangle(0, 0, Surface::kWidth, Surface::kHeight, Grey(77), kCopy);
        DrawPlaybackPlate(s, a.PowerFont, {"x1", false, c.tick, c.total});
        // A lit pixel or two sits under the position tick.
        EXPECT_NEAR(LitBar(s), c.lit, 2) << c.tick << "/" << c.total;
        for (int y = 0; y < kPlateTop; ++y)
            for (int x = 0; x < Surface::kWidth; x += 7) ASSERT_EQ(s.At(x, y), Grey(77)) << x << "," << y;
        EXPECT_NE(s.At(400, Surface::kHeight - 1), Grey(77));
    }
}

TEST(PlaybackSpeed, StepsBetweenAQuarterAndEightTimes) {
    PlaybackSpeed speed;
    EXPECT_EQ(speed.Text(), "x1");
    EXPECT_EQ(speed.TicksPerSecond(), 50);
    for (int i = 0; i < 9; ++i) speed.Faster();
    EXPECT_EQ(speed.Text(), "x8");
    EXPECT_EQ(speed.TicksPerSecond(), 400);
    for (int i = 0; i < 9; ++i) speed.Slower();
    EXPECT_EQ(speed.Text(), "x0.25");
    EXPECT_EQ(speed.TicksPerSecond(), 13);
}

TEST(PlaybackClock, MinutesAndSecondsOfGameTicks) {
    for (const auto& [ticks, text] : {std::pair<int64_t, const char*>{0, "0:00"}, {49, "0:00"}, {3050, "1:01"},
                                      {30000, "10:00"}, {-50, "0:00"}})
        EXPECT_EQ(PlaybackClock(ticks), text) << ticks;
}

}  // namespace
}  // namespace vx
