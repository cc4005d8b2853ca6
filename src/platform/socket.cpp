/*
 * Moves bytes over non-blocking sockets, accepts connections on a port, and makes connections to a
 * named host. Outgoing bytes go from Send into out_ and from there, through Flush, to the
 * ByteLayer or straight to the socket; incoming ones take the matching route through ReadSome. The
 * first recorded failure ends traffic on a connection, though its descriptor stays held until
 * Close. Listener and connector both hand finished descriptors to a TcpConnection, which owns them
 * from then on. The connector advances only when Poll is called, and shares nothing but a locked
 * Resolution with its resolver thread.
 */
#include "platform/socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <linux/sockios.h>
#endif
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>

namespace vx::net {

namespace {

std::string ErrnoText(int err) { return std::strerror(err); }

// An interrupted call counts as "nothing now": the caller returns and the next Flush or Receive
// tries again.
bool WouldBlock(int err) { return err == EAGAIN || err == EWOULDBLOCK || err == EINTR; }

}  // namespace

// ------------------------------------------------------------ connection

TcpConnection::TcpConnection(int fd) : fd_(fd) {}

std::string NumericAddress(const sockaddr_storage& ss) {
    char text[INET6_ADDRSTRLEN] = {};
    if (ss.ss_family == AF_INET) {
        const auto* a = reinterpret_cast<const sockaddr_in*>(&ss);
        return inet_ntop(AF_INET, &a->sin_addr, text, sizeof text) ? text : "";
    }
    if (ss.ss_family != AF_INET6) return {};
    const auto* a6 = reinterpret_cast<const sockaddr_in6*>(&ss);
    if (IN6_IS_ADDR_V4MAPPED(&a6->sin6_addr))
        return inet_ntop(AF_INET, &a6->sin6_addr.s6_addr[12], text, sizeof text) ? text : "";
    return inet_ntop(AF_INET6, &a6->sin6_addr, text, sizeof text) ? text : "";
}

std::size_t TcpConnection::KernelUnsent() const {
#ifdef SIOCOUTQ
    int queued = 0;
    // A result of 0 can also mean that the queue could not be asked, so it is no proof that the
    // peer has everything.
    if (fd_ < 0 || ioctl(fd_, SIOCOUTQ, &queued) != 0 || queued < 0) return 0;
    return static_cast<std::size_t>(queued);
#else
    return 0;
#endif
}

std::string TcpConnection::RemoteAddress() const {
    if (fd_ < 0) return {};
    sockaddr_storage ss{};
    socklen_t len = sizeof ss;
    if (getpeername(fd_, reinterpret_cast<sockaddr*>(&ss), &len) != 0) return {};
    return NumericAddress(ss);
}

TcpConnection::~TcpConnection() { Close(); }

// Drops whatever is still queued but keeps failure_, so the reason can be read afterwards. A
// second call finds fd_ at -1 and closes nothing, which lets the destructor call it again.
void TcpConnection::Close() {
    layer_.reset();  // before its socket goes
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    out_.clear();
}

void TcpConnection::Fail(const std::string& why) {
    // The first reason wins, since later errors are often just its consequences. A non-empty
    // failure_ is also what turns IsOpen() false, so `why` must not be empty.
    if (failure_.empty()) failure_ = why;
}

void TcpConnection::Send(std::string_view bytes) {
    if (!IsOpen()) return;
    out_.append(bytes);
    Flush();
}

void TcpConnection::Flush() {
    while (IsOpen() && !out_.empty()) {
        if (layer_) {
            std::string why;
            const long n = layer_->Write(out_.data(), out_.size(), why);
            if (n > 0) out_.erase(0, static_cast<std::size_t>(n));
            else if (n == 0) return;
            else Fail(why);
            // After a partial write the loop offers the rest; after Fail, IsOpen() is false and
            // the loop ends.
            continue;
        }
        // MSG_NOSIGNAL: a peer that went away must be an error to report,
        // not a SIGPIPE that kills the program before it can say why.
        ssize_t n = ::send(fd_, out_.data(), out_.size(), MSG_NOSIGNAL);
        if (n > 0) {
            out_.erase(0, static_cast<std::size_t>(n));
        } else if (n < 0 && WouldBlock(errno)) {
            return;
        } else {
            // A send that returns 0 sets no errno, so EPIPE stands in for it.
            Fail("send failed: " + ErrnoText(n < 0 ? errno : EPIPE));
        }
    }
}

// `size` must be above 0: recv answers 0 for an empty buffer too, which would be taken for the
// peer's close. A return of 0 covers both "nothing waits" and "failed"; callers tell them apart by
// IsOpen().
std::size_t TcpConnection::ReadSome(char* buf, std::size_t size) {
    if (layer_) {
        std::string why;
        const long n = layer_->Read(buf, size, why);
        if (n > 0) return static_cast<std::size_t>(n);
        if (n < 0) Fail(why);
        return 0;
    }
    const ssize_t n = ::recv(fd_, buf, size, 0);
    if (n > 0) return static_cast<std::size_t>(n);
    if (n == 0) Fail("connection closed by the other side");
    else if (!WouldBlock(errno)) Fail("receive failed: " + ErrnoText(errno));
    return 0;
}

std::string TcpConnection::Receive(std::size_t keep, std::size_t discard) {
    std::string got;
    if (!IsOpen()) return got;
    // Pushing the queue here lets a caller that only receives still get its earlier sends out. It
    // may fail the connection, so the loop checks IsOpen() again.
    Flush();
    char buf[8192];
    std::size_t dropped = 0;
    while (IsOpen() && dropped < discard) {
        const std::size_t n = ReadSome(buf, sizeof buf);
        if (n == 0) break;
        // With keep = 100 and 250 bytes read at once, 100 are kept and 150 count as dropped. Once
        // `got` is full, take is 0 and all further bytes are dropped. got.size() never passes
        // keep, so the subtraction cannot wrap. The limit is tested between reads, so the dropped
        // bytes can pass `discard` by less than one buffer.
        const std::size_t take = std::min(n, keep - got.size());
        got.append(buf, take);
        dropped += n - take;
    }
    return got;
}

std::string TcpConnection::ReceiveUpTo(std::size_t max) {
    std::string got;
    if (!IsOpen()) return got;
    Flush();
    char buf[8192];
    while (IsOpen() && got.size() < max) {
        // Asks for no more than there is room for, as bytes read here could not be put back: with
        // max = 10000 and plenty waiting, a full 8192 may come first, then at most 1808.
        const std::size_t n = ReadSome(buf, std::min(sizeof buf, max - got.size()));
        if (n == 0) break;
        got.append(buf, n);
    }
    return got;
}

bool TcpConnection::Broken() {
    if (fd_ < 0) {
        Fail("connection closed");
        return true;
    }
    // Once a failure is recorded here, Receive returns nothing even if bytes still wait in the
    // kernel, so a caller that wants the last of them reads before asking.
    if (!failure_.empty()) return true;
    Flush();
    if (!failure_.empty()) return true;
    // POLLRDHUP sees the peer's close even while unread data is still queued.
    pollfd p{fd_, static_cast<short>(POLLIN | POLLRDHUP), 0};
    if (::poll(&p, 1, 0) > 0) {
        // Errors are looked at before hang-ups, because both flags can be set together and
        // SO_ERROR gives the more exact reason.
        if (p.revents & (POLLERR | POLLNVAL)) {
            int err = 0;
            socklen_t len = sizeof err;
            ::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &err, &len);
            Fail("connection failed: " + ErrnoText(err ? err : EIO));
        } else if (p.revents & (POLLHUP | POLLRDHUP)) {
            Fail("connection closed by the other side");
        }
    }
    return !failure_.empty();
}

