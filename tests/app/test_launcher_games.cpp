/*
 * Plays a waiting host and the launcher's list of network games against each other over loopback
 * UDP. The fixture sets the dialog's group to index 1, where the list may open; HearHost then
 * polls announcer and list in turn until a row appears. The tests choose that row or move the
 * dialog on, then check the dialog's fields and whether the finder still runs.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "app/launcher_games.h"
#include "battle/discovery_fixture.h"
#include "frontend/temp_dir.h"

namespace vx {
namespace {

class LauncherGames : public test::TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        form.FormCreate(dir);
        form.grupp.ItemIndex = 1;
        form.gruppClick();
    }
    // Polls the host and the list until the list shows a game.
    void HearHost() {
        // Gives up after 200 rounds of at least 5 ms, about a second, so a host that is not heard
        // fails the test's row count instead of hanging it.
        for (int i = 0; i < 200 && games.Rows().empty(); ++i) {
            host.Poll(0.01 * i, test::WaitingHost());
            games.Poll(0.01 * i);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    // Initialised in this order: host and finder read port, and games is built from form and
    // finder, so it comes last and is destroyed first.
    const uint16_t port = test::FreeUdpPort();
    discovery::GameAnnouncer host{port, test::kLoopbackOnly};
    discovery::GameFinder finder{port, test::kLoopbackOnly};
    TForm2 form;
    GamesOnNetwork games{form, finder};
};

TEST_F(LauncherGames, ChoosingAGameFillsInItsAddressAndPositionAndNothingMore) {
    games.OpenList(0);
    ASSERT_TRUE(games.ListOpen());
    HearHost();
    const auto rows = games.Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text, "here   Port 12   mode A   waiting   9.9");
    EXPECT_FALSE(games.CanChoose());
    games.Select(rows[0].instance);
    games.Choose();

    // The address it was heard from, not the name it gave.
    EXPECT_EQ(form.Edit1.Text, "127.0.0.1");
    EXPECT_EQ(form.portbar.Position, 12);
    EXPECT_EQ(form.Label1.Caption, "Port: 12");
    std::ifstream saved(dir + "/" + TForm2::kHostnameFile, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), "127.0.0.1\r\n");
    EXPECT_FALSE(games.ListOpen());
    EXPECT_FALSE(finder.Running()) << "a closed list listens no more";
    EXPECT_FALSE(form.Timer.Enabled) << "choosing joins nothing by itself";
}

TEST_F(LauncherGames, TheListClosesWhenTheDialogMovesOnAndCannotOpenOutsideTwoPlayers) {
    games.OpenList(0);
    form.Button2Click();  // Host
    games.Poll(0.1);
    EXPECT_FALSE(games.ListOpen());
    EXPECT_FALSE(finder.Running());

    form.Button2Click();  // Stop
    form.grupp.ItemIndex = 0;
    form.gruppClick();
    games.OpenList(0.2);
    EXPECT_FALSE(games.ListOpen());
}

}  // namespace
}  // namespace vx
