// Whatever the game's state held before a game was set up, the recorded
// game plays the same: each member of each part of the state is changed in
// turn before a committed game is played again, and the game must not
// notice. A member the replay records is put back from the file; one the
// set-up sets is set again; one that the game reads and nobody sets is a
// setting the replay does not record, and fails here, also when it was
// added after this test was written.
#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "members.h"
#include "recorded_games.h"
#include "replay/headless.h"
#include "replay/keep.h"

namespace vx::test {
namespace {

template <typename T>
struct IsStdArray : std::false_type {};
template <typename T, size_t N>
struct IsStdArray<std::array<T, N>> : std::true_type {};
template <typename T>
struct IsVector : std::false_type {};
template <typename T>
struct IsVector<std::vector<T>> : std::true_type {};

// Changes every value inside `v`; `far` picks a second, larger change, for
// values whose lowest bit the game does not tell apart.
template <typename T>
void Perturb(T& v, bool far) {
    if constexpr (std::is_same_v<T, bool>) {
        v = !v;
    } else if constexpr (std::is_enum_v<T>) {
        v = static_cast<T>(static_cast<std::underlying_type_t<T>>(v) == 0 ? 1 : 0);
    } else if constexpr (std::is_integral_v<T>) {
        v = static_cast<T>(v ^ (far ? 6 : 1));
    } else if constexpr (std::is_floating_point_v<T>) {
        v += far ? 100 : 1;
    } else if constexpr (std::is_same_v<T, std::string>) {
        v = far ? "attackq2" : v + "x";
    } else if constexpr (IsStdArray<T>::value) {
        for (auto& e : v) Perturb(e, far);
    } else if constexpr (IsVector<T>::value) {
        for (auto& e : v) Perturb(e, far);
        v.emplace_back();
        Perturb(v.back(), far);
    } else {
        static_assert(std::is_aggregate_v<T>, "a member the test cannot change: teach Perturb its type");
        ApplyMembers(v, [far](auto&... m) { (Perturb(m, far), ...); });
    }
}

std::string TypeName(const std::type_info& t) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(t.name(), nullptr, nullptr, &status), std::free);
    return status == 0 ? name.get() : t.name();
}

// One member of the state: which part, which member, and how to change it.
struct Member {
    std::string where;
    std::function<void(State&, bool far)> perturb;
};

// Not settings but moments at which no game is set up at all.
bool NoGameThen(const State& probe, const void* member) {
    return member == &probe.frame.Closed;  // the program is ending
}

std::vector<Member> EveryMember() {
    std::vector<Member> all;
    State probe;
    ApplyMembers(probe, [&](auto&... parts) {
        size_t partIndex = 0;
        auto onePart = [&](auto& part) {
            const size_t p = partIndex++;
            using Part = std::remove_reference_t<decltype(part)>;
            ApplyMembers(part, [&](auto&... members) {
                size_t memberIndex = 0;
                auto oneMember = [&](auto& m) {
                    const size_t i = memberIndex++;
                    if (NoGameThen(probe, &m)) return;
                    Member entry;
                    entry.where = "member " + std::to_string(i + 1) + " of " + TypeName(typeid(Part)) + " (" +
                                  TypeName(typeid(m)) + ")";
                    entry.perturb = [p, i](State& st, bool far) {
                        ApplyMembers(st, [&](auto&... ps) {
                            size_t pk = 0;
                            auto inPart = [&](auto& q) {
                                if (pk++ != p) return;
                                ApplyMembers(q, [&](auto&... ms) {
                                    size_t mk = 0;
                                    ((mk++ == i ? Perturb(ms, far) : void()), ...);
                                });
                            };
                            (inPart(ps), ...);
                        });
                    };
                    all.push_back(std::move(entry));
                };
                (oneMember(members), ...);
            });
        };
        (onePart(parts), ...);
    });
    return all;
}

