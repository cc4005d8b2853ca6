// The game's own client to a relay under TLS: the same non-blocking sockets
// as in clear, a battle's bytes carried unchanged, and a relay it cannot
// trust refused in words, with nothing said to it in clear.
#include <gtest/gtest.h>

#include <random>

#include "platform/tls.h"
#include "relay/relay_dial.h"
#include "relay/relay_host.h"
#include "relay/relay_list.h"
#include "relay_fixture.h"

namespace vx::relay::test {
namespace {

// The trust setting is the program's; each test leaves it as it found it.
struct Trust {
    explicit Trust(const std::string& file) { net::SetTrustedCertificates(file); }
    ~Trust() { net::SetTrustedCertificates(""); }
};

TEST(RelayAddress, TlsIsAskedForByItsScheme) {
    struct Case {
        const char* text;
        bool ok, tls;
        const char* host;
        uint16_t port;
    };
    const Case cases[] = {
        {"relay.example.org:47900", true, false, "relay.example.org", 47900},
        {"tls://relay.example.org:443", true, true, "relay.example.org", 443},
        {"TLS://relay.example.org", true, true, "relay.example.org", kDefaultRelayPort},
        {"tls://[::1]:5000", true, true, "::1", 5000},
        {"tls://", false, true, "", 0},
        {"ws://relay.example.org:80", false, false, "", 0},
        {"https://relay.example.org", false, false, "", 0},
    };
    for (const Case& c : cases) {
        RelayTarget t;
        EXPECT_EQ(ParseRelayAddress(c.text, t), c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_EQ(t.tls, c.tls) << c.text;
        EXPECT_EQ(t.host, c.host) << c.text;
        EXPECT_EQ(t.port, c.port) << c.text;
    }
}

RoomInfo TestRoom() {
    RoomInfo room;
    room.version = "1.2.0";
    room.name = "tls test";
    return room;
}

// Polls until `done` or `seconds` pass, as a game loop does.
template <class F>
bool PollUntil(F done, double seconds = 20) {
    const auto start = Clock::now();
    while (!done()) {
        if (Seconds(start) > seconds) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

std::string RandomBytes(std::size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(gen());
    return s;
}

TEST(TlsRelayClient, CarriesEveryByteBothWaysUnchanged) {
    Certificate c;
    ASSERT_TRUE(c.made) << "openssl could not make a certificate";
    Relay relay(Limits{}, nullptr, {}, c.cert, c.key);
    Trust trust(c.cert);
    const std::string address = "tls://127.0.0.1:" + std::to_string(relay.port);

    RelayHost host;
    host.Start(address, TestRoom());
    ASSERT_TRUE(PollUntil([&] { host.Poll(); return !host.Code().empty() || !host.Failure().empty(); }));
    ASSERT_EQ(host.Failure(), "");
    Hello join;
    join.kind = Hello::Kind::Join;
    join.code = host.Code();
    Dialer joiner;
    joiner.StartRelay(address, FormatHello(join));
    std::unique_ptr<net::TcpConnection> a, b;
    ASSERT_TRUE(PollUntil([&] {
        host.Poll();
        if (!a) a = host.Take(CallKind::Battle);
        if (!b) b = joiner.Poll();
        return (a && b) || joiner.Failed();
    })) << joiner.Failure();
    ASSERT_TRUE(a && b) << joiner.Failure();

    // More than a socket takes at once and than one TLS record holds, both
    // ways at the same time: partial writes and buffered records lose nothing.
    const std::string toJoiner = RandomBytes(256 * 1024, 1), toHost = RandomBytes(256 * 1024, 2);
    a->Send(toJoiner);
    b->Send(toHost);
    std::string atJoiner, atHost;
    EXPECT_TRUE(PollUntil([&] {
        atJoiner += b->ReceiveUpTo(1000);  // a reader that takes a little at a time, as the battle's does
        atHost += a->Receive(1 << 20);
        return (atJoiner.size() >= toJoiner.size() && atHost.size() >= toHost.size()) || a->Broken() || b->Broken();
    })) << atJoiner.size() << " and " << atHost.size() << " bytes came";
    EXPECT_TRUE(atJoiner == toJoiner);
    EXPECT_TRUE(atHost == toHost);
    EXPECT_EQ(a->Failure() + b->Failure(), "");

    // One side goes: the other hears it as a close, not as a fault of TLS.
    a.reset();
    EXPECT_TRUE(PollUntil([&] { return b->Broken(); }, 5));
    EXPECT_EQ(b->Failure(), "connection closed by the other side");
}

TEST(TlsRelayClient, RefusesWhatItCannotTrustInWords) {
    Certificate good, other;
    ASSERT_TRUE(good.made && other.made) << "openssl could not make a certificate";
    Relay tlsRelay(Limits{}, nullptr, {}, good.cert, good.key), plainRelay;
    const std::string tlsAt = "127.0.0.1:" + std::to_string(tlsRelay.port);
    const std::string plainAt = "127.0.0.1:" + std::to_string(plainRelay.port);
    struct Case {
        std::string trust, address, words;
    };
    const Case cases[] = {
        {"", "tls://" + tlsAt, "its certificate cannot be trusted (self-signed certificate)"},
        {other.cert, "tls://" + tlsAt, "its certificate cannot be trusted (self-signed certificate)"},
        // The certificate names 127.0.0.1, not the name dialled.
        {good.cert, "tls://localhost:" + std::to_string(tlsRelay.port), "cannot be trusted (hostname mismatch)"},
        {good.dir.string() + "/none.pem", "tls://" + tlsAt, "cannot read " + good.dir.string() + "/none.pem"},
        {good.cert, "tls://" + plainAt, "it does not speak TLS"},
        {good.cert, tlsAt, "without answering (if it has a certificate, its address needs tls://)"},
    };
    for (const Case& c : cases) {
        Trust trust(c.trust);
        RelayHost host;
        host.Start(c.address, TestRoom());
        EXPECT_TRUE(PollUntil([&] { host.Poll(); return !host.Failure().empty() || !host.Code().empty(); }))
            << c.address;
        EXPECT_NE(host.Failure().find(c.words), std::string::npos) << c.address << ": " << host.Failure();
        EXPECT_EQ(host.Code(), "") << c.address;
        RelayList list;
        list.Start(c.address);
        EXPECT_TRUE(PollUntil([&] { return list.Poll() != RelayList::Status::Asking; })) << c.address;
        EXPECT_NE(list.Failure().find(c.words), std::string::npos) << c.address << ": " << list.Failure();
    }
    // Refused before its hello: neither relay heard of a room.
    EXPECT_EQ(tlsRelay.Ask([](Server& s) { return s.Rooms().Size(); }), 0u);
    EXPECT_EQ(plainRelay.Ask([](Server& s) { return s.Rooms().Size(); }), 0u);
}

}  // namespace
}  // namespace vx::relay::test
