// One side of a battle, hosted or joined through a battle session and the real
// connection, in real time or --speed times faster.
#include <chrono>
#include <cstdio>
#include <thread>

#include "app/launcher/battle_start.h"
#include "app/launcher/live_watch.h"
#include "platform/udp_discovery.h"
#include "battle/discovery_packet.h"
#include "relay/code.h"
#include "session.h"
#include "vendrix_version.h"

namespace vx::botprog {

namespace {

using Clock = std::chrono::steady_clock;

double SteadyNow() { return std::chrono::duration<double>(Clock::now().time_since_epoch()).count(); }

// The dialog's part until START: host or join, its 10 ms poll, and the game
// form's ticks behind it as the program has them.
bool Handshake(const Options& o, Session& s, LiveWatch& live) {
    BattleStart how;
    how.host = o.role == Options::Role::Host;
    how.hostName = o.hostName;
    how.position = o.position;
    // A joiner gives up after a while; a host waits as long as it is told to.
    const int timeoutS = o.timeoutS ? o.timeoutS : how.host ? 0 : 15;
    if (timeoutS) how.deadline = Clock::now() + std::chrono::seconds(timeoutS);
    how.tick = [&s] { s.Tick(); };
    how.stop = StopRequested;
    // Through a relay a refused code is final: trying it again only counts
    // as more wrong guesses.
    how.retryJoin = o.relay.empty();
    bool codeShown = false;
    how.afterPoll = [&] {
        s.Announce();
        live.Poll(SteadyNow());
        if (const relay::RelayHost* room = s.net.RelayRoom(); room && !codeShown && !room->Code().empty()) {
            codeShown = true;
            std::printf("code: %s\n", relay::DisplayCode(room->Code()).c_str());
            std::fflush(stdout);
        }
    };
    // Watchers may come before the joiner does.
    if (how.host)
        if (const std::string why = live.Serve(s.net.PortFor(o.position)); !why.empty())
            std::fprintf(stderr, "vendrix-bot: no watchers: %s\n", why.c_str());
    const std::string why = StartBattle(s.battle, s.form, how);
    if (why.empty()) return true;
    if (why != "stopped") std::fprintf(stderr, "vendrix-bot: %s\n", why.c_str());
    return false;
}

// A side that cannot keep up with --speed (a slow or busy computer) plays
// fewer ticks than the other: its results say less about its play.
void ReportBehind(Clock::duration behind, double speed) {
    const double seconds = std::chrono::duration<double>(behind).count();
    if (seconds > 0)
        std::fprintf(stderr, "vendrix-bot: fell behind --speed by %.1f s of game time (%.2f s)\n", seconds * speed,
                     seconds);
}

}  // namespace

int RunBattle(const Options& o) {
    Session s(o);
    if (!s.ok) return 1;
    if (!o.relay.empty()) {
        relay::RoomInfo room;
        room.isPublic = o.publicRoom;
        room.mode = o.mode == 2 ? relay::Mode::C : relay::Mode::A;
        room.version = VENDRIX_VERSION;
        room.name = discovery::PrintableText(net::ComputerName(), relay::kMaxRoomName);
        if (room.name.empty()) room.name = "vendrix-bot";
        s.net.UseRelay(o.relay, room);
    }
    if (o.role == Options::Role::Host) s.player.wantMode = o.mode < 0 ? 0 : o.mode;
    LiveWatch live;
    if (!Handshake(o, s, live)) return 1;
    if (const std::string why = live.Begin(s.battle, s.net, s.form, net::ComputerName()); !why.empty())
        std::fprintf(stderr, "vendrix-bot: no watchers: %s\n", why.c_str());

    const State& st = s.form.st;
    const auto tick = std::chrono::microseconds(static_cast<long>(20000 / o.speed));
    int games = 0;
    bool inGame = false;
    int winsBefore = 0;
    Clock::time_point lingerUntil{};
    auto next = Clock::now();
    Clock::duration behind{};
    for (;;) {
        if (StopRequested()) break;
        std::string reason;
        if (s.battle.ConnectionLost(reason)) {
            // As the program does: the game the other side's leaving cut
            // short (or whose ending was still running) is kept too.
            s.form.KeepUnfinishedGame();
            live.End();
            // Without --games the other side ends the run, and that is the end asked for.
            ReportBehind(behind, o.speed);
            if (o.games == 0 || games >= o.games) return 0;
            std::fprintf(stderr, "vendrix-bot: %s after %d games\n", reason.c_str(), games);
            return 1;
        }
        s.Tick();
        s.Announce();
        live.Poll(SteadyNow());
        if (st.frame.Closed) {
            std::fprintf(stderr, "vendrix-bot: the game closed after %d games\n", games);
            return 1;
        }
        const bool nowInGame = st.frame.ScreenState == screen::Maingame;
        if (!inGame && nowInGame) winsBefore = st.battle.Wins;
        if (inGame && !nowInGame) {
            ++games;
            const bool won = st.battle.Wins != winsBefore;
            std::printf("game %d: %s lines %d score %d\n", games, won ? "win" : "loss", st.game.Lines,
                        st.game.Score);
            std::fflush(stdout);
            if (o.games && games >= o.games) {
                s.player.stopReadying = true;
                // Long enough for the other side to see its last game out.
                lingerUntil = Clock::now() + std::chrono::milliseconds(static_cast<long>(3000 / o.speed) + 500);
            }
        }
        inGame = nowInGame;
        if (o.games && games >= o.games && Clock::now() > lingerUntil) break;

        next += tick;
        const auto now = Clock::now();
        if (next < now - std::chrono::milliseconds(200)) {
            // Far behind: no racing to catch up. The other side does not
            // wait, so this side's game has fallen behind the other's.
            behind += now - next;
            next = now;
        }
        std::this_thread::sleep_until(next);
    }
    ReportBehind(behind, o.speed);
    s.form.FormClose();
    live.End();
    return 0;
}

}  // namespace vx::botprog
