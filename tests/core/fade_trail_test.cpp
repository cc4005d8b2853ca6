#include <gtest/gtest.h>

#include <random>

#include "harness.h"

namespace vx::test {
namespace {

// A piece's step leaves its old cells glowing in its own tile; the glow
// dims every tick and is gone about half a second later.
TEST(FadeTrail, AStepLeavesTheOldCellsFadingInThePiecesTile) {
    Harness h;
    h.StartInMove(0, 2);
    h.Tick();  // still in place
    const PieceRecord before = h.st.game.ActivePiece;
    h.Tick();  // the gravity step
    const GameState& g = h.st.game;
    h.st.game.FallTimer = 1000;
    int trail = 0;
    for (int i = 0; i < 4; ++i) {
        const int x = before.CellX[i], y = before.CellY[i];
        if (x == g.ActivePiece.CellX[i] && y == g.ActivePiece.CellY[i]) continue;
        const FadeCell& f = g.FadeCells[x][y];
        EXPECT_EQ(f.Active, 1) << x << "," << y;
        EXPECT_EQ(f.Tile, before.Kind);
        EXPECT_EQ(f.Level, 125);  // started at 130, dimmed once in the same tick
        ++trail;
    }
    EXPECT_GT(trail, 0);

    const FadeCell& one = g.FadeCells[before.CellX[0]][before.CellY[0]];
    int ticks = 0;
    while (one.Active && ticks < 100) {
        h.Tick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 26);  // 125, 120, ... 5, 0, then gone
}

// Over a game played with random keys, every glowing cell dims by exactly
// 5 a tick until it goes out, or starts again from the top when a piece
// leaves it or a block there is cleared: a cell counted twice would dim
// twice as fast, one forgotten would glow for ever.
TEST(FadeTrail, EveryGlowDimsOnceATickUntilItEnds) {
    Harness h;
    h.StartInMove(0, 10);
    const KeyBindings& k = h.st.input.Keys;
    const uint16_t keys[] = {k.KeyLeft, k.KeyRight, k.KeyUp, k.KeyDown, k.KeyTurnLeft, k.KeyTurnRight};
    std::mt19937 pick(7);
    int restarts = 0, endings = 0;
    for (int tick = 0; tick < 3000 && h.st.game.GamePhase == phase::Move; ++tick) {
        if (tick % 3 == 0) {
            h.input.snapshot = InputSnapshot{};
            h.Down(keys[pick() % 6]);
        }
        const FadeArray before = h.st.game.FadeCells;
        h.Tick();
        const FadeArray& now = h.st.game.FadeCells;
        for (int x = 0; x < 32; ++x)
            for (int y = 0; y < 32; ++y) {
                const FadeCell &a = before[x][y], &b = now[x][y];
                if (b.Active && (b.Level == 125 || b.Level == 95) && (!a.Active || a.Level != b.Level + 5)) {
                    ++restarts;
                    continue;
                }
                if (!a.Active) {
                    ASSERT_FALSE(b.Active) << "tick " << tick << " cell " << x << "," << y << " lit at " << b.Level;
                    continue;
                }
                if (a.Level > 4) {
                    ASSERT_TRUE(b.Active) << "tick " << tick << " cell " << x << "," << y;
                    ASSERT_EQ(b.Level, a.Level - 5) << "tick " << tick << " cell " << x << "," << y;
                } else {
                    ASSERT_FALSE(b.Active) << "tick " << tick << " cell " << x << "," << y;
                    ++endings;
                }
            }
    }
    EXPECT_GT(restarts, 100);
    EXPECT_GT(endings, 100);
}

}  // namespace
}  // namespace vx::test
