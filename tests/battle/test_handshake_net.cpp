// The handshake against peers that misbehave: texts cut anywhere, crowds of
// connections that never answer, and connections that run out of time.
#include <gtest/gtest.h>

#include "battle/battle_net.h"
#include "battle/battle_session.h"
#include "net_fixture.h"

namespace vx::test {
namespace {

// Every way of cutting a text in two, and the text byte by byte.
std::vector<std::vector<std::string>> Splits(const std::string& text) {
    // A text of n bytes gives n - 1 ways with two pieces, neither of them empty, and then one way
    // with n pieces of one byte: "abc" becomes a+bc, ab+c and a+b+c.
    std::vector<std::vector<std::string>> ways;
    for (std::size_t cut = 1; cut < text.size(); ++cut) ways.push_back({text.substr(0, cut), text.substr(cut)});
    std::vector<std::string> bytes;
    for (char c : text) bytes.push_back(std::string(1, c));
    ways.push_back(bytes);
    return ways;
}

std::string Joined(const std::vector<std::string>& pieces) {
    std::string s;
    for (const std::string& p : pieces) s += p + "|";
    return s;
}

// Sends the pieces one poll apart; `done` must hold only after the last.
template <class Send, class Poll>
void PieceByPiece(const std::vector<std::string>& pieces, Send send, Poll poll) {
    bool done = false;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        send(pieces[i]);
        Pause(1);
        done = poll();
        if (i + 1 < pieces.size()) {
            // A failed assertion returns from this helper, not from the test that called it, which
            // goes on with its next check.
            ASSERT_FALSE(done) << Joined(pieces) << " after piece " << i + 1;
        }
    }
    // The last piece may still be on its way after one poll, so polling goes on for a while. A
    // `done` that is already true skips that, since a later poll need not report the same event
    // again.
    EXPECT_TRUE(done || PollUntil(poll, 50)) << Joined(pieces);
}

TEST(Handshake, TextsSplitAcrossReadsAreMatched) {
    const int base = FreePortBase();
    // The host puts the joiner's answer together.
    for (const auto& pieces : Splits(kAnswer)) {
        // Host and peer live for one way of cutting, so each round is a new handshake on the same
        // port base.
        BattleNet host(base);
        ASSERT_EQ(host.Listen(kPosition), "");
        RawPeer peer(base);
        ASSERT_TRUE(peer.conn);
        std::string got;
        // Nothing is sent until something has come from the host, so the pieces meet a host that
        // has taken up the connection. The bytes are kept because the greeting can itself arrive
        // in parts.
        ASSERT_TRUE(PollUntil([&] {
            host.Poll();
            got += peer.conn->Receive(kReceiveLimit);
            return !got.empty();
        }));
        PieceByPiece(pieces, [&](const std::string& p) { peer.conn->Send(p); }, [&] { return host.Poll().start; });
        // `got` still begins with the greeting, so the end of it is what counts.
        EXPECT_TRUE(PollUntil([&] { return (got += peer.conn->Receive(kReceiveLimit)).ends_with(kInitialize); }));
    }
    // The joiner puts the greeting together, then "Initialize".
    for (bool greeting : {true, false}) {
        for (const auto& pieces : Splits(greeting ? kGreeting : kInitialize)) {
            RawHost raw(base);
            BattleNet joiner(base);
            joiner.Connect("127.0.0.1", kPosition);
            ASSERT_TRUE(PollUntil([&] {
                joiner.Poll();
                return (raw.conn = raw.listener.Accept()) != nullptr;
            }));
            joiner.Poll();  // takes up the connection
            // When "Initialize" is the text being cut, the greeting goes first and whole, so that
            // the joiner is already waiting for the second text.
            if (!greeting) {
                raw.conn->Send(kGreeting);
                ASSERT_TRUE(PollUntil([&] { return joiner.Poll().hostFound; }));
            }
            PieceByPiece(pieces, [&](const std::string& p) { raw.conn->Send(p); }, [&] {
                const auto r = joiner.Poll();
                // Checked on every poll, because a joiner that took half a text for a wrong one
                // would report a failure here.
                EXPECT_TRUE(r.failure.empty());
                return greeting ? r.hostFound : r.start;
            });
            std::string answer;
            EXPECT_TRUE(PollUntil([&] { return (answer += raw.conn->Receive(kReceiveLimit)) == kAnswer; }))
                << answer;
        }
    }
}

// Connects, reads what comes or not, never answers; once closed by the
// host it comes back if it is one of a crowd that comes and goes.
struct Intruder {
    bool reads = true, returns = false;
    net::TcpConnector connector;
    std::unique_ptr<net::TcpConnection> conn;
    int closed = 0;
    void Step(int base) {
        // One step either goes on connecting or reads and looks for a close. A new connection is
        // therefore first read on the next step, and a close is counted once because the
        // connection is dropped with it.
        if (!conn) {
            if (closed > 0 && !returns) return;
            if (!connector.Active()) connector.Start("127.0.0.1", uint16_t(TcpPortFor(kPosition, base)));
            conn = connector.Poll();
            return;
        }
        if (reads) conn->Receive(kReceiveLimit);
        if (conn->Broken()) {
            conn.reset();
            ++closed;
        }
    }
};

TEST(Handshake, ARealJoinerGetsPastConnectionsThatNeverAnswer) {
    struct Case {
        const char* name;
        int readers, nonReaders;
        bool comeAndGo;
        int answerPolls;
    };
    // Six more than the host keeps, so in the second case some have to give way.
    const int crowd = int(kMaxPending) + 6;
    const Case cases[] = {
        {"seven that read and one that does not, held open", 7, 1, false, kAnswerPolls},
        {"more than the host keeps, held open", crowd / 2, crowd - crowd / 2, false, kAnswerPolls},
        {"fifty that come and go", 25, 25, true, 15},
    };
    for (const Case& c : cases) {
        const int base = FreePortBase();
        BattleNet host(base, c.answerPolls);
        ASSERT_EQ(host.Listen(kPosition), "");
        std::vector<Intruder> intruders(c.readers + c.nonReaders);
        for (std::size_t i = 0; i < intruders.size(); ++i) {
            intruders[i].reads = int(i) < c.readers;
            intruders[i].returns = c.comeAndGo;
        }
        // They arrive a few at a time and settle in.
        for (int poll = 0; poll < 60; ++poll) {
            // Five more join in on each pass: five on the first, ten on the second, all fifty of
            // the last case from the tenth on.
            for (std::size_t i = 0; i < intruders.size() && i < std::size_t(poll + 1) * 5; ++i)
                intruders[i].Step(base);
            ASSERT_FALSE(host.Poll().start) << c.name;
            EXPECT_LE(host.Pending(), kMaxPending);
            Pause(1);
        }
        int closed = 0;
        for (const Intruder& in : intruders) closed += in.closed;
        if (!c.comeAndGo) {
            // For the crowd this is kMaxPending + 6 - kMaxPending = 6. The count is exact because
            // those closed stay away; a wait that ran out during the 60 polls would add to it.
            const int excess = std::max(0, int(intruders.size()) - int(kMaxPending));
            EXPECT_EQ(closed, excess) << c.name << ": the longest waiting give way";
            EXPECT_EQ(host.Pending(), intruders.size() - std::size_t(excess)) << c.name;
        } else {
            // With fifty intruders, more than fifty closes means that at least one came back and
            // was closed again.
            EXPECT_GT(closed, int(intruders.size())) << c.name << ": closed when their time is up";
        }

        BattleNet joiner(base);
        joiner.Connect("127.0.0.1", kPosition);
        // Greeted within the polls a join waits, or it would have failed.
        bool h = false, j = false, found = false, failed = false;
        int polls = 0;
        PollUntil([&] {
            for (Intruder& in : intruders) in.Step(base);
            // The two sides may report their start on different passes, so each is remembered once
            // seen.
            h = h || host.Poll().start;
            const auto r = joiner.Poll();
            j = j || r.start;
            found = found || r.hostFound || r.start;
            // The count stops as soon as the host is found, because the right side is then no
            // longer evaluated. Failure takes kJoinPolls + 1 passes without a greeting.
            failed = !found && ++polls > kJoinPolls;
            return (h && j) || failed;
        }, 200);
        EXPECT_TRUE(h && j) << c.name;
        EXPECT_FALSE(failed) << c.name;
    }
}

TEST(Handshake, AConnectionThatDoesNotAnswerIsClosedInTime) {
    struct Case {
        const char* name;
        bool reads;
        std::string sends;
    };
    const Case cases[] = {
        {"reads, says nothing", true, ""},
        {"never reads", false, ""},
        {"the beginning of the answer and no more", true, std::string(kAnswer).substr(0, 14)},
        {"something else", true, "hello"},
    };
    const int limit = 20;
    for (const Case& c : cases) {
        const int base = FreePortBase();
        BattleNet host(base, limit);
        ASSERT_EQ(host.Listen(kPosition), "");
        RawPeer peer(base);
        ASSERT_TRUE(peer.conn);
        if (!c.sends.empty()) peer.conn->Send(c.sends);
        int polls = 0;
        // The connection may take a few polls to show up. The bound of 100 keeps a host that never
        // lists it from hanging the test.
        while (host.Pending() == 0 && polls < 100) {
            host.Poll();
            ++polls;
        }
        ASSERT_EQ(host.Pending(), 1u) << c.name;
        polls = 0;
        while (host.Pending() > 0 && polls < 100) {
            host.Poll();
            if (c.reads) peer.conn->Receive(kReceiveLimit);
            ++polls;
        }
        // Time is counted in polls, and the one that took up the connection is not among them. All
        // four cases must give exactly 20, so part of an answer or a wrong text neither shortens
        // nor lengthens the wait.
        EXPECT_EQ(polls, limit) << c.name;
        EXPECT_TRUE(PollUntil([&] { return peer.conn->Broken(); })) << c.name;
        EXPECT_TRUE(host.Listening()) << c.name;
    }
}

}  // namespace
}  // namespace vx::test
