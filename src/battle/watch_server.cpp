#include "battle/watch_server.h"

#include <algorithm>
#include <cstring>

namespace vx::watch {

namespace {

// What one poll reads of the joiner's feed: a few records' worth, the rest
// waits in the kernel, so a feed that floods costs the host little time.
constexpr std::size_t kFeedReadBytes = 512 * 1024;
constexpr std::size_t kMaxPending = 16;
// No game's replay is larger (REPLAY.md): a feed whose game grows past it
// is not a game, and the host does not keep it.
constexpr std::size_t kMaxGameBytes = 64u << 20;

int SideIndex(Side s) { return s == Side::Host ? 0 : 1; }

}  // namespace

int WatchPortFor(int battlePort) { return battlePort + kWatchPortOffset; }

std::string WatchServer::Open(uint16_t port) {
    Close();
    return listener_.Open(port);
}

void WatchServer::Close() {
    listener_.Close();
    pending_.clear();
    watchers_.clear();
    feed_.reset();
    feedTaken_ = false;
    hostReader_ = RecordReader{};
    feedReader_ = RecordReader{};
    for (int i = 0; i < 2; ++i) names_[i].clear(), games_[i].clear();
}

void WatchServer::Publish(std::string_view records) {
    std::vector<Record> recs;
    if (!hostReader_.Feed(records, recs)) return;
    for (Record& r : recs) {
        r.side = Side::Host;
        Relay(r);
    }
}

// Each record goes to every watcher, and the current game of each side is
// kept so that a late watcher starts at its first tick.
void WatchServer::Relay(const Record& r) {
    const std::string bytes = Encode(r);
    const int i = SideIndex(r.side);
    switch (r.kind) {
    case Kind::Name: names_[i] = bytes; break;
    case Kind::Head: games_[i] = bytes; break;
    case Kind::Events:
    case Kind::Ticks: games_[i] += bytes; break;
    case Kind::Finish:
    case Kind::Abandon: games_[i].clear(); break;
    case Kind::Over: break;
    }
    for (Watcher& w : watchers_) Queue(w, bytes);
}

void WatchServer::Queue(Watcher& w, std::string_view bytes) {
    if (bytes.empty()) return;
    w.queued += bytes.size();
    w.marks.emplace_back(w.queued, now_);
    w.conn->Send(bytes);
}

void WatchServer::Accept(double now) {
    if (!listener_.IsOpen()) return;
    while (auto c = listener_.Accept()) {
        if (pending_.size() >= kMaxPending) pending_.erase(pending_.begin());
        pending_.push_back(Pending{std::move(c), now, {}});
    }
}

void WatchServer::Admit(std::unique_ptr<net::TcpConnection> conn, double now) {
    if (watchers_.size() >= limits_.maxWatchers) {
        conn->Send(kFull);
        return;  // closed as it goes out of scope
    }
    Watcher& w = watchers_.emplace_back();
    w.conn = std::move(conn);
    now_ = now;
    Queue(w, kWelcome);
    for (int i = 0; i < 2; ++i) Queue(w, names_[i]);
    for (int i = 0; i < 2; ++i) Queue(w, games_[i]);
}

void WatchServer::Hellos(double now) {
    for (std::size_t k = 0; k < pending_.size();) {
        Pending& p = pending_[k];
        p.got += p.conn->ReceiveUpTo(limits_.helloBytes - p.got.size());
        const std::size_t eol = p.got.find('\n');
        const auto inTime = [&] { return now - p.since <= limits_.helloSeconds && !p.conn->Broken(); };
        bool done = true;
        if (eol != std::string::npos) {
            const std::string line = p.got.substr(0, eol + 1);
            const bool feed = line == kFeedHello && !feedTaken_;
            if (line == kWatchHello) {
                Admit(std::move(p.conn), now);
            } else if (feed && !feedAddress_.empty() && p.conn->RemoteAddress() == feedAddress_) {
                feed_ = std::move(p.conn);
                feedTaken_ = true;
                if (!TakeFeed(std::string_view(p.got).substr(eol + 1))) DropFeed();
            } else if (feed && feedAddress_.empty() && inTime()) {
                // The joiner learns that the battle has started from this
                // host's answer, and may have its feed here before this host
                // has been told who its peer is: the feed waits for that.
                done = false;
            }
            // Anything else is closed unanswered.
        } else if (p.got.size() < limits_.helloBytes && inTime()) {
            done = false;
        }
        if (done) pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(k));
        else ++k;
    }
}

// The joiner's records, whatever side they claim; false when they are
// not records, or a game no replay could be.
bool WatchServer::TakeFeed(std::string_view bytes) {
    std::vector<Record> recs;
    const bool ok = feedReader_.Feed(bytes, recs);
    for (Record& r : recs) {
        if (r.kind == Kind::Over) continue;  // only the host ends the battle
        r.side = Side::Joiner;
        Relay(r);
    }
    return ok && games_[1].size() <= kMaxGameBytes;
}

// The joiner's side stops being shown; its game so far is forgotten.
void WatchServer::DropFeed() {
    if (!games_[1].empty()) Relay(Record{Side::Joiner, Kind::Abandon, {}});
    feed_.reset();
}

