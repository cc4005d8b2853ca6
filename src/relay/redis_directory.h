// A room directory shared by several relays, kept in Redis: each room's code
// names the relay that holds it and what the public list shows. Entries
// live for minutes unless their relay renews them, so a relay that dies
// leaves no codes behind for long.
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "relay/directory.h"
#include "relay/resp.h"

namespace vx::relay {

class RedisDirectory : public Directory {
public:
    // "redis://HOST:PORT"; null (and `why`) when it cannot be read.
    static std::unique_ptr<RedisDirectory> FromUrl(boost::asio::io_context& io, const std::string& url,
                                                   const Holder& self, std::string& why);
    RedisDirectory(boost::asio::io_context& io, boost::asio::ip::tcp::endpoint where, Holder self);
    ~RedisDirectory() override;
    void Stop();

    void Claim(const std::string& code, const RoomInfo& info, std::function<void(bool)> done) override;
    void Update(const std::string& code, const RoomInfo& info) override;
    void Release(const std::string& code) override;
    void Locate(const std::string& code, std::function<void(std::optional<Holder>)> done) override;
    void List(std::size_t most, std::function<void(RoomList)> done) override;

    // An entry as Redis keeps it, and back (the pure part, tested alone).
    static std::string Entry(const Holder& holder, const RoomInfo& info);
    static bool ReadEntry(const std::string& entry, Holder& holder, RoomInfo& info);

private:
    using Reply = std::function<void(std::optional<RespValue>)>;  // nothing: the directory failed
    void Command(std::vector<std::string> args, Reply done);
    void Connect();
    void Fail();
    void Write();
    void Read();
    void Watchdog();

    boost::asio::io_context& io_;
    boost::asio::ip::tcp::endpoint where_;
    Holder self_;
    std::unique_ptr<boost::asio::ip::tcp::socket> socket_;
    unsigned gen_ = 0;  // one a connection
    bool connected_ = false, connecting_ = false, writing_ = false, stopped_ = false;
    std::deque<std::string> out_;  // commands not yet written
    struct Waiting {
        Reply done;
        std::chrono::steady_clock::time_point since;
    };
    std::deque<Waiting> replies_;  // in the order the commands went
    std::string in_;
    char buf_[4096];
    boost::asio::steady_timer watchdog_;
};

}  // namespace vx::relay
