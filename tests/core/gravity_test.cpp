#include <gtest/gtest.h>

#include <vector>

#include "harness.h"

namespace vx::test {
namespace {

bool SamePlace(const PieceRecord& a, const PieceRecord& b) {
    for (int i = 0; i < 4; ++i)
        if (a.CellX[i] != b.CellX[i] || a.CellY[i] != b.CellY[i]) return false;
    return true;
}

// Ticks between the gravity steps of the first piece, left to fall with no
// key down, counted from its first step.
std::vector<int> FallGaps(Harness& h, int steps) {
    std::vector<int> gaps;
    PieceRecord last = h.st.game.ActivePiece;
    int since = 0;
    bool first = true;
    while (static_cast<int>(gaps.size()) < steps && since < 200) {
        h.Tick();
        ++since;
        if (h.st.game.LockedThisTick) break;
        if (SamePlace(last, h.st.game.ActivePiece)) continue;
        if (!first) gaps.push_back(since);
        first = false;
        since = 0;
        last = h.st.game.ActivePiece;
    }
    return gaps;
}

// How fast a piece falls at each level, as the player sees it: modes A and B
// share one speed table, mode C speeds up faster and then holds.
TEST(Gravity, PiecesFallFasterAsTheLevelRises) {
    struct Case {
        int mode, level, ticksPerRow;
    };
    const Case cases[] = {
        {0, 0, 40}, {0, 1, 38}, {0, 9, 22}, {0, 10, 20}, {0, 20, 10}, {0, 26, 4}, {0, 27, 3}, {0, 60, 3},
        {1, 5, 30}, {1, 15, 15},
        {2, 0, 40}, {2, 10, 20}, {2, 18, 4}, {2, 19, 3}, {2, 22, 3},
    };
    for (const Case& c : cases) {
        Harness h;
        h.StartInMove(c.mode, 1);
        h.st.game.Level = c.level;
        EXPECT_EQ(FallGaps(h, 3), std::vector<int>(3, c.ticksPerRow)) << "mode " << c.mode << " level " << c.level;
    }
}

// Above level 22 mode C waits 2 ticks after a step on an even tick and 3
// after one on an odd tick; the steps then stay on even ticks.
TEST(Gravity, ModeCAboveLevel22WaitsByTheTicksParity) {
    for (int firstTick : {10, 11}) {
        Harness h;
        h.StartInMove(2, 1);
        h.st.game.Level = 23;
        h.st.frame.TickCount = firstTick - 1;  // each tick advances it first
        const std::vector<int> want = firstTick % 2 == 0 ? std::vector<int>{2, 2, 2} : std::vector<int>{3, 2, 2};
        EXPECT_EQ(FallGaps(h, 3), want) << "first step on tick " << firstTick;
    }
}

}  // namespace
}  // namespace vx::test
