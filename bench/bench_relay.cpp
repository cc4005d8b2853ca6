// What a relay costs: N battles at once through one vendrix-relay process
// on loopback, each with its host's room, the battle connection carrying a
// message each way every half second (and a piece sequence now and then),
// one watcher following the host's stream and the joiner's feed to the
// host, as a real battle's watch streams run. The relay is its own process,
// so its CPU and memory are its own; the clients run in processes of their
// own too, the battles shared among them. Figures per run: the relay's share
// of a core and its CPU per message carried, its memory per battle, the
// battle messages' one-way time through it, and the machine's load.
// VX_RELAY_PROGRAM=FILE measures another build of the relay (a change's
// before and after); VX_RELAY_CPU=N pins the relay to processor N, VX_CLIENT_CPUS=A-B (or
// A,B,...) the client processes to those.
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
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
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
    uint16_t port = 0;
    std::string log = "/tmp/vx-bench-relay-" + std::to_string(getpid()) + ".log";
    // On a port the system hands out: one made up may be anyone's.
    Relay() {
        const char* program = std::getenv("VX_RELAY_PROGRAM") ? std::getenv("VX_RELAY_PROGRAM") : VX_RELAY_PROGRAM;
        const char* argv[] = {program, "--listen", "127.0.0.1:0", "--connections-per-address", "1000000",
                              "--rooms-per-address", "1000000", "--max-connections", "1000000", nullptr};
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn(&pid, program, &fa, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&fa);
        const std::string said = "listening on TCP 127.0.0.1 port ";
        for (int i = 0; i < 500 && port == 0; ++i) {
            std::ifstream f(log);
            for (std::string l; std::getline(f, l);)
                if (const std::size_t at = l.find(said); at != std::string::npos)
                    port = static_cast<uint16_t>(std::atoi(l.c_str() + at + said.size()));
            if (port == 0) usleep(10000);
        }
    }
    ~Relay() {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        unlink(log.c_str());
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

// The clients of a run: the battles are shared among `workers` processes of
// their own, so that one client thread falling behind is not taken for the
// relay's delay. Each sets up its battles (through the relay, or joined
// straight to each other), says it is ready, waits for the word to go, and
// after 2 s to settle measures 10 s, then sends back its figures.
struct Results {
    std::vector<double> trips;  // ms
    uint64_t sent = 0;          // messages and records sent in the window
};

void Play(std::vector<Battle>& all, Results& r);

// "3" or "2-5" or "1,4,7": the processors named, in order.
std::vector<int> Cpus(const char* text) {
    std::vector<int> cpus;
    std::istringstream in(text ? text : "");
    for (std::string part; std::getline(in, part, ',');) {
        const std::size_t dash = part.find('-');
        const int a = std::atoi(part.c_str()), b = dash == std::string::npos ? a : std::atoi(part.c_str() + dash + 1);
        for (int c = a; c <= b; ++c) cpus.push_back(c);
    }
    return cpus;
}

void Pin(pid_t pid, int cpu) {
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    sched_setaffinity(pid, sizeof set, &set);
}

bool ReadAll(int fd, void* into, std::size_t n) {
    auto* p = static_cast<char*>(into);
    while (n > 0) {
        const ssize_t got = read(fd, p, n);
        if (got <= 0) return false;
        p += got;
        n -= static_cast<std::size_t>(got);
    }
    return true;
}

void WriteAll(int fd, const void* from, std::size_t n) {
    const auto* p = static_cast<const char*>(from);
    while (n > 0) {
        const ssize_t put = write(fd, p, n);
        if (put <= 0) return;
        p += put;
        n -= static_cast<std::size_t>(put);
    }
}

struct Workers {
    std::vector<pid_t> pids;
    std::vector<int> ready, go, out;  // the parent's ends
    bool ok = true;

    // `relayPort` 0: the battles are joined straight to each other.
    Workers(int battles, int workers, uint16_t relayPort) {
        const std::vector<int> cpus = Cpus(std::getenv("VX_CLIENT_CPUS"));
        for (int w = 0; w < workers; ++w) {
            int readyPipe[2], goPipe[2], outPipe[2];
            if (pipe(readyPipe) || pipe(goPipe) || pipe(outPipe)) {
                ok = false;
                return;
            }
            const int mine = battles / workers + (w < battles % workers);
            const pid_t pid = fork();
            if (pid == 0) {
                std::vector<Battle> all(static_cast<std::size_t>(mine));
                char ready = 1;
                for (Battle& b : all)
                    if (relayPort ? !SetUp(relayPort, b) : (Direct(b), false)) ready = 0;
                WriteAll(readyPipe[1], &ready, 1);
                char word = 0;
                if (!ReadAll(goPipe[0], &word, 1) || !ready) _exit(1);
                Results r;
                Play(all, r);
                const uint64_t n = r.trips.size();
                WriteAll(outPipe[1], &n, sizeof n);
                WriteAll(outPipe[1], &r.sent, sizeof r.sent);
                WriteAll(outPipe[1], r.trips.data(), n * sizeof(double));
                _exit(0);
            }
            if (!cpus.empty()) Pin(pid, cpus[static_cast<std::size_t>(w) % cpus.size()]);
            close(readyPipe[1]);
            close(goPipe[0]);
            close(outPipe[1]);
            pids.push_back(pid);
            ready.push_back(readyPipe[0]);
            go.push_back(goPipe[1]);
            out.push_back(outPipe[0]);
        }
    }
    bool Ready() {
        for (int fd : ready) {
            char r = 0;
            ok = ok && ReadAll(fd, &r, 1) && r == 1;
        }
        return ok;
    }
    void Go() {
        for (int fd : go) WriteAll(fd, "g", 1);
    }
    Results Collect() {
        Results all;
        for (int fd : out) {
            uint64_t n = 0, sent = 0;
            if (!ReadAll(fd, &n, sizeof n) || !ReadAll(fd, &sent, sizeof sent)) continue;
            const std::size_t at = all.trips.size();
            all.trips.resize(at + n);
            ReadAll(fd, all.trips.data() + at, n * sizeof(double));
            all.sent += sent;
        }
        return all;
    }
    ~Workers() {
        for (pid_t p : pids) {
            kill(p, SIGTERM);
            waitpid(p, nullptr, 0);
        }
        for (auto* fds : {&ready, &go, &out})
            for (int fd : *fds) close(fd);
    }
};

double LoadAverage() {
    std::ifstream f("/proc/loadavg");
    double one = 0;
    f >> one;
    return one;
}

constexpr int64_t kSettleUs = 2'000'000, kWindowUs = 10'000'000;

// Runs the window: figures into `state`, the relay's CPU over the window
// measured here while the workers play.
void Run(benchmark::State& state, Workers& w, Relay* relay) {
    if (!w.Ready()) {
        state.SkipWithError("a battle could not be set up");
        return;
    }
    double cpu = 0, load = 0;
    for (auto _ : state) {
        w.Go();
        usleep(kSettleUs);
        load = LoadAverage();
        const double cpu0 = relay ? relay->CpuSeconds() : 0;
        usleep(kWindowUs);
        cpu = relay ? relay->CpuSeconds() - cpu0 : 0;
    }
    Results r = w.Collect();
    std::sort(r.trips.begin(), r.trips.end());
    auto pct = [&](double p) { return r.trips.empty() ? 0 : r.trips[static_cast<std::size_t>(p * (r.trips.size() - 1))]; };
    const double seconds = kWindowUs / 1e6;
    state.counters["trip_p50_ms"] = pct(0.50);
    state.counters["trip_p99_ms"] = pct(0.99);
    state.counters["trip_max_ms"] = r.trips.empty() ? 0 : r.trips.back();
    state.counters["messages_per_s"] = static_cast<double>(r.sent) / seconds;
    state.counters["load_1min"] = load;
    if (relay) {
        state.counters["relay_core"] = cpu / seconds;
        // Every message and record the clients sent passes the relay once.
        state.counters["relay_us_per_msg"] = r.sent ? cpu * 1e6 / static_cast<double>(r.sent) : 0;
    }
}

void BM_RelayBattles(benchmark::State& state) {
    const int battles = static_cast<int>(state.range(0)), workers = static_cast<int>(state.range(1));
    rlimit lim{1 << 20, 1 << 20};
    setrlimit(RLIMIT_NOFILE, &lim);  // the relay inherits it: 14 sockets a battle on each side
    Relay relay;
    if (relay.port == 0) {
        state.SkipWithError("the relay did not start");
        return;
    }
    if (const char* cpu = std::getenv("VX_RELAY_CPU")) Pin(relay.pid, std::atoi(cpu));
    const double rssBefore = relay.RssKiB();
    Workers w(battles, workers, relay.port);
    Run(state, w, &relay);
    state.counters["KiB_per_battle"] = (relay.RssKiB() - rssBefore) / battles;
}

void BM_DirectBattles(benchmark::State& state) {
    Workers w(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 0);
    Run(state, w, nullptr);
}

void Play(std::vector<Battle>& all, Results& r) {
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
        // Spread over the whole period, as independent battles are: bunched
        // into part of it, the records came at twice their rate there.
        b.nextRecords = start + static_cast<int64_t>(rng() % 200000);
    }

    const std::string sequence = "multistones" + std::string(1000, '3') + ";";
    static const std::string records(48, 'E');
    const int64_t measureFrom = start + kSettleUs, until = measureFrom + kWindowUs;
    bool measuring = false;
    char buf[65536];
    std::vector<epoll_event> events(1024);
    while (NowUs() < until) {
        const int64_t now = NowUs();
        measuring = now >= measureFrom;
        for (Battle& b : all) {
            // A battle message each way every half second (its send time
            // inside), a piece sequence at a game's start every 30 s.
            for (auto [fd, next] : {std::pair{b.host, &b.nextHost}, std::pair{b.joiner, &b.nextJoiner}}) {
                if (now < *next) continue;
                std::string msg = "t" + std::to_string(NowUs()) + ";";
                if (rng() % 60 == 0) msg += sequence;
                Say(fd, msg);
                r.sent += measuring;
                *next += 500000;
            }
            // The watch streams: a record or two every fifth of a second each way.
            if (now >= b.nextRecords) {
                Say(b.watchServe, records);
                Say(b.feed, records);
                r.sent += 2 * measuring;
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
                        if (sent > 0) r.trips.push_back(static_cast<double>(at - sent) / 1000.0);
                    }
            }
        }
    }
    close(ep);
    for (Battle& b : all)
        for (int fd : {b.control, b.host, b.joiner, b.watchServe, b.watcher, b.feed, b.feedServe})
            if (fd >= 0) close(fd);
}

// {battles, client processes}: one client process at 2,000 shows what a
// client that falls behind does to the figures.
BENCHMARK(BM_DirectBattles)->Args({2000, 1})->Args({2000, 4})->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_RelayBattles)->Args({100, 4})->Args({500, 4})->Args({1000, 4})->Args({2000, 4})->Args({2000, 1})
    ->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