// -------------------------------------------------------------- listener

TcpListener::~TcpListener() { Close(); }

void TcpListener::Close() {
    for (int fd : fds_) ::close(fd);
    fds_.clear();
    port_ = 0;
}

namespace {

// Binds and listens one socket of the family; -1 with `why` set on failure.
int ListenOn(int family, uint16_t port, std::string& why, int& err) {
    int fd = ::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        err = errno;
        why = ErrnoText(err);
        return -1;
    }
    // Lets a restarted host take its port again while old connections on it linger in TIME_WAIT.
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_storage ss{};
    socklen_t len;
    if (family == AF_INET6) {
        // The IPv4 side has a socket of its own, so this one stays IPv6 only
        // and both can hold the same port.
        ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &one, sizeof one);
        auto* a = reinterpret_cast<sockaddr_in6*>(&ss);
        a->sin6_family = AF_INET6;
        a->sin6_addr = in6addr_any;
        a->sin6_port = htons(port);
        len = sizeof *a;
    } else {
        auto* a = reinterpret_cast<sockaddr_in*>(&ss);
        a->sin_family = AF_INET;
        a->sin_addr.s_addr = htonl(INADDR_ANY);
        a->sin_port = htons(port);
        len = sizeof *a;
    }
    // A crowd of connections arriving between two accepts must not fill the
    // queue and make the kernel drop a real joiner's attempt.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&ss), len) < 0 || ::listen(fd, SOMAXCONN) < 0) {
        // Saved before close, which may overwrite errno.
        err = errno;
        why = ErrnoText(err);
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads back the port the kernel really assigned, in host byte order; 0 if it cannot be asked.
uint16_t BoundPort(int fd) {
    sockaddr_storage ss{};
    socklen_t len = sizeof ss;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&ss), &len) < 0) return 0;
    if (ss.ss_family == AF_INET6) return ntohs(reinterpret_cast<sockaddr_in6*>(&ss)->sin6_port);
    return ntohs(reinterpret_cast<sockaddr_in*>(&ss)->sin_port);
}

}  // namespace

