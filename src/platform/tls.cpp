#include "platform/tls.h"

#include <arpa/inet.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <mutex>

namespace vx::net {

namespace {

std::mutex trustLock;
std::string trustFile;
// Made for the trust setting of its time and shared by the connections
// made under it; a changed setting makes a new one.
std::shared_ptr<SSL_CTX> trustContext;
std::string trustContextFile;

std::string LastError() {
    const unsigned long e = ERR_peek_last_error();
    ERR_clear_error();
    if (e == 0) return "no reason given";
    const char* r = ERR_reason_error_string(e);
    return r ? r : "error " + std::to_string(e);
}

// The context for the current trust setting, or null with `why`.
std::shared_ptr<SSL_CTX> Context(std::string& why) {
    std::lock_guard<std::mutex> g(trustLock);
    if (trustContext && trustContextFile == trustFile) return trustContext;
    std::shared_ptr<SSL_CTX> ctx(SSL_CTX_new(TLS_client_method()), SSL_CTX_free);
    if (!ctx) {
        why = "TLS cannot start (" + LastError() + ")";
        return nullptr;
    }
    SSL_CTX_set_min_proto_version(ctx.get(), TLS1_2_VERSION);
    SSL_CTX_set_verify(ctx.get(), SSL_VERIFY_PEER, nullptr);
    // A send the socket takes only in part is finished from the same
    // queue, which may have moved in memory since.
    SSL_CTX_set_mode(ctx.get(), SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    const bool loaded = trustFile.empty()
                            ? SSL_CTX_set_default_verify_paths(ctx.get()) == 1
                            : SSL_CTX_load_verify_locations(ctx.get(), trustFile.c_str(), nullptr) == 1;
    if (!loaded) {
        // OpenSSL's words for a missing file are "system lib": say which.
        if (!trustFile.empty() && ::access(trustFile.c_str(), R_OK) != 0) {
            why = "cannot read " + trustFile + ": " + std::strerror(errno);
            ERR_clear_error();
            return nullptr;
        }
        why = trustFile.empty() ? "the system's certificates cannot be read (" + LastError() + ")"
                                : "no certificates can be read from " + trustFile + " (" + LastError() + ")";
        return nullptr;
    }
    trustContext = ctx;
    trustContextFile = trustFile;
    return ctx;
}

// OpenSSL's own socket writes would raise SIGPIPE on a peer that has gone,
// which ends the program before it can say why; these send with
// MSG_NOSIGNAL, as the plain connection does.
int SocketOf(BIO* b) { return static_cast<int>(reinterpret_cast<intptr_t>(BIO_get_data(b))); }

bool WouldBlock(int err) { return err == EAGAIN || err == EWOULDBLOCK || err == EINTR; }

int BioWrite(BIO* b, const char* data, size_t size, size_t* done) {
    BIO_clear_retry_flags(b);
    const ssize_t n = ::send(SocketOf(b), data, size, MSG_NOSIGNAL);
    if (n >= 0) {
        *done = static_cast<size_t>(n);
        return 1;
    }
    if (WouldBlock(errno)) BIO_set_retry_write(b);
    return 0;
}

int BioRead(BIO* b, char* data, size_t size, size_t* done) {
    BIO_clear_retry_flags(b);
    const ssize_t n = ::recv(SocketOf(b), data, size, 0);
    if (n > 0) {
        *done = static_cast<size_t>(n);
        return 1;
    }
    if (n < 0 && WouldBlock(errno)) BIO_set_retry_read(b);
    return 0;  // an orderly end (n == 0) without a retry flag is the end
}

long BioCtrl(BIO*, int cmd, long, void*) { return cmd == BIO_CTRL_FLUSH ? 1 : 0; }

const BIO_METHOD* SocketMethod() {
    static BIO_METHOD* method = [] {
        BIO_METHOD* m = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "vendrix socket");
        BIO_meth_set_write_ex(m, BioWrite);
        BIO_meth_set_read_ex(m, BioRead);
        BIO_meth_set_ctrl(m, BioCtrl);
        return m;
    }();
    return method;
}

// How an SSL call that did not succeed is to be taken: 0 try again later,
// -1 failed with `why`.
long Outcome(SSL* ssl, int rc, std::string& why) {
    const int e = SSL_get_error(ssl, rc);
    if (e == SSL_ERROR_WANT_READ || e == SSL_ERROR_WANT_WRITE) return 0;
    const unsigned long last = ERR_peek_last_error();
    // The relay ends without a TLS goodbye (a peer that does not read would
    // keep it waiting): a bare end is an ordinary close.
    if (e == SSL_ERROR_ZERO_RETURN || (e == SSL_ERROR_SYSCALL && errno == 0) ||
        (e == SSL_ERROR_SSL && ERR_GET_REASON(last) == SSL_R_UNEXPECTED_EOF_WHILE_READING)) {
        ERR_clear_error();
        why = "connection closed by the other side";
    } else if (e == SSL_ERROR_SYSCALL && last == 0) {
        why = "connection failed: " + std::string(std::strerror(errno));
    } else {
        why = "TLS failed (" + LastError() + ")";
    }
    return -1;
}

class TlsLayer : public ByteLayer {
public:
    TlsLayer(SSL* ssl, std::shared_ptr<SSL_CTX> ctx) : ssl_(ssl), ctx_(std::move(ctx)) {}
    ~TlsLayer() override {
        // One try at the goodbye, never waited for.
        ERR_clear_error();
        SSL_shutdown(ssl_);
        ERR_clear_error();
        SSL_free(ssl_);
    }
    long Write(const char* data, std::size_t size, std::string& why) override {
        ERR_clear_error();
        std::size_t n = 0;
        const int rc = SSL_write_ex(ssl_, data, size, &n);
        return rc == 1 ? static_cast<long>(n) : Outcome(ssl_, rc, why);
    }
    long Read(char* data, std::size_t size, std::string& why) override {
        ERR_clear_error();
        std::size_t n = 0;
        const int rc = SSL_read_ex(ssl_, data, size, &n);
        return rc == 1 ? static_cast<long>(n) : Outcome(ssl_, rc, why);
    }

private:
    SSL* ssl_;
    std::shared_ptr<SSL_CTX> ctx_;
};

bool IsAddress(const std::string& host) {
    unsigned char buf[sizeof(in6_addr)];
    return inet_pton(AF_INET, host.c_str(), buf) == 1 || inet_pton(AF_INET6, host.c_str(), buf) == 1;
}

}  // namespace

void SetTrustedCertificates(const std::string& pemFile) {
    std::lock_guard<std::mutex> g(trustLock);
    trustFile = pemFile;
}

std::string TrustedCertificates() {
    std::lock_guard<std::mutex> g(trustLock);
    return trustFile;
}

struct Connector::Handshake {
    std::shared_ptr<SSL_CTX> ctx;
    SSL* ssl = nullptr;
    ~Handshake() {
        if (ssl) SSL_free(ssl);
    }

