// What watchers cost the host: one game tick of the rules with its replay
// recorded and sent on as a live stream, with no watcher and with 16
// watchers connected over loopback (a thread of their own reads for them,
// so the figure is the host's own time and CPU).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "battle/watch_server.h"
#include "headless_game.h"
#include "replay/bytes.h"
#include "replay/live_stream.h"
#include "replay/recorder.h"

namespace {

using namespace vx;

// Watchers that take whatever comes, as fast as it comes.
class Audience {
public:
    Audience(uint16_t port, int count) {
        for (int i = 0; i < count; ++i) {
            clients_.push_back(std::make_unique<watch::WatchClient>());
            clients_.back()->Start("127.0.0.1", port);
        }
        if (count) thread_ = std::thread([this] { Run(); });
    }
    ~Audience() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }
    int Watching() const { return watching_; }

private:
    void Run() {
        while (!stop_) {
            int n = 0;
            for (auto& c : clients_) {
                std::vector<watch::Record> got;
                n += c->Poll(got) == watch::WatchClient::Status::Watching;
            }
            watching_ = n;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    std::vector<std::unique_ptr<watch::WatchClient>> clients_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<int> watching_{0};
};

void BM_TickWithWatchers(benchmark::State& state) {
    const int watchers = static_cast<int>(state.range(0));
    bench::HeadlessGame g;

    watch::Limits limits;
    limits.watchersPerAddress = limits.pendingPerAddress = 16;  // all of them on loopback, at once
    watch::WatchServer server(limits);
    if (!server.Open(0).empty()) return state.SkipWithError("no loopback port");
    Audience audience(server.Port(), watchers);
    double now = 0;
    for (int i = 0; i < 2000 && audience.Watching() < watchers; ++i) {
        server.Poll(now += 0.001);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (audience.Watching() < watchers) return state.SkipWithError("the watchers did not connect");

    replay::Recorder rec;
    replay::StreamWriter writer(watch::Side::Host);
    g.hooks.gameStarts = [&](int number) {
        rec.BeginGame(replay::CaptureStart(g.st, g.rng.SeedNow(), 1, number, "bench"));
    };
    for (auto _ : state) {
        if (g.Over()) g.StartAgain();
        g.Tick();
        const bool ended = rec.AfterTick(g.st);
        server.Publish(writer.Follow(rec, ended));
        if (ended) rec.Take();
        server.Poll(now += 0.02);
    }
    state.counters["watchers"] = static_cast<double>(server.Watchers());
    state.counters["games"] = static_cast<double>(g.games);
}
BENCHMARK(BM_TickWithWatchers)->Arg(0)->Arg(16)->MinTime(2.0)->Unit(benchmark::kMicrosecond);

// What a watcher does with one events record (a tick with a few key
// changes) once the game so far is `range(0)` MiB: it reads that record
// alone, so the figure stays the same from a short game to the largest a
// replay can be.
void BM_WatcherRecordInALongGame(benchmark::State& state) {
    const std::size_t target = static_cast<std::size_t>(state.range(0)) << 20;
    replay::Start start;
    start.BattleActive = 1;
    start.PieceSequence.fill(1);
    replay::GameAssembler game;
    std::string file, error;
    replay::Replay rep;
    game.Take({watch::Side::Host, watch::Kind::Head, replay::EncodeHead(start)}, file, rep, error);
    const auto record = [&](const std::vector<replay::Event>& events) {
        replay::ByteWriter w;
        w.Uint(events.size());
        w.Raw(replay::EncodeEvents(events.data(), events.size(), game.LastEventTick()));
        return watch::Record{watch::Side::Host, watch::Kind::Events, w.Bytes()};
    };
    // The game so far: big exchanges, to get there quickly.
    replay::Event big;
    big.What = replay::Event::Received;
    big.Text.assign(60 * 1024, 'r');
    std::size_t size = 0;
    int64_t tick = 0;
    while (size + big.Text.size() < target) {
        big.Tick = ++tick;
        const watch::Record r = record({big});
        size += r.payload.size();
        game.Take(r, file, rep, error);
    }
    std::vector<replay::Event> fresh;
    for (auto _ : state) {
        replay::Event down, up;
        down.Tick = up.Tick = std::min(++tick, replay::kMaxTicks);
        down.What = up.What = replay::Event::Key;
        down.A = 200, down.B = 1;
        up.A = 203;
        const watch::Record r = record({down, up});
        if (game.Take(r, file, rep, error, &fresh) != replay::GameAssembler::Got::Nothing)
            return state.SkipWithError(error.c_str());
        fresh.clear();
        benchmark::DoNotOptimize(game.LastEventTick());
    }
    state.counters["game_MiB"] = static_cast<double>(size) / (1 << 20);
}
// A fixed count, so that the largest game stays within what a replay may be.
BENCHMARK(BM_WatcherRecordInALongGame)->Arg(0)->Arg(1)->Arg(16)->Arg(62)->Iterations(200000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
