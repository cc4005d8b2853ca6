// The numbers of a game, found by playing its replay again: the committed
// recordings against what was counted in them, the attack sent and received
// in a battle, and vendrix-sim --stats over several files and a refused one.
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "battle/protocol.h"
#include "frontend/temp_dir.h"
#include "replay/headless.h"
#include "replay/keep.h"
#include "sim_program.h"
#include "replay/stats.h"

namespace vx::test {
namespace {

replay::Replay Committed(const std::string& name) {
    replay::Replay rep;
    std::string error;
    EXPECT_TRUE(replay::ReadReplayFile(std::string(VX_SOURCE_DIR) + "/fuzz/corpus/replay/" + name, rep, error))
        << name << ": " << error;
    return rep;
}

// Filled cells inside the centre and the arms (the walls stay as they are).
int FilledCells(const FieldArray& f) {
    int n = 0;
    for (int x = 1; x <= 30; ++x)
        for (int y = 1; y <= 30; ++y) n += f[x][y].Filled;
    return n;
}

TEST(GameStats, CommittedGamesGiveTheNumbersCountedInThem) {
    // Counted from the games themselves: the key-down events of each file
    // after tick 0, the pieces from the field (every piece adds four cells
    // and every line cleared takes ten, checked below), the clears as the
    // game recorded them at its end, the stacks from the fields shown.
    const struct {
        const char* file;
        double seconds;
        int pieces, keys, lines, singles, doubles;
        std::array<int, 4> highest;
    } cases[] = {
        {"solo_mode_a_cut.vxr", 8.02, 0, 48, 0, 0, 0, {0, 0, 0, 0}},
        {"solo_mode_b_garbage_quit.vxr", 19.98, 7, 121, 0, 0, 0, {2, 1, 3, 4}},
        {"solo_mode_c_level5_lines.vxr", 80.02, 41, 180, 14, 10, 2, {4, 0, 0, 0}},
        {"battle_host_lost.vxr", 31.94, 22, 118, 0, 0, 0, {10, 10, 10, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const replay::Replay rep = Committed(c.file);
        replay::GameStats s;
        std::string error;
        ASSERT_TRUE(replay::ComputeStats(rep, s, error)) << error;
        EXPECT_FALSE(s.difference.found) << s.difference.what;
        EXPECT_DOUBLE_EQ(s.seconds, c.seconds);
        EXPECT_EQ(s.pieces, c.pieces);
        EXPECT_EQ(s.keyPresses, c.keys);
        EXPECT_EQ(s.lines, c.lines);
        EXPECT_EQ(s.clearCounts[0], c.singles);
        EXPECT_EQ(s.clearCounts[1], c.doubles);
        EXPECT_EQ(s.clearCounts, rep.end.ClearCounts);
        EXPECT_EQ(s.highestStacks, c.highest);
        EXPECT_EQ(s.score, rep.end.Score);
        EXPECT_NEAR(s.PiecesPerSecond(), c.pieces / c.seconds, 1e-9);
        // The series: one sample every five seconds of play and one at the end.
        ASSERT_EQ(s.series.size(), static_cast<size_t>(c.seconds / replay::kSampleSeconds) + 2);
        EXPECT_DOUBLE_EQ(s.series.back().seconds, c.seconds);
        EXPECT_EQ(s.series.back().lines, c.lines);
        if (rep.start.BattleActive) continue;
        // The pieces, told apart from the stats' own counting: what the
        // field gained while the game ran.
        int before = -1, during = -1;
        State st;
        replay::PlayHeadless(rep, st, -1, [&](const State& now, int64_t) {
            if (now.frame.ScreenState != screen::Maingame) return;
            if (before < 0) before = FilledCells(now.game.Field);
            during = FilledCells(now.game.Field);
        });
        EXPECT_EQ(during - before, 4 * c.pieces - 10 * c.lines);
    }
}

// The mode C game again as a battle (the host's side): the pieces it was
// dealt become the shared sequence, so it plays out the same, and each of
// its two doubles sends one line.
replay::Replay AsBattle(const replay::Replay& solo) {
    std::vector<int> dealt;
    State st;
    replay::PlayHeadless(solo, st, -1, [&](const State& now, int64_t tick) {
        const GameState& g = now.game;
        if (tick == 0) dealt = {g.ActivePiece.Kind, g.NextPiece.Kind, g.Queue1, g.Queue2, g.Queue3};
        else if (g.LockedThisTick) dealt.push_back(g.Queue3);
    });
    EXPECT_LT(dealt.size(), 996u);
    replay::Replay b = solo;
    b.start.BattleActive = 1;
    b.start.IsHost = 1;
    b.start.SequenceIndex = 1;
    for (size_t i = 0; i < 1000; ++i) b.start.PieceSequence[i + 1] = static_cast<int8_t>(i < dealt.size() ? dealt[i] : 1);
    return b;
}

TEST(GameStats, ABattleCountsTheAttackSentAndReceivedInLinesAndBlocks) {
    replay::Replay rep = AsBattle(Committed("solo_mode_c_level5_lines.vxr"));
    replay::GameStats s;
    std::string error;
    ASSERT_TRUE(replay::ComputeStats(rep, s, error)) << error;
    EXPECT_FALSE(s.difference.found) << s.difference.what;
    EXPECT_EQ(s.pieces, 41);
    EXPECT_EQ(s.clearCounts[1], 2);
    EXPECT_EQ(s.sentAttacks, 2);
    EXPECT_EQ(s.sentLines, 2);
    EXPECT_EQ(s.receivedAttacks, 0);

    // Two attacks arriving in exchanges late in the game (a malformed one
    // is no attack): 3 lines and 2 lines.
    int put = 0;
    const int64_t late = rep.end.Ticks - 400;
    for (const int64_t tick : {late, late + 100}) {
        // The host receives on ticks 1 and 25 of every 50.
        int64_t t = tick;
        while ((rep.start.TickCount + t) % 50 != 1) ++t;
        rep.events.push_back({t, replay::Event::Received, 0, 0, put++ == 0 ? "attackl32;" : "attackq21;attackx;"});
    }
    std::stable_sort(rep.events.begin(), rep.events.end(),
                     [](const replay::Event& a, const replay::Event& b) { return a.Tick < b.Tick; });
    ASSERT_TRUE(replay::ComputeStats(rep, s, error)) << error;
    EXPECT_EQ(s.receivedAttacks, 2);
    EXPECT_EQ(s.receivedLines, 5);
    EXPECT_EQ(s.series.back().receivedLines, 5);
    EXPECT_EQ(s.sentLines, 2) << "sent before the garbage came";
    EXPECT_EQ(AttackLinesOf("attackq64"), 6);
    EXPECT_EQ(AttackLinesOf("opphigh0000"), 0);
}

class StatsProgram : public TempDirTest {};

TEST_F(StatsProgram, OneObjectForAGameALinePerGameForAFolderAndARefusalSaysWhy) {
    const std::string corpus = std::string(VX_SOURCE_DIR) + "/fuzz/corpus/replay";
    int status = -1;
    const std::string one = RunSim("--replay " + corpus + "/solo_mode_c_level5_lines.vxr --stats", status);
    EXPECT_EQ(status, 0) << one;
    const nlohmann::json j = nlohmann::json::parse(one);
    EXPECT_EQ(j["pieces"], 41);
    EXPECT_EQ(j["clears"]["double"], 2);
    EXPECT_EQ(j["highestStacks"]["well"], 4);
    EXPECT_EQ(j["series"]["stepSeconds"], 5);
    EXPECT_EQ(j["series"]["lines"].size(), j["series"]["seconds"].size());
    EXPECT_FALSE(j.contains("attack")) << "a game alone has no attack";

    const std::string all = RunSim("--stats " + corpus, status);
    EXPECT_EQ(status, 0) << all;
    EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 5) << all;
    EXPECT_NE(all.find("\"attack\":{\"sentAttacks\":0"), std::string::npos) << "a battle has its attack";

    Put("cut.vxr", "VXREPLAY\x01");
    const std::string refused = RunSim("--stats " + Path("cut.vxr") + " " + corpus + "/solo_mode_a_cut.vxr", status);
    EXPECT_EQ(status, 2) << refused;
    EXPECT_NE(refused.find("cut.vxr: the replay is cut short"), std::string::npos) << refused;
    EXPECT_NE(refused.find("\"pieces\":0"), std::string::npos) << "the readable one still gets its line";
}

}  // namespace
}  // namespace vx::test
