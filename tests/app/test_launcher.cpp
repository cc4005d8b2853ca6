/*
 * Exercises the launcher dialog without a window or a network: the tests set a control's value,
 * call its handler and read back captions, enabled flags and messages. ScriptedNet logs the
 * network calls the session makes, so a handler's effect is checked on both sides. The dialog
 * moves between one player, two players idle, hosting and joining, and each state locks a
 * different set of controls. The name box is kept in hostname.dat, which the later tests read and
 * write in a temporary folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "app/launcher/launcher.h"
#include "doubles/recording_ui.h"
#include "doubles/scripted_net.h"
#include "frontend/temp_dir.h"
#include "vendrix_version.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

using test::RecordingUi;

class LauncherTest : public test::TempDirTest {
protected:
    RecordingUi ui;
    // Declared before session, which keeps a pointer to it.
    test::ScriptedNet fake;
    BattleSession session{&fake};
};

// Which controls take input, in the order of the dialog's state table.
struct Enabled {
    bool start, grupp, portbar, label, edit, host, join, window;
};

Enabled Snapshot(const TForm2& f) {
    // The order must match the members of Enabled, because the values are assigned by position:
    // Button1 is start, Button2 host and Button3 join.
    return {f.Button1.Enabled, f.grupp.Enabled, f.portbar.Enabled, f.Label1.Enabled,
            f.Edit1.Enabled,   f.Button2.Enabled, f.Button3.Enabled, f.Enabled};
}

void ExpectEnabled(const TForm2& f, Enabled want, const char* state) {
    // Adds the state's name to any failure below, as this helper is called for many states from
    // the same lines.
    SCOPED_TRACE(state);
    Enabled got = Snapshot(f);
    EXPECT_EQ(got.start, want.start);
    EXPECT_EQ(got.grupp, want.grupp);
    EXPECT_EQ(got.portbar, want.portbar);
    EXPECT_EQ(got.label, want.label);
    EXPECT_EQ(got.edit, want.edit);
    EXPECT_EQ(got.host, want.host);
    EXPECT_EQ(got.join, want.join);
    EXPECT_EQ(got.window, want.window);
    // Display mode and "Mute Sfx" are never locked while the dialog is usable.
    EXPECT_TRUE(f.RadioGroup1.Enabled);
    EXPECT_TRUE(f.CheckBox2.Enabled);
}

TEST_F(LauncherTest, StateTableThroughTheHandlers) {
    TForm2 f(&session, &ui);
    f.FormCreate(dir);
    EXPECT_EQ(f.Edit1.Text, "Enter Name");
    EXPECT_EQ(f.status.Caption, ".................");
    EXPECT_EQ(f.DisplayChoice(), "Fullscreen");
    //                  start  grupp  bar    label  edit   host   join   window
    ExpectEnabled(f, {true, true, false, false, false, false, false, true}, "one player");

    f.grupp.ItemIndex = 1;
    f.gruppClick();
    ExpectEnabled(f, {false, true, true, true, true, true, true, true}, "two players, idle");

    f.portbar.Position = 60;
    f.portbarChange();
    // Hosting locks the player choice, the name and Join, but leaves Button2 usable, since it now
    // serves as Stop.
    f.Button2Click();
    EXPECT_EQ(f.Button2.Caption, "Stop");
    EXPECT_EQ(f.status.Caption, "Waiting for Player 2 on Port 60 ...");
    EXPECT_TRUE(f.Timer.Enabled);
    ExpectEnabled(f, {false, false, true, true, false, true, false, true}, "hosting");
    f.portbar.Position = 12;
    f.portbarChange();
    EXPECT_EQ(f.Label1.Caption, "Port: 12");  // only the label follows while hosting

    // The same button ends hosting and brings back the idle two-player state.
    f.Button2Click();
    EXPECT_EQ(f.Button2.Caption, "Host");
    EXPECT_EQ(f.status.Caption, ".......");
    EXPECT_FALSE(f.Timer.Enabled);
    ExpectEnabled(f, {false, true, true, true, true, true, true, true}, "after Stop");

    f.Edit1.Text = "otherbox";
    f.Button3Click();
    EXPECT_EQ(f.status.Caption, "Looking for Player 1 on Port 12 ...");
    // While joining, the whole form is disabled; only the timer can end the wait.
    EXPECT_FALSE(f.Enabled);
    EXPECT_TRUE(f.Timer.Enabled);
    f.TimerTimer();
    // Called directly to skip the remaining polls of the countdown.
    f.JoinFailed();
    EXPECT_EQ(f.status.Caption, "Failed!");
    EXPECT_FALSE(f.Timer.Enabled);
    ExpectEnabled(f, {false, true, true, true, true, true, true, true}, "join failed");

    f.grupp.ItemIndex = 0;
    f.gruppClick();
    ExpectEnabled(f, {true, true, false, false, false, false, false, true}, "back to one player");

    // The full list shows that moving the bar to 12 while hosting caused no network call: the
    // listener stayed on 60 and the new port was first used by the join.
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"listen 60", "stop", "connect otherbox 12", "poll",
                                                   "disconnect"}));
}

// Watch follows the name box and the port, and is there only when Join is.
TEST_F(LauncherTest, WatchAsksForTheNamedHostsBattle) {
    TForm2 f(&session, &ui);
    f.ButtonWatchClick();
    EXPECT_TRUE(f.WatchHost.empty());  // one player: no Watch
    // "Let others watch" is a one-player choice, off unless asked.
    EXPECT_TRUE(f.CheckWatch.Enabled);
    EXPECT_FALSE(f.CheckWatch.Checked);
    f.grupp.ItemIndex = 1;
    f.gruppClick();
    EXPECT_FALSE(f.CheckWatch.Enabled);
    f.Button2Click();  // hosting: no Watch either
    EXPECT_FALSE(f.ButtonWatch.Enabled);
    f.Button2Click();
    f.Edit1.Text = "gamebox";
    f.portbar.Position = 12;
    // No portbarChange was called, so the position must be read from the bar itself.
    f.ButtonWatchClick();
    EXPECT_EQ(f.WatchHost, "gamebox");
    EXPECT_EQ(f.WatchPosition, 12);
}

TEST_F(LauncherTest, HostThatCannotListenStaysIdleAndSaysWhy) {
    // Makes the scripted listen fail with this text, which should reach the status line unchanged.
    fake.listenError = "Port 47 is not available";
    TForm2 f(&session, &ui);
    f.grupp.ItemIndex = 1;
    f.gruppClick();
    f.Button2Click();
    EXPECT_EQ(f.Button2.Caption, "Host");
    EXPECT_EQ(f.status.Caption, "Port 47 is not available");
    EXPECT_FALSE(f.Timer.Enabled);
    // Hosting would have locked the player choice; a failed attempt must not.
    EXPECT_TRUE(f.grupp.Enabled);
}

TEST_F(LauncherTest, JoinWithoutANetworkTimesOut) {
    // With neither a session nor a UI the dialog must still count down and recover.
    TForm2 f;
    f.grupp.ItemIndex = 1;
    f.gruppClick();
    f.Button3Click();
    // 39 polls leave the form waiting and the 40th gives up.
    for (int i = 0; i < 39; ++i) f.TimerTimer();
    EXPECT_FALSE(f.Enabled);
    f.TimerTimer();
    EXPECT_TRUE(f.Enabled);
    EXPECT_EQ(f.status.Caption, "Failed!");
}

TEST_F(LauncherTest, StartRunsTheHandOverOnceWithTheDisplayChoice) {
    TForm2 f(&session, &ui);
    std::vector<std::string> starts;
    f.OnStart = [&](const std::string& choice) { starts.push_back(choice); };
    f.RadioGroup1.ItemIndex = 2;
    f.Button1Click();
    // The second click must not start the game again.
    f.Button1Click();
    EXPECT_EQ(starts, (std::vector<std::string>{"Window Half"}));
    EXPECT_EQ(f.StartPressed, 1);
    EXPECT_FALSE(f.Visible);
    f.FormClose();  // after START the connection belongs to the game
    EXPECT_TRUE(fake.calls.empty());
}

TEST_F(LauncherTest, CloseBeforeStartShutsBothSockets) {
    TForm2 f(&session, &ui);
    // No role was chosen yet, so both the joining and the listening side are shut.
    f.FormClose();
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"disconnect", "stop"}));
}

TEST_F(LauncherTest, HostnameRoundTrip) {
    {
        TForm2 f(&session, &ui);
        f.FormCreate(dir);
        f.Edit1.Text = "gamebox";
        // The key handler is what writes the file. The block then destroys this dialog, so the
        // next one can get the name only from disk.
        f.Edit1KeyDown();
    }
    EXPECT_EQ(Get("hostname.dat"), "gamebox\r\n");
    TForm2 again(&session, &ui);
    again.FormCreate(dir);
    EXPECT_EQ(again.Edit1.Text, "gamebox");
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(LauncherTest, HostnameFileEdgeCases) {
    struct Case {
        const char* content;
        const char* text;
    };
    // Only the first line counts, with or without a line end of either kind, and its spaces are
    // kept. An empty file gives an empty name, not the "Enter Name" used when nothing could be
    // read.
    const Case cases[] = {
        {"", ""},
        {"first\r\nsecond\r\n", "first"},
        {"no line end", "no line end"},
        {"unix\n", "unix"},
        {"  spaced name \r\n", "  spaced name "},
    };
    for (const Case& c : cases) {
        Put("hostname.dat", c.content);
        TForm2 f;
        f.FormCreate(dir);
        EXPECT_EQ(f.Edit1.Text, c.text) << c.content;
    }
}

// A folder in the file's place cannot be written even by root, unlike a
// read-only folder.
TEST_F(LauncherTest, UnwritableFileIsReportedAndTheDialogStaysUsable) {
    fs::create_directory(Path("hostname.dat"));
    TForm2 f(&session, &ui);
    f.FormCreate(dir);
    EXPECT_EQ(f.Edit1.Text, "Enter Name");
    ASSERT_EQ(ui.messages.size(), 1u);  // the read failed too
    // Drops the read error so that the count below covers the writes alone.
    ui.messages.clear();
    f.Edit1.Text = "x";
    f.Edit1KeyDown();
    f.Edit1KeyDown();
    ASSERT_EQ(ui.messages.size(), 2u);  // every key release tries again
    EXPECT_NE(ui.messages[0].find("hostname.dat"), std::string::npos);
    // Switching to two players shows that the failed writes left the handlers working.
    f.grupp.ItemIndex = 1;
    f.gruppClick();
    EXPECT_TRUE(f.Button2.Enabled);
}

TEST_F(LauncherTest, AboutBoxNamesTheProgramsVersion) {
    TForm2 f(&session, &ui);
    f.Image1Click();
    ASSERT_EQ(ui.messages.size(), 1u);
    // The version the player reads there is the program's own.
    EXPECT_NE(ui.messages[0].find("Vendrix " VENDRIX_VERSION), std::string::npos) << ui.messages[0];
}

}  // namespace
}  // namespace vx
