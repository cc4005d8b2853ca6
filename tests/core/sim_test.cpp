// Scenarios played through the vendrix-sim program, checked against
// hand-worked tick counts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// Outcome of one simulator run: exit status, one JSON object per output line, and the error text.
// A status of -1 means the program could not be started.
struct SimRun {
    int status = -1;
    std::vector<json> lines;
    std::string errors;
    // Gives the first line of that tick, or a null that is static so the reference stays valid.
    // Reading a field of a const null throws, so a tick missing from the dump fails the test
    // instead of passing as a default value.
    const json& At(int tick) const {
        for (const json& l : lines)
            if (l["tick"] == tick) return l;
        static const json none;
        return none;
    }
};

// Writes the scenario to a file, runs the program on it and collects both outputs. The file names
// carry only the process id, so each run overwrites the last and runs within one process must
// follow one another.
SimRun RunSim(const std::string& scenario) {
    const std::string base = "/tmp/vx-sim-test-" + std::to_string(getpid());
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the program opens it.
    std::ofstream(base + ".json") << scenario;
    const std::string cmd = std::string(VX_BINARY_DIR) + "/vendrix-sim " + base + ".json 2>" + base + ".err";
    SimRun run;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return run;
    std::string out;
    char buf[65536];
    // Reads until the pipe ends before pclose waits for the exit; waiting first could block both
    // sides once the pipe is full.
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    run.status = WEXITSTATUS(pclose(p));
    // Only text ended by a newline becomes a line, and parse throws on anything that is not JSON.
    for (size_t at = 0, nl; (nl = out.find('\n', at)) != std::string::npos; at = nl + 1)
        run.lines.push_back(json::parse(out.substr(at, nl - at)));
    std::ifstream err(base + ".err");
    // Error text holds no zero byte, so this delimiter takes in the whole file, newlines included.
    std::getline(err, run.errors, '\0');
    return run;
}

// Builds the dump list as JSON text, starting at step rather than 0: DumpEvery(10, 30) gives
// [10,20,30]. The step must be positive or the loop would not end.
std::string DumpEvery(int step, int to) {
    std::string s = "[";
    for (int t = step; t <= to; t += step) s += (t > step ? "," : "") + std::to_string(t);
    return s + "]";
}

// Play starts on tick 237 (fade-in 71 ticks, countdown 165).
constexpr int kFirstMoveTick = 237;

TEST(Sim, PiecesEnterFromTheFourSidesInTurnAndModeCOnlyFromTheTop) {
    for (int mode : {0, 2}) {
        const SimRun run = RunSim(R"({"mode":)" + std::to_string(mode) +
                                  R"(,"pieces":[4,4,4,4,4,4,4,4],"dump":)" + DumpEvery(10, 4000) + "}");
        ASSERT_EQ(run.status, 0) << run.errors;
        std::vector<int> directions;
        // Repeats are folded, so samples 1, 1, 2, 2, 3 become 1, 2, 3. A row takes 40 ticks at
        // level 0, so a dump every 10 ticks cannot skip a whole piece.
        for (const json& l : run.lines)
            if (directions.empty() || directions.back() != l["Direction"]) directions.push_back(l["Direction"]);
        ASSERT_GE(directions.size(), 1u);
        if (mode == 0) {
            ASSERT_GE(directions.size(), 5u);
            EXPECT_EQ(std::vector<int>(directions.begin(), directions.begin() + 5), (std::vector<int>{1, 2, 3, 4, 1}));
        } else {
            EXPECT_EQ(directions, std::vector<int>{1});
            EXPECT_EQ(run.lines.back()["ActivePiece"]["Orientation"], 1);
        }
    }
}

TEST(Sim, FarEdgeLocksAtTheNextGravityStepAndCanStillShift) {
    // A flat I from the top steps every 40 ticks: row 20 on the 18th step, the lock on the 19th.
    const int reach = kFirstMoveTick + 39 + 17 * 40, lock = reach + 40;
    const SimRun run = RunSim(R"({"pieces":[1,1,1,1],"dump":[)" + std::to_string(reach) + "," +
                              std::to_string(lock - 1) + "," + std::to_string(lock) +
                              R"(],"input":[{"tick":)" + std::to_string(lock - 5) +
                              R"(,"down":["KeyLeft"]}]})");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.At(reach)["ActivePiece"]["CellY"][0], 20);
    EXPECT_EQ(run.At(lock - 1)["Direction"], 1);
    EXPECT_EQ(run.At(lock - 1)["ActivePiece"]["CellX"][1], 13);  // shifted on the far edge
    const json& after = run.At(lock);
    EXPECT_EQ(after["Direction"], 2);
    // A row's text is indexed by x, so this cuts out the centre columns 11 to 20. The piece
    // entered on 14 to 17 and lies on 13 to 16 after the shift.
    EXPECT_EQ(after["Field"][20].get<std::string>().substr(11, 10), "..1111....");
}

// The piece enters on row 2 and comes to rest on row 20, so it travels 18 cells for 18 points.
// Direction 2 shows that the next piece is already in play.
TEST(Sim, SoftDropScoresOnePointPerCellTravelled) {
    const SimRun run = RunSim(R"({"pieces":[1,1,1,1],"dump":[278],"input":[{"tick":240,"down":["KeyDown"]}]})");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.At(278)["Score"], 18);
    EXPECT_EQ(run.At(278)["Direction"], 2);
}

