// The same room over every carrier the relay speaks: TLS for games that
// want it, WebSocket (plain and over TLS) for browsers, mixed in one battle.
#include <gtest/gtest.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include "relay_fixture.h"

namespace vx::relay::test {
namespace {

namespace ssl = asio::ssl;
namespace beast = boost::beast;
namespace websocket = beast::websocket;

// A blocking client over any carrier, checking the relay's certificate
// against the one the test made.
class AnyClient {
public:
    enum class Kind { Tls, Ws, Wss };
    AnyClient(Kind kind, uint16_t port, const std::string& cert) : kind_(kind), ctx_(ssl::context::tls_client) {
        const tcp::endpoint ep(asio::ip::make_address("127.0.0.1"), port);
        if (!cert.empty()) {
            ctx_.load_verify_file(cert);
            ctx_.set_verify_mode(ssl::verify_peer);
        }
        switch (kind) {
        case Kind::Tls:
            tls_ = std::make_unique<ssl::stream<tcp::socket>>(io_, ctx_);
            tls_->next_layer().connect(ep);
            tls_->set_verify_callback(ssl::host_name_verification("127.0.0.1"));
            tls_->handshake(ssl::stream_base::client);
            break;
        case Kind::Ws:
            ws_ = std::make_unique<websocket::stream<tcp::socket>>(io_);
            ws_->next_layer().connect(ep);
            ws_->handshake("127.0.0.1", "/");
            ws_->binary(true);
            break;
        case Kind::Wss:
            wss_ = std::make_unique<websocket::stream<ssl::stream<tcp::socket>>>(io_, ctx_);
            beast::get_lowest_layer(*wss_).connect(ep);
            wss_->next_layer().set_verify_callback(ssl::host_name_verification("127.0.0.1"));
            wss_->next_layer().handshake(ssl::stream_base::client);
            wss_->handshake("127.0.0.1", "/");
            wss_->binary(true);
            break;
        }
    }
    void Send(const std::string& bytes) {
        if (tls_) asio::write(*tls_, asio::buffer(bytes));
        if (ws_) ws_->write(asio::buffer(bytes));
        if (wss_) wss_->write(asio::buffer(bytes));
    }
    // Reads until `n` bytes have come (a WebSocket message may hold several lines).
    std::string Exactly(std::size_t n) {
        while (in_.size() < n) {
            char buf[4096];
            std::size_t got = 0;
            if (tls_) got = tls_->read_some(asio::buffer(buf));
            if (ws_) got = ws_->read_some(asio::buffer(buf));
            if (wss_) got = wss_->read_some(asio::buffer(buf));
            in_.append(buf, got);
        }
        std::string out = in_.substr(0, n);
        in_.erase(0, n);
        return out;
    }
    std::string Line() {
        std::string l;
        for (std::string c; (c = Exactly(1)) != "\n";) l += c;
        return l;
    }

private:
    Kind kind_;
    asio::io_context io_;
    ssl::context ctx_;
    std::unique_ptr<ssl::stream<tcp::socket>> tls_;
    std::unique_ptr<websocket::stream<tcp::socket>> ws_;
    std::unique_ptr<websocket::stream<ssl::stream<tcp::socket>>> wss_;
    std::string in_;
};

// Host (room and answer) on one carrier, joiner on another: the battle's bytes pass.
void PlayThrough(AnyClient::Kind host, AnyClient::Kind join, uint16_t hostPort, uint16_t joinPort,
                 const std::string& cert) {
    AnyClient control(host, hostPort, cert);
    control.Send("VENDRIX-RELAY-01 HOST private a 1.1.0 tls room\n");
    const std::string room = control.Line();
    ASSERT_EQ(room.rfind("ROOM ", 0), 0u) << room;
    const std::string code = room.substr(5, 8), key = room.substr(14);
    AnyClient joiner(join, joinPort, cert);
    joiner.Send("VENDRIX-RELAY-01 JOIN " + code + "\n");
    const std::string call = control.Line();
    ASSERT_EQ(call, "CALL 1 battle");
    AnyClient answer(host, hostPort, cert);
    answer.Send("VENDRIX-RELAY-01 ANSWER " + code + " " + key + " 1\n");
    EXPECT_EQ(answer.Line(), "PAIRED");
    EXPECT_EQ(joiner.Line().substr(0, 7), "PAIRED ");
    answer.Send("VENDRIX-HOST-01");
    EXPECT_EQ(joiner.Exactly(15), "VENDRIX-HOST-01");
    joiner.Send("VENDRIX-JOIN-01");
    EXPECT_EQ(answer.Exactly(15), "VENDRIX-JOIN-01");
}

TEST(RelayCarriers, TlsAndSecureWebSocketCarryOneBattle) {
    Certificate c;
    ASSERT_TRUE(c.made) << "openssl could not make a certificate";
    Relay relay(Limits{}, nullptr, {}, c.cert, c.key);
    PlayThrough(AnyClient::Kind::Tls, AnyClient::Kind::Wss, relay.port, relay.wsPort, c.cert);
    PlayThrough(AnyClient::Kind::Wss, AnyClient::Kind::Tls, relay.wsPort, relay.port, c.cert);
    // Plain words on a TLS port are no hello: the connection goes, the relay stays.
    Client plain(relay.port);
    plain.Send("VENDRIX-RELAY-01 LIST\n");
    EXPECT_TRUE(plain.ClosedWithin(6));
    PlayThrough(AnyClient::Kind::Tls, AnyClient::Kind::Tls, relay.port, relay.port, c.cert);
}

TEST(RelayCarriers, ABrowsersWebSocketMeetsADesktopsTcp) {
    Relay relay;
    AnyClient control(AnyClient::Kind::Ws, relay.wsPort, "");
    control.Send("VENDRIX-RELAY-01 HOST private a 1.1.0 browser\n");
    const std::string room = control.Line();
    ASSERT_EQ(room.rfind("ROOM ", 0), 0u);
    Room desktop(relay.port);  // a desktop host too, for the other way round
    ASSERT_TRUE(desktop.Open());
    // A browser joins the desktop's room.
    AnyClient joiner(AnyClient::Kind::Ws, relay.wsPort, "");
    joiner.Send("VENDRIX-RELAY-01 JOIN " + desktop.code + "\n");
    std::unique_ptr<Client> answer;
    ASSERT_EQ(desktop.AnswerCall(answer, relay.port), "");
    EXPECT_EQ(joiner.Line().substr(0, 7), "PAIRED ");
    answer->Send("VENDRIX-HOST-01");
    EXPECT_EQ(joiner.Exactly(15), "VENDRIX-HOST-01");
    joiner.Send("VENDRIX-JOIN-01");
    EXPECT_EQ(answer->Exactly(15), "VENDRIX-JOIN-01");
}

// A browser's page asks for the "binary" subprotocol and drops a connection
// whose answer does not name it; a client that asks for none must get none.
TEST(RelayCarriers, TheWebSocketAnswerNamesTheSubprotocolOffered) {
    Relay relay;
    const struct {
        const char* offered;
        const char* answered;
    } cases[] = {{"binary", "binary"}, {"base64, binary", "binary"}, {nullptr, ""}, {"base64", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offered ? c.offered : "(none)");
        asio::io_context io;
        websocket::stream<tcp::socket> ws(io);
        ws.next_layer().connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), relay.wsPort));
        if (c.offered)
            ws.set_option(websocket::stream_base::decorator([&c](websocket::request_type& req) {
                req.set(beast::http::field::sec_websocket_protocol, c.offered);
            }));
        websocket::response_type res;
        ws.handshake(res, "127.0.0.1", "/");
        EXPECT_EQ(std::string(res[beast::http::field::sec_websocket_protocol]), c.answered);
        // The stream behind the answer is the relay's as ever.
        ws.binary(true);
        ws.write(asio::buffer(std::string("VENDRIX-RELAY-01 LIST\n")));
        beast::flat_buffer got;
        ws.read(got);
        EXPECT_EQ(beast::buffers_to_string(got.data()).substr(0, 3), "END");
    }
}

}  // namespace
}  // namespace vx::relay::test
