// Discovery over the loopback interface only, on a port of the test's own.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "battle/discovery_fixture.h"

namespace vx::discovery {
namespace {

using test::FreeUdpPort;
const net::InterfaceFilter& kLoopback = test::kLoopbackOnly;
Announcement Waiting() { return test::WaitingHost(); }

void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(5)); }

// A bare UDP socket on loopback that speaks to the announcer by hand.
struct RawPeer {
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
    sockaddr_in to{};
    explicit RawPeer(uint16_t port) {
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    }
    ~RawPeer() { ::close(fd); }
    void Send(const std::string& bytes) {
        ::sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    }
    // Every datagram that has come back.
    std::vector<std::string> Replies() {
        std::vector<std::string> got;
        char buf[512];
        for (ssize_t n; (n = ::recv(fd, buf, sizeof buf, 0)) >= 0;) got.emplace_back(buf, std::size_t(n));
        return got;
    }
};

TEST(DiscoveryNet, AFinderHearsAWaitingGameAndForgetsItWhenItFallsSilent) {
    const uint16_t port = FreeUdpPort();
    GameAnnouncer announcer(port, kLoopback);
    GameFinder finder(port, kLoopback);
    // The announcer's first word goes out before the finder listens, and its
    // clock then stands still: what is heard is the answer to the query.
    announcer.Poll(0, Waiting());
    ASSERT_TRUE(announcer.Open()) << announcer.Error();
    ASSERT_EQ(finder.Start(0), "");
    for (int i = 0; i < 200 && finder.Games().empty(); ++i) {
        announcer.Poll(0.1, Waiting());
        finder.Poll(0.1);
        Pause();
    }
    ASSERT_EQ(finder.Games().size(), 1u);
    const HeardGame& g = finder.Games()[0];
    Announcement expected = Waiting();
    expected.instance = announcer.Instance();
    EXPECT_EQ(g.game, expected);
    EXPECT_EQ(g.addresses, std::vector<std::string>{"127.0.0.1"});

    // The host stops: its port closes, and a few seconds later the game is gone.
    announcer.Poll(0.2, std::nullopt);
    EXPECT_FALSE(announcer.Open());
    finder.Poll(0.1 + kSilentSeconds / 2);
    EXPECT_EQ(finder.Games().size(), 1u);
    finder.Poll(0.2 + kSilentSeconds);
    EXPECT_TRUE(finder.Games().empty());
}

TEST(DiscoveryNet, AFinderWithoutQueriesHearsTheAnnouncementsAndTheirChanges) {
    const uint16_t port = FreeUdpPort();
    GameAnnouncer announcer(port, kLoopback);
    GameFinder finder(port, kLoopback);
    ASSERT_EQ(finder.Start(0), "");  // its query goes out before the announcer listens
    Announcement playing = Waiting();
    playing.state = GameState::Playing;
    double t = 0;
    for (int i = 0; i < 200 && (finder.Games().empty() || finder.Games()[0].game.state != GameState::Playing); ++i) {
        t += 0.01;
        announcer.Poll(t, i < 50 ? Waiting() : playing);
        finder.Poll(1.0);  // never time to ask again
        Pause();
    }
    ASSERT_EQ(finder.Games().size(), 1u);
    EXPECT_EQ(finder.Games()[0].game.state, GameState::Playing);
}

TEST(DiscoveryNet, OnlyAWellFormedQueryIsAnsweredAndOnlyAFewASecond) {
    const uint16_t port = FreeUdpPort();
    GameAnnouncer announcer(port, kLoopback);
    announcer.Poll(0, Waiting());
    ASSERT_TRUE(announcer.Open()) << announcer.Error();
    RawPeer peer(port);
    auto answersTo = [&](const std::vector<std::string>& packets, double now) {
        for (const std::string& p : packets) peer.Send(p);
        std::vector<std::string> got;
        for (int i = 0; i < 20; ++i) {
            announcer.Poll(now, Waiting());
            Pause();
            for (std::string& r : peer.Replies()) got.push_back(std::move(r));
        }
        return got;
    };
    const std::string q = EncodeQuery();
    const auto rubbish = answersTo({"", "VXD", std::string("VXD\x02Q"), q + "x", q + std::string(kMaxPacket, 'x'),
                                    EncodeAnnouncement(Waiting()), std::string(4000, 'Q')},
                                   0.1);
    EXPECT_TRUE(rubbish.empty());

    const auto answers = answersTo(std::vector<std::string>(10, q), 0.2);
    ASSERT_EQ(answers.size(), std::size_t(AnswerLimit::kPerSender));
    const auto a = DecodeAnnouncement(answers[0]);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->instance, announcer.Instance());
    EXPECT_EQ(answersTo({q}, 1.5).size(), 1u) << "answered again a second later";
}

}  // namespace
}  // namespace vx::discovery
