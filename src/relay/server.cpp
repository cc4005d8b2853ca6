/*
 * Accepts connections over TCP and WebSocket, reads a hello from each and acts on it: opening a
 * room, pairing a caller with its host, or listing games. Open starts the listeners and the sweep;
 * afterwards the work runs from callbacks on io_. A caller passes through Attempt and TryCode,
 * which sends the host a call line; the host's new connection then reaches Answer, which pipes the
 * two together. RoomBook decides who may enter, while conns_ keeps the live connections by id.
 * Callbacks that may run later hold the id and look it up again, since the connection may have
 * closed meanwhile.
 */
#include "relay/server.h"

#include <cstdio>

#include <boost/asio/ip/v6_only.hpp>

#include "relay/code.h"

namespace vx::relay {

using error_code = boost::system::error_code;

namespace {

// Every connection is looked at every quarter second, a tenth of them at a
// time: going through thousands at once held the relay up for milliseconds,
// and a busy relay takes many times that to clear the messages that came
// meanwhile.
constexpr double kSweepSeconds = 0.25;
// A quarter second in ten slices makes one slice every 25 ms.
constexpr std::size_t kSweepSlices = 10;
constexpr std::size_t kListMost = 100;

uint64_t RandomWord() {
    uint64_t v = 0;
    if (!SecureRandom(&v, sizeof v)) std::abort();  // no codes without a sound source
    return v;
}

std::string NewCode() {
    std::array<uint8_t, 5> bits{};
    if (!SecureRandom(bits.data(), bits.size())) std::abort();
    return CodeFromBytes(bits);
}

// Whatever is neither Join nor Watch counts as a feed, so this is only for the hellos that OnHello
// passes to Attempt.
CallKind KindOf(Hello::Kind k) {
    return k == Hello::Kind::Join ? CallKind::Battle : k == Hello::Kind::Watch ? CallKind::Watch : CallKind::Feed;
}

const char* CallName(CallKind k) {
    return k == CallKind::Battle ? "joiner" : k == CallKind::Watch ? "watcher" : "joiner's feed";
}

}  // namespace

void Log(const std::string& text) { std::fprintf(stderr, "vendrix-relay: %s\n", text.c_str()); }

Server::Server(asio::io_context& io, ServerConfig config, Directory* directory)
    : io_(io), config_(std::move(config)), directory_(directory), sweep_(io),
      perAddress_(config_.limits.connectionsPerAddress), attempts_(config_.limits), book_(config_.limits) {}

Server::~Server() { Stop(); }

// Seconds on the steady clock since start_, so a change of the system's time does not upset delays
// or time-outs.
double Server::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

// Returns "" or the reason for failing. The certificate is read and every port bound before the
// first connection is accepted, so a bad setting shows at once.
std::string Server::Open() {
    if (!config_.certFile.empty()) {
        tls_ = std::make_unique<asio::ssl::context>(asio::ssl::context::tls_server);
        tls_->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                          asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                          asio::ssl::context::no_tlsv1_1);
        error_code ec;
        tls_->use_certificate_chain_file(config_.certFile, ec);
        if (ec) return "cannot read the certificate " + config_.certFile + ": " + ec.message();
        tls_->use_private_key_file(config_.keyFile, asio::ssl::context::pem, ec);
        if (ec) return "cannot read the key " + config_.keyFile + ": " + ec.message();
    }
    // Each step runs only if those before it succeeded, so ec still holds the first error when the
    // message is made.
    auto open = [this](const tcp::endpoint& ep, Carrier carrier) -> std::string {
        auto a = std::make_unique<tcp::acceptor>(io_);
        error_code ec;
        a->open(ep.protocol(), ec);
        if (!ec) a->set_option(asio::socket_base::reuse_address(true), ec);
        // Keeps an IPv6 listener off IPv4, so that both can be bound to the same port number.
        if (!ec && ep.address().is_v6()) a->set_option(asio::ip::v6_only(true), ec);
        if (!ec) a->bind(ep, ec);
        if (!ec) a->listen(asio::socket_base::max_listen_connections, ec);
        if (ec) return "cannot listen on " + ep.address().to_string() + " port " + std::to_string(ep.port()) + ": " +
                       ec.message();
        listeners_.push_back(Listener{std::move(a), carrier});
        return {};
    };
    for (const auto& ep : config_.tcpListen)
        if (std::string why = open(ep, Carrier::Tcp); !why.empty()) return why;
    for (const auto& ep : config_.wsListen)
        if (std::string why = open(ep, Carrier::WebSocket); !why.empty()) return why;
    for (Listener& l : listeners_) {
        // Asked of the socket and not of the configuration: a configured port 0 shows here as the
        // port the system chose.
        const tcp::endpoint ep = l.acceptor->local_endpoint();
        Log(std::string("listening on ") + (l.carrier == Carrier::Tcp ? "TCP " : "WebSocket ") +
            ep.address().to_string() + " port " + std::to_string(ep.port()) + (tls_ ? " with TLS" : ""));
        Accept(l);
    }
    Sweep();
    return {};
}

