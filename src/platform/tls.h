// A connection made over TCP, and then under TLS when asked, without ever
// waiting: the TLS handshake advances a step each poll, as the connect does.
// The server's certificate is checked against the certificates the program
// trusts (the system's, or one file of them) and must name the host that was
// dialled; a connection whose check fails is never used, in clear or not.
#pragma once

#include <memory>
#include <string>

#include "platform/socket.h"

namespace vx::net {

// The certificates every later TLS connection trusts: a PEM file of them
// (a relay with a certificate of its own, a test's), or "" for the system's.
void SetTrustedCertificates(const std::string& pemFile);
std::string TrustedCertificates();

class Connector {
public:
    Connector();
    ~Connector();
    Connector(const Connector&) = delete;
    Connector& operator=(const Connector&) = delete;

    void Start(const std::string& host, uint16_t port, bool tls);
    // The connection once made (under TLS, once its handshake and the
    // certificate's check are done), else nullptr.
    std::unique_ptr<TcpConnection> Poll();
    void Cancel();
    bool Active() const;
    bool Failed() const { return !failure_.empty(); }
    // The TCP connection was made, but TLS over it failed: the words say
    // why (the certificate's check, or a server that does not speak TLS).
    bool FailedInTls() const { return Failed() && inTls_; }
    const std::string& Failure() const { return failure_; }

    struct Handshake;  // OpenSSL's side, desktop only

private:
    void Fail(std::string why, bool inTls);

    TcpConnector tcp_;
    std::unique_ptr<TcpConnection> conn_;  // connected, handshake under way
    std::unique_ptr<Handshake> tls_;
    std::string host_, failure_;
    bool wantTls_ = false, inTls_ = false;
};

}  // namespace vx::net
