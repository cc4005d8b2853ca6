// Watching a battle over the network: the host's server on the watch port
// beside the battle port, the joiner's feed of its own side to the host, and
// a watcher's connection. Nothing here ever waits, and nothing a watcher
// does reaches the game: the host only queues bytes and drops whoever falls
// behind. PROTOCOL.md describes the port, the hellos and the records.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/protocol.h"
#include "battle/watch_stream.h"
#include "platform/socket.h"
#include "relay/relay_dial.h"

namespace vx::watch {

// The watch port is the battle port plus this.
inline constexpr int kWatchPortOffset = 100;
inline constexpr const char* kWatchHello = "VENDRIX-WATCH-01\n";  // watcher -> host
// joiner -> host: this text, the feed key said over the battle connection, a line feed.
inline constexpr const char* kFeedHello = "VENDRIX-FEED-02 ";
inline constexpr const char* kWelcome = "VENDRIX-WATCHING-01\n";  // host -> watcher
inline constexpr const char* kFull = "VENDRIX-WATCH-FULL\n";      // host -> watcher, then closed

int WatchPortFor(int battlePort);

// The feed is bound to the battle: the joiner draws a key, says it over the
// battle connection (a message that a peer which does not watch ignores, as
// it ignores every unknown one) and sends it in its feed hello; the host
// takes a feed only with the key its battle peer said.
std::string NewFeedKey();  // from the system's random source
// The battle message that says `key` (followed by the ";" of every message).
std::string FeedKeyMessage(const std::string& key);
// Takes every feed key message out of received battle text, so the rules
// never see them; the last key found goes into `key`.
void TakeFeedKeys(std::string& text, std::string& key);
// The feed hello with `key`.
std::string FeedHello(const std::string& key);

struct Limits {
    std::size_t maxWatchers = 16;
    std::size_t watchersPerAddress = 4;  // places one address may take
    std::size_t maxPending = 64;         // connections awaited for their hello
    std::size_t pendingPerAddress = 8;   // of those, from one address
    double helloSeconds = 5;            // a connection has this long to say its hello
    std::size_t helloBytes = 64;        // the hello line, its newline included, within this
    std::size_t chatterBytes = 4096;    // what a watcher may send after its hello, all told
    double behindSeconds = 5;           // a watcher further behind is dropped
    std::size_t bufferBytes = 8u << 20;  // a watcher's unsent bytes beyond this: dropped
    // What a feed may send: far more than a real game makes (a few hundred
    // bytes a second, a head of a few kilobytes), read at this pace; the rest
    // waits in the joiner's kernel.
    std::size_t feedBytesPerSecond = 64 * 1024;
    std::size_t feedBurstBytes = 512 * 1024;
    // The joiner's game kept for late watchers: six hours of real play take
    // about a megabyte. A game that grows past this is not shown.
    std::size_t feedGameBytes = 4u << 20;
};

// Judges each record of the joiner's feed by what the host knows of its
// battle: "" shows it, else why the joiner's current game is not shown.
using FeedJudge = std::function<std::string(const Record&, double now)>;

// The host's side: serves its own stream and the joiner's to every watcher.
class WatchServer {
public:
    explicit WatchServer(Limits limits = {}) : limits_(limits) {}
    std::string Open(uint16_t port);  // "" or why not
    void Close();
    bool IsOpen() const { return listener_.IsOpen(); }
    uint16_t Port() const { return listener_.Port(); }
    // Only a feed from this address with this key is taken: the battle
    // peer's, once it has said its key (until then a feed hello waits).
    void AllowFeedFrom(const std::string& address, const std::string& key) {
        feedAddress_ = address;
        feedKey_ = key;
    }
    void JudgeFeedBy(FeedJudge judge) { judge_ = std::move(judge); }
    // This host's own records (whole records, from a StreamWriter).
    void Publish(std::string_view records);
    // A connection that came another way (through a relay), heard as one
    // accepted on the watch port from `address`.
    void Adopt(std::unique_ptr<net::TcpConnection> conn, const std::string& address, double now);
    // Every pass: new connections, hellos, the joiner's feed, sending, dropping.
    void Poll(double now);
    // The battle is over: every watcher is told (`why` goes with the news:
    // "host" the host ended it, "joiner" the joiner left), and the sockets
    // are closed.
    void End(const std::string& why = {});
    std::size_t Watchers() const { return watchers_.size(); }
    std::size_t PendingHellos() const { return pending_.size(); }
    bool HasFeed() const { return feed_ != nullptr; }
    // Why the joiner's feed or its last game was refused ("" when it was not).
    const std::string& FeedRefused() const { return feedRefused_; }
    // What the host holds of the joiner's current game.
    std::size_t FeedGameBytes() const { return games_[1].size(); }

private:
    struct Pending {
        std::unique_ptr<net::TcpConnection> conn;
        double since = 0;
        std::string got;
        std::string address;
    };
    struct Watcher {
        std::unique_ptr<net::TcpConnection> conn;
        std::string address;
        uint64_t queued = 0;  // bytes handed to the connection so far
        std::deque<std::pair<uint64_t, double>> marks;  // (queued up to, when)
        std::size_t heard = 0;
    };
    void Accept(double now);
    void MakeRoomFor(const std::string& address);
    void Hellos(double now);
    bool FeedHelloFits(const Pending& p, const std::string& line) const;
    void ReadFeed(bool all);
    bool TakeFeed(std::string_view bytes);
    void RefuseFeedGame(const std::string& why);
    void DropFeed(const std::string& why);
    void Relay(const Record& r);
    void Queue(Watcher& w, std::string_view bytes);
    void Admit(std::unique_ptr<net::TcpConnection> conn, const std::string& address, double now);
    bool Keep(Watcher& w, double now);

