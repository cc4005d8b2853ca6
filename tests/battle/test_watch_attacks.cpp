// The watch port as an attacker on the same computer or network would try
// it: a feed from the joiner's address without the battle's key, a feed
// that floods, a flood of connections, one address taking every place, and
// a watcher that never reads. Loopback has a whole /8 of addresses, so each
// attacker here speaks from an address of its own.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "battle/battle_net.h"
#include "battle/watch_server.h"
#include "net_fixture.h"

namespace vx::test {
namespace {

using watch::Kind;
using watch::Record;
using watch::Side;

// A connection from the loopback address `from` (127.0.0.x), non-blocking.
std::unique_ptr<net::TcpConnection> ConnectFrom(const char* from, uint16_t port, int rcvbuf = 0) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return nullptr;
    if (rcvbuf) setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &rcvbuf, sizeof rcvbuf);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    inet_pton(AF_INET, from, &a.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        close(fd);
        return nullptr;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    return std::make_unique<net::TcpConnection>(fd);
}

struct Host {
    watch::WatchServer server;
    double now = 0;
    explicit Host(watch::Limits limits = {}) : server(limits) { EXPECT_EQ(server.Open(0), ""); }
    void Poll(double step = 0.01) { server.Poll(now += step); }
};

// A watcher from `from` that reads what it gets; "" until it has its answer line.
struct Viewer {
    std::unique_ptr<net::TcpConnection> conn;
    watch::RecordReader reader;
    std::string line;
    std::vector<Record> got;
    Viewer(const char* from, uint16_t port) : conn(ConnectFrom(from, port)) {
        if (conn) conn->Send(watch::kWatchHello);
    }
    void Poll() {
        std::string bytes = conn->ReceiveUpTo(1 << 20);
        if (line.find('\n') == std::string::npos) {
            line += bytes;
            const std::size_t eol = line.find('\n');
            if (eol == std::string::npos) return;
            bytes = line.substr(eol + 1);
            line.resize(eol + 1);
        }
        reader.Feed(bytes, got);
    }
    bool Welcomed() const { return line == watch::kWelcome; }
    bool Full() const { return line == watch::kFull; }
};

std::string JoinerGame(const std::string& events) {
    return watch::Encode(Side::Joiner, Kind::Name, "joiner") + watch::Encode(Side::Joiner, Kind::Head, "head") +
           watch::Encode(Side::Joiner, Kind::Events, events);
}

TEST(WatchAttacks, AFeedWithoutTheBattlesKeyIsRefusedAndTheRealJoinerIsShown) {
    // The key goes over the battle connection, where the rules never see it.
    Pair pair;
    ASSERT_TRUE(pair.started);
    const std::string key = watch::NewFeedKey();
    pair.joiner.SayFeedKey(key, 1);
    pair.joiner.Send("none;");
    std::string heard;
    ASSERT_TRUE(PollUntil([&] { return !(heard += pair.host.Receive()).empty() && !pair.host.HeardFeedKey().empty(); }));
    EXPECT_EQ(pair.host.HeardFeedKey(), key);
    EXPECT_EQ(heard, "none;");

    Host h;
    h.server.AllowFeedFrom("127.0.0.1", pair.host.HeardFeedKey());
    Viewer viewer("127.0.0.1", h.server.Port());
    // The impostor is first, at the joiner's very address, and keeps trying.
    auto impostor = ConnectFrom("127.0.0.1", h.server.Port());
    ASSERT_TRUE(impostor);
    impostor->Send(watch::FeedHello(watch::NewFeedKey()) + JoinerGame("EVIL"));
    ASSERT_TRUE(PollUntil([&] {
        h.Poll();
        return impostor->Broken();
    }));
    EXPECT_FALSE(h.server.HasFeed());
    impostor = ConnectFrom("127.0.0.1", h.server.Port());
    impostor->Send(std::string(watch::kFeedHello) + "\n");  // no key at all
    watch::WatchFeed feed;
    feed.Start("127.0.0.1", h.server.Port(), key);
    feed.Publish(JoinerGame("real"));
    ASSERT_TRUE(PollUntil([&] {
        h.Poll();
        feed.Poll(h.now);
        viewer.Poll();
        return viewer.got.size() >= 3;
    }));
    EXPECT_TRUE(h.server.HasFeed());
    EXPECT_TRUE(PollUntil([&] { return h.Poll(), impostor->Broken(); }));
    for (const Record& r : viewer.got) EXPECT_NE(r.payload, "EVIL");
    EXPECT_EQ(viewer.got.back().payload, "real");
}

TEST(WatchAttacks, TheFeedKeyIsAMessageOfItsOwnOnlyAtAMessagesStart) {
    const std::string key(32, 'c');
    struct Case {
        std::string in, left, key;
    };
    const Case cases[] = {
        {"watchkey" + key + ";none;", "none;", key},
        {"none;watchkey" + key + ";dobegin;rest", "none;dobegin;rest", key},
        {"messagewatchkey" + key + ";", "messagewatchkey" + key + ";", ""},  // a chat line stays chat
        {"watchkey" + key.substr(1) + ";", "watchkey" + key.substr(1) + ";", ""},
        {"watchkeyCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC;", "watchkeyCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC;", ""},
        {"none;watchkey" + key, "none;watchkey" + key, ""},  // unfinished: left for the rules to drop
    };
    for (const Case& c : cases) {
        std::string text = c.in, got;
        watch::TakeFeedKeys(text, got);
        EXPECT_EQ(text, c.left) << c.in;
        EXPECT_EQ(got, c.key) << c.in;
    }
}

TEST(WatchAttacks, AFeedThatFloodsIsReadAtAGamesPaceAndKeptWithinAFewMegabytes) {
    Host h;
    const std::string key = watch::NewFeedKey();
    h.server.AllowFeedFrom("127.0.0.1", key);
    watch::WatchFeed feed;
    feed.Start("127.0.0.1", h.server.Port(), key, 256u << 20);
    ASSERT_TRUE(PollUntil([&] {
        h.Poll();
        feed.Poll(h.now);
        return h.server.HasFeed();
    }));
    const watch::Limits limits;
    feed.Publish(watch::Encode(Side::Joiner, Kind::Head, "head"));
    const std::string chunk = watch::Encode(Side::Joiner, Kind::Events, std::string(200 * 1024, 'e'));
    for (int i = 0; i < 100; ++i) feed.Publish(chunk);  // 20 MB as fast as the socket takes it
    // A tenth of a second takes no more than the burst and its share.
    for (int i = 0; i < 10; ++i) {
        h.Poll();
        feed.Poll(h.now);
        Pause(5);
    }
    EXPECT_LE(h.server.FeedGameBytes(), limits.feedBurstBytes + limits.feedBytesPerSecond / 10 + chunk.size());
    // However long it goes on, the host keeps no more than its limit.
    for (int i = 0; i < 400 && h.server.FeedRefused().empty(); ++i) {
        h.Poll(0.5);
        feed.Poll(h.now);
        EXPECT_LE(h.server.FeedGameBytes(), limits.feedGameBytes);
        Pause(1);
    }
    EXPECT_NE(h.server.FeedRefused().find("larger"), std::string::npos) << h.server.FeedRefused();
    EXPECT_EQ(h.server.FeedGameBytes(), 0u);
}

TEST(WatchAttacks, AConnectionFloodLeavesRoomForARealWatcher) {
    Host h;
    std::vector<std::unique_ptr<net::TcpConnection>> flood;
    // Two flooders hold on to connections that never say a word.
    for (int round = 0; round < 20; ++round) {
        for (int i = 0; i < 20; ++i) {
            if (auto c = ConnectFrom("127.0.0.2", h.server.Port())) flood.push_back(std::move(c));
            if (auto c = ConnectFrom("127.0.0.3", h.server.Port())) flood.push_back(std::move(c));
        }
        h.Poll();
    }
    EXPECT_LE(h.server.PendingHellos(), 2 * watch::Limits{}.pendingPerAddress);
    Viewer viewer("127.0.0.4", h.server.Port());
    ASSERT_TRUE(viewer.conn);
    // The flood goes on while the watcher is let in.
    ASSERT_TRUE(PollUntil([&] {
        for (int i = 0; i < 20; ++i)
            if (auto c = ConnectFrom("127.0.0.2", h.server.Port())) flood.push_back(std::move(c));
        h.Poll();
        viewer.Poll();
        return viewer.Welcomed();
    }, 200));
    EXPECT_EQ(h.server.Watchers(), 1u);
}

TEST(WatchAttacks, OneAddressTakesNoMoreThanItsShareOfPlaces) {
    Host h;
    const watch::Limits limits;
    std::vector<std::unique_ptr<Viewer>> greedy;
    for (std::size_t i = 0; i <= limits.watchersPerAddress; ++i) {
        greedy.push_back(std::make_unique<Viewer>("127.0.0.5", h.server.Port()));
        ASSERT_TRUE(PollUntil([&] {
            h.Poll();
            greedy.back()->Poll();
            return greedy.back()->Welcomed() || greedy.back()->Full();
        }));
    }
    for (std::size_t i = 0; i < limits.watchersPerAddress; ++i) EXPECT_TRUE(greedy[i]->Welcomed()) << i;
    EXPECT_TRUE(greedy.back()->Full());
    Viewer other("127.0.0.6", h.server.Port());
    ASSERT_TRUE(PollUntil([&] {
        h.Poll();
        other.Poll();
        return other.Welcomed() || other.Full();
    }));
    EXPECT_TRUE(other.Welcomed());
}

// What sits in the host's kernel counts as not sent: a watcher that never
// reads is dropped once its own small buffer is full and the behind time
// has passed, not after the kernels have taken megabytes.
TEST(WatchAttacks, AWatcherThatNeverReadsIsDroppedWithinTheBehindTime) {
    watch::Limits limits;
    limits.behindSeconds = 1;
    Host h(limits);
    auto deaf = ConnectFrom("127.0.0.7", h.server.Port(), 4096);
    ASSERT_TRUE(deaf);
    deaf->Send(watch::kWatchHello);
    ASSERT_TRUE(PollUntil([&] { return h.Poll(), h.server.Watchers() == 1; }));
    const std::string tick = watch::Encode(Side::Host, Kind::Events, std::string(300, 't'));
    const auto start = std::chrono::steady_clock::now();
    const auto seconds = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    // About 30 KB a second: a fast game's stream, many times over.
    while (h.server.Watchers() == 1 && seconds() < 8) {
        h.server.Publish(tick);
        h.server.Poll(h.now = seconds());
        Pause(10);
    }
    EXPECT_EQ(h.server.Watchers(), 0u);
    EXPECT_LT(seconds(), limits.behindSeconds + 2.5);
}

}  // namespace
}  // namespace vx::test
