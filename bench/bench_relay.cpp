// What a relay costs: N battles at once through one vendrix-relay process
// on loopback, each with its host's room, the battle connection carrying a
// message each way every half second (and a piece sequence now and then),
// one watcher following the host's stream and the joiner's feed to the
// host, as a real battle's watch streams run. The relay is its own process,
// so its CPU and memory are its own; the benchmark's clients drive all the
// sockets from one thread. Figures per run: the relay's share of a core,
// its memory per battle, and the battle messages' one-way time through it.
#include <benchmark/benchmark.h>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <spawn.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

int64_t NowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count();
}

int Dial(uint16_t port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        close(fd);
        return -1;
    }
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

// One line, blocking (the setting up of rooms, before the clock runs).
std::string Line(int fd) {
    std::string l;
    char c;
    while (read(fd, &c, 1) == 1 && c != '\n') l += c;
    return l;
}

void Say(int fd, const std::string& s) { (void)!write(fd, s.data(), s.size()); }

struct Battle {
    int control = -1, host = -1, joiner = -1, watchServe = -1, watcher = -1, feed = -1, feedServe = -1;
    int64_t nextHost = 0, nextJoiner = 0, nextRecords = 0;
};

// The host answers a call on a new connection.
int AnswerCall(uint16_t port, int control, const std::string& code, const std::string& key) {
    const std::string call = Line(control);  // "CALL n kind"
    const std::string id = call.substr(5, call.find(' ', 5) - 5);
    const int fd = Dial(port);
    Say(fd, "VENDRIX-RELAY-01 ANSWER " + code + " " + key + " " + id + "\n");
    Line(fd);  // PAIRED
    return fd;
}

bool SetUp(uint16_t port, Battle& b) {
    b.control = Dial(port);
    if (b.control < 0) return false;
    Say(b.control, "VENDRIX-RELAY-01 HOST private a 1.1.0 bench\n");
    const std::string room = Line(b.control);
    if (room.rfind("ROOM ", 0) != 0) return false;
    const std::string code = room.substr(5, 8), key = room.substr(14);
    b.joiner = Dial(port);
    Say(b.joiner, "VENDRIX-RELAY-01 JOIN " + code + "\n");
    b.host = AnswerCall(port, b.control, code, key);
    const std::string paired = Line(b.joiner);
    if (paired.rfind("PAIRED ", 0) != 0) return false;
    b.watcher = Dial(port);
    Say(b.watcher, "VENDRIX-RELAY-01 WATCH " + code + "\n");
    b.watchServe = AnswerCall(port, b.control, code, key);
    Line(b.watcher);
    b.feed = Dial(port);
    Say(b.feed, "VENDRIX-RELAY-01 FEED " + code + " " + paired.substr(7) + "\n");
    b.feedServe = AnswerCall(port, b.control, code, key);
    return Line(b.feed) == "PAIRED";
}

struct Relay {
    pid_t pid = -1;
    uint16_t port;
    explicit Relay(uint16_t p) : port(p) {
        const std::string listen = "127.0.0.1:" + std::to_string(port);
        const char* argv[] = {VX_RELAY_PROGRAM, "--listen", listen.c_str(), "--connections-per-address", "1000000",
                              "--rooms-per-address", "1000000", "--max-connections", "1000000", nullptr};
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);  // its log: a line per room
        posix_spawn(&pid, VX_RELAY_PROGRAM, &fa, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&fa);
        for (int i = 0; i < 200; ++i) {
            const int fd = Dial(port);
            if (fd >= 0) {
                close(fd);
                break;
            }
            usleep(10000);
        }
    }
    ~Relay() {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    // User and system time in seconds so far, and resident memory in KiB.
    double CpuSeconds() const {
        std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
        std::string s((std::istreambuf_iterator<char>(f)), {});
        std::istringstream in(s.substr(s.rfind(')') + 2));
        std::string w;
        double ticks = 0;
        for (int i = 3; i <= 15 && in >> w; ++i)
            if (i == 14 || i == 15) ticks += std::stod(w);
        return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
    }
    double RssKiB() const {
        std::ifstream f("/proc/" + std::to_string(pid) + "/status");
        for (std::string l; std::getline(f, l);)
            if (l.rfind("VmRSS:", 0) == 0) return std::stod(l.substr(6));
        return 0;
    }
};

// The same pairs joined straight to each other: what the clients alone
// make of the messages' times, which the relay's figures are set against.
void Direct(Battle& b) {
    int sv[2];
    for (auto [x, y] : {std::pair{&b.host, &b.joiner}, std::pair{&b.watchServe, &b.watcher},
                        std::pair{&b.feed, &b.feedServe}}) {
        socketpair(AF_UNIX, SOCK_STREAM, 0, sv);
        *x = sv[0];
        *y = sv[1];
    }
}

struct Figures {
    double p50 = 0, p99 = 0, perSecond = 0;
};

Figures Play(std::vector<Battle>& all, benchmark::State& state, Relay* relay, double& cpu0, double& seconds);