void Server::Stop() {
    if (stopped_) return;
    // Set before anything is closed, so that handlers which still run afterwards see it and do not
    // start new work.
    stopped_ = true;
    for (Listener& l : listeners_) {
        error_code ec;
        l.acceptor->close(ec);
    }
    sweep_.cancel();
    // A copy, because closing a connection can lead to OnClosed, which erases from conns_.
    std::vector<std::shared_ptr<Conn>> all;
    for (auto& [id, c] : conns_) all.push_back(c);
    for (auto& c : all) c->Close();
    conns_.clear();
}

std::vector<uint16_t> Server::TcpPorts() const {
    std::vector<uint16_t> p;
    for (const Listener& l : listeners_)
        if (l.carrier == Carrier::Tcp) p.push_back(l.acceptor->local_endpoint().port());
    return p;
}

std::vector<uint16_t> Server::WsPorts() const {
    std::vector<uint16_t> p;
    for (const Listener& l : listeners_)
        if (l.carrier == Carrier::WebSocket) p.push_back(l.acceptor->local_endpoint().port());
    return p;
}

// One accept is outstanding per listener, and the handler asks for the next. It keeps a reference
// to the Listener, which must therefore stay where it is while the server runs.
void Server::Accept(Listener& l) {
    l.acceptor->async_accept([this, &l](const error_code& ec, tcp::socket socket) {
        if (stopped_) return;
        if (ec) {
            // Out of descriptors and the like: try again at the next sweep's pace
            // rather than spinning.
            if (ec == asio::error::operation_aborted) return;
            // The handler holds the timer too, which would otherwise be destroyed on return and
            // its wait cancelled.
            auto t = std::make_shared<asio::steady_timer>(io_, std::chrono::milliseconds(100));
            t->async_wait([this, &l, t](const error_code&) {
                if (!stopped_) Accept(l);
            });
            return;
        }
        error_code ignored;
        socket.set_option(tcp::no_delay(true), ignored);
        // A battle needs little room in the kernel; a small send buffer keeps
        // the memory of thousands of connections down, and makes a peer that
        // stops reading show as a stalled write within seconds.
        socket.set_option(asio::socket_base::send_buffer_size(32 * 1024), ignored);
        auto c = std::make_shared<Conn>(nextId_++, MakeStream(std::move(socket), l.carrier, tls_.get()), *this,
                                        config_.limits);
        c->carrier = l.carrier;
        // At the total limit the address count is not touched, because the second test is then
        // skipped. Either way a connection turned away holds no place.
        if (conns_.size() >= config_.limits.connections || !perAddress_.Take(c->address)) {
            ++turnedAway_;
            c->phase = Conn::Phase::Closed;  // never counted: nothing to give back
            Accept(l);
            return;  // the socket closes with the connection
        }
        // Entered before it starts, so that Get finds it as soon as its first line is handled.
        conns_[c->id] = c;
        c->Start();
        Accept(l);
    });
}

