// The battle session's states over a real loopback handshake, and without
// a network.
#include <gtest/gtest.h>

#include <vector>

#include "battle/battle_session.h"
#include "core/frame_state.h"
#include "doubles/scripted_net.h"
#include "net_fixture.h"

namespace vx::test {
namespace {

// Polls the session and notes each state it passes through.
struct Watched {
    BattleSession& s;
    std::vector<SessionState> seen;
    void Poll() {
        s.Poll();
        // Only a change is noted, and only after the poll: a state entered and left within one
        // poll does not appear.
        if (seen.empty() || seen.back() != s.State()) seen.push_back(s.State());
    }
};

TEST(Session, HostAndJoinerPassThroughTheirStatesAndNoticeTheLoss) {
    const int base = FreePortBase();
    BattleNet hostNet(base), joinNet(base);
    BattleSession host(&hostNet), joiner(&joinNet);
    ASSERT_EQ(host.Host(kPosition), "");
    joiner.Join("127.0.0.1", kPosition);
    // The lists begin with the state before the first poll, so Hosting and Joining are in them
    // even if that poll already moves on.
    Watched h{host, {host.State()}}, j{joiner, {joiner.State()}};
    // Both ends run in this one thread, so they have to be polled in turn for the handshake to get
    // anywhere.
    ASSERT_TRUE(PollUntil([&] {
        h.Poll();
        j.Poll();
        return host.State() == SessionState::Started && joiner.State() == SessionState::Started;
    }));
    using S = SessionState;
    EXPECT_EQ(h.seen, (std::vector<S>{S::Hosting, S::Started}));
    EXPECT_EQ(j.seen, (std::vector<S>{S::Joining, S::HostFound, S::Started}));
    EXPECT_EQ(host.Mode(), SessionMode::Host);
    EXPECT_TRUE(host.IsHost());
    EXPECT_FALSE(joiner.IsHost());
    EXPECT_EQ(joiner.Port(), base + kPosition);
    EXPECT_EQ(joiner.Status(), "starting...");

    FrameState hf, jf;
    SetBattleFlags(host, hf);
    SetBattleFlags(joiner, jf);
    EXPECT_EQ(std::make_pair(hf.BattleActive, hf.IsHost), std::make_pair(uint8_t(1), uint8_t(1)));
    EXPECT_EQ(std::make_pair(jf.BattleActive, jf.IsHost), std::make_pair(uint8_t(1), uint8_t(0)));

    std::string reason;
    EXPECT_FALSE(joiner.ConnectionLost(reason));
    // The connection is closed beneath the host's session, and the joiner has to find out by
    // asking.
    hostNet.Close();
    ASSERT_TRUE(PollUntil([&] { return joiner.ConnectionLost(reason); }));
    EXPECT_EQ(joiner.State(), SessionState::Lost);
    // A loss stays: asking again gives true and the same reason.
    std::string again;
    EXPECT_TRUE(joiner.ConnectionLost(again));
    EXPECT_EQ(again, reason);
}

TEST(Session, WithoutANetworkAJoinFailsAtItsFortiethPollAndAHostWaits) {
    BattleSession s;
    s.Join("anywhere", 12);
    // These polls use up the allowance without failing the join; the next one fails it, and Poll
    // returns true for that change.
    for (int i = 0; i < kJoinPolls; ++i) s.Poll();
    EXPECT_EQ(s.State(), SessionState::Joining);
    EXPECT_TRUE(s.Poll());
    EXPECT_EQ(s.State(), SessionState::Failed);
    EXPECT_EQ(s.Status(), "Failed!");
    EXPECT_FALSE(s.Active());

    // The same session can host after a failed join. Hosting has no such limit, so a hundred polls
    // leave it waiting.
    ASSERT_EQ(s.Host(12), "");
    for (int i = 0; i < 100; ++i) s.Poll();
    EXPECT_EQ(s.State(), SessionState::Hosting);
    s.Stop();
    EXPECT_EQ(s.State(), SessionState::Idle);
    EXPECT_EQ(s.Mode(), SessionMode::None);
}

// A greeted join waits much longer, counted from the last greeting; a join
// whose connection could not be made says why when it gives up.
TEST(Session, AJoinTimesOutByItsStateAndSaysWhy) {
    struct Case {
        const char* name;
        int greetedAt;  // poll of a greeting, 0: none
        int greetedAgainAt;
        std::string failure;
        int failsAt;
        const char* status;
    };
    // The second greeting restarts the count, so that join fails at 300 + kInitializePolls. It has
    // to come before the first count runs out, which needs kInitializePolls to be above 295.
    const Case cases[] = {
        {"silence", 0, 0, "", kJoinPolls + 1, "Failed!"},
        {"unresolvable", 0, 0, "cannot resolve nowhere: unknown", kJoinPolls + 1, "Failed! cannot resolve nowhere: unknown"},
        {"greeted", 5, 0, "", 5 + kInitializePolls, "Failed!"},
        {"greeted twice", 5, 300, "", 300 + kInitializePolls, "Failed!"},
    };
    for (const Case& c : cases) {
        ScriptedNet net;
        BattleSession s(&net);
        s.Join("nowhere", 12);
        net.answer.failure = c.failure;
        int polls = 0;
        // The limit ends the loop should a join never give up; the poll count then fails the check
        // below.
        while (s.Active() && polls < 20000) {
            ++polls;
            // The greeting is set for its own poll alone and must be in place before s.Poll()
            // reads it. Polls count from 1, so 0 stands for none.
            net.answer.hostFound = polls == c.greetedAt || polls == c.greetedAgainAt;
            s.Poll();
            if (polls == c.greetedAt) {
                EXPECT_EQ(s.State(), SessionState::HostFound) << c.name;
            }
        }
        EXPECT_EQ(polls, c.failsAt) << c.name;
        EXPECT_EQ(s.State(), SessionState::Failed) << c.name;
        EXPECT_EQ(s.Status(), c.status) << c.name;
        // Giving up has to let go of the network too, as the last thing done to it.
        EXPECT_EQ(net.calls.back(), "disconnect") << c.name;
    }
}

}  // namespace
}  // namespace vx::test
