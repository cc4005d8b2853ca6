/*
 * Clears are tested here by filling whole rows and columns of a game's field directly, with no
 * piece dropped. StartInMove first puts a fresh harness game into its move phase; the test then
 * sets Direction and the lines, and the next tick detects them. From there the tests count ticks
 * to the end of the clear and compare the field, score, phase and logged sounds and hook calls.
 * Direction matters as much as the lines, since in modes A and B it decides whether a lone row or
 * column scores or is a wrong line.
 */
#include <gtest/gtest.h>

#include "battle/messages.h"
#include "core/latches.h"
#include "harness.h"

namespace vx::test {
namespace {

// Full rows are laid in the top arm (y 10, 9, ...) and full columns in the
// left arm (x 10, 9, ...), where they cannot complete each other.
void LayLines(Harness& h, int rows, int columns) {
    for (int i = 0; i < rows; ++i) h.FillRow(10 - i);
    for (int i = 0; i < columns; ++i) h.FillColumn(10 - i);
}

struct KindCase {
    int mode, rows, columns, direction;
    Clear kind;
    Phase phase;
    // Points at level 0, before the level factor; 0 marks a wrong line.
    int base;            // 0: nothing scored
    // The expected slot text without its final digit, which is the direction: a double at
    // direction 4 gives attackl14.
    const char* attack;  // "" for none
    int ticks;           // detection to play again
};

// Rows alone score at direction 2 or 4 and columns alone at 1 or 3, while a mix scores at any
// direction. The mixed kind follows from the total: 2 + 2 and 1 + 3 are both Vendrix. Mixed clears
// take 143 ticks instead of 114 because the columns collapse in a stage of their own after the
// rows; mode C ignores the column and stays at 114.
const KindCase kKindCases[] = {
    {0, 1, 0, 2, clear::Single, phase::Bustaline, 40, "", 114},
    {0, 0, 1, 1, clear::Single, phase::Bustaline, 40, "", 114},
    {0, 2, 0, 4, clear::Double, phase::Bustaline, 100, "attackl1", 114},
    {0, 0, 3, 3, clear::Triple, phase::Bustaline, 300, "attackl2", 114},
    {0, 4, 0, 2, clear::Fourer, phase::Bustaline, 1200, "attackl3", 114},
    {0, 1, 1, 1, clear::Qdouble, phase::Bustaline, 250, "attackq2", 143},
    {0, 2, 1, 2, clear::Qtriple, phase::Bustaline, 800, "attackq3", 143},
    {0, 1, 2, 1, clear::Qtriple, phase::Bustaline, 800, "attackq3", 143},
    {0, 2, 2, 1, clear::Vendrix, phase::Bustaline, 2200, "attackq4", 143},
    {0, 1, 3, 4, clear::Vendrix, phase::Bustaline, 2200, "attackq4", 143},
    {0, 4, 1, 3, clear::Qm, phase::Bustaline, 5000, "attackq6", 143},
    {0, 2, 3, 2, clear::Qm, phase::Bustaline, 5000, "attackq6", 143},
    // Lines of one orientation only that do not lie across the clearing piece's path.
    {0, 2, 0, 1, clear::Double, phase::Wrongline, 0, "", 50},
    {1, 0, 1, 2, clear::Single, phase::Wrongline, 0, "", 50},
    // Mode C: rows only, and no wrong lines.
    {2, 1, 1, 1, clear::Single, phase::Bustaline, 40, "", 114},
};

TEST(Clearing, KindsScoresAttacksAndDurations) {
    for (const KindCase& c : kKindCases) {
        SCOPED_TRACE(std::string(Name(c.kind)) + " rows " + std::to_string(c.rows) + " columns " +
                     std::to_string(c.columns) + " direction " + std::to_string(c.direction));
        Harness h;
        h.hooks.onRaise = [&](const MatchEvent& e) { WriteMatchEvent(h.st, e); };  // the battle layer's words
        h.StartInMove(c.mode);
        h.st.game.Level = 2;
        h.st.game.Direction = static_cast<int8_t>(c.direction);
        const int linesBefore = h.st.game.Lines;
        LayLines(h, c.rows, c.columns);
        h.Tick();
        EXPECT_EQ(h.st.game.ClearKind, c.kind);
        ASSERT_EQ(h.st.game.GamePhase, c.phase);
        // The tick that detected the lines is already spent, hence one less.
        EXPECT_EQ(h.TicksUntil(phase::Move), c.ticks - 1);
        // The factor is level + 1, so at level 2 a double is worth 100 * 3 = 300.
        EXPECT_EQ(h.st.game.Score, c.base * 3);
        // Mode C counts its rows only, and a wrong line counts nothing. Mode B counts down, so its
        // wrong line must leave Lines as it was.
        const int counted = c.base ? c.rows + (c.mode == 2 ? 0 : c.columns) : 0;
        EXPECT_EQ(h.st.game.Lines, c.mode == 1 ? linesBefore - counted : counted);
        if (*c.attack)
            EXPECT_EQ(h.st.battle.OutSlot, std::string(c.attack) + std::to_string(c.direction));
        else
            EXPECT_FALSE(h.st.battle.OutSlot.starts_with("attack")) << h.st.battle.OutSlot;
        // ClearCounts goes up once per scored clear, not once per line, and not at all for a wrong
        // line.
        int total = 0;
        for (int n : h.st.game.ClearCounts) total += n;
        EXPECT_EQ(total, c.base ? 1 : 0);
    }
}

TEST(Clearing, UnlistedPairKeepsThePreviousKind) {
    Harness h;
    h.StartInMove();
    // Set beforehand so that a kept value can be told from a newly chosen one: four rows with two
    // columns match no kind, yet the clear still runs as a scoring phase.
    h.st.game.ClearKind = clear::Triple;
    h.st.game.Direction = 1;
    LayLines(h, 4, 2);
    h.Tick();
    EXPECT_EQ(h.st.game.ClearKind, clear::Triple);
    EXPECT_EQ(h.st.game.GamePhase, phase::Bustaline);
}

TEST(Clearing, WrongLineCostsOneCellOfEachLineButNeverTheTenth) {
    // The emptied cell is drawn at random, so several seeds are tried to show that x 20, the tenth
    // cell, is spared each time.
    for (int seed = 1; seed <= 20; ++seed) {
        Harness h;
        h.rng.Seed(seed);
        h.StartInMove();
        h.st.game.Direction = 1;
        LayLines(h, 2, 0);
        h.Ticks(50);
        ASSERT_EQ(h.st.game.GamePhase, phase::Move);
        for (int y : {9, 10}) {
            int empty = 0;
            for (int x = 11; x <= 20; ++x) empty += !h.st.game.Field[x][y].Filled;
            EXPECT_EQ(empty, 1);
            EXPECT_TRUE(h.st.game.Field[20][y].Filled);
        }
        EXPECT_EQ(h.audio.Count("sfx #114"), 26);
    }
}

TEST(Clearing, BlinkingAndItsSounds) {
    Harness h;
    h.StartInMove();
    h.st.game.Direction = 2;
    LayLines(h, 4, 0);
    std::vector<int> brightness;
    for (int t = 0; t < 19; ++t) {
        h.Tick();
        brightness.push_back(h.st.game.PhaseValue);
    }
    // Brightness drops from 225 to 15 in seven ticks, 30 a tick on average, and holds 15 for one
    // tick before it climbs again.
    EXPECT_EQ(brightness[0], 225);
    EXPECT_EQ(brightness[7], 15);
    EXPECT_EQ(brightness[8], 15);  // the turn
    EXPECT_EQ(brightness[17], 255);
    // The counts are running totals, so these are read after exactly 19 ticks, before the game
    // goes on to the next move phase.
    EXPECT_EQ(h.audio.Count("sfx #111"), 9);
    EXPECT_EQ(h.audio.Count("volumes 58 100"), 9);
    h.TicksUntil(phase::Move);
    EXPECT_EQ(h.audio.Count("volumes 100 100"), 1);
    EXPECT_EQ(h.audio.Count("sfx #102"), 1);
}

TEST(Clearing, CrossClearCollapsesRowsThenColumnsWithTwoHits) {
    // Row 14 and column 9, as a flat piece at x 8..11 would leave them.
    Harness h;
    h.StartInMove();
    h.st.game.Direction = 1;
    h.FillRow(14);
    h.FillColumn(9);
    FieldArray& f = h.st.game.Field;
    f[5][12] = Cell{1, 3};   // a protected row: stays
    f[5][17] = Cell{1, 4};   // a moved row: one step right
    f[15][12] = Cell{1, 5};  // above the full row: one step down
    // Tick 114 closes the row stage: row cells have moved but the left arm has not, and the first
    // hit is heard one tick later. Another 28 ticks bring play back, 114 + 1 + 28 = 143 in all,
    // with the second hit on the way.
    h.Ticks(114);
    ASSERT_EQ(h.st.game.GamePhase, phase::Afterlinecrash);
    EXPECT_TRUE(f[15][13].Filled);
    EXPECT_FALSE(f[15][12].Filled);
    EXPECT_TRUE(f[5][17].Filled);  // columns not yet
    EXPECT_EQ(h.audio.Count("sfx #102"), 0);
    h.Tick();
    EXPECT_EQ(h.audio.Count("sfx #102"), 1);
    EXPECT_EQ(h.TicksUntil(phase::Move), 28);
    EXPECT_EQ(h.audio.Count("sfx #102"), 2);
    EXPECT_TRUE(f[5][12].Filled);
    EXPECT_FALSE(f[5][17].Filled);
    EXPECT_EQ(f[6][17].Tile, 4);
    EXPECT_TRUE(f[6][17].Filled);
    EXPECT_EQ(h.st.game.ClearKind, clear::Qdouble);
}

TEST(Clearing, LinesCollapseTowardsTheCentre) {
    struct Marker {
        int x, y;
    };
    struct Case {
        const char* name;
        int mode;
        bool row;  // else a column
        int line;
        Marker from, to;
    } cases[] = {
        {"row 20, mode A: the bottom arm moves up", 0, true, 20, {15, 25}, {15, 24}},
        {"row 20, mode A: the centre stays", 0, true, 20, {15, 19}, {15, 19}},
        {"row 20, mode C: everything above moves down", 2, true, 20, {15, 19}, {15, 20}},
        {"row 1 moves nothing", 0, true, 1, {12, 5}, {12, 5}},
        {"row 30 moves nothing", 0, true, 30, {12, 25}, {12, 25}},
        {"column 1 moves nothing", 0, false, 1, {5, 15}, {5, 15}},
        {"column 30 moves nothing", 0, false, 30, {25, 15}, {25, 15}},
        {"column 25 pulls the right arm in", 0, false, 25, {28, 15}, {27, 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.StartInMove(c.mode);
        // Picks the direction at which a lone line scores; otherwise modes A and B would treat it
        // as a wrong line and nothing would collapse.
        h.st.game.Direction = c.row ? 2 : 1;
        if (c.row)
            h.FillRow(c.line);
        else
            h.FillColumn(c.line);
        FieldArray& f = h.st.game.Field;
        // Placed after the line is filled, with tile 6 to recognise it by wherever it ends up.
        f[c.from.x][c.from.y] = Cell{1, 6};
        ASSERT_EQ(h.TicksUntil(phase::Move), 114);
        EXPECT_TRUE(f[c.to.x][c.to.y].Filled);
        EXPECT_EQ(f[c.to.x][c.to.y].Tile, 6);
        // Where the marker is expected to stay, its old cell is also its new one and must remain
        // filled, so only moved markers are checked for leaving a gap.
        if (c.from.x != c.to.x || c.from.y != c.to.y) {
            EXPECT_FALSE(f[c.from.x][c.from.y].Filled);
        }
    }
}

TEST(Clearing, ClearedCellsKeepTheirTile) {
    Harness h;
    h.StartInMove();
    h.st.game.Direction = 1;
    h.FillColumn(1);  // the outermost column: emptied, nothing moved onto it
    h.TicksUntil(phase::Move);
    EXPECT_FALSE(h.st.game.Field[1][11].Filled);
    // Clearing resets Filled alone, so a leftover Tile does not mean that a cell is occupied.
    EXPECT_EQ(h.st.game.Field[1][11].Tile, 1);
}

TEST(Clearing, ModeBCountsDownToZeroAndEnds) {
    Harness h;
    h.StartInMove(1);
    h.st.game.Level = 3;
    // One line is left and two are cleared: the count stops at 0 instead of reaching -1, and both
    // lines still score, 100 * (3 + 1) = 400.
    h.st.game.Lines = 1;
    h.st.game.Direction = 2;
    LayLines(h, 2, 0);
    h.Ticks(114);
    EXPECT_EQ(h.st.game.Lines, 0);
    EXPECT_EQ(h.st.game.Level, 3);
    EXPECT_EQ(h.st.game.Score, 400);
    EXPECT_EQ(h.st.game.GamePhase, phase::Ende2);
    EXPECT_EQ(h.st.game.EndTimer, 950);
    EXPECT_EQ(h.hooks.Count("SaveHiScores"), 0);  // mode B keeps no line record
}

TEST(Clearing, LevelRisesOnTheTickAfterTheClear) {
    Harness h;
    h.StartInMove();
    h.st.game.Lines = 9;
    h.st.game.Direction = 2;
    LayLines(h, 1, 0);
    h.Ticks(114);
    EXPECT_EQ(h.st.game.Lines, 10);
    EXPECT_EQ(h.st.game.Score, 40);  // scored at level 0
    EXPECT_EQ(h.st.game.Level, 0);
    EXPECT_EQ(h.hooks.Count("SaveHiScores"), 1);
    EXPECT_EQ(h.st.hi.LineRecords[0], 10);
    // The clear is scored at the old level, 40 * 1 rather than 40 * 2, and the level-up with its
    // sound follows only on later ticks.
    h.Ticks(2);
    EXPECT_EQ(h.st.game.Level, 1);
    EXPECT_EQ(h.audio.Count("sfx #103"), 1);
}

TEST(Clearing, BattleKeepsTheLineRecordInMemoryOnly) {
    Harness h;
    h.st.frame.BattleActive = 1;
    h.StartInMove();
    h.st.game.Direction = 2;
    LayLines(h, 1, 0);
    h.Ticks(114);
    EXPECT_EQ(h.st.hi.LineRecords[0], 1);
    // Outside a battle a new line record also calls SaveHiScores; here the record changes but the
    // hook must stay silent.
    EXPECT_EQ(h.hooks.Count("SaveHiScores"), 0);
}

}  // namespace
}  // namespace vx::test
