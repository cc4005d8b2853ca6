/*
 * Plays the main tick, the start and the close of the program against recording doubles, then
 * compares what was called, in what order, with what State holds afterwards. Each case builds its
 * own Harness, so no state passes from one to the next. A tick test sets State or the input
 * snapshot first, then calls Tick, which hands that snapshot to PowerTimerProcess; the hooks note
 * every handler by name. The FormCreate tests work on a real temporary folder instead, because the
 * listing of graphics sets reads the disk.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/names.h"
#include "harness.h"

namespace vx::test {
namespace {

namespace fs = std::filesystem;

// The counter advances at the start of a tick and runs 1 to 50, never back to 0: one tick gives 1,
// 49 more give 50, and the next gives 1 again. Rules tied to a fixed count, such as the send
// period, depend on this range.
TEST(Tick, CountRunsOneToFiftyAndWraps) {
    Harness h;
    h.Tick();
    EXPECT_EQ(h.st.frame.TickCount, 1);
    h.Ticks(49);
    EXPECT_EQ(h.st.frame.TickCount, 50);
    h.Tick();
    EXPECT_EQ(h.st.frame.TickCount, 1);
}

// Motion that no frame has used yet carries into the next snapshot on the
// options screen, so two ticks between frames lose nothing; elsewhere each
// snapshot holds only its own motion.
TEST(Tick, UnusedMouseMotionCarriesOverOnlyOnTheOptionsScreen) {
    for (Screen screenName : {screen::Options, screen::Maingame}) {
        Harness h;
        h.st.frame.ScreenState = screenName;
        h.input.snapshot.MouseMoveX = 4;
        h.Ticks(2);
        const bool carried = screenName == screen::Options;
        EXPECT_EQ(h.st.input.Snap.MouseMoveX, carried ? 8 : 4) << screenName;
    }
}

// The record is cleared before each tick, so a count belongs to that tick alone. The two starts
// split the cycle unevenly: 24 ticks from 2 to 26, then 26 ticks until the next 2.
TEST(Tick, TheSendPeriodStartsOnTicksTwoAndTwentySixOnly) {
    Harness h;
    for (int t = 1; t <= 50; ++t) {
        h.hooks.raised.clear();
        h.Tick();
        const bool starts = t == 2 || t == 26;
        EXPECT_EQ(h.hooks.Raised(MatchEvent::SendPeriodStarts), starts ? 1 : 0) << "tick " << t;
    }
}

// Screen handlers are tried once per tick in a fixed order, each against the current ScreenState.
// Options comes before Hiscore, so that switch takes effect at once; Titel comes before both, so
// the switch back is only seen on the next tick. Exchange closes the tick either way.
TEST(Tick, ScreenSwitchedToALaterScreenRunsInTheSameTick) {
    Harness h;
    h.st.frame.ScreenState = screen::Options;
    h.hooks.on["OptionsTick"] = [&] { h.st.frame.ScreenState = screen::Hiscore; };
    h.hooks.on["HiscoreTick"] = [&] { h.st.frame.ScreenState = screen::Titel; };  // earlier in the order: waits
    h.Tick();
    EXPECT_EQ(h.hooks.calls, (std::vector<std::string>{"OptionsTick", "HiscoreTick", "Exchange"}));
    h.hooks.calls.clear();
    h.Tick();
    EXPECT_EQ(h.hooks.calls, (std::vector<std::string>{"TitelTick", "Exchange"}));
}

TEST(Tick, WhileAKeyIsAwaitedOnlyTheOptionsScreenSeesTheInput) {
    Harness h;
    h.st.frame.ScreenState = screen::Options;
    h.st.frame.BattleActive = 1;
    // One below 25, so a tick that did count would show at once. The first tick after the wait
    // ends does move it to 25.
    h.st.frame.TickCount = 24;
    h.st.input.AwaitedBinding = kIdown;
    h.input.snapshot.Keys[30] = 0x80;
    h.input.snapshot.MouseMoveX = 40;
    for (int t = 0; t < 3; ++t) h.Tick();
    EXPECT_EQ(h.hooks.calls, (std::vector<std::string>{"OptionsTick", "OptionsTick", "OptionsTick"}));
    EXPECT_EQ(h.st.frame.TickCount, 24);  // neither counted nor exchanged
    EXPECT_EQ(h.st.input.Snap.Keys[30], 0x80);
    EXPECT_EQ(h.st.input.Snap.MouseMoveX, 0);  // the hidden pointer is not moved

    // -1 means no binding is awaited, which lets counting and the exchange resume with the very
    // next tick.
    h.st.input.AwaitedBinding = -1;
    h.hooks.calls.clear();
    h.Tick();
    EXPECT_EQ(h.st.frame.TickCount, 25);
    EXPECT_EQ(h.hooks.calls, (std::vector<std::string>{"OptionsTick", "Exchange"}));
}

// No screen has been chosen yet, so no handler matches. Comparing the whole list also catches a
// handler that runs when it should not.
TEST(Tick, BeforeStartOnlyTheExchangeRuns) {
    Harness h;
    h.Tick();
    EXPECT_EQ(h.hooks.calls, std::vector<std::string>{"Exchange"});
}

// The hook needs both conditions, a battle and not being its host; a single game does not look for
// a sequence although IsHost is 0 there too.
TEST(Tick, OnlyABattleJoinerLooksForTheHostsSequence) {
    struct Case {
        uint8_t battle, host;
        int expected;
    } cases[] = {{1, 0, 1}, {1, 1, 0}, {0, 0, 0}};
    for (const Case& c : cases) {
        Harness h;
        h.st.frame.BattleActive = c.battle;
        h.st.frame.IsHost = c.host;
        h.Tick();
        EXPECT_EQ(h.hooks.Count("TakeMultistones"), c.expected) << int(c.battle) << int(c.host);
    }
}

// A fixture folder with a "gfx" listing; removed afterwards.
class FormCreateTest : public ::testing::Test {
protected:
    fs::path dir;
    // Process id and test name keep test programs running side by side out of each other's
    // folders, and the first remove_all clears what an aborted run may have left. The gfx folder
    // is left to each test, since one of them needs it absent.
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vx-core-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    // Owner rights are given back first, because entries cannot be deleted from a folder without
    // its write bit. The error_code forms keep a failed cleanup from throwing out of the teardown.
    void TearDown() override {
        std::error_code ec;
        for (auto& e : fs::recursive_directory_iterator(dir, ec)) fs::permissions(e.path(), fs::perms::owner_all, ec);
        fs::remove_all(dir, ec);
    }
};

TEST_F(FormCreateTest, ListsOnlyPlainWritableFoldersAsGraphicsSets) {
    const fs::path gfx = dir / "gfx";
    fs::create_directories(gfx / "classic");
    fs::create_directories(gfx / "neon");
    fs::create_directories(gfx / ".hidden");
    fs::create_directories(gfx / "locked");
    // Readable and searchable but not writable, so only the missing write bit can keep this folder
    // off the list.
    fs::permissions(gfx / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    std::ofstream(gfx / "font.tga") << "x";
    fs::create_directory_symlink(gfx / "classic", gfx / "linked");

    Harness h;
    FormCreate(h.st, h.svc, h.hooks, dir.string());
    ASSERT_EQ(h.st.frame.GfxSetCount, 2);
    // Names are stored from slot 1. They are sorted here because the order of a directory listing
    // is unspecified.
    std::vector<std::string> names = {h.st.frame.GfxSetNames[1], h.st.frame.GfxSetNames[2]};
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"classic", "neon"}));
    EXPECT_TRUE(h.ui.messages.empty());
    EXPECT_EQ(h.st.frame.ProgramDir, dir.string());
}

TEST_F(FormCreateTest, ListingFollowsTheDirectoryOrderAndStopsAt999) {
    for (int i = 0; i < 1001; ++i) fs::create_directories(dir / "gfx" / ("set" + std::to_string(i)));
    // The expected order comes from the same kind of iteration over the unchanged folder, so no
    // sorting is assumed. Slot n holds entry n - 1: slot 999 is order[998], and the last two of
    // the 1001 folders are dropped.
    std::vector<std::string> order;
    for (auto& e : fs::directory_iterator(dir / "gfx")) order.push_back(e.path().filename().string());

    Harness h;
    FormCreate(h.st, h.svc, h.hooks, dir.string());
    ASSERT_EQ(h.st.frame.GfxSetCount, 999);
    EXPECT_EQ(h.st.frame.GfxSetNames[1], order[0]);
    EXPECT_EQ(h.st.frame.GfxSetNames[999], order[998]);
}

TEST_F(FormCreateTest, SetsDefaultsAndReadsKeyFilesAtStepTen) {
    fs::create_directories(dir / "gfx");
    Harness h;
    // Each of these starts at a value other than its default, so the checks below prove that
    // FormCreate wrote it rather than found it.
    h.st.game.Mode = 2;
    h.st.game.Fading = 0;
    h.st.input.Keys.KeyUp = 17;
    h.st.frame.BattleActive = 1;
    FormCreate(h.st, h.svc, h.hooks, dir.string());
    EXPECT_EQ(h.st.frame.BattleActive, 0);
    EXPECT_EQ(h.st.battle.PieceSequence[1], 1);
    EXPECT_EQ(h.st.battle.PieceSequence[1000], 1);
    EXPECT_EQ(h.st.game.Fading, 1);
    EXPECT_EQ(h.st.input.Keys.KeyUp, 200);
    EXPECT_EQ(h.st.game.Mode, 0);
    EXPECT_EQ(h.hooks.calls, std::vector<std::string>{"ReadKeyFiles"});
    EXPECT_EQ(h.input.calls, (std::vector<std::string>{"HideCursor", "StartInput"}));
}

TEST_F(FormCreateTest, FailuresAreReportedAndSkipTheRest) {
    struct Case {
        bool gfxFolder;
        const char* keyError;
        bool readsKeys;
    } cases[] = {{false, "", false}, {true, "Cannot read keys.dat", true}};
    for (const Case& c : cases) {
        // Both rounds share the fixture's folder, so gfx is removed and made again only where the
        // case asks for it.
        fs::remove_all(dir / "gfx");
        if (c.gfxFolder) fs::create_directories(dir / "gfx");
        Harness h;
        h.hooks.keyFileError = c.keyError;
        // A start that succeeds sets Mode to 0, so a 2 that survives shows FormCreate returned
        // before that step.
        h.st.game.Mode = 2;
        h.st.input.EscapeCode = 7;
        FormCreate(h.st, h.svc, h.hooks, dir.string());
        ASSERT_EQ(h.ui.messages.size(), 1u);
        if (c.gfxFolder)
            EXPECT_EQ(h.ui.messages[0], c.keyError);
        else
            EXPECT_NE(h.ui.messages[0].find("gfx"), std::string::npos) << h.ui.messages[0];
        EXPECT_EQ(h.hooks.Count("ReadKeyFiles"), c.readsKeys ? 1 : 0);
        EXPECT_EQ(h.st.game.Mode, 2);  // the defaults after the key files are not set
        EXPECT_EQ(h.st.input.EscapeCode, 7);
    }
}

// Closing is silent at once (the sound stops before anything is let go),
// leaks nothing (every effect and tune freed once, then the device), gives
// the pointer back and ends a battle's connection.
TEST(FormClose, StopsTheSoundFreesEverythingOnceAndEndsTheBattle) {
    Harness h;
    h.st.frame.BattleActive = 1;
    FormClose(h.st, h.svc, h.hooks);
    EXPECT_TRUE(h.st.frame.Closed);
    EXPECT_EQ(h.input.calls, std::vector<std::string>{"ShowCursor"});
    ASSERT_FALSE(h.audio.calls.empty());
    EXPECT_EQ(h.audio.calls.front().op, "Stop");
    EXPECT_EQ(h.audio.calls.back().op, "Free");
    // Handles 100 to 119 are checked one by one; a size of exactly 1 fails on a leak as well as on
    // a double free.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(h.audio.Of("SampleFree", 100 + i).size(), 1u) << i;
    for (int tune : {1, 2, 3, 4}) EXPECT_EQ(h.audio.Of("MusicFree", tune).size(), 1u) << tune;
    EXPECT_EQ(h.hooks.Count("CloseBattleSocket"), 1);
    EXPECT_EQ(h.hooks.Count("StopDevice"), 1);
}

}  // namespace
}  // namespace vx::test
