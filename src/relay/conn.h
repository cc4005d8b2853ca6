// One connection to the relay: reads its lines until it is paired, then
// carries its bytes to its partner, never faster than the partner takes
// them. The relay server decides what the lines mean.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "relay/hello.h"
#include "relay/limits.h"
#include "relay/rooms.h"
#include "relay/stream.h"

namespace vx::relay {

class Conn;

// What a connection tells the server.
class ConnEvents {
public:
    virtual ~ConnEvents() = default;
    virtual void OnLine(Conn& c, std::string line) = 0;  // a line before pairing
    virtual void OnClosed(Conn& c) = 0;
    virtual double Now() const = 0;
};

class Conn : public std::enable_shared_from_this<Conn> {
public:
    enum class Phase {
        Starting,  // TLS or WebSocket handshake
        Hello,     // waiting for its first line
        Delayed,   // a code attempt held back by the guessing limit
        Host,      // a host's room connection
        Calling,   // waiting for the host to answer
        Piped,     // paired: bytes pass
        Closed,
    };

    Conn(ConnId id, std::unique_ptr<Stream> stream, ConnEvents& events, const Limits& limits);
    void Start();
    // Queues bytes for the client; `then` runs once they are written.
    void Send(std::string bytes, std::function<void()> then = {});
    // The same for a partner's bytes, copied.
    void Forward(const char* bytes, std::size_t n, std::function<void()> then);
    // Sends the line, then closes.
    void Refuse(const std::string& line);
    void Close();
    // Pairs two connections: what either sent while waiting goes first.
    static void Pipe(const std::shared_ptr<Conn>& a, const std::shared_ptr<Conn>& b);
    // Called now and then: the hello's time, a stalled write, a paused read.
    void Sweep(double now);

    ConnId id;
    std::string address;
    Carrier carrier = Carrier::Tcp;
    Phase phase = Phase::Starting;
    Hello hello;        // once read
    std::string room;   // the room it belongs to ("" none)
    double resumeAt = 0;  // Delayed: when its attempt is looked at again

private:
    void Read();
    void OnRead(std::size_t n);
    void WriteNext();
    void ReadPiped();

    std::unique_ptr<Stream> stream_;
    ConnEvents& events_;
    const Limits& limits_;
    RateBucket bucket_;
    double helloBy_ = 0;
    double writingSince_ = -1;
    double pausedUntil_ = -1;  // the byte rate's pause; -1 not paused
    bool reading_ = false;
    bool closeAfterWrite_ = false;
    std::string in_;  // lines not yet taken, or bytes sent before pairing
    std::deque<std::pair<std::string, std::function<void()>>> out_;
    std::string spare_;  // a written string's room, for the next forwarded bytes
    bool writing_ = false;
    std::weak_ptr<Conn> partner_;
    std::unique_ptr<char[]> buf_;
    static constexpr std::size_t kBufSize = 4096;
};

}  // namespace vx::relay