// Null when the connection has gone, which callers must expect even for an id they were given a
// moment ago.
std::shared_ptr<Conn> Server::Get(ConnId id) const {
    auto it = conns_.find(id);
    return it == conns_.end() ? nullptr : it->second;
}

void Server::OnLine(Conn& c, std::string line) {
    if (c.phase == Conn::Phase::Hello) {
        const auto h = ParseHello(line);
        if (!h) return c.Refuse(ErrorLine("that is not a hello the relay knows"));
        // Kept because later steps, some run from callbacks, read the room, code, secret and kind
        // from here.
        c.hello = *h;
        return OnHello(c, *h);
    }
    // A host's room connection after its room: only its state.
    if (const auto m = ParseRoomMessage(line)) {
        // The book may ignore the state, so the directory is sent what the book then holds and not
        // what the host said.
        book_.SetState(c.room, m->state);
        if (directory_)
            if (const Room* r = book_.Find(c.room)) directory_->Update(r->code, r->info);
        return;
    }
    c.Refuse(ErrorLine("a host says only STATE on its room connection"));
}

void Server::OnHello(Conn& c, const Hello& h) {
    switch (h.kind) {
    case Hello::Kind::List: return List(c);
    case Hello::Kind::Host: return OpenRoom(c);
    case Hello::Kind::Answer: return Answer(c);
    default: return Attempt(c);
    }
}

// Draws a code free in this relay, claims it in the directory if there is one, and only then
// enters the room in the book. Without a directory the claim counts as granted and all this
// happens within the call.
void Server::OpenRoom(Conn& c) {
    std::string code = NewCode();
    while (book_.Has(code)) code = NewCode();
    c.phase = Conn::Phase::Delayed;  // until the code is ours: lines wait
    // A time Now never reaches: the sweep retries delayed connections whose time has come, and
    // this one must wait for made alone.
    c.resumeAt = 1e300;
    auto made = [this, id = c.id, code](bool claimed) {
        auto conn = Get(id);
        if (!conn || conn->phase == Conn::Phase::Closed) {
            // The host left while the claim was under way; without this the directory would go on
            // holding a code that has no room.
            if (claimed && directory_) directory_->Release(code);
            return;
        }
        if (!claimed) return conn->Refuse(ErrorLine("the relay cannot make a room just now"));
        const std::string why = book_.Open(code, HexSecret(RandomWord()), HexSecret(RandomWord()), id,
                                           conn->address, conn->hello.room, Now());
        if (!why.empty()) {
            if (directory_) directory_->Release(code);
            return conn->Refuse(ErrorLine(why));
        }
        conn->phase = Conn::Phase::Host;
        // OnClosed finds the room to close by this, so it is set only once the book has the room.
        conn->room = code;
        conn->Send(RoomLine(code, book_.Find(code)->key));
        Log(conn->address + " opened room " + DisplayCode(code) + (conn->hello.room.isPublic ? " (public)" : ""));
    };
    if (directory_)
        directory_->Claim(code, c.hello.room, made);
    else
        made(true);
}

// Makes an address that has failed before wait its turn. The waiting connection is taken up by the
// sweep, so the try comes up to about a quarter second after the delay ends.
void Server::Attempt(Conn& c) {
    const double delay = attempts_.DelayFor(c.address, Now());
    if (delay <= 0) return TryCode(c);
    c.phase = Conn::Phase::Delayed;
    c.resumeAt = Now() + delay;
}

// For wrong guesses only: the failure is counted against the address, which DelayFor is asked
// about at its next attempt.
void Server::Refused(Conn& c, const std::string& why) {
    attempts_.Failed(c.address, Now());
    Log(c.address + " gave a code that opens nothing");
    c.Refuse(ErrorLine(why));
}