void BM_RelayBattles(benchmark::State& state) {
    const int battles = static_cast<int>(state.range(0));
    rlimit lim{1 << 20, 1 << 20};
    setrlimit(RLIMIT_NOFILE, &lim);  // the relay inherits it: 14 sockets a battle on each side
    Relay relay(static_cast<uint16_t>(40000 + (getpid() % 20000)));
    const double rssBefore = relay.RssKiB();
    std::vector<Battle> all(battles);
    for (Battle& b : all)
        if (!SetUp(relay.port, b)) {
            state.SkipWithError("a battle could not be set up through the relay");
            return;
        }
    const double rssRooms = relay.RssKiB();
    double cpu0 = 0, seconds = 0;
    const Figures f = Play(all, state, &relay, cpu0, seconds);
    state.counters["relay_core"] = (relay.CpuSeconds() - cpu0) / seconds;
    state.counters["KiB_per_battle"] = (relay.RssKiB() - rssBefore) / battles;
    state.counters["KiB_per_battle_set_up"] = (rssRooms - rssBefore) / battles;
    state.counters["trip_p50_ms"] = f.p50;
    state.counters["trip_p99_ms"] = f.p99;
    state.counters["messages_per_s"] = f.perSecond;
}

void BM_DirectBattles(benchmark::State& state) {
    std::vector<Battle> all(static_cast<std::size_t>(state.range(0)));
    for (Battle& b : all) Direct(b);
    double cpu0 = 0, seconds = 0;
    const Figures f = Play(all, state, nullptr, cpu0, seconds);
    state.counters["trip_p50_ms"] = f.p50;
    state.counters["trip_p99_ms"] = f.p99;
    state.counters["messages_per_s"] = f.perSecond;
}

Figures Play(std::vector<Battle>& all, benchmark::State& state, Relay* relay, double& cpu0, double& seconds) {

    const int ep = epoll_create1(0);
    std::mt19937 rng(7);
    const int64_t start = NowUs();
    for (std::size_t i = 0; i < all.size(); ++i) {
        Battle& b = all[i];
        for (int fd : {b.control, b.host, b.joiner, b.watchServe, b.watcher, b.feed, b.feedServe}) {
            if (fd < 0) continue;
            fcntl(fd, F_SETFL, O_NONBLOCK);
            epoll_event e{};
            e.events = EPOLLIN;
            // The battle ends mark their reads for the message times.
            e.data.u64 = (static_cast<uint64_t>(fd) << 1) | (fd == b.host || fd == b.joiner);
            epoll_ctl(ep, EPOLL_CTL_ADD, fd, &e);
        }
        b.nextHost = start + static_cast<int64_t>(rng() % 500000);
        b.nextJoiner = start + static_cast<int64_t>(rng() % 500000);
        b.nextRecords = start + static_cast<int64_t>(rng() % 100000);
    }

    std::vector<double> trips;  // ms
    const std::string sequence = "multistones" + std::string(1000, '3') + ";";
    int64_t measureFrom = 0, until = 0;
    for (auto _ : state) {
        // Two seconds to settle, then the measured window.
        measureFrom = NowUs() + 2'000'000;
        until = measureFrom + 10'000'000;
        bool measuring = false;
        char buf[65536];
        std::vector<epoll_event> events(1024);
        while (NowUs() < until) {
            const int64_t now = NowUs();
            if (!measuring && now >= measureFrom) {
                measuring = true;
                if (relay) cpu0 = relay->CpuSeconds();
                trips.clear();
            }
            for (Battle& b : all) {
                // A battle message each way every half second (its send
                // time inside), a piece sequence at a game's start every 30 s.
                for (auto [fd, next] : {std::pair{b.host, &b.nextHost}, std::pair{b.joiner, &b.nextJoiner}}) {
                    if (now < *next) continue;
                    std::string msg = "t" + std::to_string(NowUs()) + ";";
                    if (rng() % 60 == 0) msg += sequence;
                    Say(fd, msg);
                    *next += 500000;
                }
                // The watch streams: a record or two every fifth of a second each way.
                if (now >= b.nextRecords) {
                    static const std::string records(48, 'E');
                    Say(b.watchServe, records);
                    Say(b.feed, records);
                    b.nextRecords += 200000;
                }
            }
            const int n = epoll_wait(ep, events.data(), static_cast<int>(events.size()), 2);
            for (int i = 0; i < n; ++i) {
                const int fd = static_cast<int>(events[i].data.u64 >> 1);
                const bool battle = events[i].data.u64 & 1;
                ssize_t got;
                while ((got = read(fd, buf, sizeof buf)) > 0) {
                    if (!battle || !measuring) continue;
                    const int64_t at = NowUs();
                    for (ssize_t k = 0; k < got; ++k)
                        if (buf[k] == 't') {
                            const int64_t sent = std::strtoll(buf + k + 1, nullptr, 10);
                            if (sent > 0) trips.push_back(static_cast<double>(at - sent) / 1000.0);
                        }
                }
            }
        }
    }
    seconds = static_cast<double>(until - measureFrom) / 1e6;
    std::sort(trips.begin(), trips.end());
    auto pct = [&](double p) { return trips.empty() ? 0 : trips[static_cast<std::size_t>(p * (trips.size() - 1))]; };
    close(ep);
    for (Battle& b : all)
        for (int fd : {b.control, b.host, b.joiner, b.watchServe, b.watcher, b.feed, b.feedServe})
            if (fd >= 0) close(fd);
    return Figures{pct(0.50), pct(0.99), static_cast<double>(trips.size()) / seconds};
}

BENCHMARK(BM_DirectBattles)->Arg(100)->Arg(2000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_RelayBattles)->Arg(100)->Arg(500)->Arg(1000)->Arg(2000)->Iterations(1)->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