std::string TcpListener::Open(uint16_t port) {
    Close();
    std::string why;
    int err = 0;
    // IPv4 goes first and must succeed. The IPv6 socket is then asked for port_, not `port`: if
    // Open(0) is given 40123 for IPv4, IPv6 must get 40123 as well.
    int v4 = ListenOn(AF_INET, port, why, err);
    if (v4 < 0) return why;
    fds_.push_back(v4);
    port_ = BoundPort(v4);
    // A machine without IPv6 still hosts over IPv4; any other refusal of the
    // IPv6 side (the port taken there) is a real failure to report.
    int v6 = ListenOn(AF_INET6, port_, why, err);
    if (v6 >= 0) {
        fds_.push_back(v6);
    } else if (err != EAFNOSUPPORT && err != EADDRNOTAVAIL && err != EPROTONOSUPPORT) {
        Close();
        return why;
    }
    return {};
}

std::unique_ptr<TcpConnection> TcpListener::Accept() {
    for (int fd : fds_) {
        // An accepted socket does not inherit the listener's non-blocking mode on Linux, so it is
        // asked for here. Each call yields one connection at most; a caller empties the queue by
        // calling until nullptr.
        int c = ::accept4(fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (c >= 0) return std::make_unique<TcpConnection>(c);
    }
    return nullptr;
}

// ------------------------------------------------------------- connector

struct TcpConnector::Resolution {
    // Guards the fields below, which the resolver writes and Poll reads.
    std::mutex lock;
    bool done = false;
    std::vector<std::vector<unsigned char>> addresses;
    std::string error;
};

TcpConnector::~TcpConnector() { Cancel(); }

void TcpConnector::CloseAttempt() {
    if (attemptFd_ >= 0) ::close(attemptFd_);
    attemptFd_ = -1;
}

void TcpConnector::Cancel() {
    CloseAttempt();
    // A resolver still running keeps its own share of the result and
    // finishes into nothing; it is never waited for.
    resolution_.reset();
    // nextAddress_ may stay as it is: Poll sets it to 0 when new addresses arrive.
    addresses_.clear();
    stage_ = Stage::Idle;
    failure_.clear();
}

void TcpConnector::Start(const std::string& host, uint16_t port) {
    Cancel();
    stage_ = Stage::Resolving;
    auto res = std::make_shared<Resolution>();
    resolution_ = res;
    std::string service = std::to_string(port);
    // Captures copies and a share of the result, never `this`, so the connector may be cancelled
    // or destroyed while the lookup runs.
    auto resolve = [res, host, service] {
        // No AI_ADDRCONFIG: it hides "localhost" on a machine whose only
        // interface is the loopback, and an unusable address fails fast anyway.
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        // Without a socket type the resolver would list the same address once for each type.
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* list = nullptr;
        int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &list);
        std::vector<std::vector<unsigned char>> found;
        for (addrinfo* a = list; rc == 0 && a; a = a->ai_next) {
            // Copied out because freeaddrinfo frees the list. The bytes already hold the port,
            // given to getaddrinfo as the service.
            auto* p = reinterpret_cast<unsigned char*>(a->ai_addr);
            found.emplace_back(p, p + a->ai_addrlen);
        }
        if (list) ::freeaddrinfo(list);
        // Taken only after the slow lookup, so Poll never waits on this lock for the resolver's
        // answer.
        std::lock_guard<std::mutex> g(res->lock);
        res->addresses = std::move(found);
        if (rc != 0) res->error = std::string("cannot resolve ") + host + ": " + ::gai_strerror(rc);
        res->done = true;
    };
#ifdef __EMSCRIPTEN__
    // A page has no threads, and its resolver never asks the network: the
    // WebSocket layer takes the name as it is and answers at once.
    resolve();
#else
    std::thread(resolve).detach();
#endif
}

