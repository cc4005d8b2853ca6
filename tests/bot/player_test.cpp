// The computer player at the keys of a real game form: it keeps to its key
// rate, and the program's one-player games repeat for a seed.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/form/form1.h"
#include "bot/bot_player.h"
#include "doubles/player_input.h"
#include "frontend/temp_dir.h"

namespace vx::bot {
namespace {

class KeyRate : public test::TempDirTest, public ::testing::WithParamInterface<int> {};

TEST_P(KeyRate, NoTickCarriesMorePressesThanTheStrengthAllows) {
    const Strength strength = StrengthFor(GetParam());
    AudioOps silence;
    Ui ui;
    TForm1 form(&silence, nullptr, &ui);
    BotPlayer bot(form.st, strength, 11);
    test::PlayerInput log([&] { return bot.UpdateInput(); });
    log.counting = [&] { return form.st.frame.ScreenState == screen::Maingame; };
    form.svc.input = &log;
    form.st.frame.SaveDir = dir;
    form.FormCreate(VX_GAME_DIR, 5);
    form.st.game.Mode = 0;
    form.StartSequence("Window Half");
    int lines = 0;
    // Past the title pages and into the first game: a hundred and more
    // presses, the first lines cleared.
    for (int t = 0; t < 5000 && !form.st.frame.Closed; ++t) {
        form.PowerTimerProcess();
        form.PrepareFrame();
        lines = std::max(lines, form.st.game.Lines);
    }
    ASSERT_GT(log.Presses(), 50) << "the player should have played";
    EXPECT_GT(lines, 0) << "and cleared lines";
    EXPECT_EQ(log.maxPerTick, 1);
    // Equal, not only at least: a player that never pressed at its full rate
    // could not show a limit that lets one press too many through.
    EXPECT_EQ(log.MinGap(), strength.pressGapTicks);
    // The fastest strength may press at its gap only in short bursts: as
    // many as its window allows, and never more than 15 in a second.
    if (strength.windowTicks > 0) {
        EXPECT_EQ(log.MostIn(strength.windowTicks), strength.windowPresses);
    }
    EXPECT_LE(log.MostIn(50), 15);
}

INSTANTIATE_TEST_SUITE_P(Strengths, KeyRate, ::testing::Values(1, 2, 3, 4));

// Garbage pushed in while a piece falls changes the field the plan was
// made for: the player takes it in as it takes in a new piece, choosing
// anew a reaction time later (going on with its moves meanwhile), not at
// once and not never.
class Reaction : public test::TempDirTest {};

TEST_F(Reaction, GarbageUnderAFallingPieceIsTakenInAfterTheReactionTime) {
    const Strength strength = StrengthFor(3);
    AudioOps silence;
    Ui ui;
    TForm1 form(&silence, nullptr, &ui);
    BotPlayer bot(form.st, strength, 11);
    form.svc.input = &bot;
    form.st.frame.SaveDir = dir;
    form.FormCreate(VX_GAME_DIR, 5);
    form.st.game.Mode = 0;
    form.StartSequence("Window Half");
    GameState& g = form.st.game;
    const auto tick = [&] {
        form.PowerTimerProcess();
        form.PrepareFrame();
    };
    int checked = 0, injected = 0;
    uint64_t seen = 0;
    int sincePlan = -1;  // ticks since this piece's plan (-1: not planned yet)
    int direction = 0;  // mode A: every new piece comes from the next side
    for (int t = 0; t < 30000 && !form.st.frame.Closed && checked < 8; ++t) {
        tick();
        if (g.LockedThisTick || g.Direction != direction) sincePlan = -1;
        direction = g.Direction;
        if (bot.search().evaluated != seen) {
            seen = bot.search().evaluated;
            sincePlan = 0;
        } else if (sincePlan >= 0) {
            ++sincePlan;
        }
        // A piece in its move phase, its plan made a few ticks ago.
        if (form.st.frame.ScreenState != screen::Maingame || g.GamePhase != phase::Move || g.LockedThisTick) continue;
        if (sincePlan < 2 || t % 7 != 0) continue;
        const uint64_t plannedBefore = bot.search().evaluated;
        // One cell at the centre's edge, in an arm this piece never crosses.
        const bool vertical = g.Direction == 1 || g.Direction == 3;
        Cell& c = vertical ? g.Field[10][11 + injected % 10] : g.Field[11 + injected % 10][10];
        if (c.Filled) continue;
        c.Filled = 1;
        ++injected;
        bool locked = false;
        for (int k = 1; k <= strength.reactionTicks && !locked; ++k) {
            tick();
            locked = g.LockedThisTick || g.GamePhase != phase::Move || g.Direction != direction;
            if (!locked) {
                EXPECT_EQ(bot.search().evaluated, plannedBefore) << "chose again " << k << " ticks after the garbage";
            }
        }
        if (locked) continue;
        tick();
        if (g.LockedThisTick || g.GamePhase != phase::Move || g.Direction != direction) continue;
        EXPECT_GT(bot.search().evaluated, plannedBefore) << "never took the garbage in";
        seen = bot.search().evaluated;
        sincePlan = 0;
        ++checked;
    }
    EXPECT_GE(checked, 5) << "the game should have gone on";
}

std::string RunBot(const std::string& args, int& status) {
    const std::string cmd = std::string(VX_BOT_PROGRAM) + " " + args + " --data " VX_GAME_DIR " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[256];
    while (p && fgets(buf, sizeof buf, p)) out += buf;
    status = p ? pclose(p) : -1;
    status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

TEST(Solo, TheSameSeedGivesTheSameGames) {
    int status = 0;
    const std::string args = "--solo --mode a --level 2 --games 2 --quit-at-lines 25 --seed ";
    const std::string a = RunBot(args + "4", status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(a.find("game 2: lines "), std::string::npos) << a;
    EXPECT_NE(a.find("summary: games 2"), std::string::npos) << a;
    // The median of two games is the mean of both.
    int first = 0, second = 0;
    ASSERT_EQ(std::sscanf(a.c_str(), "game 1: lines %d", &first), 1) << a;
    ASSERT_EQ(std::sscanf(a.c_str() + a.find("game 2:"), "game 2: lines %d", &second), 1) << a;
    char median[32];
    std::snprintf(median, sizeof median, "median %g ", (first + second) / 2.0);
    EXPECT_NE(a.find(median), std::string::npos) << a;
    EXPECT_EQ(RunBot(args + "4", status), a);
    EXPECT_NE(RunBot(args + "9", status), a);
}

TEST(Program, BadArgumentsGiveTheUsageAndStatus2) {
    for (const char* args : {"", "--solo", "--solo --mode d", "--host --mode b", "--join", "--join x --mode a",
                             "--host --position 100", "--solo --mode a --level 5", "--host --speed 0",
                             "--solo --mode c --games", "--host --frobnicate 1", "--host --start-level 3"}) {
        int status = 0;
        RunBot(args, status);
        EXPECT_EQ(status, 2) << args;
    }
}

// A battle takes --seed as a one-player run does (without it each battle
// draws its own): a host given one waits for its joiner until --timeout.
TEST(Program, ABattleTakesASeed) {
    int status = 0;
    RunBot("--host --position 97 --seed 5 --timeout 1", status);
    EXPECT_EQ(status, 1);
}

}  // namespace
}  // namespace vx::bot
