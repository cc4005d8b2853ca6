// The launcher's "vs Computer" and the child process behind it: an opponent
// that cannot start or ends early is reported in the status line and the
// dialog goes back to its idle two-player state.
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "app/computer_opponent.h"
#include "app/launcher/launcher.h"
#include "platform/child_process.h"

namespace vx {
namespace {

class FakeOpponent : public OpponentStarter {
public:
    std::string Start(int position, int strength) override {
        startedAt = position;
        startedStrength = strength;
        return startError;
    }
    bool Ended(std::string& why) override {
        if (!ends) return false;
        why = "ended with status 1: no connection";
        return true;
    }
    void Stop() override { ++stops; }
    std::string startError;
    bool ends = false;
    int startedAt = 0, startedStrength = 0, stops = 0;
};

struct Dialog {
    Dialog() {
        form.Opponent = &opponent;
        form.grupp.ItemIndex = 1;
        form.gruppClick();
        form.portbar.Position = 12;
        form.botStrength.ItemIndex = 2;
    }
    void ExpectIdle() {
        EXPECT_EQ(form.Button2.Caption, "Host");
        EXPECT_FALSE(form.Timer.Enabled);
        EXPECT_TRUE(form.ButtonBot.Enabled);
        EXPECT_TRUE(form.Button3.Enabled);
        EXPECT_TRUE(form.Enabled);
    }
    FakeOpponent opponent;
    TForm2 form;
};

TEST(VsComputer, HostsAndStartsTheOpponentOnTheSamePosition) {
    Dialog d;
    d.form.ButtonBotClick();
    EXPECT_EQ(d.opponent.startedAt, 12);
    EXPECT_EQ(d.opponent.startedStrength, 3);
    EXPECT_EQ(d.form.Button2.Caption, "Stop");
    EXPECT_FALSE(d.form.ButtonBot.Enabled);
    // Stopping the host ends the opponent too.
    d.form.Button2Click();
    EXPECT_EQ(d.opponent.stops, 1);
    d.ExpectIdle();
}

TEST(VsComputer, AFailedStartIsReportedAndTheDialogStaysUsable) {
    Dialog d;
    d.opponent.startError = "/x/vendrix-bot: No such file or directory";
    d.form.ButtonBotClick();
    EXPECT_NE(d.form.status.Caption.find("No such file"), std::string::npos) << d.form.status.Caption;
    d.ExpectIdle();
}

TEST(VsComputer, AnOpponentThatEndsBeforeTheBattleIsReported) {
    Dialog d;
    d.form.ButtonBotClick();
    d.opponent.ends = true;
    d.form.TimerTimer();
    EXPECT_NE(d.form.status.Caption.find("no connection"), std::string::npos) << d.form.status.Caption;
    d.ExpectIdle();
}

// The launcher's real opponent, started from a folder without vendrix-bot
// (this test program's): the status line names what is missing in words
// that fit it, and the dialog is idle again.
TEST(VsComputer, AMissingProgramIsNamedInTheStatusLine) {
    if (std::filesystem::exists(OwnExecutableFolder() + "/vendrix-bot"))
        GTEST_SKIP() << "vendrix-bot lies beside the test program";
    ComputerOpponent opponent(VX_GAME_DIR);
    Dialog d;
    d.form.Opponent = &opponent;
    d.form.ButtonBotClick();
    EXPECT_EQ(d.form.status.Caption, "No computer opponent: vendrix-bot is missing");
    d.ExpectIdle();
}

TEST(ChildProcess, ReportsAMissingProgramAndAFailingOne) {
    ChildProcess c;
    EXPECT_NE(c.Start({"/nonexistent/vendrix-bot"}), "");
    ASSERT_EQ(c.Start({"/bin/sh", "-c", "echo first >&2; echo cannot connect >&2; exit 3"}), "");
    std::string why;
    for (int i = 0; i < 500 && !c.Ended(why); ++i) usleep(10000);
    EXPECT_EQ(why, "ended with status 3: cannot connect");
    EXPECT_FALSE(c.Running());
}

TEST(ChildProcess, StopEndsARunningChild) {
    ChildProcess c;
    ASSERT_EQ(c.Start({"/bin/sleep", "30"}), "");
    std::string why;
    EXPECT_FALSE(c.Ended(why));
    c.Stop();
    EXPECT_FALSE(c.Running());
}

}  // namespace
}  // namespace vx
