// The host's watch server over loopback: its limit, watchers that read too
// slowly or send too much, the joiner's feed and what a late watcher gets.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/watch_server.h"
#include "net_fixture.h"

namespace vx::test {
namespace {

using watch::Kind;
using watch::Record;
using watch::Side;

struct Served {
    watch::WatchServer server;
    double now = 0;
    explicit Served(watch::Limits limits = {}) : server(limits) { EXPECT_EQ(server.Open(0), ""); }
    uint16_t Port() const { return server.Port(); }
    void Poll() { server.Poll(now += 0.01); }
};

struct Watcher {
    watch::WatchClient client;
    std::vector<Record> got;
    watch::WatchClient::Status status = watch::WatchClient::Status::Connecting;
    explicit Watcher(uint16_t port) { client.Start("127.0.0.1", port); }
    void Poll() { status = client.Poll(got); }
};

// A bare connection that says what it is told and reads nothing.
struct Raw {
    net::TcpConnector connector;
    std::unique_ptr<net::TcpConnection> conn;
    explicit Raw(uint16_t port) {
        connector.Start("127.0.0.1", port);
        PollUntil([&] { return (conn = connector.Poll()) != nullptr; });
    }
};

const std::string kKey = watch::NewFeedKey();

std::string Game(Side side, const std::string& events) {
    return watch::Encode(side, Kind::Name, "box") + watch::Encode(side, Kind::Head, "head") +
           watch::Encode(side, Kind::Events, events);
}

TEST(WatchServer, SixteenWatchersAreServedAndTheSeventeenthIsTurnedAway) {
    watch::Limits limits;
    limits.watchersPerAddress = 16;  // all of them on loopback
    Served s(limits);
    std::vector<std::unique_ptr<Watcher>> ws;
    for (int i = 0; i < 17; ++i) {
        ws.push_back(std::make_unique<Watcher>(s.Port()));
        // One at a time, so that which one is turned away is known.
        ASSERT_TRUE(PollUntil([&] {
            s.Poll();
            ws.back()->Poll();
            return ws.back()->status != watch::WatchClient::Status::Connecting;
        }));
    }
    for (int i = 0; i < 16; ++i) EXPECT_EQ(ws[i]->status, watch::WatchClient::Status::Watching) << i;
    EXPECT_EQ(ws[16]->status, watch::WatchClient::Status::Failed);
    EXPECT_NE(ws[16]->client.Failure().find("as many watchers"), std::string::npos);
    EXPECT_EQ(s.server.Watchers(), 16u);

    s.server.Publish(Game(Side::Host, "\x01..."));
    s.server.End();
    for (int i = 0; i < 16; ++i) {
        ASSERT_TRUE(PollUntil([&] {
            ws[i]->Poll();
            return ws[i]->status == watch::WatchClient::Status::Ended;
        })) << i;
        ASSERT_EQ(ws[i]->got.size(), 4u);
        EXPECT_EQ(ws[i]->got[2].payload, "\x01...");
        EXPECT_EQ(ws[i]->got[3].kind, Kind::Over);
    }
}

TEST(WatchServer, ALateWatcherGetsTheGameFromItsStartAndTheJoinersFeedIsRelayed) {
    Served s;
    s.server.Publish(Game(Side::Host, "tick1"));
    s.server.AllowFeedFrom("127.0.0.1", kKey);
    watch::WatchFeed feed;
    feed.Start("127.0.0.1", s.Port(), kKey);
    feed.Publish(Game(Side::Host, "joiner's"));  // the host names the side, whatever the feed says
    ASSERT_TRUE(PollUntil([&] {
        s.Poll();
        feed.Poll(s.now);
        return s.server.HasFeed();
    }));
    s.server.Publish(watch::Encode(Side::Host, Kind::Events, "tick2"));
    Watcher late(s.Port());
    ASSERT_TRUE(PollUntil([&] {
        s.Poll();
        late.Poll();
        return late.got.size() >= 7;
    }));
    std::vector<std::pair<Side, std::string>> seen;
    for (const Record& r : late.got)
        if (r.kind == Kind::Events) seen.emplace_back(r.side, r.payload);
    EXPECT_EQ(seen, (std::vector<std::pair<Side, std::string>>{
                        {Side::Host, "tick1"}, {Side::Host, "tick2"}, {Side::Joiner, "joiner's"}}));

    // A game that has finished is not sent again to whoever comes next.
    s.server.Publish(watch::Encode(Side::Host, Kind::Finish, "end"));
    Watcher next(s.Port());
    ASSERT_TRUE(PollUntil([&] {
        s.Poll();
        next.Poll();
        return next.got.size() >= 4;  // the two names and the joiner's game
    }));
    for (const Record& r : next.got) EXPECT_FALSE(r.side == Side::Host && r.kind == Kind::Events);
}

// The joiner starts its feed as soon as it hears that the battle has begun,
// which can be before the host, busy or slow, has been told its peer.
TEST(WatchServer, AFeedThatComesBeforeThePeerIsKnownWaitsForIt) {
    Served s;
    Watcher early(s.Port());
    watch::WatchFeed feed;
    feed.Start("127.0.0.1", s.Port(), kKey);
    feed.Publish(Game(Side::Joiner, "first tick"));
    const auto pass = [&] {
        s.Poll();
        feed.Poll(s.now);
        early.Poll();
    };
    ASSERT_TRUE(PollUntil([&] {
        pass();
        return feed.Connected();
    }));
    // Long enough for the host to read the hello (and, once, to close it).
    for (int i = 0; i < 30 && !feed.GaveUp(); ++i) pass(), Pause();
    EXPECT_FALSE(s.server.HasFeed());
    s.server.AllowFeedFrom("127.0.0.1", kKey);
    ASSERT_TRUE(PollUntil([&] {
        pass();
        return early.got.size() >= 3;
    }));
    EXPECT_FALSE(feed.GaveUp());
    EXPECT_EQ(early.got.back().side, Side::Joiner);
    EXPECT_EQ(early.got.back().payload, "first tick");

    // A feed for a battle that never begins is let go within the hello's time.
    Served idle;
    Raw raw(idle.Port());
    ASSERT_TRUE(raw.conn);
    raw.conn->Send(watch::FeedHello(kKey));
    for (int i = 0; i < 20; ++i) idle.Poll(), Pause();
    EXPECT_FALSE(raw.conn->Broken());
    EXPECT_TRUE(PollUntil([&] {
        idle.now += 0.1;
        idle.Poll();
        return raw.conn->Broken();
    }));
}

TEST(WatchServer, RubbishFloodsAndStrangersAreClosedAndAQuietWatcherStays) {
    struct Case {
        const char* name;
        std::string send;
        bool closed;
    };
    const Case cases[] = {
        {"not a hello", "GET / HTTP/1.0\r\n\r\n", true},
        {"a hello that never ends", std::string(200, 'V'), true},
        {"a flood after the hello", watch::kWatchHello + std::string(64 * 1024, 'x'), true},
        {"a feed from a stranger", watch::FeedHello(kKey), true},
        {"a few bytes after the hello", watch::kWatchHello + std::string("hi"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Served s;
        s.server.AllowFeedFrom("192.0.2.1", kKey);  // not us
        Raw raw(s.Port());
        ASSERT_TRUE(raw.conn);
        raw.conn->Send(c.send);
        std::string heard;
        const bool closed = PollUntil([&] {
            s.Poll();
            heard += raw.conn->Receive(1 << 20);
            return raw.conn->Broken();
        }, 150);
        EXPECT_EQ(closed, c.closed) << heard;
        EXPECT_FALSE(s.server.HasFeed());
    }
}

TEST(WatchServer, AWatcherThatStopsReadingIsDroppedAndTheOthersFollowOn) {
    watch::Limits limits;
    limits.behindSeconds = 1;
    Served s(limits);
    Raw slow(s.Port());
    ASSERT_TRUE(slow.conn);
    slow.conn->Send(watch::kWatchHello);
    Watcher good(s.Port());
    ASSERT_TRUE(PollUntil([&] {
        s.Poll();
        good.Poll();
        return s.server.Watchers() == 2 && good.status == watch::WatchClient::Status::Watching;
    }));
    const std::string chunk = watch::Encode(Side::Host, Kind::Events, std::string(200 * 1024, 'e'));
    std::size_t sent = 0;
    for (int i = 0; i < 400 && s.server.Watchers() == 2; ++i) {
        s.server.Publish(chunk);
        ++sent;
        s.now += 0.1;  // far more than a game makes in the time
        s.Poll();
        good.Poll();
    }
    EXPECT_EQ(s.server.Watchers(), 1u);
    ASSERT_TRUE(PollUntil([&] {
        s.Poll();
        good.Poll();
        return good.got.size() == sent;
    }));
    EXPECT_EQ(good.status, watch::WatchClient::Status::Watching);
}

TEST(WatchRecords, AStreamIsCutIntoRecordsWhateverTheChunksAndRubbishStopsIt) {
    const std::string bytes = watch::Encode(Side::Joiner, Kind::Head, "abc") + watch::Encode(Side::Host, Kind::Over, "");
    watch::RecordReader r;
    std::vector<Record> got;
    for (char c : bytes) ASSERT_TRUE(r.Feed(std::string(1, c), got));
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].side, Side::Joiner);
    EXPECT_EQ(got[0].payload, "abc");
    EXPECT_EQ(got[1].kind, Kind::Over);
    for (const std::string& bad : {std::string("\x02G\0\0\0\0", 6), std::string("\x00Z\0\0\0\0", 6),
                                   std::string("\x00G\xff\xff\xff\x7f", 6)}) {
        watch::RecordReader b;
        EXPECT_FALSE(b.Feed(bad, got));
        EXPECT_TRUE(b.Failed());
    }
}

}  // namespace
}  // namespace vx::test
