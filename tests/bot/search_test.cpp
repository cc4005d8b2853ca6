// The placement search on prepared fields: the piece in play can complete a
// line, and the search must find that placement, from every side, and must
// not take a clear that would be a wrong line.
#include <algorithm>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "bot/search.h"
#include "core/pieces.h"

namespace vx::bot {
namespace {

// The line next to the far edge of `direction`, all but four cells filled:
// lanes 3..6 are open, so a straight piece across the path completes it.
Board FarEdgeLineWithGap(int direction) {
    Board b;
    for (int lane = 0; lane < 10; ++lane) {
        if (lane >= 3 && lane <= 6) continue;
        const int i = 11 + lane;
        switch (direction) {
            case 1: b.Set(i, 20); break;
            case 2: b.Set(11, i); break;
            case 3: b.Set(i, 11); break;
            default: b.Set(20, i); break;
        }
    }
    return b;
}

struct Case {
    const char* name;
    int mode, direction;
};
// Keeps the listed test names readable (no byte dump of the case).
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class CompletesLine : public ::testing::TestWithParam<Case> {};

TEST_P(CompletesLine, BestPlacementClearsTheLine) {
    const Case c = GetParam();
    const Board b = FarEdgeLineWithGap(c.direction);
    const PieceModel m(1, c.direction);
    SearchRequest r;
    r.mode = c.mode;
    r.kind = 1;
    r.direction = c.direction;
    r.start = m.Entry();
    r.weights = &DefaultWeights(c.mode);
    Search search;
    const std::vector<Placement> ranked = search.Rank(b, r);
    ASSERT_FALSE(ranked.empty());
    Board after = b;
    const ClearResult clear = LockAndClear(after, m.CellsOf(ranked.front().target), c.direction, c.mode);
    EXPECT_EQ(clear.rows + clear.columns, 1) << c.name;
    EXPECT_FALSE(clear.wrong) << c.name;
    // The line is gone and nothing else is left behind.
    for (int x = 0; x < 32; ++x) EXPECT_EQ(after.col[x] & 0x7FFFFFFEu, 0u) << c.name << " column " << x;
    // The way there exists from the entry, as the player will follow it.
    std::vector<Action> path;
    EXPECT_TRUE(search.Path(b, m, r.start, ranked.front().target, path)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Sides, CompletesLine,
                         ::testing::Values(Case{"top", 0, 1}, Case{"right", 0, 2}, Case{"bottom", 0, 3},
                                           Case{"left", 0, 4}, Case{"modeC", 2, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Search, AvoidsAWrongLine) {
    // Row 20 lacks four cells; a piece from the right that fills them makes a
    // row only, which is a wrong line for a sideways piece.
    Board b;
    for (int x = 11; x <= 16; ++x) b.Set(x, 20);
    const PieceModel m(1, 2);
    SearchRequest r;
    r.mode = 0;
    r.kind = 1;
    r.direction = 2;
    r.start = m.Entry();
    r.weights = &DefaultWeights(0);
    Search search;
    const std::vector<Placement> ranked = search.Rank(b, r);
    ASSERT_FALSE(ranked.empty());
    bool wrongReachable = false;
    for (const Placement& p : ranked) {
        Board after = b;
        wrongReachable = wrongReachable || LockAndClear(after, m.CellsOf(p.target), 2, 0).wrong;
    }
    ASSERT_TRUE(wrongReachable) << "the field should offer the wrong line";
    Board after = b;
    EXPECT_FALSE(LockAndClear(after, m.CellsOf(ranked.front().target), 2, 0).wrong);
}

// Mode C shows one piece after the active one; the piece after that is
// weighed as the mean of each kind's best placement. An exhaustive beam
// must rank as a plain search of every line of three placements does.
TEST(Search, WeighsTheUnseenPieceAsTheMeanOfEveryKind) {
    Board b;
    // An uneven mode C stack with a covered gap and a deep well at x 20.
    const int heights[10] = {3, 5, 4, 4, 6, 2, 1, 3, 5, 0};
    for (int x = 11; x <= 20; ++x)
        for (int h = 0; h < heights[x - 11]; ++h) b.Set(x, 20 - h);
    b.Clear(13, 19);
    const Weights& w = DefaultWeights(2);
    Search oracle;
    auto placements = [&](const Board& field, int kind, int followingKind, auto&& each) {
        const PieceModel m(kind, 1);
        for (PieceState s : std::vector<PieceState>(oracle.Reach(field, m, m.Entry()))) {
            const Cells cells = m.CellsOf(s);
            Board locked = field;
            for (int i = 0; i < 4; ++i) locked.Set(cells.x[i], cells.y[i]);
            if (EntryBlocked(locked, followingKind, 1)) continue;
            Board after = field;
            const ClearResult c = LockAndClear(after, cells, 1, 2);
            each(s, after, c);
        }
    };
    const int kind = 3, next = 7;
    double bestValue = -1e18;
    uint64_t bestCells = 0;
    placements(b, kind, next, [&](PieceState first, const Board& b1, const ClearResult& c1) {
        double value = -1e18;
        placements(b1, next, 0, [&](PieceState, const Board& b2, const ClearResult& c2) {
            const double gains = ClearGain(c1, w, false) + ClearGain(c2, w, false);
            double sum = 0;
            for (int k = 1; k <= 7; ++k) {
                double best = -1e9;
                placements(b2, k, 0, [&](PieceState, const Board& b3, const ClearResult& c3) {
                    best = std::max(best, gains + Evaluate(b3, c3, 2, w, false));
                });
                sum += best;
            }
            value = std::max(value, sum / 7);
        });
        if (value > bestValue) {
            bestValue = value;
            bestCells = CellKey(PieceModel(kind, 1).CellsOf(first));
        }
    });

    SearchRequest r;
    r.mode = 2;
    r.kind = kind;
    r.direction = 1;
    r.start = PieceModel(kind, 1).Entry();
    r.nextKind = next;
    r.known = {next};
    r.beamWidth = 100000;  // keeps every field: nothing is cut
    r.guessNext = true;
    r.weights = &w;
    Search search;
    const std::vector<Placement> ranked = search.Rank(b, r);
    ASSERT_FALSE(ranked.empty());
    EXPECT_EQ(CellKey(PieceModel(kind, 1).CellsOf(ranked.front().target)), bestCells);
    EXPECT_NEAR(ranked.front().value - 1e6, bestValue, 1e-6);
}

TEST(Board, CollapsesTowardsTheCentre) {
    // Mode A: a full row 20 moves the bottom arm up and leaves the rows above.
    Board b;
    for (int x = 11; x <= 20; ++x) b.Set(x, 20);
    b.Set(12, 19);
    b.Set(13, 22);
    const Cells none{{12, 12, 12, 12}, {19, 19, 19, 19}};  // already filled: locks nothing new
    ClearResult r = LockAndClear(b, none, 1, 0);
    EXPECT_EQ(r.rows, 1);
    EXPECT_TRUE(b.Filled(12, 19));
    EXPECT_TRUE(b.Filled(13, 21));
    EXPECT_FALSE(b.Filled(13, 22));
    // Mode C: the same row takes everything above it down.
    Board c;
    for (int x = 11; x <= 20; ++x) c.Set(x, 20);
    c.Set(12, 19);
    r = LockAndClear(c, none, 1, 2);
    EXPECT_FALSE(c.Filled(12, 19));
    EXPECT_TRUE(c.Filled(12, 20));
}

}  // namespace
}  // namespace vx::bot
