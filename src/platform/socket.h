// Non-blocking TCP for the battle connection. Nothing here ever waits: a
// receive returns what has arrived, a send queues what the socket does not
// take at once, and the name of the host is resolved on a worker thread so
// that the launcher keeps answering while a slow resolver thinks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sockaddr_storage;

namespace vx::net {

// An address as numeric text ("127.0.0.1", "::1"), an IPv4 address mapped
// into IPv6 as plain IPv4; "" for a family that is neither.
std::string NumericAddress(const sockaddr_storage& addr);

// What a connection's bytes pass through between it and its socket (TLS).
// Both calls behave as send and recv on a non-blocking socket: the bytes
// taken or given, 0 when that would block, -1 with `why` set when the
// connection has failed or ended.
class ByteLayer {
public:
    virtual ~ByteLayer() = default;
    virtual long Write(const char* data, std::size_t size, std::string& why) = 0;
    virtual long Read(char* data, std::size_t size, std::string& why) = 0;
};

// One established connection. Closes its socket when destroyed.
class TcpConnection {
public:
    explicit TcpConnection(int fd);
    ~TcpConnection();
    TcpConnection(const TcpConnection&) = delete;
    TcpConnection& operator=(const TcpConnection&) = delete;

    // Queues the bytes (nothing is added) and writes what the socket takes now.
    void Send(std::string_view bytes);
    // Writes more of what an earlier Send could not get out.
    void Flush();
    // Everything that has arrived, keeping at most `keep` bytes; whatever
    // arrived beyond that is read and thrown away (up to `discard` bytes per
    // call, the rest waits in the kernel for the next call), so that a peer
    // that floods us costs neither memory nor time.
    std::string Receive(std::size_t keep, std::size_t discard = 1 << 20);
    // At most `max` bytes of what has arrived, losing nothing: the rest
    // waits in the kernel for the next call (for streams that must arrive whole).
    std::string ReceiveUpTo(std::size_t max);
    // Looks for an orderly close or an error without consuming any data.
    // Once broken, a connection stays broken.
    bool Broken();
    bool IsOpen() const { return fd_ >= 0 && failure_.empty(); }
    // Why the connection broke ("" while it is fine).
    const std::string& Failure() const { return failure_; }
    std::size_t Unsent() const { return out_.size(); }
    // Bytes the kernel has taken but the other end has not yet acknowledged
    // (its send queue): with Unsent(), what has not reached the peer.
    std::size_t KernelUnsent() const;
    // The other end's address as text ("127.0.0.1", "::1"; an IPv4 peer on
    // an IPv6 socket as IPv4), "" when unknown.
    std::string RemoteAddress() const;
    void Close();
    // From now on every byte passes through `layer` (which speaks over this
    // connection's socket); for a layer that has finished its own handshake.
    void Wrap(std::unique_ptr<ByteLayer> layer) { layer_ = std::move(layer); }
    int Descriptor() const { return fd_; }

private:
    void Fail(const std::string& why);
    // One recv: the bytes read, 0 when nothing waits (or the connection failed).
    std::size_t ReadSome(char* buf, std::size_t size);

    int fd_;
    std::unique_ptr<ByteLayer> layer_;
    std::string out_;
    std::string failure_;
};

// Listens on one port on every IPv4 and IPv6 interface.
class TcpListener {
public:
    TcpListener() = default;
    ~TcpListener();
    TcpListener(const TcpListener&) = delete;
    TcpListener& operator=(const TcpListener&) = delete;

    // Returns "" on success, else why the port cannot be opened. Port 0
    // picks a free port (see Port()).
    std::string Open(uint16_t port);
    void Close();
    bool IsOpen() const { return !fds_.empty(); }
    uint16_t Port() const { return port_; }
    // A connection that is waiting to be accepted, or nullptr.
    std::unique_ptr<TcpConnection> Accept();

private:
    std::vector<int> fds_;
    uint16_t port_ = 0;
};

// Connects to a host by name ("localhost", a host name or an address),
// trying each address the resolver gives until one answers.
class TcpConnector {
public:
    TcpConnector() = default;
    ~TcpConnector();
    TcpConnector(const TcpConnector&) = delete;
    TcpConnector& operator=(const TcpConnector&) = delete;

    void Start(const std::string& host, uint16_t port);
    // Advances the attempt; returns the connection once it is made (the
    // connector is then idle again), else nullptr.
    std::unique_ptr<TcpConnection> Poll();
    void Cancel();
    // Resolving or connecting.
    bool Active() const { return stage_ == Stage::Resolving || stage_ == Stage::Connecting; }
    bool Failed() const { return stage_ == Stage::Failed; }
    const std::string& Failure() const { return failure_; }

    struct Resolution;  // shared with the resolver thread

private:
    enum class Stage { Idle, Resolving, Connecting, Failed };
    void TryNextAddress();
    void CloseAttempt();

    Stage stage_ = Stage::Idle;
    std::shared_ptr<Resolution> resolution_;
    std::vector<std::vector<unsigned char>> addresses_;  // raw sockaddr bytes
    std::size_t nextAddress_ = 0;
    int attemptFd_ = -1;
    std::string failure_;
};

}  // namespace vx::net