// Asks the book to file the call. On success the host is told and the caller waits in Calling; a
// code unknown here is looked up in the directory, which may send the caller to another relay.
// Runs again after a delay, or when the room turns up here during the lookup.
void Server::TryCode(Conn& c) {
    const CallKind kind = KindOf(c.hello.kind);
    RoomBook::Called called = book_.Call(c.hello.code, c.id, kind, c.hello.secret, Now());
    if (!called.error.empty()) {
        if (book_.Has(c.hello.code)) {
            // A wrong feed token is a guess too; a full room is not.
            if (kind == CallKind::Feed) return Refused(c, called.error);
            return c.Refuse(ErrorLine(called.error));
        }
        if (!directory_ || kind == CallKind::Feed) return Refused(c, called.error);
        c.phase = Conn::Phase::Delayed;
        // Out of the sweep's reach again until the directory has answered.
        c.resumeAt = 1e300;
        directory_->Locate(c.hello.code, [this, id = c.id, why = called.error](std::optional<Holder> holder) {
            auto conn = Get(id);
            if (!conn || conn->phase == Conn::Phase::Closed) return;
            // A room made here in the meantime is not another relay's.
            if (holder && book_.Has(conn->hello.code)) return TryCode(*conn);
            // An entry naming this relay, though the book has no such room, is treated like no
            // entry: sending the caller back here would only go round in circles.
            if (holder && !(holder->tcp == config_.self.tcp)) {
                // The caller is sent to the address for the carrier it already uses.
                const std::string& where = conn->carrier == Carrier::WebSocket ? holder->ws : holder->tcp;
                Log(conn->address + " sent on to the relay that holds room " + DisplayCode(conn->hello.code));
                return conn->Refuse(MovedLine(where));
            }
            Refused(*conn, why);
        });
        return;
    }
    c.phase = Conn::Phase::Calling;
    c.room = c.hello.code;
    if (auto host = Get(called.host)) host->Send(CallLine(called.id, kind));
    Log(c.address + " calls room " + DisplayCode(c.room) + " as " + CallName(kind));
}

// The host's new connection names a call by code, key and number, and is joined to the caller that
// waits for it. The book has already marked the call answered when the checks on the caller are
// made.
void Server::Answer(Conn& c) {
    const RoomBook::Answered a = book_.Answer(c.hello.code, c.hello.secret, c.hello.call, c.id);
    if (!a.error.empty()) {
        attempts_.Failed(c.address, Now());
        return c.Refuse(ErrorLine(a.error));
    }
    const Room* room = book_.Find(c.hello.code);
    auto caller = Get(a.caller);
    auto self = Get(c.id);
    c.room = c.hello.code;
    if (!caller || caller->phase != Conn::Phase::Calling) return c.Refuse(ErrorLine("the caller has gone"));
    // Only the battle's joiner is given the feed token, which it must show when it later asks for
    // its feed. The line is sent before the pipe is made, so it comes ahead of the partner's
    // bytes.
    caller->Send(PairedLine(a.kind == CallKind::Battle ? room->feedToken : ""));
    c.Send(PairedLine());
    Conn::Pipe(caller, self);
    // The book set the room to playing when it took the answer, so this passes on the new state.
    if (a.kind == CallKind::Battle && directory_) directory_->Update(room->code, room->info);
    Log("room " + DisplayCode(c.room) + ": " + CallName(a.kind) + " " + caller->address + " paired with the host");
}

void Server::List(Conn& c) {
    c.phase = Conn::Phase::Delayed;
    c.resumeAt = 1e300;
    auto send = [this, id = c.id](RoomList rooms) {
        auto conn = Get(id);
        if (!conn || conn->phase == Conn::Phase::Closed) return;
        // The whole list goes out as one text with the end line last, which is how the asker knows
        // it is complete.
        std::string out;
        for (const auto& [code, info] : rooms) out += GameLine(code, info);
        out += kEndLine;
        conn->Refuse(out);
    };
    if (directory_)
        directory_->List(kListMost, send);
    else
        send(book_.Listed(kListMost));
}

