/*
 * Tests the launcher's list of network games over real UDP sockets on the loopback. An announcer
 * sends, a finder listens, and GamesOnNetwork turns what was heard into rows and writes the chosen
 * one into the dialog. The times given to Poll are made up by the tests, while short real sleeps
 * let the packets arrive, so both sides have to be polled in turn.
 */
#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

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
    // Puts the dialog into the choice with index 1, in which the list may open. Setting ItemIndex
    // is followed by the click handler by hand, as no real click happens.
    void SetUp() override {
        TempDirTest::SetUp();
        form.FormCreate(dir);
        form.grupp.ItemIndex = 1;
        form.gruppClick();
    }
    // Polls the host and the list until the list shows a game.
    void HearHost() {
        // Gives up quietly after 200 rounds, about a second of sleeping, so callers check the rows
        // themselves.
        for (int i = 0; i < 200 && games.Rows().empty(); ++i) {
            host.Poll(0.01 * i, test::WaitingHost());
            games.Poll(0.01 * i);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    // The order matters: the announcer and finder are built from port, and games from form and
    // finder.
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
    EXPECT_EQ(rows[0].text, "here   at 127.0.0.1   Port 12   mode A   waiting   9.9");
    // Even a single row is not selected by itself; Choose needs a Select first.
    EXPECT_FALSE(games.CanChoose());
    games.Select(rows[0].id);
    games.Choose();

    // The address it was heard from, not the name it gave.
    EXPECT_EQ(form.Edit1.Text, "127.0.0.1");
    EXPECT_EQ(form.portbar.Position, 12);
    EXPECT_EQ(form.Label1.Caption, "Port: 12");
    // Binary mode keeps the line end as written, so the check sees both the carriage return and
    // the line feed.
    std::ifstream saved(dir + "/" + TForm2::kHostnameFile, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), "127.0.0.1\r\n");
    EXPECT_FALSE(games.ListOpen());
    EXPECT_FALSE(finder.Running()) << "a closed list listens no more";
    EXPECT_FALSE(form.Timer.Enabled) << "choosing joins nothing by itself";
}

// Someone else on the link sends the game's own announcement again and
// again from an address of theirs, and names a game to look like markup
// and like another row.
TEST_F(LauncherGames, ASpoofedAnnouncementIsARowOfItsOwnAndNamesAreShownWhole) {
    games.OpenList(0);
    HearHost();
    ASSERT_EQ(games.Rows().size(), 1u);
    // Carries the real host's instance number but another position, so a list that told games
    // apart by instance alone would merge the two.
    discovery::Announcement copy = test::WaitingHost();
    copy.instance = host.Instance();
    copy.position = 13;
    discovery::Announcement odd = test::WaitingHost();
    odd.instance = 99;
    odd.computerName = "Visible##hidden";
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in from{}, to{};
    from.sin_family = to.sin_family = AF_INET;
    inet_pton(AF_INET, "127.0.0.9", &from.sin_addr);
    inet_pton(AF_INET, "127.255.255.255", &to.sin_addr);  // to everybody, as announcements go
    to.sin_port = htons(port);
    const int yes = 1;
    // Without this option the system refuses a send to a broadcast address.
    setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &yes, sizeof yes);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from), 0);
    // The real host keeps announcing among the 200 foreign packets, so its row has to hold its
    // place and text against them.
    for (int i = 0; i < 100; ++i) {
        for (const discovery::Announcement& a : {copy, odd}) {
            const std::string p = discovery::EncodeAnnouncement(a);
            sendto(fd, p.data(), p.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
        }
        host.Poll(1 + 0.002 * i, test::WaitingHost());
        games.Poll(1 + 0.002 * i);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    close(fd);
    const auto rows = games.Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].text, "here   at 127.0.0.1   Port 12   mode A   waiting   9.9");
    EXPECT_FALSE(rows[0].secondSource);
    EXPECT_TRUE(rows[1].secondSource);
    EXPECT_NE(rows[1].text.find("another address"), std::string::npos);
    EXPECT_NE(rows[1].text.find("at 127.0.0.9   Port 13"), std::string::npos) << rows[1].text;
    // rfind from position 0 matches only at the start, so the name must come first and in full,
    // with the part after the ## still there.
    EXPECT_EQ(rows[2].text.rfind("Visible##hidden   at 127.0.0.9", 0), 0u) << rows[2].text;
    EXPECT_NE(rows[0].id, rows[1].id);
    // Choosing the first row must still give the real host's address and position 12, not the
    // copy's 13.
    games.Select(rows[0].id);
    games.Choose();
    EXPECT_EQ(form.Edit1.Text, "127.0.0.1");
    EXPECT_EQ(form.portbar.Position, 12);
}

TEST_F(LauncherGames, TheListClosesWhenTheDialogMovesOnAndCannotOpenOutsideTwoPlayers) {
    games.OpenList(0);
    form.Button2Click();  // Host
    // The list notices that the dialog has started hosting when it is next polled.
    games.Poll(0.1);
    EXPECT_FALSE(games.ListOpen());
    EXPECT_FALSE(finder.Running());

    // The same button ends hosting, so the refusal below comes from the choice with index 0 and
    // not from a host still running.
    form.Button2Click();  // Stop
    form.grupp.ItemIndex = 0;
    form.gruppClick();
    games.OpenList(0.2);
    EXPECT_FALSE(games.ListOpen());
}

}  // namespace
}  // namespace vx
