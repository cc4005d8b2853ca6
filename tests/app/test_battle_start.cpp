// The headless battle start as a state its caller advances: both sides of a
// loopback battle in one loop of the test's, and the ways it gives up.
#include <gtest/gtest.h>

#include "app/launcher/battle_start.h"
#include "battle/battle_net.h"
#include "battle/net_fixture.h"

namespace vx::test {
namespace {

using Clock = BattleStart::Clock;

struct Side {
    explicit Side(int base) : net(base) {}
    BattleNet net;
    BattleSession session{&net};
    TForm1 form{nullptr, nullptr, nullptr, nullptr, &net};
    int ticks = 0;
    BattleStart How(bool host) {
        BattleStart how;
        how.host = host;
        how.hostName = "127.0.0.1";
        how.position = kPosition;
        how.tick = [this] { ++ticks; };
        return how;
    }
};

TEST(BattleStarter, HostAndJoinerStartInOneLoopThatNeverWaitsInside) {
    const int base = FreePortBase();
    Side host(base), joiner(base);
    BattleStarter h(host.session, host.form, host.How(true)), j(joiner.session, joiner.form, joiner.How(false));
    int polls = 0;
    auto now = Clock::now();
    const bool over = PollUntil([&] {
        // Simulated time: the starter measures nothing itself.
        now += BattleStarter::kPollInterval;
        h.Poll(now);
        j.Poll(now);
        ++polls;
        return h.Over() && j.Over();
    });
    ASSERT_TRUE(over);
    EXPECT_EQ(h.Failure(), "");
    EXPECT_EQ(j.Failure(), "");
    for (Side* s : {&host, &joiner}) {
        EXPECT_EQ(s->form.st.frame.BattleActive, 1);
        EXPECT_EQ(s->form.st.frame.ScreenState, screen::Titel);  // START has run
        // The form's 20 ms ticks ride on every second 10 ms poll.
        EXPECT_NEAR(s->ticks, polls / 2, 1);
    }
    EXPECT_EQ(host.form.st.frame.IsHost, 1);
    EXPECT_EQ(joiner.form.st.frame.IsHost, 0);
    // Polling an ended start changes nothing.
    const int ticks = host.ticks;
    EXPECT_TRUE(h.Poll(now));
    EXPECT_EQ(host.ticks, ticks);
}

TEST(BattleStarter, GivesUpWithTheReason) {
    const int base = FreePortBase();
    net::TcpListener taken;
    ASSERT_EQ(taken.Open(static_cast<uint16_t>(TcpPortFor(kPosition, base))), "");
    struct Case {
        const char* what;
        bool host;
        bool pastDeadline;
        bool stop;
        const char* failureStartsWith;
    };
    const Case cases[] = {
        {"a host whose port is taken", true, false, false, "cannot host: "},
        {"a joiner past its deadline", false, true, false, "no connection: "},
        {"a side asked to stop", false, false, true, "stopped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Side side(base);
        BattleStart how = side.How(c.host);
        const auto now = Clock::now();
        if (c.pastDeadline) how.deadline = now - std::chrono::seconds(1);
        if (c.stop) how.stop = [] { return true; };
        BattleStarter starter(side.session, side.form, how);
        EXPECT_TRUE(starter.Poll(now));
        EXPECT_TRUE(starter.Failure().starts_with(c.failureStartsWith)) << starter.Failure();
        EXPECT_EQ(side.form.st.frame.BattleActive, 0);
        EXPECT_EQ(side.form.st.frame.ScreenState, screen::Nothing);
    }
}

}  // namespace
}  // namespace vx::test
