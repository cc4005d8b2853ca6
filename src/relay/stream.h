// One client's byte stream, whatever carries it: plain TCP, TLS, or a
// WebSocket over either (each message's payload is a piece of the stream,
// and what the relay sends goes out as binary messages). The relay above
// sees only bytes.
#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <functional>
#include <memory>
#include <string>

namespace vx::relay {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

class Stream {
public:
    using Done = std::function<void(const boost::system::error_code&, std::size_t)>;
    virtual ~Stream() = default;
    // The TLS and WebSocket handshakes (nothing for plain TCP).
    virtual void Start(std::function<void(const boost::system::error_code&)> done) = 0;
    virtual void ReadSome(char* into, std::size_t size, Done done) = 0;
    virtual void Write(const std::string& bytes, Done done) = 0;
    virtual void Close() = 0;
    // The peer's address as numeric text (an IPv4 address mapped into IPv6
    // as plain IPv4); "" when unknown.
    virtual std::string Address() const = 0;
};

enum class Carrier { Tcp, WebSocket };

// `tls` may be null (no certificate given): the stream is then plain.
std::unique_ptr<Stream> MakeStream(tcp::socket socket, Carrier carrier, asio::ssl::context* tls);

}  // namespace vx::relay
