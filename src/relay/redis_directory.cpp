/*
 * Keeps the shared room directory over one Redis connection, opened by the first command and again
 * by the next command after a failure. Public methods build commands; Command queues the bytes in
 * out_ and the callback in replies_, Write sends them one by one, and Read hands each answer to
 * the oldest callback, so both queues must keep the same order. Any trouble ends in Fail, which
 * drops the connection and answers all waiting callbacks with nothing. A timer started by the
 * constructor catches a server that stays silent.
 */
#include "relay/redis_directory.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/write.hpp>

#include "relay/server.h"

namespace vx::relay {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using error_code = boost::system::error_code;

namespace {

// One string key for each room, its code appended, and one set under kPublicKey with the codes of
// public rooms. Only the room keys expire; the set is tidied by Release and List.
const std::string kRoomKey = "vendrix-relay:room:";
const std::string kPublicKey = "vendrix-relay:public";
// A relay renews its entries every minute; one that stops is forgotten soon.
const std::string kEntrySeconds = "660";
constexpr auto kReplyWait = std::chrono::seconds(3);

// Starts with one empty piece and keeps empty fields, so "a\t\tb" gives three pieces and an empty
// string gives one. ReadEntry counts on that to find a fixed number of fields.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out(1);
    for (char c : s) {
        if (c == sep)
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

}  // namespace

// Resolves the host at once, blocking, and keeps just the first address found for the life of the
// object. It does not connect, so a directory that is down is noticed at the first command.
// Without a port, 6379 is used.
std::unique_ptr<RedisDirectory> RedisDirectory::FromUrl(asio::io_context& io, const std::string& url,
                                                        const Holder& self, std::string& why) {
    const std::string scheme = "redis://";
    if (url.rfind(scheme, 0) != 0) {
        why = "--directory takes redis://HOST:PORT, not \"" + url + "\"";
        return nullptr;
    }
    const std::string rest = url.substr(scheme.size());
    const std::size_t colon = rest.rfind(':');
    std::string host = colon == std::string::npos ? rest : rest.substr(0, colon);
    const std::string port = colon == std::string::npos ? "6379" : rest.substr(colon + 1);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    tcp::resolver r(io);
    error_code ec;
    const auto results = r.resolve(host, port, tcp::resolver::numeric_service, ec);
    if (ec || results.empty()) {
        why = "cannot resolve the directory " + host + ": " + ec.message();
        return nullptr;
    }
    return std::make_unique<RedisDirectory>(io, results.begin()->endpoint(), self);
}

RedisDirectory::RedisDirectory(asio::io_context& io, tcp::endpoint where, Holder self)
    : io_(io), where_(where), self_(std::move(self)), watchdog_(io) {
    Watchdog();
}

RedisDirectory::~RedisDirectory() { Stop(); }

// stopped_ is set before Fail so that a callback which issues another command gets nothing
// straight away instead of opening a new connection.
void RedisDirectory::Stop() {
    if (stopped_) return;
    stopped_ = true;
    watchdog_.cancel();
    Fail();
}

// Seven fields parted by tabs, in the order ReadEntry expects; a change here must be made there
// too, and relays sharing a directory must agree on it.
std::string RedisDirectory::Entry(const Holder& holder, const RoomInfo& info) {
    return holder.tcp + "\t" + holder.ws + "\t" + (info.isPublic ? "1" : "0") + "\t" +
           (info.mode == Mode::A ? "a" : "c") + "\t" + (info.state == RoomState::Waiting ? "waiting" : "playing") +
           "\t" + info.version + "\t" + info.name;
}

// Entries may come from other relays, so each field is checked, and holder and info are written
// only when the whole entry is good. The TCP address must not be empty; the WebSocket one may be.
bool RedisDirectory::ReadEntry(const std::string& entry, Holder& holder, RoomInfo& info) {
    const auto f = Split(entry, '\t');
    if (f.size() != 7 || f[0].empty()) return false;
    if ((f[2] != "0" && f[2] != "1") || (f[3] != "a" && f[3] != "c") || (f[4] != "waiting" && f[4] != "playing"))
        return false;
    // What the public list sends on must read as a GAME line does.
    RoomInfo i;
    i.isPublic = f[2] == "1";
    i.mode = f[3] == "a" ? Mode::A : Mode::C;
    i.state = f[4] == "waiting" ? RoomState::Waiting : RoomState::Playing;
    i.version = f[5];
    i.name = f[6];
    // Writing the room as a GAME line and parsing it back applies the wire's own rules to version
    // and name. The line feed comes off first because ParseReply takes a line without it.
    std::string line = GameLine("00000000", i);
    line.pop_back();
    if (!ParseReply(line)) return false;
    holder = Holder{f[0], f[1]};
    info = i;
    return true;
}

// NX makes Redis set the key only if it does not exist, so when two relays claim one code, one
// gets OK and the other a nil, which becomes false. A directory that fails also gives false.
void RedisDirectory::Claim(const std::string& code, const RoomInfo& info, std::function<void(bool)> done) {
    Command({"SET", kRoomKey + code, Entry(self_, info), "NX", "EX", kEntrySeconds},
            [this, code, info, done = std::move(done)](std::optional<RespValue> v) {
                const bool ok = v && v->kind == RespValue::Kind::Simple && v->text == "OK";
                if (ok && info.isPublic) Command({"SADD", kPublicKey, code}, [](auto) {});
                done(ok);
            });
}

// XX touches only a key that still exists, so an update cannot bring back an entry that expired or
// was released. Each update also starts the 660 seconds afresh.
void RedisDirectory::Update(const std::string& code, const RoomInfo& info) {
    Command({"SET", kRoomKey + code, Entry(self_, info), "XX", "EX", kEntrySeconds}, [](auto) {});
    if (info.isPublic) Command({"SADD", kPublicKey, code}, [](auto) {});
}

void RedisDirectory::Release(const std::string& code) {
    Command({"DEL", kRoomKey + code}, [](auto) {});
    Command({"SREM", kPublicKey, code}, [](auto) {});
}

// An unknown code, an unreadable entry and a failed directory all give nothing; the caller cannot
// tell them apart.
void RedisDirectory::Locate(const std::string& code, std::function<void(std::optional<Holder>)> done) {
    Command({"GET", kRoomKey + code}, [done = std::move(done)](std::optional<RespValue> v) {
        Holder h;
        RoomInfo info;
        if (v && v->kind == RespValue::Kind::Bulk && ReadEntry(v->text, h, info)) return done(h);
        done(std::nullopt);
    });
}

// Takes two round trips: the set gives the codes, then one MGET fetches their entries. At most
// `most` codes are fetched, and those found expired or not public still count towards it, so the
// result may be shorter.
void RedisDirectory::List(std::size_t most, std::function<void(RoomList)> done) {
    Command({"SMEMBERS", kPublicKey}, [this, most, done = std::move(done)](std::optional<RespValue> v) {
        if (!v || v->kind != RespValue::Kind::Array || v->items.empty()) return done({});
        std::vector<std::string> codes, args{"MGET"};
        for (const RespValue& item : v->items) {
            if (item.kind != RespValue::Kind::Bulk || codes.size() >= most) continue;
            codes.push_back(item.text);
            args.push_back(kRoomKey + item.text);
        }
        Command(std::move(args), [this, codes, done](std::optional<RespValue> got) {
            RoomList rooms;
            // MGET answers with one item per key in the order asked, nil for a missing key, so the
            // index pairs entry and code; another count means the answer cannot be matched.
            if (!got || got->kind != RespValue::Kind::Array || got->items.size() != codes.size()) return done({});
            for (std::size_t i = 0; i < codes.size(); ++i) {
                Holder h;
                RoomInfo info;
                if (got->items[i].kind == RespValue::Kind::Bulk && ReadEntry(got->items[i].text, h, info)) {
                    if (info.isPublic) rooms.emplace_back(codes[i], info);
                } else if (got->items[i].kind == RespValue::Kind::Nil) {
                    // The entry ran out (its relay went): the list forgets it.
                    Command({"SREM", kPublicKey, codes[i]}, [](auto) {});
                }
            }
            done(std::move(rooms));
        });
    });
}

void RedisDirectory::Command(std::vector<std::string> args, Reply done) {
    if (stopped_) return done(std::nullopt);
    out_.push_back(RespCommand(args));
    // The time runs from queueing, so a slow connect counts towards kReplyWait as well.
    replies_.push_back(Waiting{std::move(done), std::chrono::steady_clock::now()});
    if (connected_)
        Write();
    else
        Connect();
}

void RedisDirectory::Connect() {
    if (connecting_ || connected_ || stopped_) return;
    connecting_ = true;
    socket_ = std::make_unique<tcp::socket>(io_);
    // The handler remembers the generation it was started in; once Fail has raised gen_, a late
    // report from the old socket is ignored and cannot disturb a new connection.
    socket_->async_connect(where_, [this, g = gen_](const error_code& ec) {
        if (stopped_ || g != gen_) return;
        connecting_ = false;
        if (ec) {
            Log("the room directory cannot be reached: " + ec.message());
            return Fail();
        }
        connected_ = true;
        // Half an answer left from the previous connection would garble the first one on this.
        in_.clear();
        Write();
        Read();
    });
}

void RedisDirectory::Fail() {
    if (socket_) {
        error_code ec;
        socket_->close(ec);
    }
    ++gen_;  // what the old socket still reports is not heard
    connected_ = connecting_ = writing_ = false;
    out_.clear();
    // The callbacks are moved out before they run, since one may call Command and so add to
    // replies_ and start a new connection; those new entries must not be failed along with the
    // old.
    auto failed = std::move(replies_);
    replies_.clear();
    for (Waiting& w : failed) w.done(std::nullopt);
}

void RedisDirectory::Write() {
    if (writing_ || out_.empty() || !connected_) return;
    writing_ = true;
    // The buffer points into out_.front(), so the string stays queued until the write ends;
    // commands added at the back of a deque do not move it.
    asio::async_write(*socket_, asio::buffer(out_.front()), [this, g = gen_](const error_code& ec, std::size_t) {
        if (stopped_ || g != gen_) return;
        writing_ = false;
        if (ec) return Fail();
        out_.pop_front();
        Write();
    });
}

void RedisDirectory::Read() {
    socket_->async_read_some(asio::buffer(buf_), [this, g = gen_](const error_code& ec, std::size_t n) {
        if (stopped_ || g != gen_) return;
        if (ec) {
            Log("the room directory closed the connection: " + ec.message());
            return Fail();
        }
        in_.append(buf_, n);
        // One read may bring several answers or part of one, so whole answers are taken until none
        // is left and the rest waits in in_.
        for (;;) {
            bool bad = false;
            auto v = TakeReply(in_, bad);
            if (bad || (v && replies_.empty())) {
                Log("the room directory's answer makes no sense");
                return Fail();
            }
            if (!v) break;
            Reply done = std::move(replies_.front().done);
            replies_.pop_front();
            const unsigned g2 = gen_;
            done(std::move(v));
            // The callback may have led to Fail, and then this connection is gone and reading on
            // it must not go on.
            if (g2 != gen_) return;
        }
        Read();
    });
}

void RedisDirectory::Watchdog() {
    // Answers come in order, so the front entry is the oldest and the only one to check. With a
    // check each second, silence is noticed after about 3 to 4 seconds.
    if (!replies_.empty() && std::chrono::steady_clock::now() - replies_.front().since > kReplyWait) {
        Log("the room directory does not answer");
        Fail();
    }
    watchdog_.expires_after(std::chrono::seconds(1));
    watchdog_.async_wait([this](const error_code& ec) {
        if (!ec && !stopped_) Watchdog();
    });
}

}  // namespace vx::relay