// The second piece stays on row 2 for as long as the key is down, well over a hundred ticks. From
// the release at 401 it takes the usual 40 ticks, so row 3 is reached at 440. The score stays at
// 18 because waiting earns nothing.
TEST(Sim, SoftDropKeyHeldOverALockHoldsTheNewPieceAtItsEntry) {
    const SimRun run = RunSim(R"({"mode":2,"pieces":[1,1,1,1,1],"dump":[279,400,401,440],)"
                              R"("input":[{"tick":240,"down":["KeyDown"]},{"tick":401,"up":["KeyDown"]}]})");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.At(279)["Field"][20].get<std::string>().substr(11, 10), "...1111...");
    EXPECT_EQ(run.At(400)["ActivePiece"]["CellY"][0], 2);
    EXPECT_EQ(run.At(401)["ActivePiece"]["CellY"][0], 2);
    EXPECT_EQ(run.At(440)["ActivePiece"]["CellY"][0], 3);  // falls at the normal pace once released
    EXPECT_EQ(run.At(400)["Score"], 18);
}

TEST(Sim, HeldShiftKeyRepeatsEveryNineTicksBothKeysNever) {
    const SimRun one = RunSim(R"({"pieces":[1,1,1,1],"dump":[240,248,249,258,267],)"
                              R"("input":[{"tick":240,"down":["KeyLeft"]}]})");
    ASSERT_EQ(one.status, 0) << one.errors;
    std::vector<int> x;
    for (int t : {240, 248, 249, 258, 267}) x.push_back(one.At(t)["ActivePiece"]["CellX"][0]);
    // The first shift comes with the press at 240, the next at 249 and 258. At 267 the pivot is on
    // 12 and its left neighbour on 11, so no further shift is possible.
    EXPECT_EQ(x, (std::vector<int>{14, 14, 13, 12, 12}));  // the wall at x 11 stops it

    // Pressing both keys uses up both presses: letting go of the right one at 300 does not set the
    // left one moving, and only the fresh press at 360 shifts the piece.
    const SimRun both = RunSim(R"({"pieces":[1,1,1,1],"dump":[240,300,350,360],)"
                               R"("input":[{"tick":240,"down":["KeyLeft","KeyRight"]},{"tick":300,"up":["KeyRight"]},)"
                               R"({"tick":350,"up":["KeyLeft"]},{"tick":360,"down":["KeyLeft"]}]})");
    ASSERT_EQ(both.status, 0) << both.errors;
    EXPECT_EQ(both.At(240)["ActivePiece"]["CellX"][0], 15);
    EXPECT_EQ(both.At(350)["ActivePiece"]["CellX"][0], 15);
    EXPECT_EQ(both.At(360)["ActivePiece"]["CellX"][0], 14);
}

// The second piece enters from the right into columns 28 and 29, rows 15 and 16, where the
// scenario has put a block at 29,15. The soft drop gets the first piece out of the way by tick
// 278.
TEST(Sim, BlockedEntryEndsTheGameWithThePieceWrittenIn) {
    const SimRun run = RunSim(R"({"pieces":[1,4,1,1],"cells":[[29,15,3]],"dump":[278],"ticks":400,)"
                              R"("input":[{"tick":240,"down":["KeyDown"]}]})");
    ASSERT_EQ(run.status, 0) << run.errors;
    const json& t = run.At(278);
    EXPECT_EQ(t["GamePhase"], "gameover");
    EXPECT_EQ(t["Field"][15].get<std::string>().substr(28, 2), "44");  // written over the block
    EXPECT_EQ(t["Field"][16].get<std::string>().substr(28, 2), "44");
}

// Dumping both 24 and 25 pins the sending to one tick. Play starts much later, and what goes out
// until then is "none;".
TEST(Sim, BattleSendsTheOutSlotOnTicksOneAndTwentyFive) {
    const SimRun run = RunSim(R"({"battle":true,"dump":[24,25,26],"receive":[{"tick":26,"text":"modec"}]})");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(run.At(24)["Sent"].is_null());
    EXPECT_EQ(run.At(25)["Sent"], "none;");
    EXPECT_EQ(run.At(25)["Level"], 0);
}

// The simulator plays the host, and a game keeps the mode it began in: a
// mode message arriving mid-game leaves the heights in mode A's form.
TEST(Sim, AModeMessageDuringTheGameChangesNothing) {
    // Tick 302 is six cycles of 50 plus 2, so the slot is read where a send period starts, after
    // play has begun.
    const SimRun run = RunSim(R"({"battle":true,"dump":[302],"ticks":310,"receive":[{"tick":27,"text":"modec"}]})");
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.At(302)["GamePhase"], "move");
    EXPECT_EQ(run.At(302)["OutSlot"], "opphigh0000");
}

// Each text breaks one rule, such as a range, a list's length, an unknown name or the JSON itself.
// Empty output shows that the scenario is checked before any tick is reported.
TEST(Sim, MalformedScenariosFailWithOneLine) {
    for (const char* bad : {R"({"mode":3})", R"({"pieces":[0]})", R"({"holes":[1,2,3]})", R"({"input":[{"tick":1}]})",
                            R"({"input":[{"tick":1,"down":["KeyJump"]}]})", R"({"dump":"all"})", "[1,2", R"({"colour":1})"}) {
        const SimRun run = RunSim(bad);
        EXPECT_EQ(run.status, 2) << bad;
        EXPECT_TRUE(run.lines.empty()) << bad;
        EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << bad << ": " << run.errors;
    }
}

}  // namespace
