/*
 * Checks the timing of the main loop. PowerTimer turns the length of each pass into a number of 20
 * ms game ticks, carrying fractions over, and draws once per pass; PassPacer works out how long a
 * pass should sleep. The PowerTimer tests pass in invented times and do not wait, while the
 * EndPass test measures real sleeps and so allows 0.1 ms of slack.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/power_timer.h"

namespace vx {
namespace {

// The callbacks hold `this`, so a Counted must stay where it was made: a copy would go on counting
// in the original.
struct Counted {
    PowerTimer timer;
    int renders = 0, ticks = 0;
    Counted() {
        timer.OnRender = [this] { ++renders; };
        timer.OnProcess = [this] { ++ticks; };
    }
};

struct PassCase {
    const char* what;
    std::vector<double> passes;     // seconds each
    std::vector<int> expectedTicks; // OnProcess calls after each pass
};

TEST(PowerTimer, AccumulatorTable) {
    // At 60 Hz a pass is worth 0.83 of a tick: the first gives none, the second reaches 1.67 and
    // gives one, keeping 0.67. A 50 ms pass is worth 2.5, so two passes give 2 and then 3. A pass
    // of 1.9 s is worth 95 but gives 8, and the single tick after it shows that the rest is
    // dropped.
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
        Counted t;
        for (size_t i = 0; i < c.passes.size(); ++i) {
            int before = t.ticks;
            EXPECT_EQ(t.timer.Pass(c.passes[i]), c.expectedTicks[i]) << "pass " << i;
            // The number returned must match the callbacks actually made.
            EXPECT_EQ(t.ticks - before, c.expectedTicks[i]) << "pass " << i;
        }
        EXPECT_EQ(t.renders, static_cast<int>(c.passes.size()));
    }
}

TEST(PowerTimer, FiftyTicksASecondAtAnyFrameRate) {
    for (int fps : {30, 60, 75, 144, 500}) {
        Counted t;
        for (int i = 0; i < fps * 10; ++i) t.timer.Pass(1.0 / fps);
        // Ten seconds at 50 ticks make 500; one tick either way allows for rounding in the summed
        // fractions.
        EXPECT_NEAR(t.ticks, 500, 1) << fps << " passes a second";
    }
}

TEST(PowerTimer, MayProcessOffStopsTicksButNotDrawing) {
    Counted t;
    t.timer.MayProcess = false;
    // Each of these passes would be worth five ticks.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(t.timer.Pass(0.1), 0);
    EXPECT_EQ(t.ticks, 0);
    EXPECT_EQ(t.renders, 10);
    t.timer.MayProcess = true;
    EXPECT_EQ(t.timer.Pass(0.02), 1);  // no backlog from the time it was off
}

TEST(PowerTimer, TickThatStopsTheTimerEndsThePass) {
    PowerTimer timer;
    int ticks = 0;
    timer.OnProcess = [&] {
        if (++ticks == 2) timer.MayProcess = false;
    };
    // MayProcess is looked at between ticks, so the three still due are not run.
    EXPECT_EQ(timer.Pass(0.1), 2);  // five were due
    EXPECT_EQ(ticks, 2);
}

TEST(PowerTimer, WakingWhenTheTickIsDueGivesOneTickPerPass) {
    // A loop that sleeps until SecondsToNextTick() and oversleeps a little,
    // as real sleeps do, must neither skip a picture (two ticks in a pass)
    // nor draw one twice (a pass without a tick).
    Counted t;
    t.timer.Pass(0.0);
    // The largest delay, 0.4 ms, is far below the 20 ms period. The timer must take it off the
    // next wait, or the delays would add up over the 2000 passes to an extra tick.
    const double overshoot[] = {0.0, 0.0001, 0.0004, 0.00005, 0.0002};
    for (int i = 0; i < 2000; ++i) {
        const double due = t.timer.SecondsToNextTick();
        ASSERT_GT(due, 0.0);
        ASSERT_LE(due, 1.0 / t.timer.FPS + 1e-5);
        ASSERT_EQ(t.timer.Pass(due + overshoot[i % 5]), 1) << "pass " << i;
    }
}

TEST(PassPacer, SleepsShortPassesUpToTheFloor) {
    PassPacer free(false), synced(true);
    EXPECT_NEAR(free.SleepSeconds(0.0), 1 / 60.0, 1e-9);
    // A pass that has already used 10 ms of the 16.7 sleeps for the remaining 6.7.
    EXPECT_NEAR(free.SleepSeconds(0.010), 1 / 60.0 - 0.010, 1e-9);
    EXPECT_EQ(free.SleepSeconds(0.030), 0.0);
    EXPECT_NEAR(synced.SleepSeconds(0.0), 1 / 75.0, 1e-9);
    // The synced floor is 13.3 ms, so a 60 Hz display's own 16.7 ms pass gets no extra sleep on
    // top.
    EXPECT_EQ(synced.SleepSeconds(1 / 60.0), 0.0);
}

TEST(PassPacer, EndPassNeverReturnsLessThanTheFloor) {
    PassPacer pacer(false);
    // Marks the start of the first measured pass; its own result is not checked.
    pacer.EndPass();
    for (int i = 0; i < 3; ++i) EXPECT_GE(pacer.EndPass(), 1 / 60.0 - 1e-4);
    // A due time of nought (or less) still sleeps a little: no spinning.
    for (double due : {0.0, -1.0}) EXPECT_GE(pacer.EndPass(due), PassPacer::kShortestPassSeconds - 1e-4);
    EXPECT_GE(pacer.EndPass(0.005), 0.005 - 1e-4);
}

}  // namespace
}  // namespace vx
