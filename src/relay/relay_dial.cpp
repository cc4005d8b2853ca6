/*
 * Reaches a game either directly or through a relay, without blocking: the caller starts a dial
 * and calls Poll until it yields a connection or the dial has failed. Through a relay, Poll sends
 * the hello once connected, reads the relay's lines and acts on them, and a MOVED line begins
 * again at another relay with the same hello. The connection is handed over only after a PAIRED or
 * ROOM line. Failures end up in failed_ and failure_, which stay until the next start or Cancel.
 */
#include "relay/relay_dial.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "relay/code.h"

namespace vx::relay {

namespace {
// Longer than the relay waits for a host's answer, so the relay's own word
// for a silent host arrives first.
constexpr auto kDialTime = std::chrono::seconds(15);
constexpr int kMostMoves = 2;
}  // namespace

// Takes "host", "host:port", "[v6]" and "[v6]:port"; without a port the default stays, so "[::1]"
// gives "::1" and kDefaultRelayPort. On false, host and port may already have been changed.
bool SplitAddress(const std::string& text, std::string& host, uint16_t& port) {
    port = kDefaultRelayPort;
    std::string rest = text;
    if (!rest.empty() && rest.front() == '[') {
        const std::size_t close = rest.find(']');
        if (close == std::string::npos) return false;
        host = rest.substr(1, close - 1);
        rest = rest.substr(close + 1);
        if (rest.empty()) return !host.empty();
        if (rest.front() != ':') return false;
        rest = rest.substr(1);
    } else {
        const std::size_t colon = rest.rfind(':');
        if (colon == std::string::npos) {
            host = rest;
            return !host.empty() && host.find_first_of(" \t") == std::string::npos;
        }
        if (rest.find(':') != colon) return false;  // a bare IPv6 address needs brackets
        host = rest.substr(0, colon);
        rest = rest.substr(colon + 1);
    }
    // Five digits at most keep v at 99999 or below, so the sum cannot overflow before the range
    // check.
    if (host.empty() || rest.empty() || rest.size() > 5) return false;
    unsigned v = 0;
    for (char c : rest) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<unsigned>(c - '0');
    }
    if (v == 0 || v > 65535) return false;
    port = static_cast<uint16_t>(v);
    return true;
}

std::string ClosedUnanswered(const std::string& relay, bool answered) {
    std::string why = "the relay " + relay + " closed the connection";
    // A relay with a certificate speaks nothing but TLS, and closes on a
    // hello in clear without a word.
    if (!answered) why += " without answering (if it has a certificate, its address needs " + std::string(kTlsScheme) + ")";
    return why;
}

bool ParseRelayAddress(const std::string& text, RelayTarget& target) {
    const std::size_t n = std::strlen(kTlsScheme);
    // Only the typed text is lowered for the comparison, so kTlsScheme itself must be lower case.
    // Text that is just the scheme, with no host after it, does not count as TLS.
    target.tls = text.size() > n && std::equal(text.begin(), text.begin() + n, kTlsScheme,
                                               [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    return SplitAddress(target.tls ? text.substr(n) : text, target.host, target.port);
}

void Dialer::Start(const std::string& host, uint16_t port) {
    Cancel();
    tcp_.Start(host, port, false);
}

void Dialer::StartRelay(const std::string& relay, const std::string& hello) {
    Cancel();
    hello_ = hello;
    moves_ = 0;
    tls_ = false;
    // Set once for the whole dial; Dial leaves it alone, so being moved to another relay gains no
    // extra time.
    deadline_ = std::chrono::steady_clock::now() + kDialTime;
    Dial(relay);
}

// Used for the first relay and for each move. It keeps hello_, which Poll sends again on the new
// connection, but drops the old connection and any partial line.
void Dialer::Dial(const std::string& address) {
    RelayTarget to;
    conn_.reset();
    line_.clear();
    relay_ = address;
    if (!ParseRelayAddress(address, to)) return Fail("\"" + address + "\" is not a relay address");
    // Sent on from a TLS relay, the game stays under TLS: a shared directory
    // names its relays without a scheme, and nothing may drop to clear text.
    tls_ = tls_ || to.tls;
    tcp_.Start(to.host, to.port, tls_);
}

void Dialer::Cancel() {
    tcp_.Cancel();
    conn_.reset();
    hello_.clear();
    line_.clear();
    token_.clear();
    failure_.clear();
    failed_ = false;
}

bool Dialer::Active() const { return !failed_ && (tcp_.Active() || conn_ != nullptr); }

void Dialer::Fail(const std::string& why) {
    tcp_.Cancel();
    conn_.reset();
    failure_ = why;
    failed_ = true;
}

// Returns null both while the dial is under way and after it failed; Active tells the two apart. A
// connection is given out once and then belongs to the caller.
std::unique_ptr<net::TcpConnection> Dialer::Poll() {
    if (failed_) return nullptr;
    if (!conn_) {
        auto c = tcp_.Poll();
        if (!c) {
            if (tcp_.Failed()) {
                if (!ThroughRelay()) {
                    failed_ = true;
                    failure_ = tcp_.Failure();
                } else if (tcp_.FailedInTls()) {
                    Fail("the secure connection to the relay " + relay_ + " failed: " + tcp_.Failure());
                } else {
                    Fail("the relay " + relay_ + " cannot be reached (" + tcp_.Failure() + ")");
                }
            }
            return nullptr;
        }
        if (!ThroughRelay()) return c;
        conn_ = std::move(c);
        conn_->Send(hello_);
    }
    if (std::chrono::steady_clock::now() > deadline_) {
        Fail("the relay " + relay_ + " did not answer in time");
        return nullptr;
    }
    // A byte at a time up to the line feed: whatever follows PAIRED is the
    // partner's, and stays in the connection for its reader.
    for (;;) {
        const std::string b = conn_->ReceiveUpTo(1);
        if (b.empty()) break;
        if (b[0] != '\n') {
            line_ += b;
            // kMaxLine counts the line feed: 199 characters and the feed make 200 and pass, while
            // a 200th character before any feed fails.
            if (line_.size() >= kMaxLine) {
                Fail("the relay " + relay_ + " does not speak the relay protocol");
                return nullptr;
            }
            continue;
        }
        const auto reply = ParseReply(line_);
        line_.clear();
        if (!reply) {
            Fail("the relay " + relay_ + " does not speak the relay protocol");
            return nullptr;
        }
        switch (reply->kind) {
        case Reply::Kind::Paired:
        case Reply::Kind::Room:
            token_ = reply->text;
            ended_ = *reply;
            hello_.clear();
            // The connection moves to the caller with everything after the line feed still unread
            // in it.
            return std::move(conn_);
        case Reply::Kind::Error:
            Fail("the relay says: " + reply->text);
            return nullptr;
        case Reply::Kind::Moved:
            // With kMostMoves at 2, two moves are followed and the third MOVED line fails the
            // dial, so relays pointing at each other cannot keep it going round.
            if (++moves_ > kMostMoves) {
                Fail("the relays keep sending the game elsewhere");
                return nullptr;
            }
            Dial(reply->text);
            // The new connection is picked up by a later Poll.
            return nullptr;
        default:
            Fail("the relay " + relay_ + " answered out of turn");
            return nullptr;
        }
    }
    // Looked at only after the waiting bytes are read, so an ERROR line sent just before closing
    // is reported instead of the bare close. Under TLS, or with part of a line received, the hint
    // about certificates is left out.
    if (conn_ && conn_->Broken()) Fail(ClosedUnanswered(relay_, tls_ || !line_.empty()));
    return nullptr;
}

}  // namespace vx::relay
