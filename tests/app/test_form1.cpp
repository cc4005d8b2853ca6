/*
 * Drives TForm1 without a real window or graphics device, from reading the program folder through
 * the start sequence and ticks to the close. A fake device logs what the form asks of it, a
 * recording UI keeps the messages, and each fixture test works in a temporary program folder. The
 * closing test needs no form: it holds the shipped key names against the codes the keyboard layer
 * produces.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <vector>

#include "app/form/form1.h"
#include "app/form/replay_watch.h"
#include "frontend/keyfiles.h"
#include "doubles/recording_ui.h"
#include "frontend/temp_dir.h"
#include "platform/scancodes.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

using test::RecordingUi;

// Logs starts, stops and presented frames in order, so a test can compare the whole list.
// SetFullScreen leaves no entry, and StartDevice reports success every time, so a failed start is
// not covered here.
struct FakeGraph : GraphDevice {
    std::vector<std::string> calls;
    bool StartDevice(DisplayMode mode) override {
        calls.push_back(mode == DisplayMode::Fullscreen   ? "start full screen"
                        : mode == DisplayMode::WindowHalf ? "start half"
                                                          : "start window");
        return true;
    }
    void StopDevice() override { calls.push_back("stop"); }
    void SetFullScreen(bool) override {}
    void PresentFrame(const Surface&) override { calls.push_back("present"); }
};

// A program folder with one graphics set and the shipped keys.dat.
class FormTest : public test::TempDirTest {
protected:
    // The base SetUp comes first because the files go into its folder. The single directory under
    // gfx is what FormCreate later counts as one graphics set; it may be empty.
    void SetUp() override {
        TempDirTest::SetUp();
        fs::create_directories(Path("gfx/classic"));
        fs::copy_file(fs::path(VX_SOURCE_DIR) / "data" / "keys.dat", Path("keys.dat"));
    }

    RecordingUi ui;
    FakeGraph graph;
    // Declared after ui and graph because it takes their addresses: members are destroyed in
    // reverse order, so both outlive the form.
    TForm1 form{nullptr, nullptr, &ui, &graph};
};

TEST_F(FormTest, CreateReadsTheGameFolder) {
    form.FormCreate(dir, 7);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(form.st.frame.ProgramDir, dir);
    EXPECT_EQ(form.st.frame.GfxSetCount, 1);
    // Key names are indexed by DirectInput scan code, where 200 is the up arrow.
    EXPECT_EQ(form.st.input.KeyNames[200], "UP");
    EXPECT_EQ(form.st.input.PadNames[230], "RT");
    EXPECT_EQ(form.st.frame.ScreenState, screen::Nothing);
}

TEST_F(FormTest, MissingDataIsReportedByName) {
    struct Case {
        const char* remove;
        const char* named;
    };
    for (const Case& c : {Case{"keys.dat", "keys.dat"}, Case{"gfx", "gfx"}}) {
        // Builds the folder afresh for each case, so that only one thing is missing at a time;
        // without this the gfx case would lack keys.dat as well. The last SetUp is paired with the
        // TearDown that gtest runs itself.
        TearDown();
        SetUp();
        fs::remove_all(Path(c.remove));
        RecordingUi seen;
        TForm1 f(nullptr, nullptr, &seen);
        f.FormCreate(dir, 1);
        // Must stop the test on failure, since the next line reads messages[0].
        ASSERT_EQ(seen.messages.size(), 1u) << c.remove;
        EXPECT_NE(seen.messages[0].find(c.named), std::string::npos) << seen.messages[0];
    }
}

TEST_F(FormTest, StartSequenceByDisplayChoice) {
    struct Case {
        const char* choice;
        const char* device;
        bool fullScreen;
    };
    const Case cases[] = {{"Fullscreen", "start full screen", true},
                          {"Window Full", "start window", false},
                          {"Window Half", "start half", false}};
    for (const Case& c : cases) {
        FakeGraph g;
        TForm1 f(nullptr, nullptr, &ui, &g);
        f.FormCreate(dir, 1);
        f.StartSequence(c.choice);
        // Compares the full log, so a second start or a frame presented during the start sequence
        // would fail too.
        EXPECT_EQ(g.calls, std::vector<std::string>{c.device}) << c.choice;
        EXPECT_EQ(f.st.frame.FullScreen, c.fullScreen) << c.choice;
        EXPECT_EQ(f.st.frame.IsHost, 1) << c.choice;  // one player is the host
        EXPECT_EQ(f.st.frame.ScreenState, screen::Titel) << c.choice;
    }
}

TEST_F(FormTest, BattleStartKeepsTheJoinerSide) {
    form.FormCreate(dir, 1);
    // Set before StartSequence, which makes a player without a battle the host; with a battle
    // active the joiner's 0 has to survive.
    form.st.frame.BattleActive = 1;
    form.st.frame.IsHost = 0;
    form.StartSequence("Window Full");
    EXPECT_EQ(form.st.frame.IsHost, 0);
}

TEST_F(FormTest, CloseRunsOnceAndStopsTheDevice) {
    form.FormCreate(dir, 1);
    form.StartSequence("Window Full");
    form.CloseForm();  // the options screen's quit
    form.FormClose();  // and then the window's close
    EXPECT_TRUE(form.st.frame.Closed);
    EXPECT_EQ(std::count(graph.calls.begin(), graph.calls.end(), "stop"), 1);
    int ticks = form.st.frame.TickCount;
    form.PowerTimerProcess();
    EXPECT_EQ(form.st.frame.TickCount, ticks);  // nothing runs after the close
}

// A watched side starts a new watch for every game on the same form: the
// form must never be left reading a watch that has gone.
TEST_F(FormTest, AReplayWatchGivesTheFormBackItsInputAndSendingWhenItGoes) {
    form.FormCreate(dir, 7);
    InputDevice device;
    // A device of the test's own lets the last checks tell a restored pointer from one merely
    // cleared.
    form.svc.input = &device;
    {
        // The inner scope ends the watch's life while the form lives on; the checks after it
        // depend on the watch's destructor.
        ReplayWatch watch(form, replay::Replay{});
        watch.Begin();
        EXPECT_NE(form.svc.input, &device);
        EXPECT_TRUE(form.Replaying);
    }
    EXPECT_EQ(form.svc.input, &device);
    EXPECT_FALSE(form.Replaying);
}

TEST_F(FormTest, TicksRunBeforeStartButNothingIsDrawn) {
    form.FormCreate(dir, 1);
    // StartSequence is left out on purpose of the case: ticks already run after FormCreate.
    // TickCount does not rise with each call, as 51 calls bring it to 1.
    for (int i = 0; i < 51; ++i) form.PowerTimerProcess();
    EXPECT_EQ(form.st.frame.TickCount, 1);
    // Marks one pixel before rendering; a render that cleared or drew over the screen would change
    // it.
    form.Screen.Pixels()[0] = Rgb(1, 2, 3);
    form.PowerTimerRender(form.Screen);
    EXPECT_EQ(form.Screen.At(0, 0), Rgb(1, 2, 3));
}

TEST_F(FormTest, KeyDownRecordsTheTypedCharacter) {
    form.FormKeyDown(65, false);
    EXPECT_EQ(form.st.input.TypedChar, "A");
    // With the flag true the 8 key types an opening bracket, as Shift+8 does on a German keyboard.
    form.FormKeyDown(VirtualKeyCode(SDL_SCANCODE_8, SDLK_8), true);
    EXPECT_EQ(form.st.input.TypedChar, "(");
}

// The names shipped in keys.dat against the codes the keyboard layer makes.
TEST(KeysDat, NamesEveryCodeTheGameCanSee) {
    InputState in;
    ASSERT_EQ(ReadKeyFiles(in, (fs::path(VX_SOURCE_DIR) / "data").string()), "");
    std::set<std::string> names;
    for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) {
        int code = DirectInputScanCode(static_cast<SDL_Scancode>(sc));
        // Code 0 means the key has no DirectInput code, so it needs no name.
        if (code) {
            EXPECT_FALSE(in.KeyNames[code].empty()) << "scan code " << code;
        }
    }
    // Unnamed codes are passed over, but no two codes may share a name: insert reports false in
    // second when the name is already in the set.
    for (int code = 1; code < 256; ++code) {
        if (!in.KeyNames[code].empty()) {
            EXPECT_TRUE(names.insert(in.KeyNames[code]).second) << in.KeyNames[code] << " twice";
        }
    }
    EXPECT_EQ(in.KeyNames[1], "ESC");
    EXPECT_EQ(in.KeyNames[157], "R-CTRL");
    EXPECT_EQ(in.KeyNames[184], "R-ALT");
    for (int b = 0; b < 128; ++b) EXPECT_FALSE(in.PadNames[b].empty()) << "button " << b;
    for (int d : {200, 210, 220, 230}) EXPECT_FALSE(in.PadNames[d].empty()) << "stick " << d;
}

}  // namespace
}  // namespace vx
