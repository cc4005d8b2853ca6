// vendrix-relay: lets two players on different networks battle, and others
// watch, through a server both can reach. docs/RELAY.md tells how to run one.
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/signal_set.hpp>
#include <iostream>
#include <memory>

#include "cli/options.h"
#include "relay/redis_directory.h"
#include "relay/server.h"
#include "vendrix_version.h"

using namespace vx::relay;

namespace {

// "ADDR:PORT" or "[V6ADDR]:PORT", the address numeric or a name the
// resolver knows: every address it gives is listened on.
std::string Endpoints(asio::io_context& io, const std::string& text, std::vector<tcp::endpoint>& out) {
    // The last colon is the one before the port, so the colons inside an IPv6 address stay with
    // the host: "[::1]:7000" splits into "[::1]" and "7000".
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return "\"" + text + "\" is not ADDR:PORT";
    std::string host = text.substr(0, colon);
    const std::string port = text.substr(colon + 1);
    // The brackets only set the address apart from the port; the resolver wants it without them.
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    int64_t p = 0;
    // Port 0 passes, and binding to it lets the system pick a free port.
    if (!vx::cli::Options::ParseInt(port, 0, 65535, p)) return "\"" + port + "\" is not a port";
    tcp::resolver r(io);
    boost::system::error_code ec;
    // This blocks, which does no harm before io runs. numeric_service keeps the port from being
    // looked up as a service name, and passive asks for addresses fit to listen on.
    const auto results = r.resolve(host, port, tcp::resolver::numeric_service | tcp::resolver::passive, ec);
    if (ec || results.empty()) return "cannot resolve " + host + ": " + ec.message();
    for (const auto& e : results) out.push_back(e.endpoint());
    return {};
}

}  // namespace

// Options are parsed and checked against each other first, then addresses are resolved, the
// directory is made and the server opened; only then does the event loop take over until a signal
// stops it. A bad option or address ends through Refuse, a failed Open with status 1.
int main(int argc, char** argv) {
    std::string listen, wsListen, cert, key, directory, advertise, wsAdvertise;
    bool version = false;
    ServerConfig config;
    // A reference, so the options below write straight into the config the server gets, and an
    // option not given keeps its default from Limits.
    Limits& lim = config.limits;
    vx::cli::Options p("vendrix-relay",
                       {"vendrix-relay --listen ADDR:PORT [--ws-listen ADDR:PORT] [--cert FILE --key FILE] "
                        "[--directory redis://HOST:PORT --advertise HOST:PORT]"},
                       "Carries battles and watch streams between players who cannot reach each other, "
                       "by invite codes.");
    p.Text("--listen", listen, "ADDR:PORT", "take games and bots over TCP here")
        .Text("--ws-listen", wsListen, "ADDR:PORT", "take browsers over WebSocket here")
        .Text("--cert", cert, "FILE", "TLS on both listeners: the certificate chain (PEM)")
        .Text("--key", key, "FILE", "TLS: the private key (PEM)")
        .Text("--directory", directory, "redis://HOST:PORT", "share rooms with other relays through Redis")
        .Text("--advertise", advertise, "HOST:PORT", "with --directory: where other relays send this one's TCP callers")
        .Text("--ws-advertise", wsAdvertise, "HOST:PORT", "with --directory: the same for WebSocket callers")
        .Int("--connections-per-address", lim.connectionsPerAddress, 1, 1000000, "N",
             "connections one address may hold (64)")
        .Int("--rooms-per-address", lim.roomsPerAddress, 1, 1000000, "N", "rooms one address may hold (8)")
        .Int("--max-connections", lim.connections, 1, 10000000, "N", "connections in all (30000)")
        .Real("--unused-room-seconds", lim.unusedRoomSeconds, 1, 86400, "S", "a room nobody joined expires (600)")
        .Real("--hello-seconds", lim.helloSeconds, 0.1, 60, "S", "a connection's hello within this (5)")
        .Real("--bytes-per-second", lim.bytesPerSecond, 1024, 1e9, "N", "each connection's byte rate (65536)")
        .Flag("--version", version, "show the version and exit");
    // A negative status means carry on; zero or more is the exit code to end with now.
    if (const int status = p.Parse(argc, argv, std::cout, std::cerr); status >= 0) return status;
    if (version) {
        std::cout << "vendrix-relay " << VENDRIX_VERSION << "\n";
        return 0;
    }
    if (listen.empty()) return p.Refuse("--listen is needed", std::cerr);
    // The two differ only when exactly one of them was given.
    if (cert.empty() != key.empty()) return p.Refuse("--cert and --key go together", std::cerr);
    if (!directory.empty() && advertise.empty())
        return p.Refuse("--directory needs --advertise: where the other relays send callers", std::cerr);
    if (!wsAdvertise.empty() && wsListen.empty()) return p.Refuse("--ws-advertise needs --ws-listen", std::cerr);
    // The burst follows the chosen rate as four seconds' worth: 65536 gives 262144, the same as
    // the default in Limits.
    lim.burstBytes = lim.bytesPerSecond * 4;

    // The hint of 1 fits the single thread that calls run below.
    asio::io_context io(1);
    if (std::string why = Endpoints(io, listen, config.tcpListen); !why.empty()) return p.Refuse(why, std::cerr);
    if (!wsListen.empty())
        if (std::string why = Endpoints(io, wsListen, config.wsListen); !why.empty()) return p.Refuse(why, std::cerr);
    config.certFile = cert;
    config.keyFile = key;
    // WebSocket callers are sent to the TCP address when no other is named. Without --directory
    // both may be empty.
    config.self = Holder{advertise, wsAdvertise.empty() ? advertise : wsAdvertise};

    // Declared before the server, and so destroyed after it, because the server is handed a bare
    // pointer to it. The pointer is null when no directory was asked for.
    std::unique_ptr<RedisDirectory> shared;
    if (!directory.empty()) {
        std::string why;
        shared = RedisDirectory::FromUrl(io, directory, config.self, why);
        if (!shared) return p.Refuse(why, std::cerr);
    }
    Server server(io, config, shared.get());
    if (std::string why = server.Open(); !why.empty()) {
        std::cerr << "vendrix-relay: " << why << "\n";
        return 1;
    }
    asio::signal_set signals(io, SIGTERM, SIGINT);
    // Capturing by reference works because io.run() below keeps main's locals alive while the
    // handler can run.
    signals.async_wait([&](const boost::system::error_code& ec, int sig) {
        if (ec) return;
        Log(std::string("stopping on ") + (sig == SIGTERM ? "SIGTERM" : "SIGINT"));
        server.Stop();
        // Stopping the directory calls back whatever still waits on it with nothing, so this
        // happens while the server object still exists.
        if (shared) shared->Stop();
        // Makes run return without waiting for the handlers still outstanding.
        io.stop();
    });
    io.run();
    Log("stopped");
    return 0;
}
