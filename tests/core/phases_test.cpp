/*
 * Steps a game through its phases, from countdown through pause to the end, and checks the tick
 * counts, sounds, input calls and next screen at each change. The tests put State just before a
 * transition, by StartInMove or by writing GamePhase directly, and let Tick carry it over. Key
 * presses pass through the latches, so a second press needs a tick with the key up in between. The
 * Control test at the end covers turning a piece.
 */
#include <gtest/gtest.h>

#include "core/latches.h"
#include "harness.h"

namespace vx::test {
namespace {

// The rows sit on both sides of each limit: 50000 points in mode A, 200000 in mode C, level 9 in
// mode B, and 2500 for the table. In the rows that go to Rocketlaunch or Modebend, Exchange does
// not run on the switching tick.
TEST(Phases, EndOfGameChoosesTheNextScreen) {
    struct Case {
        int mode;
        bool battle;
        int score, level, lines;
        Screen screen;
        bool exchangeSkipped;
    } cases[] = {
        {0, false, 49999, 0, 0, screen::Hiscore, false},
        {0, false, 50000, 0, 0, screen::Rocketlaunch, true},
        {2, false, 199999, 0, 0, screen::Hiscore, false},
        {2, false, 200000, 0, 0, screen::Rocketlaunch, true},
        {0, false, 2500, 0, 0, screen::Hiscore, false},   // equal to the lowest entry
        {0, false, 2499, 0, 0, screen::Options, false},
        {0, true, 60000, 0, 0, screen::Options, false},   // a battle never shows the table
        {1, false, 0, 9, 0, screen::Modebend, true},
        {1, false, 3000, 8, 0, screen::Hiscore, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.score));
        Harness h;
        h.st.frame.BattleActive = c.battle;
        // The recorded hook only notes its call, so the change of screen has to be supplied here
        // for the options rows to arrive anywhere.
        h.hooks.on["Initoptions"] = [&] { h.st.frame.ScreenState = screen::Options; };
        h.st.frame.ScreenState = screen::Maingame;
        GameState& g = h.st.game;
        g.Mode = static_cast<uint8_t>(c.mode);
        g.Score = c.score;
        g.Level = c.level;
        g.Lines = c.lines;
        g.GamePhase = c.mode == 1 && c.lines == 0 ? phase::Ende2 : phase::Ende;
        // The countdown loses 5 a tick, as 300 becoming 295 shows in the escape test, so a single
        // tick uses this up.
        g.EndTimer = 5;
        h.st.frame.TickCount = 48;
        h.Tick();  // tick 49: the countdown is over but the game waits for tick 50
        EXPECT_EQ(h.st.frame.ScreenState, screen::Maingame);
        h.hooks.calls.clear();
        h.Tick();
        EXPECT_EQ(h.st.frame.ScreenState, c.screen);
        EXPECT_EQ(h.hooks.Count("Exchange"), c.exchangeSkipped ? 0 : 1);
        // A move to the options screen already runs its handler in the same tick.
        EXPECT_EQ(h.hooks.Count("OptionsTick"), c.screen == screen::Options ? 1 : 0);
    }
}

// 72 and 164 make 236 ticks, so the first tick that begins in Move is number 237, the one the
// simulator tests count from.
TEST(Phases, StartCountdownTimings) {
    Harness h;
    h.st.frame.ScreenState = screen::None;
    Initgame(h.st, h.svc, h.hooks);
    EXPECT_EQ(h.TicksUntil(phase::Start2), 72);
    EXPECT_EQ(h.TicksUntil(phase::Move), 164);
    EXPECT_EQ(h.audio.Count("sfx #105"), 2);
    EXPECT_EQ(h.audio.Count("sfx #106"), 1);
}

TEST(Phases, GameOverTimingsAndTheCornersStayFilled) {
    Harness h;
    h.StartInMove(1);
    h.st.game.GamePhase = phase::Gameover;
    h.st.game.Score = 900;
    EXPECT_EQ(h.TicksUntil(phase::Gameover2), 71);
    EXPECT_EQ(h.st.game.Score, 0);  // mode B scores nothing on a game over
    EXPECT_EQ(h.TicksUntil(phase::Ende), 30);  // its first step ran on the switching tick
    // At 5 a tick this leaves 250 ticks before the end screen can be chosen.
    EXPECT_EQ(h.st.game.EndTimer, 1250);
    EXPECT_TRUE(h.st.game.Field[1][1].Filled);
    EXPECT_EQ(h.st.game.Field[1][1].Tile, 10);
    EXPECT_FALSE(h.st.game.Field[15][5].Filled);
    EXPECT_EQ(h.audio.Count("sfx #101"), 1);
    EXPECT_EQ(h.audio.Count("sfx #117"), 1);
}

// The result is booked on the first Gameover tick, so it is checked after one Tick; the run on to
// Ende is only for the sound, which a winner does not hear.
TEST(Phases, BattleGameOverReportsTheLossOrCountsTheWin) {
    for (bool won : {false, true}) {
        Harness h;
        h.st.frame.BattleActive = 1;
        h.StartInMove();
        h.st.frame.TickCount = 5;
        h.st.battle.BattleWon = won;
        h.st.game.GamePhase = phase::Gameover;
        h.Tick();
        EXPECT_EQ(h.hooks.Raised(MatchEvent::GameLost), won ? 0 : 1);
        EXPECT_EQ(h.st.battle.Losses, won ? 0 : 1);
        EXPECT_EQ(h.st.battle.Wins, won ? 1 : 0);
        h.TicksUntil(phase::Ende);
        EXPECT_EQ(h.audio.Count("sfx #117"), won ? 0 : 1);
    }
}

TEST(Phases, EscapePausesFreesTheMouseAndASecondEscapeQuits) {
    Harness h;
    h.StartInMove(1);
    h.st.game.Score = 777;
    // Drops the calls made while the game was set up, so the exact list below holds only what
    // pausing did.
    h.input.calls.clear();
    h.Down(1);
    h.Tick();
    EXPECT_EQ(h.st.game.GamePhase, phase::Pause);
    EXPECT_EQ(h.audio.Count("sfx #107"), 1);
    EXPECT_EQ(h.audio.Count("stop #1") + h.audio.Count("stop #2") + h.audio.Count("stop #3"), 3);
    h.Tick();  // still held: no quit; the pointer is freed on the first paused tick
    EXPECT_EQ(h.st.game.GamePhase, phase::Pause);
    EXPECT_EQ(h.input.calls, (std::vector<std::string>{"StopInput", "DoMouse off", "StartInput", "ShowCursor"}));
    // The release needs a tick of its own: latches are compared with the snapshot only during a
    // tick, and without it the second press would count as the first still held.
    h.Up(1);
    h.Tick();
    h.Down(1);
    h.Tick();
    EXPECT_EQ(h.st.game.GamePhase, phase::Ende);
    EXPECT_EQ(h.st.game.Score, 0);
    EXPECT_EQ(h.st.game.EndTimer, 295);  // 300, and the countdown's first step
}

TEST(Phases, PauseKeyResumesTheTuneAndRecapturesTheMouse) {
    Harness h;
    h.StartInMove();
    h.st.game.MusicPlaying = 2;
    h.Down(25);
    h.Tick();
    ASSERT_EQ(h.st.game.GamePhase, phase::Pause);
    h.Up(25);
    h.Tick();
    // Forgets the calls that freed the mouse during the pause. The list checked at the end then
    // covers just the resuming tick and the one after it.
    h.input.calls.clear();
    h.Down(25);
    h.Tick();
    EXPECT_EQ(h.st.game.GamePhase, phase::Move);
    EXPECT_EQ(h.audio.Count("play #2"), 1);
    h.Tick();
    EXPECT_EQ(h.input.calls, (std::vector<std::string>{"StopInput", "DoMouse on", "StartInput", "HideCursor"}));
}

// Initgame must load the graphics set before it touches ScreenState, so a caller that gets false
// is still on the screen it came from.
TEST(Phases, GfxSetFailureLeavesTheScreenAlone) {
    Harness h;
    h.st.frame.ScreenState = screen::None;
    h.hooks.gfxLoads = false;
    EXPECT_FALSE(Initgame(h.st, h.svc, h.hooks));
    EXPECT_EQ(h.st.frame.ScreenState, screen::None);
}

// Turned flat, the piece covers its pivot column, one to the left and two to the right. Pivot 18
// gives 17 to 20, which just fits the centre columns 11 to 20; pivot 20 would reach 22. The block
// in the third row stands at column 19, inside that span.
TEST(Control, TurnsRefusedAtTheRegionEdgeOrByBlocksStillPlayTheSound) {
    struct Case {
        const char* name;
        int pivotX;
        bool blockAtRight;
        bool turns;
    } cases[] = {
        {"fits", 18, false, true},
        {"would leave the centre columns", 20, false, false},
        {"blocked by a filled cell", 18, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        // The default fall timer of 1000 keeps gravity out of the tested tick, so a refused turn
        // must leave the record exactly equal.
        h.StartInMove();
        PieceRecord& p = h.st.game.ActivePiece;
        p.Kind = 1;
        p.Orientation = 2;
        p.CellX = {static_cast<int8_t>(c.pivotX), static_cast<int8_t>(c.pivotX), static_cast<int8_t>(c.pivotX),
                   static_cast<int8_t>(c.pivotX)};
        p.CellY = {5, 4, 3, 6};
        if (c.blockAtRight) h.st.game.Field[c.pivotX + 1][5].Filled = 1;
        const PieceRecord before = p;
        h.Down(157);  // right turn: to orientation 3, flat
        h.Tick();
        EXPECT_EQ(h.audio.Count("sfx #113"), 1);
        // The latch is set even when the turn is refused, so a held key does not retry or repeat
        // the sound every tick.
        EXPECT_TRUE(IsLatched(h.st.input, 157));
        if (c.turns) {
            EXPECT_EQ(p.Orientation, 3);
            EXPECT_EQ(p.CellX, (std::array<int8_t, 4>{18, 17, 19, 20}));
        } else {
            EXPECT_EQ(p, before);
        }
    }
}

}  // namespace
}  // namespace vx::test
