// Which replays stay: the best of each mode and the newest 100; the names
// they are kept under.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <utime.h>

#include "frontend/temp_dir.h"
#include "replay/keep.h"

namespace vx::test {
namespace {

using replay::Entry;

// Spells out the fields by hand, with the year counted from 1900 and months from 0, so 11 is
// December. Minutes and seconds wrap but the hour does not roll into the next day, so `second`
// must stay below 18000. At(3723) gives 20:02:03.
std::tm At(int second) {
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 18;
    t.tm_hour = 19 + second / 3600;
    t.tm_min = second / 60 % 60;
    t.tm_sec = second % 60;
    return t;
}

// Sets just the fields that the name and the rule depend on. Mode 0, 1 or 2 becomes modea, modeb
// or modec in the name; the time is passed separately.
replay::Replay Game(int mode, int score, bool battle = false) {
    replay::Replay r;
    r.start.Mode = static_cast<uint8_t>(mode);
    r.start.BattleActive = battle ? 1 : 0;
    r.end.Score = score;
    return r;
}

TEST(ReplayNames, TellTimeModeAndScoreAndOnlyOurOwnAreRead) {
    EXPECT_EQ(replay::FileName(Game(0, 12345), At(3723)), "20261218-200203-modea-0012345.vxr");
    EXPECT_EQ(replay::FileName(Game(2, 7, true), At(0), 3), "20261218-190000-battle-modec-0000007-3.vxr");
    // Seven digits is the least width of the score, not a limit: nine digits are written in full.
    EXPECT_EQ(replay::FileName(Game(1, 123456789), At(59)), "20261218-190059-modeb-123456789.vxr");

    Entry e;
    ASSERT_TRUE(replay::ParseName("20261218-190000-battle-modec-0000007-3.vxr", e));
    EXPECT_EQ(e.stamp, "20261218-190000");
    EXPECT_EQ(e.mode, "battle-modec");
    EXPECT_EQ(e.score, 7);
    EXPECT_EQ(e.serial, 3);
    // Nearly every name here breaks a single part of the pattern: the ending, the mode letter, the
    // score, the date's length or the serial. The ten-digit score would still fit an int, yet it
    // is refused.
    for (const char* foreign : {"notes.txt", "20261218-190000-modea-0000007.vxr.tmp", "20261218-190000-moded-0000007.vxr",
                                "20261218-190000-modea-.vxr", "20261218-190000-modea-00x.vxr",
                                "2026121-190000-modea-0000007.vxr", "20261218-190000-modea-0000007-0.vxr",
                                "20261218-190000-modea-1234567890.vxr"})
        EXPECT_FALSE(replay::ParseName(foreign, e)) << foreign;
}

// A history of games, oldest first: (mode, score) each, one second apart.
std::vector<Entry> History(const std::vector<std::pair<int, int>>& games) {
    // Entries come from real names, without touching the disk. The index serves as the second, so
    // a higher position means a newer game and no two names are alike.
    std::vector<Entry> entries;
    for (size_t i = 0; i < games.size(); ++i) {
        Entry e;
        EXPECT_TRUE(replay::ParseName(
            replay::FileName(Game(games[i].first, games[i].second), At(static_cast<int>(i))), e));
        entries.push_back(e);
    }
    return entries;
}

std::vector<std::pair<int, int>> Repeat(int n, int mode, int score) { return std::vector(n, std::pair{mode, score}); }
std::vector<std::pair<int, int>> operator+(std::vector<std::pair<int, int>> a, const std::vector<std::pair<int, int>>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(KeepRule, TheBestOfEachModeAndTheNewestHundred) {
    // Where the record lies outside the newest hundred, it is kept on top of them. In the third
    // case 104 games leave positions 0 to 3 outside; 0 holds the 900 and stays, so 1, 2 and 3 go.
    const struct {
        const char* name;
        std::vector<std::pair<int, int>> games;  // oldest first
        std::vector<int> dropped;                // by position in `games`
    } cases[] = {
        {"a hundred games: all stay", Repeat(100, 0, 10), {}},
        {"three too many: the three oldest go", Repeat(103, 0, 10), {1, 2}},  // 0 is the best (oldest of equals)
        {"the oldest holds the record and stays", std::vector{std::pair{0, 900}} + Repeat(103, 0, 10), {1, 2, 3}},
        {"each mode keeps its best",
         std::vector{std::pair{1, 50}, std::pair{2, 60}, std::pair{2, 70}} + Repeat(100, 0, 10), {1}},
        {"a newer best replaces the old", std::vector{std::pair{0, 5}} + Repeat(100, 0, 6) + Repeat(1, 0, 9), {0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Entry> entries = History(c.games);
        std::set<std::string> want;
        // The names must be collected before KeepRule runs, because it reorders `entries` and the
        // positions would then point at other games.
        for (int i : c.dropped) want.insert(entries[static_cast<size_t>(i)].name);
        const std::vector<std::string> got = replay::KeepRule(entries);
        EXPECT_EQ(std::set<std::string>(got.begin(), got.end()), want);
        EXPECT_EQ(entries.front().stamp, History(c.games).back().stamp) << "newest first";
    }
}

class ReplayFolder : public TempDirTest {};

TEST_F(ReplayFolder, SavingPrunesToTheRuleAndSparesOtherFiles) {
    const std::string folder = dir + "/replays";
    std::string first;
    // The only mode B game and the oldest of all, so just its place as best of its mode can save
    // it from the pruning below.
    ASSERT_EQ(replay::SaveReplay(folder, Game(1, 4000), At(0), &first), "");
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/notes.txt") << "mine";
    std::ofstream(folder + "/old.vxr.tmp") << "a crash left me";
    std::ofstream(folder + "/fresh.vxr.tmp") << "a save of another copy, under way";
    // Both access and modification time go back an hour. Age is all that tells the abandoned
    // temporary file from the one still being written.
    const utimbuf longAgo{std::time(nullptr) - 3600, std::time(nullptr) - 3600};
    ASSERT_EQ(utime((folder + "/old.vxr.tmp").c_str(), &longAgo), 0);

    for (int i = 1; i <= 100; ++i) ASSERT_EQ(replay::SaveReplay(folder, Game(0, i), At(i)), "");
    // Two games alike in the same second: the second gets a serial.
    ASSERT_EQ(replay::SaveReplay(folder, Game(0, 100), At(100)), "");
    // Of 102 games saved, the newest hundred are both of second 100 and those of seconds 99 down
    // to 2. The mode A game of second 1 is neither among them nor a best.
    const std::vector<Entry> kept = replay::ListReplays(folder);
    ASSERT_EQ(kept.size(), 101u) << "the newest hundred and the mode B best";
    EXPECT_EQ(kept.back().name, std::filesystem::path(first).filename().string());
    EXPECT_TRUE(kept.back().best);
    EXPECT_EQ(kept.front().serial, 2);
    EXPECT_EQ(kept[1].name, "20261218-190140-modea-0000100.vxr");
    EXPECT_TRUE(kept[1].best) << "the older of two equal best scores";
    // From index 1 on the score is 101 minus the index, so the last of the hundred, at 99, has
    // score 2.
    EXPECT_EQ(kept[100 - 1].score, 2) << "the first mode A game went";
    EXPECT_TRUE(std::filesystem::exists(folder + "/notes.txt"));
    EXPECT_TRUE(std::filesystem::exists(folder + "/fresh.vxr.tmp"));
    EXPECT_FALSE(std::filesystem::exists(folder + "/old.vxr.tmp"));
}

TEST_F(ReplayFolder, TheGameJustSavedStaysWhenTheClockWasSetBack) {
    const std::string folder = dir + "/replays";
    for (int i = 0; i < 100; ++i) ASSERT_EQ(replay::SaveReplay(folder, Game(0, 50), At(3600 + i)), "");
    std::string written;
    // Stamped an hour before the others and scoring 1 against 50, this game fails both parts of
    // the rule; it stays only because this very save wrote it.
    ASSERT_EQ(replay::SaveReplay(folder, Game(0, 1), At(0), &written), "");
    EXPECT_TRUE(std::filesystem::exists(written)) << "the newest game written went at once";
    EXPECT_EQ(replay::ListReplays(folder).size(), 101u);
    // The next save lets it go by the rule as usual.
    ASSERT_EQ(replay::SaveReplay(folder, Game(0, 1), At(7200)), "");
    EXPECT_FALSE(std::filesystem::exists(written));
}

TEST_F(ReplayFolder, AFolderThatCannotBeMadeIsReported) {
    // A plain file stands where a parent folder is needed, so making the folder fails whatever the
    // user's permissions.
    Put("file", "in the way");
    const std::string error = replay::SaveReplay(Path("file") + "/replays", Game(0, 1), At(0));
    EXPECT_NE(error.find("Cannot make the folder"), std::string::npos) << error;
}

}  // namespace
}  // namespace vx::test