void TcpConnector::TryNextAddress() {
    CloseAttempt();
    while (nextAddress_ < addresses_.size()) {
        // Stepping on before the attempt means that a failing address is not tried twice.
        const auto& raw = addresses_[nextAddress_++];
        auto* sa = reinterpret_cast<const sockaddr*>(raw.data());
        int fd = ::socket(sa->sa_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            failure_ = ErrnoText(errno);
            continue;
        }
        // Even a connect that succeeds at once goes to Connecting, so Poll has a single place
        // where a connection is confirmed.
        if (::connect(fd, sa, static_cast<socklen_t>(raw.size())) == 0 || errno == EINPROGRESS) {
            attemptFd_ = fd;
            stage_ = Stage::Connecting;
            return;
        }
        failure_ = ErrnoText(errno);
        ::close(fd);
    }
    stage_ = Stage::Failed;
    if (failure_.empty()) failure_ = "no address to connect to";
}

std::unique_ptr<TcpConnection> TcpConnector::Poll() {
    if (stage_ == Stage::Resolving) {
        std::lock_guard<std::mutex> g(resolution_->lock);
        if (!resolution_->done) return nullptr;
        addresses_ = std::move(resolution_->addresses);
        failure_ = resolution_->error;
        nextAddress_ = 0;
        if (addresses_.empty()) {
            stage_ = Stage::Failed;
            if (failure_.empty()) failure_ = "no address found";
            return nullptr;
        }
        // TryNextAddress settles the stage: Connecting with an open attempt, or Failed when no
        // address could be started.
        stage_ = Stage::Connecting;
        TryNextAddress();
    }
    // Several refused addresses ("localhost" gives ::1 and 127.0.0.1) can be
    // gone through in one poll.
    while (stage_ == Stage::Connecting) {
        pollfd p{attemptFd_, POLLOUT, 0};
        if (::poll(&p, 1, 0) <= 0) return nullptr;
        int err = 0;
        socklen_t len = sizeof err;
        ::getsockopt(attemptFd_, SOL_SOCKET, SO_ERROR, &err, &len);
        if (err == 0 && !(p.revents & (POLLERR | POLLHUP))) {
            auto c = std::make_unique<TcpConnection>(attemptFd_);
            // The descriptor now belongs to the connection; left here, the next CloseAttempt would
            // close it under its new owner.
            attemptFd_ = -1;
            stage_ = Stage::Idle;
            failure_.clear();
            return c;
        }
        failure_ = ErrnoText(err ? err : ECONNREFUSED);
        TryNextAddress();
    }
    return nullptr;
}

}  // namespace vx::net
