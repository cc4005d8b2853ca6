/*
 * Drives the battle rules without a connection: a test usually writes a received message into
 * CurrentMessage, runs BattleGameStep and looks at the field, the opponent's heights, the out slot
 * and the sounds. Garbage, the deferred attack, the height reports and malformed messages are
 * tested on the battle rules alone. The tests of a game's end hook the same step into MaingameTick
 * instead, because there the outcome depends on how the game phase and the win and loss counts
 * move together. The arm helpers turn a line and a place into field coordinates, so one check
 * serves all four sides.
 */
#include <gtest/gtest.h>

#include "battle/battle_rules.h"
#include "battle/messages.h"
#include "battle_fixture.h"
#include "core/game.h"
#include "doubles/recording_hooks.h"

namespace vx::test {
namespace {

// Where a cell of an arm lies, by its line j (0 next to the centre, 9 the
// outermost) and its place k (11..20) along the line.
std::pair<int, int> ArmXY(int side, int j, int k) {
    switch (side) {
    case 1: return {10 - j, k};
    case 2: return {k, 10 - j};
    case 3: return {21 + j, k};
    default: return {k, 21 + j};
    }
}

Cell ArmCell(const FieldArray& f, int side, int j, int k) {
    auto [x, y] = ArmXY(side, j, k);
    return f[x][y];
}

// Each pair is a line and a place as ArmXY takes them. The results lie between 1 and 30, so the
// narrowing to int8_t loses nothing.
void PlaceInArm(BattleRig& rig, int side, const std::array<std::pair<int, int>, 4>& jk) {
    for (int i = 0; i < 4; ++i) {
        auto [x, y] = ArmXY(side, jk[i].first, jk[i].second);
        rig.st.game.ActivePiece.CellX[i] = int8_t(x);
        rig.st.game.ActivePiece.CellY[i] = int8_t(y);
    }
}

TEST(Garbage, ALineOnEachSideShiftsTheArmOutwardAndMovesAPieceWhollyInside) {
    struct PieceCase {
        std::array<std::pair<int, int>, 4> jk;
        bool moves;
    };
    const PieceCase pieces[] = {
        {{{{1, 12}, {2, 12}, {8, 13}, {3, 14}}}, true},
        {{{{9, 12}, {8, 12}, {8, 13}, {7, 13}}}, false},  // touches the outermost line
        {{{{0, 12}, {1, 12}, {1, 13}, {2, 13}}}, false},  // touches the line next to the centre
    };
    for (int side = 1; side <= 4; ++side) {
        for (const PieceCase& pc : pieces) {
            BattleRig rig;
            rig.st.battle.GarbageHoles[side] = uint8_t(side + 2);
            FieldArray& f = rig.st.game.Field;
            for (int j = 0; j <= 9; ++j)
                for (int k = 11; k <= 20; ++k) {
                    // Within an arm each cell gets a tile of its own, from 1 (j = 0, k = 11) to
                    // 100 (j = 9, k = 20), and Filled alternates like a chessboard. A line moved
                    // too far or not at all shows up in both.
                    auto [x, y] = ArmXY(side, j, k);
                    f[x][y] = Cell{uint8_t((j + k) % 2), uint8_t(1 + j * 10 + k - 11)};
                }
            const FieldArray before = f;
            auto shifted = pc.jk;
            if (pc.moves)
                for (auto& [j, k] : shifted) j += 1;
            // The expected record is made by placing the shifted cells first and copying the
            // piece; then the real cells are put back. Comparing whole records this way also shows
            // that nothing but the cells changed.
            PlaceInArm(rig, side, shifted);
            const PieceRecord expectedPiece = rig.st.game.ActivePiece;
            PlaceInArm(rig, side, pc.jk);

            InsertGarbageLine(rig.st, side);

            EXPECT_EQ(rig.st.game.ActivePiece, expectedPiece) << "side " << side;
            // A hole is stored as 1 to 10 along the line while k runs from 11 to 20: side 1 has
            // hole 3, which is k = 13.
            const int hole = side + 2 + 10;
            for (int k = 11; k <= 20; ++k) {
                const Cell c = ArmCell(f, side, 0, k);
                if (k == hole) {
                    EXPECT_EQ(c.Filled, 0);
                    EXPECT_EQ(c.Tile, ArmCell(before, side, 0, k).Tile);  // a hole keeps its tile
                } else {
                    EXPECT_EQ(c.Filled, 1);
                    EXPECT_EQ(c.Tile, 9);
                }
                // Every line moves one outward; the outermost one is lost.
                for (int j = 1; j <= 9; ++j) {
                    const Cell moved = ArmCell(f, side, j, k);
                    EXPECT_EQ(moved.Tile, ArmCell(before, side, j - 1, k).Tile) << "side " << side << " line " << j;
                    EXPECT_EQ(moved.Filled, (j - 1 + k) % 2);
                }
            }
        }
    }
}

TEST(Garbage, ALineAttackLandsOnItsSideWithTheFixedHole) {
    BattleRig rig;
    rig.st.battle.GarbageHoles[2] = 3;
    rig.At(15, 1) = {1, 4};  // the old outermost row is lost
    rig.At(15, 10) = {1, 5};
    // The first digit is the number of lines and the second the side, so this is one line for the
    // top arm.
    rig.st.battle.CurrentMessage = "attackl12";
    BattleGameStep(rig.st, rig.svc);
    // The new line enters at row 10, next to the centre, with its gap at 3 + 10 = 13. Tile 5 moves
    // from row 10 to row 9.
    for (int x = 11; x <= 20; ++x) EXPECT_EQ(rig.At(x, 10).Filled, x == 13 ? 0 : 1) << x;
    EXPECT_EQ(rig.At(15, 9).Tile, 5);
    EXPECT_EQ(rig.At(15, 1).Tile, 0);
    EXPECT_EQ(rig.Played(sfx::Multi), 1);
}

TEST(Garbage, ACrossAttackSpreadsItsLinesWithOneHolePerSide) {
    BattleRig rig;
    for (int s = 1; s <= 4; ++s) rig.st.battle.GarbageHoles[s] = uint8_t(s * 2);
    // How the six lines are shared out among the sides is left open; the test counts them all and
    // checks the gap in each.
    rig.st.battle.CurrentMessage = "attackq63";
    BattleGameStep(rig.st, rig.svc);
    int lines = 0;
    for (int side = 1; side <= 4; ++side)
        for (int j = 0; j <= 9; ++j) {
            // holeAt keeps the last empty place, which is the only one once nine of the ten are
            // filled.
            int filled = 0, holeAt = 0;
            for (int k = 11; k <= 20; ++k) {
                if (ArmCell(rig.st.game.Field, side, j, k).Filled) ++filled;
                else holeAt = k;
            }
            // A line without any filled cell was not reached by the attack.
            if (filled == 0) continue;
            ++lines;
            EXPECT_EQ(filled, 9);
            EXPECT_EQ(holeAt, side * 2 + 10);
        }
    EXPECT_EQ(lines, 6);
    EXPECT_EQ(rig.Played(sfx::Multi), 1);
}

TEST(Garbage, ModeCPushesRowsIntoTheWellFromBelow) {
    for (bool pieceAtTop : {false, true}) {
        BattleRig rig;
        rig.st.game.Mode = 2;
        rig.st.battle.GarbageHoles[1] = 4;
        // Each row's tile is its own y, so after the push a tile tells which row it came from.
        for (int y = 1; y <= 20; ++y) rig.At(12, y) = {1, uint8_t(y)};
        if (pieceAtTop) rig.PlacePiece({15, 15, 16, 16}, {1, 2, 1, 2});
        const PieceRecord before = rig.st.game.ActivePiece;
        // Two lines: the stack rises by two, so row 1 shows tile 3 and row 18 shows tile 20. The
        // new rows are 19 and 20, with the gap at 4 + 10 = 14.
        rig.st.battle.CurrentMessage = "attackl21";
        BattleGameStep(rig.st, rig.svc);
        EXPECT_EQ(rig.At(12, 1).Tile, 3);  // rows 1 and 2 are gone
        EXPECT_EQ(rig.At(12, 18).Tile, 20);
        for (int y : {19, 20})
            for (int x = 11; x <= 20; ++x) EXPECT_EQ(rig.At(x, y).Filled, x == 14 ? 0 : 1);
        // A piece is lifted with the stack, but one on rows 1 and 2 has no room for two rows and
        // stays where it is.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(rig.st.game.ActivePiece.CellY[i], before.CellY[i] - (pieceAtTop ? 0 : 2));
    }
}

TEST(Garbage, ModeBIgnoresLineAttacks) {
    BattleRig rig;
    rig.st.game.Mode = 1;
    const FieldArray before = rig.st.game.Field;
    rig.st.battle.CurrentMessage = "attackl31";
    BattleGameStep(rig.st, rig.svc);
    EXPECT_TRUE(SameField(before, rig.st.game.Field));
}

TEST(DeferredAttack, WaitsForAFreeMoveTickAndASecondReplacesIt) {
    BattleRig rig;
    BattleState& bt = rig.st.battle;
    const FieldArray empty = rig.st.game.Field;
    auto step = [&](const char* msg) {
        bt.CurrentMessage = msg;
        BattleGameStep(rig.st, rig.svc);
    };
    rig.st.game.GamePhase = phase::Bustaline;
    step("attackl12");
    EXPECT_EQ(bt.DeferredAttack, "attackl12");
    step("attackl34");  // the first one is lost
    EXPECT_EQ(bt.DeferredAttack, "attackl34");
    rig.st.game.GamePhase = phase::Move;
    // The waiting attack is for the bottom arm, yet a piece still in the top arm holds it back.
    rig.PlacePiece({15, 16, 15, 16}, {9, 9, 10, 10});  // still on row 10
    step("none");
    EXPECT_TRUE(SameField(empty, rig.st.game.Field));
    EXPECT_EQ(rig.Played(sfx::Multi), 0);

    rig.PlacePiece({15, 16, 15, 16}, {12, 12, 13, 13});
    step("opphigh1234");  // set aside while the attack lands, then taken
    EXPECT_TRUE(bt.DeferredAttack.empty());
    // "attackl34" is three lines for side 4, which fill rows 21 to 23 and leave row 24 empty.
    EXPECT_EQ(rig.At(15, 21).Filled + rig.At(15, 22).Filled + rig.At(15, 23).Filled, 3);
    EXPECT_EQ(rig.At(15, 24).Filled, 0);
    EXPECT_EQ(bt.OppHeightRight, 4);
    EXPECT_EQ(rig.Played(sfx::Multi), 1);
}

TEST(Heights, SentOnTicksTwoAndTwentySixWhileMoving) {
    struct Case {
        int mode;
        std::vector<std::pair<int, int>> filled;
        const char* message;
    };
    // In mode 0 the digits are top, bottom, left and right, each the height of the highest filled
    // cell counted from the centre, with x for 10. (15,10) gives 1 and (8,11) gives 10 - 8 + 1 =
    // 3. Mode 2 sends one height of two digits, 21 minus the topmost filled y: y = 11 gives 10 and
    // y = 1 gives 20.
    const Case cases[] = {
        {0, {}, "opphigh0000"},
        {0, {{15, 1}, {15, 30}, {1, 15}, {30, 15}}, "opphighxxxx"},
        {0, {{15, 10}, {12, 21}, {8, 11}, {23, 20}}, "opphigh1133"},
        {0, {{15, 4}, {15, 9}, {5, 5}}, "opphigh7000"},  // outside the arms counts nothing
        {2, {}, "opphigh00"},
        {2, {{15, 20}}, "opphigh01"},
        {2, {{11, 11}, {20, 15}}, "opphigh10"},
        {2, {{20, 1}}, "opphigh20"},
    };
    for (const Case& c : cases) {
        for (auto [tick, phase, sent] : {std::tuple{2, phase::Move, true}, {26, phase::Move, true},
                                         {3, phase::Move, false}, {2, phase::Bustaline, false}}) {
            BattleRig rig;
            rig.st.game.Mode = uint8_t(c.mode);
            for (auto [x, y] : c.filled) rig.At(x, y).Filled = 1;
            rig.st.frame.TickCount = tick;
            rig.st.game.GamePhase = phase;
            // A known value goes in first, so a step that sends nothing can be told from one that
            // does.
            rig.st.battle.OutSlot = "none";
            BattleGameStep(rig.st, rig.svc);
            EXPECT_EQ(rig.st.battle.OutSlot, sent ? c.message : "none") << c.message << " tick " << tick;
        }
    }
    BattleRig modeB;
    modeB.st.game.Mode = 1;
    modeB.st.frame.TickCount = 2;
    modeB.st.battle.OutSlot = "none";
    BattleGameStep(modeB.st, modeB.svc);
    EXPECT_EQ(modeB.st.battle.OutSlot, "none");
}

TEST(Heights, ReceivedInModesAAndC) {
    BattleRig a;
    a.st.battle.CurrentMessage = "opphighx109";
    BattleGameStep(a.st, a.svc);
    EXPECT_EQ(a.st.battle.OppHeightTop, 10);
    EXPECT_EQ(a.st.battle.OppHeightBottom, 1);
    EXPECT_EQ(a.st.battle.OppHeightLeft, 0);
    EXPECT_EQ(a.st.battle.OppHeightRight, 9);

    // Mode 2 reads both digits as one number, so "17" is a height of 17 and not two heights.
    for (auto [msg, height] : {std::pair{"opphigh07", 7}, {"opphigh17", 17}, {"opphigh20", 20}}) {
        BattleRig c;
        c.st.game.Mode = 2;
        c.st.battle.CurrentMessage = msg;
        BattleGameStep(c.st, c.svc);
        EXPECT_EQ(c.st.battle.OppHeightTop, height) << msg;
    }
}

TEST(BadMessages, AreIgnoredWhole) {
    struct Case {
        int mode;
        const char* message;
    };
    // Covers missing and surplus characters, letters where digits belong, an unknown kind of
    // attack, a side outside 1 to 4 ("attackl15") and a mode 2 height above 20 ("opphigh21").
    const Case cases[] = {
        {0, "attackl"},     {0, "attackl1"},    {0, "attackl10"},  {0, "attackl15"},
        {0, "attackla1"},   {0, "attackl1x"},   {0, "attackx11"},  {0, "attackl111"},
        {2, "attackl10"},   {2, "attackl19"},   {0, "attackq20"},  {0, "opphigh123"},
        {0, "opphighx1234"}, {0, "opphigh12y4"}, {0, "opphigh"},   {2, "opphigh2"},
        {2, "opphigh21"},   {2, "opphigh1a"},   {2, "opphigh123"}, {2, "opphigh99"},
    };
    for (const Case& c : cases) {
        BattleRig rig;
        rig.st.game.Mode = uint8_t(c.mode);
        // The height of 3 and the waiting attack are markers: a message accepted even in part
        // would change one of them.
        rig.st.battle.OppHeightTop = 3;
        rig.st.battle.DeferredAttack = "attackl12";
        rig.st.game.GamePhase = phase::Bustaline;  // a bad attack must not replace the waiting one
        rig.st.battle.CurrentMessage = c.message;
        const FieldArray before = rig.st.game.Field;
        BattleGameStep(rig.st, rig.svc);
        EXPECT_EQ(rig.st.battle.DeferredAttack, "attackl12") << c.message;
        rig.st.game.GamePhase = phase::Move;
        // Without this the valid attack left waiting would land in the Move phase and change the
        // field.
        rig.st.battle.DeferredAttack.clear();
        // Written again so that the second step sees the message whatever the first one did with
        // it.
        rig.st.battle.CurrentMessage = c.message;
        BattleGameStep(rig.st, rig.svc);
        EXPECT_TRUE(SameField(before, rig.st.game.Field)) << c.message;
        EXPECT_EQ(rig.st.battle.OppHeightTop, 3) << c.message;
        EXPECT_EQ(rig.Played(sfx::Multi), 0) << c.message;
    }
}

struct Side {
    BattleRig rig;
    test::RecordingHooks hooks;
    Side() {
        // The battle step wired into the game tick the way the game form wires it.
        hooks.on["BattleGameStep"] = [this] { vx::BattleGameStep(rig.st, rig.svc); };
        hooks.onRaise = [this](const MatchEvent& e) { WriteMatchEvent(rig.st, e); };
        rig.st.frame.ScreenState = screen::Maingame;
        // Tick 10 is neither 2 nor 26, so a single Tick puts no height report into the out slot.
        rig.st.frame.TickCount = 10;
    }
    void Tick(const char* received) {
        rig.st.battle.CurrentMessage = received;
        MaingameTick(rig.st, rig.svc, hooks);
    }
    // Ticks with the tick counter running until the game hands over to the
    // options screen; the number of ticks it took.
    int TicksToOptions(const char* received) {
        for (int n = 1; n <= 2000; ++n) {
            // The counter goes from 50 back to 1, as in a running game, and the same message is
            // given again on each tick.
            rig.st.frame.TickCount = rig.st.frame.TickCount % 50 + 1;
            Tick(received);
            if (hooks.Count("Initoptions")) return n;
        }
        // The limit keeps a game that does not end from hanging the test; the caller checks for a
        // positive number.
        return -1;
    }
};

TEST(GameEnd, KaputtEndsARunningGameInAnyPhaseAsAWin) {
    for (Phase ph : {phase::Start, phase::Start2, phase::Move, phase::Pause, phase::Bustaline,
                           phase::Wrongline, phase::Blockweg, phase::Afterlinecrash}) {
        Side winner;
        // At 255 the byte has no room left, so a single win brings it to 0, while a missing or a
        // second one would leave 255 or 1.
        winner.rig.st.battle.Wins = 255;
        winner.rig.st.game.GamePhase = ph;
        winner.Tick("kaputt");
        EXPECT_EQ(winner.rig.st.game.GamePhase, phase::Gameover) << ph;
        EXPECT_EQ(winner.rig.st.battle.BattleWon, 1) << ph;
        EXPECT_EQ(winner.rig.st.battle.Wins, 0) << ph;  // wraps
        EXPECT_EQ(winner.rig.st.battle.Losses, 0) << ph;
        // "kaputt" is what a loser sends, so the winner must not answer with one.
        EXPECT_NE(winner.rig.st.battle.OutSlot, "kaputt") << ph;
    }
}

// A "kaputt" that comes once this side's game is over (both sides topped
// out in the same half-second, or a peer that keeps sending it) leaves the
// end as it was: a loss, drawn and heard as a loss, on its usual course.
TEST(GameEnd, AfterTheEndAKaputtChangesNothing) {
    struct Case {
        Phase phase;
        int step, endTimer;
    };
    const Case cases[] = {{phase::Gameover, 5, 0}, {phase::Gameover2, 3, 0}, {phase::Ende, 0, 900},
                          {phase::Ende2, 0, 900}};
    for (const Case& c : cases) {
        // Both start from the same end phase and differ only in the message. Comparing them leaves
        // open how far one tick moves the step or the timer.
        Side fed, quiet;
        for (Side* s : {&fed, &quiet}) {
            GameState& g = s->rig.st.game;
            g.GamePhase = c.phase;
            g.GameOverStep = c.step;
            g.EndTimer = c.endTimer;
            // The loss is already counted when these phases run, so it must neither grow nor turn
            // into a win.
            s->rig.st.battle.Losses = 1;
        }
        fed.Tick("kaputt");
        quiet.Tick("none");
        const GameState &f = fed.rig.st.game, &q = quiet.rig.st.game;
        EXPECT_EQ(f.GamePhase, q.GamePhase) << c.phase;
        EXPECT_EQ(f.GameOverStep, q.GameOverStep) << c.phase;
        EXPECT_EQ(f.EndTimer, q.EndTimer) << c.phase;
        EXPECT_EQ(fed.rig.st.battle.BattleWon, 0) << c.phase;
        EXPECT_EQ(fed.rig.st.battle.Wins, 0) << c.phase;
        EXPECT_EQ(fed.rig.st.battle.Losses, 1) << c.phase;
    }
}

TEST(GameEnd, ATopOutLosesAndAStreamOfKaputtDoesNotHoldItBack) {
    Side quiet, both;  // in `both` the opponent topped out too and keeps saying so
    for (Side* s : {&quiet, &both}) {
        s->rig.st.game.GamePhase = phase::Gameover;
        // The first tick in Gameover counts the loss and puts "kaputt" into the out slot for the
        // other side.
        s->Tick("none");
        EXPECT_EQ(s->rig.st.battle.OutSlot, "kaputt");
        EXPECT_EQ(s->rig.st.battle.Losses, 1);
    }
    // The undisturbed side sets the measure, so the length of the closing phases is not fixed
    // here.
    const int usual = quiet.TicksToOptions("none");
    ASSERT_GT(usual, 0);
    EXPECT_EQ(both.TicksToOptions("kaputt"), usual);
    EXPECT_EQ(both.rig.st.battle.BattleWon, 0);  // "YOU-LOOSE", as counted
    EXPECT_EQ(both.rig.st.battle.Wins, 0);
    EXPECT_EQ(both.rig.st.battle.Losses, 1);
    EXPECT_EQ(both.rig.Played(sfx::Gameover2), 1);  // the loser's sound
}

}  // namespace
}  // namespace vx::test
