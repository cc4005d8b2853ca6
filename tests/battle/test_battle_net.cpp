// The battle connection over real loopback sockets.
#include <gtest/gtest.h>

#include "battle/battle_net.h"
#include "battle/battle_options.h"
#include "battle/battle_rules.h"
#include "battle_fixture.h"
#include "core/game.h"
#include "core/rules.h"
#include "doubles/recording_hooks.h"
#include "net_fixture.h"

namespace vx::test {
namespace {

TEST(Handshake, OnlyTheFirstConnectionToAnswerIsKept) {
    const int base = FreePortBase();
    BattleNet host(base), joiner(base);
    ASSERT_EQ(host.Listen(kPosition), "");
    RawPeer silent(base);  // connects first and never answers
    ASSERT_TRUE(silent.conn);
    joiner.Connect("127.0.0.1", kPosition);
    bool h = false, j = false;
    // h and j keep a start once it is seen, because the two sides may report theirs in different
    // rounds.
    ASSERT_TRUE(PollUntil([&] {
        h = h || host.Poll().start;
        j = j || joiner.Poll().start;
        return h && j;
    }));
    // The host has its opponent by now, so the peer that came first but stayed silent must find
    // its connection closed. It reads before it asks, so that bytes still waiting for it are taken
    // in first.
    EXPECT_TRUE(PollUntil([&] {
        silent.conn->Receive(kReceiveLimit);
        return silent.conn->Broken();
    }));
    RawPeer late(base);  // turned away at once
    // No connection at all counts as turned away too; Broken is asked only when the connect went
    // through.
    EXPECT_TRUE(!late.conn || PollUntil([&] { return late.conn->Broken(); }));
}

TEST(Handshake, AHostWhosePeerLeavesMidHandshakeWaitsForTheNext) {
    const int base = FreePortBase();
    BattleNet host(base);
    ASSERT_EQ(host.Listen(kPosition), "");
    {
        RawPeer leaver(base);
        ASSERT_TRUE(leaver.conn);
        std::string got;
        // The greeting can arrive in pieces, so the bytes are collected until they begin with all
        // of it. By then the host is in the middle of a handshake, which is where the peer has to
        // leave.
        ASSERT_TRUE(PollUntil([&] {
            EXPECT_FALSE(host.Poll().start);
            got += leaver.conn->Receive(kReceiveLimit);
            return got.starts_with(kGreeting);
        }));
    }  // closes without answering
    // Twenty polls with a pause after each give the host time to notice the close. It must not
    // take the broken handshake for a start.
    for (int i = 0; i < 20; ++i) {
        EXPECT_FALSE(host.Poll().start);
        Pause(1);
    }
    EXPECT_TRUE(host.Listening());

    BattleNet joiner(base);
    joiner.Connect("127.0.0.1", kPosition);
    bool h = false, j = false;
    EXPECT_TRUE(PollUntil([&] {
        h = h || host.Poll().start;
        j = j || joiner.Poll().start;
        return h && j;
    }));
}

TEST(Connection, AFloodIsBoundedPerExchange) {
    Pair pair;
    ASSERT_TRUE(pair.started);
    std::string flood;
    while (flood.size() < (2u << 20)) flood += "attackq63;";
    // "attackq63;" is 10 bytes, so passing 2 << 20 = 2,097,152 bytes takes 209,716 messages, all
    // handed over in one Send.
    pair.joiner.Send(flood);
    BattleRig rig(true);
    rig.st.frame.TickCount = 1;
    std::size_t biggest = 0;
    bool queueFull = false;
    for (int i = 0; i < 2000; ++i) {
        pair.joiner.Receive();  // keeps the joiner's sends moving
        const std::string got = pair.host.Receive();
        biggest = std::max(biggest, got.size());
        SplitMessages(rig.st.battle, got);
        // Slot 20 holds the message once a single exchange has brought enough of them. The flag
        // stays set, since later rounds split into the same queue.
        queueFull = queueFull || rig.st.battle.MessageQueue[20] == "attackq63";
        // An empty read ends the loop only after the first eleven rounds; before that the flood
        // may not have started to arrive.
        if (got.empty() && i > 10) break;
        Pause(1);
    }
    EXPECT_GT(biggest, 0u);
    EXPECT_LE(biggest, kReceiveLimit);
    EXPECT_TRUE(queueFull);
    // Being flooded is no reason to drop the peer: the connection has to survive it.
    std::string reason;
    EXPECT_FALSE(pair.host.ConnectionLost(reason)) << reason;
}

TEST(Connection, ClosingOneSideIsSeenByTheOther) {
    for (bool hostLeaves : {true, false}) {
        Pair pair;
        ASSERT_TRUE(pair.started);
        std::string reason;
        // Neither side may report a loss beforehand, or the wait below would prove nothing about
        // Close.
        EXPECT_FALSE(pair.host.ConnectionLost(reason));
        EXPECT_FALSE(pair.joiner.ConnectionLost(reason));
        BattleNet& leaver = hostLeaves ? pair.host : pair.joiner;
        BattleNet& stayer = hostLeaves ? pair.joiner : pair.host;
        stayer.Send("none;");  // unread data must not hide the close
        leaver.Close();
        EXPECT_TRUE(PollUntil([&] { return stayer.ConnectionLost(reason); }));
        EXPECT_TRUE(reason.starts_with("battle connection lost: ")) << reason;
    }
}

// One logic tick of the battle parts, as the frame and the options screen run them.
void OptionsTick(BattleRig& rig, BattleNet& net, int tick) {
    State& st = rig.st;
    st.frame.TickCount = tick;
    // The tick counter runs from 1 to 50, so a sending period starts twice in each round.
    if (tick == 2 || tick == 26) WriteMatchEvent(st, {MatchEvent::SendPeriodStarts});
    // Exchange comes last, so whatever it brings in is acted on by the next tick and not by this
    // one.
    TakeMultistones(st);
    BattleOptionsStep(st, rig.svc);
    Exchange(st, &net);
}

// Starts a game and returns the kinds of its first `count` pieces: the one Initgame makes active,
// then one for each call of next. No piece has to land for this.
std::vector<int> ActiveKinds(BattleRig& rig, int count) {
    GameHooks hooks;
    rig.st.frame.GfxSetCount = 1;
    EXPECT_TRUE(Initgame(rig.st, rig.svc, hooks));
    std::vector<int> kinds{rig.st.game.ActivePiece.Kind};
    while (int(kinds.size()) < count) {
        next(rig.st, rig.svc);
        kinds.push_back(rig.st.game.ActivePiece.Kind);
    }
    return kinds;
}

TEST(Connection, BothPlayersGetTheHostsPieces) {
    Pair pair;
    ASSERT_TRUE(pair.started);
    BattleRig host(true), joiner(false);
    joiner.rng.Seed(99);  // the joiner draws a sequence of its own too
    for (BattleRig* r : {&host, &joiner}) {
        r->st.battle.ReadyState = Ready::Waiting;
        r->st.menu.OptionsActive = 1;
        r->st.frame.FadeLevel = 255;
    }
    int t = 0;
    for (int i = 0; i < 150 && !joiner.st.battle.MultistonesReceived; ++i) {
        // t goes back to 1 after 50, so the 150 passes are at most three rounds with six sending
        // periods in all.
        t = t < 50 ? t + 1 : 1;
        OptionsTick(host, pair.host, t);
        Pause(1);
        OptionsTick(joiner, pair.joiner, t);
    }
    ASSERT_EQ(joiner.st.battle.MultistonesReceived, 1);
    EXPECT_EQ(host.st.battle.ReadyState, Ready::None);
    EXPECT_EQ(joiner.st.battle.ReadyState, Ready::None);

    // 1100 pieces go 104 entries into the second run through the 996, so the step from the last
    // entry back to the first is covered on both sides.
    const auto hostKinds = ActiveKinds(host, 1100);
    const auto joinerKinds = ActiveKinds(joiner, 1100);
    EXPECT_EQ(hostKinds, joinerKinds);
    for (int n = 1; n <= 1100; ++n)  // the 997th piece is entry 1 again
        ASSERT_EQ(hostKinds[n - 1], host.st.battle.PieceSequence[(n - 1) % 996 + 1]) << n;
}

// A running battle game on one side, ticked as the frame ticks it; it tops
// out at a given tick, where piece control would.
struct GameSide {
    BattleRig rig;
    // Borrowed from the Pair, which has to outlive this side.
    BattleNet& net;
    // Ticks start at 1, so 0 matches none of them and means no top-out.
    int topOutAt;
    bool tookKaputt = false;
    test::RecordingHooks hooks;
    GameSide(bool host, BattleNet& n, int topOut) : rig(host), net(n), topOutAt(topOut) {
        rig.st.frame.ScreenState = screen::Maingame;
        // Both hooks capture `this`, so a GameSide must stay where it was built: the hooks of a
        // copy would still work on the original.
        hooks.onRaise = [this](const MatchEvent& e) { WriteMatchEvent(rig.st, e); };
        hooks.on["BattleGameStep"] = [this] {
            vx::BattleGameStep(rig.st, rig.svc);
            // The tick number comes round again every 50 ticks. Asking for the Move phase keeps a
            // game that is already over from being sent back to Gameover.
            if (rig.st.frame.TickCount == topOutAt && rig.st.game.GamePhase == phase::Move)
                rig.st.game.GamePhase = phase::Gameover;
        };
    }
    void Tick(int tick) {
        rig.st.frame.TickCount = tick;
        if (tick == 2 || tick == 26) WriteMatchEvent(rig.st, {MatchEvent::SendPeriodStarts});
        MaingameTick(rig.st, rig.svc, hooks);
        vx::Exchange(rig.st, &net);
        // Read right after the exchange and kept, because a later exchange can put another message
        // in its place.
        tookKaputt = tookKaputt || rig.st.battle.CurrentMessage == "kaputt";
    }
};

// Each side shows what it counts: both topping out before either hears of
// the other is a loss on both, and each side's late "kaputt" changes nothing.
TEST(Connection, GameEndsAgreeWithWhatEachSideCounts) {
    struct Case {
        int hostTopsOut, joinerTopsOut;  // tick of the first second, 0: never
        bool hostWins, joinerWins;
    };
    // Ticks 3 and 20 both lie between the sending periods at 2 and 26, so "3/20" is still a loss
    // on both sides although the host went first.
    const Case cases[] = {
        {5, 5, false, false},
        {3, 20, false, false},
        {5, 0, false, true},
        {0, 12, true, false},
    };
    for (const Case& c : cases) {
        Pair pair;
        ASSERT_TRUE(pair.started);
        GameSide host(true, pair.host, c.hostTopsOut), joiner(false, pair.joiner, c.joinerTopsOut);
        for (int n = 0; n < 150; ++n) {
            const int tick = n % 50 + 1;
            host.Tick(tick);
            // Ticks 1 and 25 come just before the sending periods at 2 and 26; the pause gives
            // bytes on the loopback time to arrive before new ones follow.
            if (tick == 25 || tick == 1) Pause(1);
            joiner.Tick(tick);
            if (tick == 25 || tick == 1) Pause(1);
        }
        const std::string name = std::to_string(c.hostTopsOut) + "/" + std::to_string(c.joinerTopsOut);
        for (GameSide* side : {&host, &joiner}) {
            const bool wins = side == &host ? c.hostWins : c.joinerWins;
            const BattleState& b = side->rig.st.battle;
            EXPECT_NE(side->rig.st.game.GamePhase, phase::Move) << name;
            EXPECT_EQ(b.BattleWon, wins ? 1 : 0) << name;
            EXPECT_EQ(b.Wins, wins ? 1 : 0) << name;
            EXPECT_EQ(b.Losses, wins ? 0 : 1) << name;
            const int otherTopsOut = side == &host ? c.joinerTopsOut : c.hostTopsOut;
            // The message arrives even when this side has already lost, so the counts above also
            // show that a late one was received and ignored.
            EXPECT_EQ(side->tookKaputt, otherTopsOut != 0) << name;
        }
    }
}

TEST(PortRule, BaseFromTheEnvironment) {
    struct Case {
        const char* value;
        int base;
    };
    // 65436 is 99 below 65535, the highest TCP port, and is the last base accepted; 65437 falls
    // back to 47000. Zero is a valid base and not the same as unset.
    const Case cases[] = {{nullptr, 47000}, {"", 47000}, {"50000", 50000}, {"0", 0},
                          {"65436", 65436}, {"65437", 47000}, {"-5", 47000}, {"12ab", 47000}};
    for (const Case& c : cases) {
        if (c.value) setenv("VENDRIX_PORT_BASE", c.value, 1);
        else unsetenv("VENDRIX_PORT_BASE");
        EXPECT_EQ(PortBaseFromEnvironment(), c.base) << (c.value ? c.value : "unset");
    }
    // The environment belongs to the whole process, so the last case must not leak into other
    // tests.
    unsetenv("VENDRIX_PORT_BASE");
    EXPECT_EQ(TcpPortFor(47, 47000), 47047);
    EXPECT_EQ(TcpPortFor(47, 0), 47);
}

}  // namespace
}  // namespace vx::test
