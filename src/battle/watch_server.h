// Watching a battle over the network: the host's server on the watch port
// beside the battle port, the joiner's feed of its own side to the host, and
// a watcher's connection. Nothing here ever waits, and nothing a watcher
// does reaches the game: the host only queues bytes and drops whoever falls
// behind. PROTOCOL.md describes the port, the hellos and the records.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "battle/watch_stream.h"
#include "platform/socket.h"

namespace vx::watch {

// The watch port is the battle port plus this.
inline constexpr int kWatchPortOffset = 100;
inline constexpr const char* kWatchHello = "VENDRIX-WATCH-01\n";  // watcher -> host
inline constexpr const char* kFeedHello = "VENDRIX-FEED-01\n";    // joiner -> host
inline constexpr const char* kWelcome = "VENDRIX-WATCHING-01\n";  // host -> watcher
inline constexpr const char* kFull = "VENDRIX-WATCH-FULL\n";      // host -> watcher, then closed

int WatchPortFor(int battlePort);

struct Limits {
    std::size_t maxWatchers = 16;
    double helloSeconds = 5;            // a connection has this long to say its hello
    std::size_t helloBytes = 64;        // the hello line, its newline included, within this
    std::size_t chatterBytes = 4096;    // what a watcher may send after its hello, all told
    double behindSeconds = 5;           // a watcher further behind is dropped
    std::size_t bufferBytes = 8u << 20;  // a watcher's unsent bytes beyond this: dropped
};

// The host's side: serves its own stream and the joiner's to every watcher.
class WatchServer {
public:
    explicit WatchServer(Limits limits = {}) : limits_(limits) {}
    std::string Open(uint16_t port);  // "" or why not
    void Close();
    bool IsOpen() const { return listener_.IsOpen(); }
    uint16_t Port() const { return listener_.Port(); }
    // Only a feed from this address is taken: the battle peer's.
    void AllowFeedFrom(const std::string& address) { feedAddress_ = address; }
    // This host's own records (whole records, from a StreamWriter).
    void Publish(std::string_view records);
    // Every pass: new connections, hellos, the joiner's feed, sending, dropping.
    void Poll(double now);
    // The battle is over: every watcher is told, and the sockets are closed.
    void End();
    std::size_t Watchers() const { return watchers_.size(); }
    bool HasFeed() const { return feed_ != nullptr; }

private:
    struct Pending {
        std::unique_ptr<net::TcpConnection> conn;
        double since = 0;
        std::string got;
    };
    struct Watcher {
        std::unique_ptr<net::TcpConnection> conn;
        uint64_t queued = 0;  // bytes handed to the connection so far
        std::deque<std::pair<uint64_t, double>> marks;  // (queued up to, when)
        std::size_t heard = 0;
    };
    void Accept(double now);
    void Hellos(double now);
    void ReadFeed();
    bool TakeFeed(std::string_view bytes);
    void DropFeed();
    void Relay(const Record& r);
    void Queue(Watcher& w, std::string_view bytes);
    void Admit(std::unique_ptr<net::TcpConnection> conn, double now);
    bool Keep(Watcher& w, double now);

    Limits limits_;
    net::TcpListener listener_;
    std::vector<Pending> pending_;
    std::vector<Watcher> watchers_;
    std::unique_ptr<net::TcpConnection> feed_;
    std::string feedAddress_;
    bool feedTaken_ = false;  // one feed a battle
    RecordReader hostReader_, feedReader_;
    std::string names_[2], games_[2];  // per side: its name, its game so far
    double now_ = 0;
};

// The joiner's side: its own records to the host, queued until connected.
class WatchFeed {
public:
    // The host may open its watch port a moment after the battle starts:
    // a refused connection is tried again for a few seconds.
    void Start(const std::string& host, uint16_t port, std::size_t bufferBytes = 8u << 20);
    void Publish(std::string_view records);
    void Poll(double now);
    bool Connected() const { return conn_ != nullptr; }
    // The host does not serve watchers, or the feed fell too far behind: the
    // battle goes on without it.
    bool GaveUp() const { return gaveUp_; }

private:
    void GiveUp();
    net::TcpConnector connector_;
    std::unique_ptr<net::TcpConnection> conn_;
    std::string waiting_;
    std::size_t bufferBytes_ = 0;
    bool gaveUp_ = false;
    std::string host_;
    uint16_t port_ = 0;
    double firstTry_ = -1, nextTry_ = 0;
};

// A watcher's connection to a host.
class WatchClient {
public:
    enum class Status { Connecting, Watching, Ended, Failed };
    void Start(const std::string& host, uint16_t port);
    // Advances; the records that arrived are appended to `out`.
    Status Poll(std::vector<Record>& out);
    const std::string& Failure() const { return failure_; }

private:
    Status Fail(const std::string& why);
    net::TcpConnector connector_;
    std::unique_ptr<net::TcpConnection> conn_;
    Status status_ = Status::Failed;
    std::string line_;
    RecordReader reader_;
    std::string failure_;
};

}  // namespace vx::watch
