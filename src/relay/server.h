// The relay: listens on its ports, reads hellos, keeps the rooms and pairs
// their members, and drops whoever breaks the limits. One thread, one
// io_context: everything runs on it.
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "relay/conn.h"
#include "relay/directory.h"
#include "relay/limits.h"
#include "relay/rooms.h"

namespace vx::relay {

struct ServerConfig {
    std::vector<tcp::endpoint> tcpListen, wsListen;
    std::string certFile, keyFile;  // both or neither
    Holder self;                    // what other relays send callers to
    Limits limits;
};

class Server : public ConnEvents {
public:
    Server(asio::io_context& io, ServerConfig config, Directory* directory = nullptr);
    ~Server() override;
    // Opens the listeners: "" or why not.
    std::string Open();
    // Stops listening and closes every connection.
    void Stop();
    // The ports the listeners got (port 0 asks for any free one).
    std::vector<uint16_t> TcpPorts() const;
    std::vector<uint16_t> WsPorts() const;
    std::size_t Connections() const { return conns_.size(); }
    const RoomBook& Rooms() const { return book_; }

    // ConnEvents
    void OnLine(Conn& c, std::string line) override;
    void OnClosed(Conn& c) override;
    double Now() const override;

private:
    struct Listener {
        std::unique_ptr<tcp::acceptor> acceptor;
        Carrier carrier;
    };
    void Accept(Listener& l);
    void OnHello(Conn& c, const Hello& h);
    void OpenRoom(Conn& c);
    void Attempt(Conn& c);
    void TryCode(Conn& c);
    void Refused(Conn& c, const std::string& why);
    void Answer(Conn& c);
    void List(Conn& c);
    void CloseRoom(const RoomBook::Closed& closed, bool expired);
    void Sweep();
    std::shared_ptr<Conn> Get(ConnId id) const;

    asio::io_context& io_;
    ServerConfig config_;
    Directory* directory_;
    std::unique_ptr<asio::ssl::context> tls_;
    std::vector<Listener> listeners_;
    asio::steady_timer sweep_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::map<ConnId, std::shared_ptr<Conn>> conns_;
    ConnId nextId_ = 1;
    AddressCount perAddress_;
    AttemptLimiter attempts_;
    RoomBook book_;
    double lastMinute_ = 0;
    double lastRound_ = -1;   // the rooms' time-outs, once a sweep round
    ConnId sweepFrom_ = 0;    // where the next slice of the sweep begins
    double lastTurnedAwayLog_ = -10;
    std::size_t turnedAway_ = 0;  // connections over a limit since the last log line
    bool stopped_ = false;
};

// One line on standard error. Addresses and rooms, never what anyone sent.
void Log(const std::string& text);

}  // namespace vx::relay
