// The launcher dialog over a real loopback battle connection.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "app/launcher/launcher.h"
#include "battle/battle_net.h"
#include "battle/net_fixture.h"
#include "core/state.h"

namespace vx::test {
namespace {

// One complete player: state, network, session and dialog. Each part takes a pointer to an earlier
// one, so the order of the members matters. OnStart captures this, so a Launcher must stay where
// it was built.
struct Launcher {
    State st;
    BattleNet net;
    BattleSession session{&net};
    TForm2 form{&session};
    int starts = 0;
    explicit Launcher(int base) : net(base) {
        form.Game = &st;
        form.OnStart = [this](const std::string&) { ++starts; };
        // Leaves the dialog in the idle two-player state, where Host and Join can be pressed.
        form.grupp.ItemIndex = 1;
        form.gruppClick();
    }
};

TEST(Handshake, HostAndJoinerLaunchersConnectAndPressStart) {
    const int base = FreePortBase();
    Launcher host(base), joiner(base);
    host.form.Button2Click();
    joiner.form.Edit1.Text = "localhost";  // resolved, and each of its addresses tried
    joiner.form.Button3Click();
    std::string joinerSaw;
    ASSERT_TRUE(PollUntil([&] {
        host.form.TimerTimer();
        joiner.form.TimerTimer();
        if (joiner.form.status.Caption == "Host found!!") joinerSaw = "Host found!!";
        return host.form.StartPressed && joiner.form.StartPressed;
    }, 40));
    EXPECT_EQ(joinerSaw, "Host found!!");
    for (Launcher* l : {&host, &joiner}) {
        EXPECT_EQ(l->form.status.Caption, "starting...");
        EXPECT_FALSE(l->form.Timer.Enabled);
        EXPECT_EQ(l->st.frame.BattleActive, 1);
        EXPECT_EQ(l->starts, 1);
    }
    EXPECT_EQ(host.st.frame.IsHost, 1);
    EXPECT_EQ(joiner.st.frame.IsHost, 0);
    EXPECT_EQ(joiner.session.State(), SessionState::Started);

    // The link carries battle messages both ways.
    host.net.Send("dobegin;");
    joiner.net.Send("none;");
    std::string atJoiner, atHost;
    PollUntil([&] {
        atJoiner += joiner.net.Receive();
        atHost += host.net.Receive();
        return atJoiner == "dobegin;" && atHost == "none;";
    });
    EXPECT_EQ(atJoiner, "dobegin;");
    EXPECT_EQ(atHost, "none;");
}

// Holds a loopback port bound but not listening: a connect to it is refused,
// and the kernel never hands it out as a connecting socket's own port, which
// would let a join's retries connect to themselves on a busy machine.
struct RefusingPort {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    explicit RefusingPort(int port) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    }
    ~RefusingPort() { close(fd); }
};

// The status says why when the connection could not be made at all.
TEST(Handshake, AJoinThatGetsNoGreetingFailsAfterFortyPolls) {
    const int base = FreePortBase();
    const RefusingPort refusing(TcpPortFor(kPosition, base));
    const std::pair<const char*, const char*> joins[] = {{"127.0.0.1", "Failed! Connection refused"},
                                                         {"no-such-host.invalid", "Failed! cannot resolve no-such-host.invalid"}};
    for (const auto& [name, status] : joins) {
        Launcher joiner(base);
        joiner.form.Edit1.Text = name;
        joiner.form.Button3Click();
        int polls = 0;
        while (joiner.form.Timer.Enabled && polls < 100) {
            joiner.form.TimerTimer();
            ++polls;
            Pause(1);
        }
        EXPECT_EQ(polls, 40) << name;
        EXPECT_TRUE(joiner.form.status.Caption.starts_with(status)) << joiner.form.status.Caption;
        EXPECT_TRUE(joiner.form.Enabled);
        EXPECT_EQ(joiner.st.frame.BattleActive, 0);
    }
}

TEST(Handshake, APortInUseIsReportedAndTheLauncherStaysIdle) {
    const int base = FreePortBase();
    // Holds the port for the whole test, so the launcher's own attempt meets it in use.
    BattleNet first(base);
    ASSERT_EQ(first.Listen(kPosition), "");
    Launcher second(base);
    second.form.Button2Click();
    EXPECT_NE(second.form.status.Caption.find("Port 47"), std::string::npos);
    EXPECT_NE(second.form.status.Caption.find("in use"), std::string::npos);
    EXPECT_EQ(second.form.Button2.Caption, "Host");
    EXPECT_FALSE(second.form.Timer.Enabled);
}

}  // namespace
}  // namespace vx::test