    // Sets up the client over `fd` for `host`; "" or why not.
    std::string Begin(int fd, const std::string& host) {
        std::string why;
        ctx = Context(why);
        if (!ctx) return why;
        ssl = SSL_new(ctx.get());
        BIO* bio = ssl ? BIO_new(SocketMethod()) : nullptr;
        if (!bio) return "TLS cannot start (" + LastError() + ")";
        BIO_set_data(bio, reinterpret_cast<void*>(static_cast<intptr_t>(fd)));
        BIO_set_init(bio, 1);
        SSL_set_bio(ssl, bio, bio);
        // The certificate must name what was dialled: an address in its
        // addresses, a name in its names.
        const bool named = IsAddress(host) ? X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), host.c_str()) == 1
                                           : SSL_set1_host(ssl, host.c_str()) == 1 &&
                                                 SSL_set_tlsext_host_name(ssl, host.c_str()) == 1;
        if (!named) return "\"" + host + "\" cannot be checked against a certificate";
        return {};
    }

    // 1 done, 0 under way, -1 failed with `why`.
    int Step(std::string& why) {
        ERR_clear_error();
        const int rc = SSL_connect(ssl);
        if (rc == 1) return 1;
        const long verdict = SSL_get_verify_result(ssl);
        if (verdict != X509_V_OK) {
            ERR_clear_error();
            why = std::string("its certificate cannot be trusted (") + X509_verify_cert_error_string(verdict) + ")";
            return -1;
        }
        const int e = SSL_get_error(ssl, rc);
        if (e == SSL_ERROR_WANT_READ || e == SSL_ERROR_WANT_WRITE) return 0;
        const int reason = ERR_GET_REASON(ERR_peek_last_error());
        if (reason == SSL_R_WRONG_VERSION_NUMBER || reason == SSL_R_PACKET_LENGTH_TOO_LONG)
            why = "it does not speak TLS";
        else if (e == SSL_ERROR_SSL)
            why = "the TLS handshake failed (" + LastError() + ")";
        else
            why = "it closed the connection during the TLS handshake";
        ERR_clear_error();
        return -1;
    }

    std::unique_ptr<ByteLayer> Layer() {
        auto layer = std::make_unique<TlsLayer>(ssl, ctx);
        ssl = nullptr;
        return layer;
    }
};

Connector::Connector() = default;
Connector::~Connector() = default;

void Connector::Start(const std::string& host, uint16_t port, bool tls) {
    Cancel();
    host_ = host;
    wantTls_ = tls;
    tcp_.Start(host, port);
}

void Connector::Cancel() {
    tcp_.Cancel();
    tls_.reset();
    conn_.reset();
    failure_.clear();
    inTls_ = false;
}

bool Connector::Active() const { return !Failed() && (tcp_.Active() || conn_ != nullptr); }

void Connector::Fail(std::string why, bool inTls) {
    tcp_.Cancel();  // `why` may be the connector's own words: taken by value
    tls_.reset();
    conn_.reset();
    failure_ = why.empty() ? "connection failed" : why;
    inTls_ = inTls;
}

std::unique_ptr<TcpConnection> Connector::Poll() {
    if (Failed()) return nullptr;
    if (!conn_) {
        auto c = tcp_.Poll();
        if (!c) {
            if (tcp_.Failed()) Fail(tcp_.Failure(), false);
            return nullptr;
        }
        if (!wantTls_) return c;
        conn_ = std::move(c);
        tls_ = std::make_unique<Handshake>();
        if (std::string why = tls_->Begin(conn_->Descriptor(), host_); !why.empty()) {
            Fail(why, true);
            return nullptr;
        }
    }
    std::string why;
    const int step = tls_->Step(why);
    if (step == 0) return nullptr;
    if (step < 0) {
        Fail(why, true);
        return nullptr;
    }
    conn_->Wrap(tls_->Layer());
    tls_.reset();
    return std::move(conn_);
}

}  // namespace vx::net