    Limits limits_;
    net::TcpListener listener_;
    std::vector<Pending> pending_;
    std::vector<Watcher> watchers_;
    std::unique_ptr<net::TcpConnection> feed_;
    std::string feedAddress_, feedKey_;
    bool feedTaken_ = false;  // one feed a battle
    FeedJudge judge_;
    std::string feedRefused_;
    bool feedGameRefused_ = false;  // the joiner's current game is not shown
    double feedAllowance_ = 0, feedLastRead_ = 0;
    RecordReader hostReader_, feedReader_;
    std::string names_[2], games_[2];  // per side: its name, its game so far
    double now_ = 0;
};

// The joiner's side: its own records to the host, queued until connected.
class WatchFeed {
public:
    // The host may open its watch port a moment after the battle starts:
    // a refused connection is tried again for a few seconds.
    void Start(const std::string& host, uint16_t port, const std::string& key, std::size_t bufferBytes = 8u << 20);
    // The same through a relay, with the joiner's feed token from its pairing.
    void StartRelay(const std::string& relay, const std::string& code, const std::string& token,
                    const std::string& key, std::size_t bufferBytes = 8u << 20);
    void Publish(std::string_view records);
    void Poll(double now);
    bool Connected() const { return conn_ != nullptr; }
    // The host does not serve watchers, or the feed fell too far behind: the
    // battle goes on without it.
    bool GaveUp() const { return gaveUp_; }

private:
    void GiveUp();
    relay::Dialer connector_;
    std::unique_ptr<net::TcpConnection> conn_;
    std::string waiting_;
    std::size_t bufferBytes_ = 0;
    bool gaveUp_ = false;
    std::string host_, key_, relayHello_;
    uint16_t port_ = 0;
    double firstTry_ = -1, nextTry_ = 0;
};

// A watcher's connection to a host.
class WatchClient {
public:
    enum class Status { Connecting, Watching, Ended, Failed };
    void Start(const std::string& host, uint16_t port);
    // The battle with invite code `code`, through the relay at `relay`.
    void StartRelay(const std::string& relay, const std::string& code);
    // Advances; the records that arrived are appended to `out`.
    Status Poll(std::vector<Record>& out);
    const std::string& Failure() const { return failure_; }
    // Once ended: what the host said of the end ("host", "joiner"), "" when
    // it said nothing, and whether it left without a word.
    const std::string& EndedBy() const { return endedBy_; }
    bool HostWent() const { return hostWent_; }

private:
    Status Fail(const std::string& why);
    std::string endedBy_;
    bool hostWent_ = false;
    relay::Dialer connector_;
    std::unique_ptr<net::TcpConnection> conn_;
    Status status_ = Status::Failed;
    std::string line_;
    RecordReader reader_;
    std::string failure_;
};

}  // namespace vx::watch
