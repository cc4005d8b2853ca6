// Real games recorded by the game form and played again: headless (the
// check behind vendrix-sim --replay) and on a second game form (the window's
// way), both to the same end.
#include <gtest/gtest.h>

#include "app/form/replay_watch.h"
#include "frontend/hiscores.h"
#include "frontend/temp_dir.h"
#include "recorded_games.h"
#include "replay/headless.h"
#include "replay/keep.h"

namespace vx::test {
namespace {

// Escape held for a few ticks, let go, held again: pause, then quit.
void QuitAt(int from, int tick, InputSnapshot& s) {
    if ((tick >= from && tick < from + 4) || (tick >= from + 10 && tick < from + 14)) s.Keys[1] = 0x80;
}

struct GameCase {
    const char* name;
    GameSetup setup;
    Screen nextScreen;  // where the game went, as the form saw it
};

class RecordedGame : public TempDirTest, public testing::WithParamInterface<GameCase> {};

TEST_P(RecordedGame, ReplaysToTheSameEndHeadlessAndOnAForm) {
    const GameCase& c = GetParam();
    State played;
    const std::string file = PlayAndRecord(c.setup, dir, &played);
    ASSERT_FALSE(file.empty()) << "no replay written";
    EXPECT_EQ(played.frame.ScreenState, c.nextScreen);
    const replay::Replay rep = ReadReplay(file);
    EXPECT_EQ(rep.end.Score, played.game.Score);
    EXPECT_EQ(rep.end.Lines, played.game.Lines);
    EXPECT_EQ(rep.end.ClearCounts, played.game.ClearCounts);
    EXPECT_GT(rep.end.Ticks, 300);

    State again;
    const replay::Outcome o = replay::PlayHeadless(rep, again);
    ASSERT_TRUE(o.started);
    EXPECT_FALSE(o.first.found) << "tick " << o.first.tick << ": " << o.first.what;
    EXPECT_EQ(o.ticks, rep.end.Ticks);
    EXPECT_EQ(EndState(again), EndState(played));
    EXPECT_EQ(again.frame.ScreenState, played.frame.ScreenState);

    // The window's way: another form, its own generators, its own options,
    // over a player's file that has none of the watched game's lines.
    HiScoreState fresh;
    SetHiScoreDefaults(fresh);
    const std::string hiscores = dir + "/" + kHiScoresDat;
    ASSERT_TRUE(WriteFileAtomically(hiscores, EncodeHiScores(fresh)).empty());
    std::string before, after;
    ASSERT_TRUE(ReadWholeFile(hiscores, before));
    InputDevice unused;
    GameForm viewer(&unused);
    viewer.st.frame.SaveDir = dir;  // never the shipped data folder
    viewer.FormCreate(VX_GAME_DIR, 987654321);
    viewer.st.game.Mode = static_cast<uint8_t>((c.setup.mode + 1) % 3);
    ReplayWatch watch(viewer, rep);
    ASSERT_TRUE(watch.Begin());
    while (watch.Step()) {
    }
    EXPECT_FALSE(watch.First().found) << "tick " << watch.First().tick << ": " << watch.First().what;
    EXPECT_EQ(EndState(viewer.st), EndState(played));
    EXPECT_EQ(replay::ListReplays(dir).size(), 1u) << "watching a replay recorded another";
    ASSERT_TRUE(ReadWholeFile(hiscores, after));
    EXPECT_EQ(after, before) << "watching a replay wrote the player's high scores";
}

// The hasty player tops out soon; the computer player clears lines, reaches
// the endings and quits where told.
const GameCase kGames[] = {
    {"ModeAGameOver", {0, 0, 0, 11, {}, 60000, false, -1}, screen::Options},
    {"ModeARocketAfterQuitting", {0, 9, 0, 2, {}, 200000, false, 70}, screen::Rocketlaunch},
    {"ModeBCompletedAtLevel9", {1, 9, 0, 1, {}, 200000, false, 0}, screen::Modebend},
    {"ModeBQuitFromGarbage", {1, 3, 4, 12, [](int t, InputSnapshot& s) { QuitAt(900, t, s); }, 60000, false, -1},
     screen::Options},
    {"ModeCQuitIntoHighScores", {2, 5, 0, 1, {}, 200000, false, 30}, screen::Hiscore},
    {"ModeAProgramClosedMidGame", {0, 2, 0, 14, {}, 1500, true, -1}, screen::Maingame},
};

INSTANTIATE_TEST_SUITE_P(Games, RecordedGame, testing::ValuesIn(kGames),
                         [](const testing::TestParamInfo<GameCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace vx::test