// What a tick's play shows: the field, the pieces, the numbers, the phase,
// the screen and what was sent to the other side. Not the counters that
// are only read once set (they change nothing while they wait). One number
// per tick, not a text: every game is played hundreds of times, and under
// the sanitizers making and keeping a text per tick was most of the time.
uint64_t Shown(const State& s) {
    uint64_t h = 0;
    auto mix = [&h](int64_t v) {
        h += static_cast<uint64_t>(v) + 0x9E3779B97F4A7C15u;
        h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9u;
        h = (h ^ (h >> 27)) * 0x94D049BB133111EBu;
        h ^= h >> 31;
    };
    const GameState& g = s.game;
    // Plain pointers: the sanitizer build is unoptimised, and a call per
    // cell to std::array's operator[] cost more than the game's tick.
    constexpr size_t kCells = sizeof(FieldArray) / sizeof(Cell);
    char cells[kCells];
    const Cell* c = g.Field[0].data();
    for (size_t k = 0; k < kCells; ++k) cells[k] = c[k].Filled ? static_cast<char>('A' + c[k].Tile % 26) : '.';
    mix(static_cast<int64_t>(std::hash<std::string_view>{}(std::string_view(cells, kCells))));
    for (const PieceRecord* p : {&g.ActivePiece, &g.NextPiece}) {
        mix(p->Kind);
        mix(p->Orientation);
        for (int i = 0; i < 4; ++i) mix(p->CellX[i]), mix(p->CellY[i]);
    }
    for (int64_t n : {int64_t{g.Queue1}, int64_t{g.Queue2}, int64_t{g.Queue3}, int64_t{g.Direction},
                      int64_t{g.Mode}, int64_t{g.Score}, int64_t{g.Lines}, int64_t{g.Level}})
        mix(n);
    for (int32_t n : g.ClearCounts) mix(n);
    mix(static_cast<int64_t>(g.GamePhase));
    mix(static_cast<int64_t>(s.frame.ScreenState));
    mix(s.battle.SentThisTick);
    if (s.battle.SentThisTick) {
        mix(static_cast<int64_t>(s.battle.LastSent.size()));
        for (char c : s.battle.LastSent) mix(c);
    }
    return h;
}

struct Played {
    bool started = false;
    std::vector<uint64_t> ticks;
    int64_t differsAt = -1;  // the first tick that differs from the game's record
    bool operator==(const Played& o) const {
        return started == o.started && ticks == o.ticks && differsAt == o.differsAt;
    }
};

Played Play(const replay::Replay& rep, State& st) {
    Played p;
    const replay::Outcome o =
        replay::PlayHeadless(rep, st, -1, [&](const State& s, int64_t) { p.ticks.push_back(Shown(s)); });
    p.started = o.started;
    if (o.first.found) p.differsAt = o.first.tick;
    return p;
}

std::vector<replay::Replay> CommittedReplays() {
    std::vector<replay::Replay> all;
    for (const auto& e : std::filesystem::directory_iterator(std::string(VX_SOURCE_DIR) + "/fuzz/corpus/replay"))
        if (e.path().extension() == replay::kExtension) all.push_back(ReadReplay(e.path().string()));
    return all;
}

TEST(StartFields, NothingLeftInTheStateBeforeAGameChangesHowItsReplayPlays) {
    const std::vector<replay::Replay> games = CommittedReplays();
    ASSERT_GE(games.size(), 4u);
    const std::vector<Member> members = EveryMember();
    ASSERT_GT(members.size(), 100u) << "the state's members were not found";
    for (const replay::Replay& rep : games) {
        State fresh;
        const Played expected = Play(rep, fresh);
        ASSERT_TRUE(expected.started);
        ASSERT_GT(expected.ticks.size(), 100u);
        for (const Member& m : members) {
            for (bool far : {false, true}) {
                State st;
                m.perturb(st, far);
                const Played got = Play(rep, st);
                size_t tick = 0;
                while (tick < got.ticks.size() && tick < expected.ticks.size() &&
                       got.ticks[tick] == expected.ticks[tick])
                    ++tick;
                EXPECT_TRUE(got == expected)
                    << m.where << " changes how a " << (rep.start.BattleActive ? "battle" : "one-player")
                    << " game in mode " << int(rep.start.Mode) << " plays (from tick " << tick
                    << "), and its replay does not record it: add it to the start's fields"
                    << " (src/replay/start_fields.h) or let the set-up set it";
            }
        }
    }
}

}  // namespace
}  // namespace vx::test
