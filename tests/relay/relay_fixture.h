// A relay running on loopback in a thread of the test, and blocking clients
// that speak to it by hand from any loopback address (127.0.0.0/8), so that
// a test can be several players, and a crowd of strangers, at once.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <thread>

#include "relay/hello.h"
#include "relay/server.h"

namespace vx::relay::test {

using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// One plain TCP client.
class Client {
public:
    Client(uint16_t port, const char* from = "127.0.0.1") {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        inet_pton(AF_INET, from, &local.sin_addr);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
        int one = 1;
        setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    }
    ~Client() { Close(); }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    void Close() {
        if (fd_ >= 0) {
            ::shutdown(fd_, SHUT_RDWR);  // wakes a send blocked in another thread
            ::close(fd_);
        }
        fd_ = -1;
    }
    bool Send(const std::string& bytes) {
        return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }
    // A small receive buffer, so that a client that does not read backs up
    // quickly to the relay.
    void ShrinkReceiveBuffer() {
        int size = 4096;
        setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    }
    // Up to `max` bytes within `seconds`; "" on a close or silence (see Closed()).
    std::string Receive(double seconds = 2, std::size_t max = 65536) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(seconds * 1000)) <= 0) return {};
        std::string buf(max, '\0');
        const ssize_t n = ::recv(fd_, buf.data(), max, 0);
        if (n <= 0) {
            closed_ = true;
            return {};
        }
        buf.resize(static_cast<std::size_t>(n));
        return buf;
    }
    // One line from the relay, without its line feed.
    std::optional<std::string> Line(double seconds = 2) {
        const auto start = Clock::now();
        while (Seconds(start) < seconds) {
            if (auto l = TakeLine(in_)) return l;
            std::string got = Receive(seconds - Seconds(start), 1);  // a byte at a time: the battle's bytes stay
            if (got.empty() && closed_) break;
            in_ += got;
        }
        return std::nullopt;
    }
    // Exactly `n` bytes (after any line already read), or what came in time.
    std::string Exactly(std::size_t n, double seconds = 2) {
        const auto start = Clock::now();
        std::string got = std::move(in_);
        in_.clear();
        while (got.size() < n && Seconds(start) < seconds && !closed_) got += Receive(seconds - Seconds(start), n - got.size());
        return got;
    }
    // The relay closed the connection within `seconds`.
    bool ClosedWithin(double seconds) {
        const auto start = Clock::now();
        while (!closed_ && Seconds(start) < seconds) Receive(seconds - Seconds(start));
        return closed_;
    }
    bool Connected() const { return connected_; }

private:
    int fd_ = -1;
    bool connected_ = false, closed_ = false;
    std::string in_;
};

// A self-signed certificate and its key, made for the test, naming `name`
// ("IP:127.0.0.1", "DNS:localhost").
struct Certificate {
    std::filesystem::path dir;
    std::string cert, key;
    bool made = false;
    explicit Certificate(const std::string& name = "IP:127.0.0.1") {
        static int made_here = 0;
        dir = std::filesystem::temp_directory_path() /
              ("vx-relay-tls-" + std::to_string(getpid()) + "-" + std::to_string(++made_here));
        cert = (dir / "cert.pem").string();
        key = (dir / "key.pem").string();
        std::filesystem::create_directories(dir);
        const std::string cmd = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=vendrix-test "
                                "-addext subjectAltName=" + name + " -keyout " + key + " -out " + cert +
                                " >/dev/null 2>&1";
        made = std::system(cmd.c_str()) == 0;
    }
    ~Certificate() { std::filesystem::remove_all(dir); }
    Certificate(const Certificate&) = delete;
    Certificate& operator=(const Certificate&) = delete;
};

struct Relay {
    // `directory` makes the relay's directory on its context (or none);
    // ports 0 take any free ones.
    explicit Relay(Limits limits = Limits{}, Directory* directory = nullptr, Holder self = {},
                   const std::string& cert = {}, const std::string& key = {},
                   std::function<Directory*(asio::io_context&)> makeDirectory = {}, uint16_t tcpPort = 0,
                   uint16_t webPort = 0) {
        ServerConfig cfg;
        cfg.certFile = cert;
        cfg.keyFile = key;
        cfg.tcpListen.emplace_back(asio::ip::make_address("127.0.0.1"), tcpPort);
        cfg.wsListen.emplace_back(asio::ip::make_address("127.0.0.1"), webPort);
        cfg.limits = limits;
        cfg.self = self;
        if (makeDirectory) {
            directory = makeDirectory(io);
            cfg.self = Holder{"127.0.0.1:" + std::to_string(tcpPort), "127.0.0.1:" + std::to_string(webPort)};
        }
        server = std::make_unique<Server>(io, cfg, directory);
        EXPECT_EQ(server->Open(), "");
        port = server->TcpPorts().at(0);
        wsPort = server->WsPorts().at(0);
        thread = std::thread([this] { io.run(); });
    }
    ~Relay() {
        asio::post(io, [this] {
            server->Stop();
            if (onStop) onStop();
            io.stop();
        });
        thread.join();
    }
    // Something about the server, asked on its own thread.
    template <class F>
    auto Ask(F f) {
        std::promise<decltype(f(*server))> p;
        asio::post(io, [&] { p.set_value(f(*server)); });
        return p.get_future().get();
    }

    std::function<void()> onStop;
    asio::io_context io{1};
    std::unique_ptr<Server> server;
    uint16_t port = 0, wsPort = 0;
    std::thread thread;
};

// A host with its room, and a joiner paired with it through the host's answer.
struct Room {
    std::string code, key, feedToken;
    std::unique_ptr<Client> control, answer, joiner;

    Room(uint16_t port, const char* hostFrom = "127.0.0.1", const std::string& hello = "VENDRIX-RELAY-01 HOST private a 1.1.0 test room\n") {
        control = std::make_unique<Client>(port, hostFrom);
        control->Send(hello);
        const auto room = control->Line();
        if (!room || room->rfind("ROOM ", 0) != 0) return;
        code = room->substr(5, 8);
        key = room->substr(14);
    }
    bool Open() const { return !code.empty(); }
    // The host answers the next call on a new connection: "" or what went wrong.
    std::string AnswerCall(std::unique_ptr<Client>& into, uint16_t port, const char* from = "127.0.0.1") {
        const auto call = control->Line();
        if (!call || call->rfind("CALL ", 0) != 0) return "no call: " + call.value_or("(nothing)");
        const std::string id = call->substr(5, call->find(' ', 5) - 5);
        into = std::make_unique<Client>(port, from);
        into->Send("VENDRIX-RELAY-01 ANSWER " + code + " " + key + " " + id + "\n");
        const auto paired = into->Line();
        return paired == "PAIRED" ? "" : "answer refused: " + paired.value_or("(nothing)");
    }
    // A joiner comes in: "" or what went wrong.
    std::string Join(uint16_t port, const char* from = "127.0.0.1") {
        joiner = std::make_unique<Client>(port, from);
        joiner->Send("VENDRIX-RELAY-01 JOIN " + code + "\n");
        if (std::string why = AnswerCall(answer, port); !why.empty()) return why;
        const auto paired = joiner->Line();
        if (!paired || paired->rfind("PAIRED ", 0) != 0) return "joiner: " + paired.value_or("(nothing)");
        feedToken = paired->substr(7);
        return {};
    }
};

}  // namespace vx::relay::test
