// A computer player hosting mode C tells the game that joins it its mode, as
// a person hosting does: the joining game (the real form, with a player of
// its own at the keys) plays mode C too.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "app/form/form1.h"
#include "app/launcher/battle_start.h"
#include "battle/battle_net.h"
#include "bot/bot_player.h"
#include "frontend/temp_dir.h"
#include "platform/child_process.h"

namespace vx::bot {
namespace {

class HostMode : public test::TempDirTest {};

int FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    socklen_t len = sizeof a;
    const bool ok = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
                    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0;
    if (fd >= 0) ::close(fd);
    return ok ? ntohs(a.sin_port) : 0;
}

TEST_F(HostMode, TheJoiningGamePlaysTheModeTheComputerHosts) {
    using Clock = std::chrono::steady_clock;
    // A port of this run's own, passed on to the host: one the system has
    // just handed out is not another test's battle (a port made from the
    // process id could be, and the joiner would play that host's mode).
    const int position = 1 + ::getpid() % 99;
    const int port = FreePort();
    ASSERT_GT(port, position);
    ::setenv("VENDRIX_PORT_BASE", std::to_string(port - position).c_str(), 1);
    constexpr double kSpeed = 5;  // both sides tick at the same pace
    // The host gives up after this long; until then a host that a loaded
    // machine slows down is waited for, however many ticks that takes here.
    constexpr int kHostTimeoutS = 60;
    const auto giveUp = Clock::now() + std::chrono::seconds(kHostTimeoutS);
    ChildProcess host;
    ASSERT_EQ(host.Start({VX_BOT_PROGRAM, "--host", "--mode", "c", "--position", std::to_string(position), "--games",
                          "1", "--speed", "5", "--timeout", std::to_string(kHostTimeoutS), "--data", VX_GAME_DIR}),
              "");

    AudioOps silence;
    Ui ui;
    BattleNet net;
    BattleSession session(&net);
    TForm1 form(&silence, nullptr, &ui, nullptr, &net);
    BotPlayer player(form.st, StrengthFor(1), 3);
    form.svc.input = &player;
    form.st.frame.SaveDir = dir;
    form.FormCreate(VX_GAME_DIR, 7);
    ASSERT_EQ(form.st.game.Mode, 0);
    auto tick = [&] {
        form.PowerTimerProcess();
        form.PrepareFrame();
    };

    BattleStart how;
    how.host = false;
    how.hostName = "localhost";
    how.position = position;
    how.deadline = giveUp;
    how.tick = tick;
    ASSERT_EQ(StartBattle(session, form, how), "");

    // Through the title pages and the options screen into the first game.
    auto next = Clock::now();
    while (form.st.frame.ScreenState != Screen::Maingame && Clock::now() < giveUp) {
        tick();
        next += std::chrono::microseconds(static_cast<long>(20000 / kSpeed));
        std::this_thread::sleep_until(next);
    }
    ASSERT_EQ(form.st.frame.ScreenState, Screen::Maingame);
    EXPECT_EQ(form.st.game.Mode, 2);
    host.Stop();
}

}  // namespace
}  // namespace vx::bot