void WatchServer::ReadFeed() {
    if (!feed_) return;
    if (!TakeFeed(feed_->ReceiveUpTo(kFeedReadBytes)) || feed_->Broken()) DropFeed();
}

// A watcher is kept while it takes what it is sent, sends no more than a
// little, and is no more than a few seconds behind.
bool WatchServer::Keep(Watcher& w, double now) {
    w.heard += w.conn->Receive(limits_.chatterBytes + 1, 1 << 16).size();
    if (w.heard > limits_.chatterBytes || w.conn->Broken()) return false;
    if (w.conn->Unsent() > limits_.bufferBytes) return false;
    const uint64_t sent = w.queued - w.conn->Unsent();
    while (!w.marks.empty() && w.marks.front().first <= sent) w.marks.pop_front();
    return w.marks.empty() || now - w.marks.front().second <= limits_.behindSeconds;
}

void WatchServer::Poll(double now) {
    now_ = now;
    Accept(now);
    Hellos(now);
    ReadFeed();
    std::erase_if(watchers_, [&](Watcher& w) { return !Keep(w, now); });
}

void WatchServer::End() {
    if (!listener_.IsOpen() && watchers_.empty()) return;
    ReadFeed();  // the joiner's last records, sent before it left
    Relay(Record{Side::Host, Kind::Over, {}});
    for (Watcher& w : watchers_) w.conn->Flush();
    Close();
}

// ---------------------------------------------------------------- feed

void WatchFeed::Start(const std::string& host, uint16_t port, std::size_t bufferBytes) {
    bufferBytes_ = bufferBytes;
    gaveUp_ = false;
    conn_.reset();
    waiting_.clear();
    host_ = host;
    port_ = port;
    firstTry_ = -1;
    connector_.Start(host, port);
}

void WatchFeed::GiveUp() {
    gaveUp_ = true;
    connector_.Cancel();
    conn_.reset();
    waiting_.clear();
}

void WatchFeed::Publish(std::string_view records) {
    if (gaveUp_ || records.empty()) return;
    if (conn_) {
        conn_->Send(records);
        if (conn_->Unsent() > bufferBytes_) GiveUp();
        return;
    }
    waiting_.append(records);
    if (waiting_.size() > bufferBytes_) GiveUp();
}

void WatchFeed::Poll(double now) {
    constexpr double kTrySeconds = 10, kRetrySeconds = 0.25;
    if (gaveUp_) return;
    if (firstTry_ < 0) firstTry_ = now;
    if (!conn_) {
        if (auto c = connector_.Poll()) {
            conn_ = std::move(c);
            conn_->Send(kFeedHello);
            conn_->Send(waiting_);
            waiting_.clear();
        } else if (!connector_.Active()) {
            if (now - firstTry_ > kTrySeconds) return GiveUp();
            if (nextTry_ == 0) nextTry_ = now + kRetrySeconds;
            if (now >= nextTry_) {
                nextTry_ = 0;
                connector_.Start(host_, port_);
            }
        }
        return;
    }
    conn_->Receive(64, 1 << 16);  // the host says nothing on a feed
    if (conn_->Broken()) GiveUp();
}

// ---------------------------------------------------------------- watcher

void WatchClient::Start(const std::string& host, uint16_t port) {
    conn_.reset();
    line_.clear();
    reader_ = RecordReader{};
    failure_.clear();
    status_ = Status::Connecting;
    connector_.Start(host, port);
}

WatchClient::Status WatchClient::Fail(const std::string& why) {
    failure_ = why;
    conn_.reset();
    connector_.Cancel();
    return status_ = Status::Failed;
}

WatchClient::Status WatchClient::Poll(std::vector<Record>& out) {
    if (status_ == Status::Ended || status_ == Status::Failed) return status_;
    if (!conn_) {
        if (auto c = connector_.Poll()) {
            conn_ = std::move(c);
            conn_->Send(kWatchHello);
        } else if (!connector_.Active()) {
            return Fail(connector_.Failure().empty() ? "cannot connect" : connector_.Failure());
        } else {
            return status_;
        }
    }
    std::string got = conn_->ReceiveUpTo(1 << 20);
    if (status_ == Status::Connecting) {
        line_ += got;
        const std::size_t eol = line_.find('\n');
        if (eol == std::string::npos) {
            if (line_.size() > 64) return Fail("the host does not serve watchers");
            if (conn_->Broken()) return Fail("the host closed the connection: " + conn_->Failure());
            return status_;
        }
        const std::string line = line_.substr(0, eol + 1);
        if (line == kFull) return Fail("the host has as many watchers as it takes");
        if (line != kWelcome) return Fail("the host does not serve watchers");
        status_ = Status::Watching;
        got = line_.substr(eol + 1);
        line_.clear();
    }
    if (!reader_.Feed(got, out)) return Fail("the host sent something that is not a watch stream");
    for (const Record& r : out)
        if (r.kind == Kind::Over) return status_ = Status::Ended;
    if (conn_->Broken()) return status_ = Status::Ended;  // the host has gone: the battle is over
    return status_;
}

}  // namespace vx::watch