// The book has dropped the room before this is called, so when the host's connection closes in
// turn, HostGone finds nothing and the room is not closed twice.
void Server::CloseRoom(const RoomBook::Closed& closed, bool expired) {
    if (directory_) directory_->Release(closed.code);
    for (ConnId m : closed.members)
        if (auto c = Get(m)) c->Close();
    for (ConnId m : closed.callers)
        if (auto c = Get(m)) c->Refuse(ErrorLine("that game has closed"));
    // Empty when the host's own leaving closed the room, as OnClosed has already taken it out of
    // conns_.
    if (auto host = Get(closed.host)) {
        if (expired)
            host->Refuse(std::string(kExpiredLine));
        else
            host->Close();
    }
    Log("room " + DisplayCode(closed.code) + (expired ? " expired unused" : " closed"));
}

// Gives back the address's place taken in Accept, then undoes the connection's part in its room: a
// host takes the room with it, others only leave. The caller must hold its own reference, since c
// is still read after its entry is erased.
void Server::OnClosed(Conn& c) {
    perAddress_.Give(c.address);
    conns_.erase(c.id);
    if (c.room.empty() || stopped_) return;
    if (c.hello.kind == Hello::Kind::Host) {
        if (const auto closed = book_.HostGone(c.room)) CloseRoom(*closed, false);
    } else {
        book_.Leave(c.room, c.id, c.hello.kind == Hello::Kind::Watch);
    }
}

// Looks at one slice of the connections, sets the timer for the next, and about every quarter
// second also does the work on rooms. With 1000 connections a slice is 1000 / 10 + 1 = 101, so ten
// ticks of 25 ms go through them all.
void Server::Sweep() {
    if (stopped_) return;
    const double now = Now();
    // Shared pointers keep these alive and the walk valid even if handling one erases entries from
    // conns_.
    std::vector<std::shared_ptr<Conn>> slice;
    slice.reserve(conns_.size() / kSweepSlices + 1);
    // The first id not below the mark, so it does not matter if the connection that was next has
    // closed since.
    auto it = conns_.lower_bound(sweepFrom_);
    for (; it != conns_.end() && slice.size() < conns_.size() / kSweepSlices + 1; ++it) slice.push_back(it->second);
    sweepFrom_ = it == conns_.end() ? 0 : it->first;
    for (auto& c : slice) {
        c->Sweep(now);
        if (c->phase == Conn::Phase::Delayed && now >= c->resumeAt) TryCode(*c);
    }
    slice.clear();
    // Set again before the early return below, or the sweep would stop after a tick that does no
    // room work.
    sweep_.expires_after(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(kSweepSeconds / kSweepSlices)));
    sweep_.async_wait([this](const error_code& ec) {
        if (!ec) Sweep();
    });
    if (now - lastRound_ < kSweepSeconds) return;
    lastRound_ = now;
    RoomBook::Timeouts t = book_.Expire(now);
    for (const auto& closed : t.rooms) CloseRoom(closed, true);
    // Their calls are already out of the book, so a late answer from the host finds no such call.
    for (ConnId id : t.unanswered)
        if (auto c = Get(id)) c->Refuse(ErrorLine("the host did not answer"));
    if (now - lastMinute_ >= 60) {
        lastMinute_ = now;
        attempts_.Prune(now);
        // Entries in a shared directory live for minutes: the living rooms say so.
        if (directory_)
            for (const auto& [code, info] : book_.Listed(SIZE_MAX, false)) directory_->Update(code, info);
    }
    // Summed up at most once in ten seconds, so a rush of refused connections does not flood the
    // log.
    if (turnedAway_ && now - lastTurnedAwayLog_ >= 10) {
        lastTurnedAwayLog_ = now;
        Log(std::to_string(turnedAway_) + " connections turned away at the connection limits");
        turnedAway_ = 0;
    }
}

}  // namespace vx::relay
