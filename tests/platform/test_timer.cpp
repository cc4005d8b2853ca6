#include <gtest/gtest.h>

#include <vector>

#include "platform/power_timer.h"

namespace vx {
namespace {

struct PassCase {
    const char* what;
    std::vector<double> passes;     // seconds each
    std::vector<int> expectedTicks; // OnProcess calls after each pass
};

TEST(PowerTimer, AccumulatorTable) {
    const PassCase cases[] = {
        {"exactly one tick per 20 ms pass", {0.02, 0.02, 0.02}, {1, 1, 1}},
        {"60 Hz carries the fraction", {1 / 60.0, 1 / 60.0, 1 / 60.0, 1 / 60.0, 1 / 60.0, 1 / 60.0},
         {0, 1, 1, 1, 1, 1}},
        {"a slow 50 ms pass earns two and a half", {0.05, 0.05}, {2, 3}},
        {"a stall below two seconds is capped at eight", {1.9, 0.02}, {8, 1}},
        {"over two seconds earns a single tick", {2.5, 3.0}, {1, 1}},
        {"exactly two seconds is not a stall", {2.0}, {8}},
        {"the first pass has nothing to catch up", {0.0, 0.0}, {0, 0}},
    };
    for (const PassCase& c : cases) {
        SCOPED_TRACE(c.what);
        PowerTimer timer;
        for (size_t i = 0; i < c.passes.size(); ++i)
            EXPECT_EQ(timer.Due(c.passes[i]), c.expectedTicks[i]) << "pass " << i;
    }
}

TEST(PowerTimer, FiftyTicksASecondAtAnyFrameRate) {
    for (int fps : {30, 60, 75, 144, 500}) {
        PowerTimer timer;
        int ticks = 0;
        for (int i = 0; i < fps * 10; ++i) ticks += timer.Due(1.0 / fps);
        EXPECT_NEAR(ticks, 500, 1) << fps << " passes a second";
    }
}

TEST(PowerTimer, MayProcessOffOwesNoTicksAndNoBacklog) {
    PowerTimer timer;
    timer.MayProcess = false;
    for (int i = 0; i < 10; ++i) EXPECT_EQ(timer.Due(0.1), 0);
    timer.MayProcess = true;
    EXPECT_EQ(timer.Due(0.02), 1);
}

TEST(PowerTimer, WakingWhenTheTickIsDueGivesOneTickPerPass) {
    // A loop that sleeps until SecondsToNextTick() and oversleeps a little,
    // as real sleeps do, must neither skip a picture (two ticks in a pass)
    // nor draw one twice (a pass without a tick).
    PowerTimer timer;
    timer.Due(0.0);
    const double overshoot[] = {0.0, 0.0001, 0.0004, 0.00005, 0.0002};
    for (int i = 0; i < 2000; ++i) {
        const double due = timer.SecondsToNextTick();
        ASSERT_GT(due, 0.0);
        ASSERT_LE(due, 1.0 / timer.FPS + 1e-5);
        ASSERT_EQ(timer.Due(due + overshoot[i % 5]), 1) << "pass " << i;
    }
}

TEST(PassPacer, ShortestPassFollowsVsync) {
    EXPECT_NEAR(ShortestPassSeconds(false), 1 / 60.0, 1e-12);
    EXPECT_NEAR(ShortestPassSeconds(false, 30), 1 / 30.0, 1e-12);
    // A display that paces the present needs only the floor against drivers that do not.
    EXPECT_NEAR(ShortestPassSeconds(true, 30), 1 / 75.0, 1e-12);
}

TEST(PassPacer, EndPassNeverReturnsLessThanTheFloor) {
    PassPacer pacer;
    pacer.EndPass(0);
    for (int i = 0; i < 3; ++i) EXPECT_GE(pacer.EndPass(1 / 60.0), 1 / 60.0 - 1e-4);
    // A due time of nought (or less) still sleeps a little: no spinning.
    for (double due : {0.0, -1.0}) EXPECT_GE(pacer.EndPass(due), PassPacer::kShortestPassSeconds - 1e-4);
    EXPECT_GE(pacer.EndPass(0.005), 0.005 - 1e-4);
}

}  // namespace
}  // namespace vx
