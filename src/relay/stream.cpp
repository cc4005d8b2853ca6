#include "relay/stream.h"

#include <boost/asio/ssl/stream.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

namespace vx::relay {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace http = beast::http;
using error_code = boost::system::error_code;

namespace {

std::string AddressOf(const tcp::socket& s) {
    error_code ec;
    const tcp::endpoint ep = s.remote_endpoint(ec);
    if (ec) return {};
    asio::ip::address a = ep.address();
    if (a.is_v6() && a.to_v6().is_v4_mapped()) a = asio::ip::make_address_v4(asio::ip::v4_mapped, a.to_v6());
    return a.to_string();
}

// TCP, plain or under TLS.
template <class S>
class ByteStream : public Stream {
public:
    static constexpr bool kTls = !std::is_same_v<S, tcp::socket>;
    template <class... Args>
    explicit ByteStream(Args&&... args) : s_(std::forward<Args>(args)...) {}
    void Start(std::function<void(const error_code&)> done) override {
        if constexpr (kTls)
            s_.async_handshake(asio::ssl::stream_base::server, std::move(done));
        else
            done(error_code());
    }
    // Asio reads at once only while the last read filled the buffer, and
    // otherwise waits on the socket's standing registration: a wait of our
    // own before each read cost two more system calls a message (re-arming
    // the socket in epoll, setting it non-blocking again), a tenth of a busy
    // relay's time.
    void ReadSome(char* into, std::size_t size, Done done) override {
        s_.async_read_some(asio::buffer(into, size), std::move(done));
    }
    void Write(const std::string& bytes, Done done) override {
        asio::async_write(s_, asio::buffer(bytes), std::move(done));
    }
    // No TLS goodbye: a peer that does not read would keep it waiting.
    void Close() override {
        error_code ec;
        auto& sock = beast::get_lowest_layer(s_);
        sock.shutdown(tcp::socket::shutdown_both, ec);
        sock.close(ec);
    }
    std::string Address() const override { return AddressOf(beast::get_lowest_layer(s_)); }

private:
    S s_;
};

template <class Next>
class WsStream : public Stream {
public:
    template <class... Args>
    explicit WsStream(Args&&... args) : ws_(std::forward<Args>(args)...) {
        ws_.binary(true);
        ws_.auto_fragment(false);
        // A browser's message is a piece of a battle, never large.
        ws_.read_message_max(64 * 1024);
        ws_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
    }
    void Start(std::function<void(const error_code&)> done) override {
        if constexpr (std::is_same_v<Next, tcp::socket>) {
            Upgrade(std::move(done));
        } else {
            ws_.next_layer().async_handshake(asio::ssl::stream_base::server,
                                             [this, done = std::move(done)](const error_code& ec) {
                                                 if (ec) return done(ec);
                                                 Upgrade(std::move(done));
                                             });
        }
    }
    void ReadSome(char* into, std::size_t size, Done done) override {
        ws_.async_read_some(asio::buffer(into, size), std::move(done));
    }
    void Write(const std::string& bytes, Done done) override { ws_.async_write(asio::buffer(bytes), std::move(done)); }
    void Close() override {
        error_code ec;
        auto& sock = beast::get_lowest_layer(ws_);
        sock.shutdown(tcp::socket::shutdown_both, ec);
        sock.close(ec);
    }
    std::string Address() const override { return AddressOf(beast::get_lowest_layer(ws_)); }

private:
    // The upgrade request is read first, to see the subprotocols it offers:
    // a browser's page (emscripten's sockets) asks for "binary", and a
    // browser drops a connection whose answer does not name the one it
    // asked for. A client that asks for none gets none.
    void Upgrade(std::function<void(const error_code&)> done) {
        request_.header_limit(kMostRequest);
        http::async_read(ws_.next_layer(), requestBytes_, request_,
                         [this, done = std::move(done)](const error_code& ec, std::size_t) {
                             if (ec) return done(ec);
                             const auto& req = request_.get();
                             if (OffersBinary(req[http::field::sec_websocket_protocol]))
                                 ws_.set_option(websocket::stream_base::decorator([](websocket::response_type& res) {
                                     res.set(http::field::sec_websocket_protocol, "binary");
                                 }));
                             ws_.async_accept(req, std::move(done));
                         });
    }
    static bool OffersBinary(beast::string_view offered) {
        while (!offered.empty()) {
            const std::size_t comma = offered.find(',');
            beast::string_view one = offered.substr(0, comma);
            while (!one.empty() && one.front() == ' ') one.remove_prefix(1);
            while (!one.empty() && one.back() == ' ') one.remove_suffix(1);
            if (one == "binary") return true;
            if (comma == beast::string_view::npos) break;
            offered.remove_prefix(comma + 1);
        }
        return false;
    }

    // An upgrade request is a few hundred bytes; a client that sends more
    // is not a browser.
    static constexpr std::uint32_t kMostRequest = 8 * 1024;
    websocket::stream<Next> ws_;
    beast::flat_buffer requestBytes_{kMostRequest};
    http::request_parser<http::empty_body> request_;
};

}  // namespace

std::unique_ptr<Stream> MakeStream(tcp::socket socket, Carrier carrier, asio::ssl::context* tls) {
    if (carrier == Carrier::Tcp) {
        if (tls) return std::make_unique<ByteStream<asio::ssl::stream<tcp::socket>>>(std::move(socket), *tls);
        return std::make_unique<ByteStream<tcp::socket>>(std::move(socket));
    }
    if (tls) return std::make_unique<WsStream<asio::ssl::stream<tcp::socket>>>(std::move(socket), *tls);
    return std::make_unique<WsStream<tcp::socket>>(std::move(socket));
}

}  // namespace vx::relay
