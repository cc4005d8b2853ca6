#include "battle/watch_server.h"

#include <algorithm>
#include <cstring>
#include <random>

#include "battle/discovery_packet.h"
#include "battle/messages.h"
#include "relay/hello.h"

namespace vx::watch {

namespace {

// What one poll reads of the joiner's feed at most, whatever its allowance.
constexpr std::size_t kFeedReadBytes = 512 * 1024;
// New connections taken in one poll: a flood waits in the kernel's queue
// (and overflows there) instead of holding the game's loop.
constexpr int kAcceptsPerPoll = 256;

int SideIndex(Side s) { return s == Side::Host ? 0 : 1; }

// Compared in full whatever differs, so the time taken tells nothing.
bool SameKey(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    unsigned char d = 0;
    for (std::size_t i = 0; i < a.size(); ++i) d |= static_cast<unsigned char>(a[i] ^ b[i]);
    return d == 0;
}

}  // namespace

int WatchPortFor(int battlePort) { return battlePort + kWatchPortOffset; }

std::string NewFeedKey() {
    std::random_device rd;
    static const char kHex[] = "0123456789abcdef";
    std::string key;
    while (key.size() < kFeedKeyLength) {
        const unsigned v = rd();
        for (int i = 0; i < 8 && key.size() < kFeedKeyLength; ++i) key += kHex[(v >> (4 * i)) & 15];
    }
    return key;
}

std::string FeedKeyMessage(const std::string& key) { return WriteMessage(WatchKeyMessage(key)) + kMessageEnd; }

std::string FeedHello(const std::string& key) { return kFeedHello + key + "\n"; }

void TakeFeedKeys(std::string& text, std::string& key) {
    const std::string word = WriteMessage(WatchKeyMessage(""));
    if (text.find(word) == std::string::npos) return;
    std::string kept;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find(';', at);
        if (end == std::string::npos) {
            kept.append(text, at);  // the unfinished piece, as it came
            break;
        }
        const std::string_view msg(text.data() + at, end - at);
        if (const Message m = ReadMessage(msg); m.Is(MessageKind::WatchKey)) key = m.text;
        else kept.append(text, at, end - at + 1);
        at = end + 1;
    }
    text = std::move(kept);
}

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
    feedGameRefused_ = false;
    feedRefused_.clear();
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

// A newcomer takes the place of the longest waiting connection of its own
// address when that address has its share, else, when all places are
// taken, of the address that holds the most: a flood from a few addresses
// pushes out only its own connections.
void WatchServer::MakeRoomFor(const std::string& address) {
    const auto count = [&](const std::string& a) {
        return static_cast<std::size_t>(
            std::count_if(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.address == a; }));
    };
    std::string evict;
    if (count(address) >= limits_.pendingPerAddress) {
        evict = address;
    } else if (pending_.size() >= limits_.maxPending) {
        std::size_t most = 0;
        for (const Pending& p : pending_)
            if (const std::size_t n = count(p.address); n > most) most = n, evict = p.address;
    } else {
        return;
    }
    const auto oldest = std::find_if(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.address == evict; });
    if (oldest != pending_.end()) pending_.erase(oldest);
}

void WatchServer::Accept(double now) {
    if (!listener_.IsOpen()) return;
    for (int n = 0; n < kAcceptsPerPoll; ++n) {
        auto c = listener_.Accept();
        if (!c) break;
        std::string address = c->RemoteAddress();
        MakeRoomFor(address);
        pending_.push_back(Pending{std::move(c), now, {}, std::move(address)});
    }
}

void WatchServer::Adopt(std::unique_ptr<net::TcpConnection> conn, const std::string& address, double now) {
    MakeRoomFor(address);
    pending_.push_back(Pending{std::move(conn), now, {}, address});
}

