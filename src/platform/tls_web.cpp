// A page has no TLS of its own to give a socket: its connections are the
// browser's WebSockets, secured or not by their own address (wss://).
#include "platform/tls.h"

namespace vx::net {

namespace {
std::string trustFile;
}  // namespace

void SetTrustedCertificates(const std::string& pemFile) { trustFile = pemFile; }
std::string TrustedCertificates() { return trustFile; }

struct Connector::Handshake {};

Connector::Connector() = default;
Connector::~Connector() = default;

void Connector::Start(const std::string& host, uint16_t port, bool tls) {
    Cancel();
    if (tls) return Fail("a page reaches a relay with TLS only through its WebSocket (wss://)", true);
    tcp_.Start(host, port);
}

void Connector::Cancel() {
    tcp_.Cancel();
    conn_.reset();
    failure_.clear();
    inTls_ = false;
}

bool Connector::Active() const { return !Failed() && tcp_.Active(); }

void Connector::Fail(std::string why, bool inTls) {
    tcp_.Cancel();  // `why` may be the connector's own words: taken by value
    failure_ = why;
    inTls_ = inTls;
}

std::unique_ptr<TcpConnection> Connector::Poll() {
    if (Failed()) return nullptr;
    auto c = tcp_.Poll();
    if (!c && tcp_.Failed()) Fail(tcp_.Failure(), false);
    return c;
}

}  // namespace vx::net