void WatchServer::Admit(std::unique_ptr<net::TcpConnection> conn, const std::string& address, double now) {
    const auto fromThere = static_cast<std::size_t>(
        std::count_if(watchers_.begin(), watchers_.end(), [&](const Watcher& w) { return w.address == address; }));
    if (watchers_.size() >= limits_.maxWatchers || fromThere >= limits_.watchersPerAddress) {
        conn->Send(kFull);
        return;  // closed as it goes out of scope
    }
    Watcher& w = watchers_.emplace_back();
    w.conn = std::move(conn);
    w.address = address;
    now_ = now;
    Queue(w, kWelcome);
    for (int i = 0; i < 2; ++i) Queue(w, names_[i]);
    for (int i = 0; i < 2; ++i) Queue(w, games_[i]);
}

bool WatchServer::FeedHelloFits(const Pending& p, const std::string& line) const {
    const std::string_view key = std::string_view(line).substr(std::string_view(kFeedHello).size(), kFeedKeyLength);
    return !feedAddress_.empty() && p.address == feedAddress_ && IsFeedKey(feedKey_) && SameKey(key, feedKey_);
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
            const bool feed = line.size() == std::string_view(kFeedHello).size() + kFeedKeyLength + 1 &&
                              line.starts_with(kFeedHello) && !feedTaken_;
            if (line == kWatchHello) {
                Admit(std::move(p.conn), p.address, now);
            } else if (feed && FeedHelloFits(p, line)) {
                feed_ = std::move(p.conn);
                feedTaken_ = true;
                feedAllowance_ = static_cast<double>(limits_.feedBurstBytes);
                feedLastRead_ = now;
                if (!TakeFeed(std::string_view(p.got).substr(eol + 1))) DropFeed(feedRefused_);
            } else if (feed && !IsFeedKey(feedKey_) && inTime()) {
                // The joiner learns that the battle has started from this
                // host's answer, and may have its feed here before this host
                // has heard its key over the battle connection: it waits.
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

// Watchers are told why the joiner's game stops, and its records are passed
// over until its next game begins.
void WatchServer::RefuseFeedGame(const std::string& why) {
    if (!feedGameRefused_ && !games_[1].empty()) Relay(Record{Side::Joiner, Kind::Abandon, why});
    games_[1].clear();
    feedGameRefused_ = true;
    feedRefused_ = why;
}

// The joiner's records, whatever side they claim; false when they are
// not records (the feed is then dropped).
bool WatchServer::TakeFeed(std::string_view bytes) {
    std::vector<Record> recs;
    const bool ok = feedReader_.Feed(bytes, recs);
    for (Record& r : recs) {
        if (r.kind == Kind::Over) continue;  // only the host ends the battle
        r.side = Side::Joiner;
        if (r.kind == Kind::Name) r.payload = discovery::PrintableText(r.payload);
        if (r.kind == Kind::Head) feedGameRefused_ = false;
        if (feedGameRefused_ && r.kind != Kind::Name) continue;
        if (judge_)
            if (const std::string why = judge_(r, now_); !why.empty()) {
                RefuseFeedGame(why);
                continue;
            }
        const bool kept = r.kind == Kind::Events || r.kind == Kind::Ticks;
        if (kept && games_[1].size() + kRecordHeader + r.payload.size() > limits_.feedGameBytes) {
            RefuseFeedGame("its game grew larger than any real game");
            continue;
        }
        Relay(r);
    }
    if (!ok) feedRefused_ = "its feed is not a watch stream";
    return ok;
}

// The joiner's side stops being shown; its game so far is forgotten.
void WatchServer::DropFeed(const std::string& why) {
    if (!games_[1].empty()) Relay(Record{Side::Joiner, Kind::Abandon, why});
    games_[1].clear();
    feed_.reset();
}

// At the pace a real game cannot exceed: what a feed sends beyond it waits.
void WatchServer::ReadFeed(bool all) {
    if (!feed_) return;
    feedAllowance_ = std::min(static_cast<double>(limits_.feedBurstBytes),
                              feedAllowance_ + (now_ - feedLastRead_) * static_cast<double>(limits_.feedBytesPerSecond));
    feedLastRead_ = now_;
    const std::size_t budget = all ? kFeedReadBytes : std::min(kFeedReadBytes, static_cast<std::size_t>(feedAllowance_));
    const std::string got = feed_->ReceiveUpTo(budget);
    feedAllowance_ = std::max(0.0, feedAllowance_ - static_cast<double>(got.size()));
    if (!TakeFeed(got)) return DropFeed(feedRefused_);
    if (feed_->Broken()) DropFeed("the joiner's feed broke");
}

// A watcher is kept while it takes what it is sent, sends no more than a
// little, and is no more than a few seconds behind. What sits in this
// host's kernel has not reached the watcher either.
bool WatchServer::Keep(Watcher& w, double now) {
    w.heard += w.conn->Receive(limits_.chatterBytes + 1, 1 << 16).size();
    if (w.heard > limits_.chatterBytes || w.conn->Broken()) return false;
    const std::size_t waiting = w.conn->Unsent() + w.conn->KernelUnsent();
    if (waiting > limits_.bufferBytes) return false;
    const uint64_t sent = w.queued - std::min<uint64_t>(w.queued, waiting);
    while (!w.marks.empty() && w.marks.front().first <= sent) w.marks.pop_front();
    return w.marks.empty() || now - w.marks.front().second <= limits_.behindSeconds;
}

void WatchServer::Poll(double now) {
    now_ = now;
    // Hellos that have arrived are read before newcomers are let in, so a
    // crowd behind a watcher cannot push it out before it is heard.
    Hellos(now);
    Accept(now);
    Hellos(now);
    ReadFeed(false);
    std::erase_if(watchers_, [&](Watcher& w) { return !Keep(w, now); });
}

void WatchServer::End(const std::string& why) {
    if (!listener_.IsOpen() && watchers_.empty()) return;
    ReadFeed(true);  // the joiner's last records, sent before it left
    Relay(Record{Side::Host, Kind::Over, why});
    for (Watcher& w : watchers_) w.conn->Flush();
    Close();
}

// ---------------------------------------------------------------- feed

void WatchFeed::StartRelay(const std::string& relay, const std::string& code, const std::string& token,
                           const std::string& key, std::size_t bufferBytes) {
    relay::Hello h;
    h.kind = relay::Hello::Kind::Feed;
    h.code = code;
    h.secret = token;
    Start(relay, 0, key, bufferBytes);
    relayHello_ = relay::FormatHello(h);
    connector_.StartRelay(relay, relayHello_);
}

void WatchFeed::Start(const std::string& host, uint16_t port, const std::string& key, std::size_t bufferBytes) {
    relayHello_.clear();
    key_ = key;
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
            conn_->Send(FeedHello(key_));
            conn_->Send(waiting_);
            waiting_.clear();
        } else if (!connector_.Active()) {
            if (now - firstTry_ > kTrySeconds) return GiveUp();
            if (nextTry_ == 0) nextTry_ = now + kRetrySeconds;
            if (now >= nextTry_) {
                nextTry_ = 0;
                if (relayHello_.empty()) connector_.Start(host_, port_);
                else connector_.StartRelay(host_, relayHello_);
            }
        }
        return;
    }
    conn_->Receive(64, 1 << 16);  // the host says nothing on a feed
    if (conn_->Broken()) GiveUp();
}

// ---------------------------------------------------------------- watcher

void WatchClient::StartRelay(const std::string& relay, const std::string& code) {
    relay::Hello h;
    h.kind = relay::Hello::Kind::Watch;
    h.code = code;
    Start(relay, 0);
    connector_.StartRelay(relay, relay::FormatHello(h));
}

void WatchClient::Start(const std::string& host, uint16_t port) {
    conn_.reset();
    line_.clear();
    reader_ = RecordReader{};
    failure_.clear();
    endedBy_.clear();
    hostWent_ = false;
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
        if (r.kind == Kind::Over) {
            endedBy_ = discovery::PrintableText(r.payload, 16);
            return status_ = Status::Ended;
        }
    if (conn_->Broken()) {
        hostWent_ = true;  // the host has gone without a word: the battle is over
        return status_ = Status::Ended;
    }
    return status_;
}

}  // namespace vx::watch
