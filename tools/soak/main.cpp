// vendrix-soak: one side of a battle played by a scripted player, without a
// window or sound, through the real battle session and handshake and the
// real game form, for as many games as asked. Two of these over loopback make the
// battle soak.
//
//   vendrix-soak host PORTPOS [options]
//   vendrix-soak join HOST PORTPOS [options]
//     --games N     games to play (50)
//     --tick-us U   microseconds per logic tick (20000 is real time; both
//                   sides must use the same)
//     --data DIR    the game folder (.)
//     --out FILE    results: a line per game, then "end ..." (stdout)
//     --trace FILE  the battle trace: screens, messages, pieces taken
//     --replays DIR keep a replay of every game in DIR
//     --seed S      the game's generator and the player's
//     --timeout S   give up after S seconds (600)
//
// Exit status 0 when every game was played and nothing was reported.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "app/form/form1.h"
#include "app/launcher/battle_start.h"
#include "cli/options.h"
#include "battle/battle_net.h"
#include "battle/battle_session.h"
#include "battle/trace.h"
#include "scripted_player.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;

struct Options {
    bool host = true;
    std::string hostName;
    int position = 0;
    int games = 50;
    int tickUs = 20000;
    std::string dataDir = ".";
    std::string out, trace, replays;
    uint64_t seed = 1;
    int timeoutS = 600;
};

class StderrUi : public vx::Ui {
public:
    void ShowMessage(const std::string& text) override {
        std::fprintf(stderr, "vendrix-soak: message: %s\n", text.c_str());
        ++reports;
    }
    int reports = 0;
};

// -1 to go on, else the status to end with (the answer already printed).
int Parse(int argc, char** argv, Options& o) {
    std::vector<std::string> words;
    vx::cli::Options p("vendrix-soak", {"vendrix-soak host PORTPOS [OPTION]...", "vendrix-soak join HOST PORTPOS [OPTION]..."},
                       "One side of a battle played by a scripted player, headless.");
    p.Int("--games", o.games, 1, 255, "N", "games to play (50)")
        .Int("--tick-us", o.tickUs, 100, 1000000, "U", "microseconds per logic tick (20000 is real time)")
        .Text("--data", o.dataDir, "DIR", "the game folder (.)")
        .Text("--out", o.out, "FILE", "results: a line per game, then \"end ...\" (stdout)")
        .Text("--trace", o.trace, "FILE", "the battle trace: screens, messages, pieces taken")
        .Text("--replays", o.replays, "DIR", "keep a replay of every game in DIR")
        .Int("--seed", o.seed, 0, 0x7fffffffL, "S", "the game's generator and the player's")
        .Int("--timeout", o.timeoutS, 1, 86400, "S", "give up after S seconds (600)")
        .Operands(words, "host PORTPOS | join HOST PORTPOS", 2, 3);
    if (const int status = p.Parse(argc, argv, std::cout, std::cerr); status >= 0) return status;
    o.host = words[0] == "host";
    if (!(o.host ? words.size() == 2 : words[0] == "join" && words.size() == 3))
        return p.Refuse("say host PORTPOS or join HOST PORTPOS", std::cerr);
    if (!o.host) o.hostName = words[1];
    int64_t position = 0;
    if (!vx::cli::Options::ParseInt(words.back(), 1, 99, position))
        return p.Refuse("the port position is a number from 1 to 99", std::cerr);
    o.position = static_cast<int>(position);
    return -1;
}

long ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    long kb = -1;
    while (status >> key) {
        if (key == "VmRSS:") {
            status >> kb;
            break;
        }
        status.ignore(1 << 20, '\n');
    }
    return kb;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (const int status = Parse(argc, argv, o); status >= 0) return status;
    std::ofstream outFile;
    if (!o.out.empty()) {
        outFile.open(o.out, std::ios::trunc);
        if (!outFile) {
            std::fprintf(stderr, "vendrix-soak: cannot write %s\n", o.out.c_str());
            return 2;
        }
    }
    std::ostream& out = o.out.empty() ? std::cout : outFile;
    std::unique_ptr<vx::BattleTrace> trace;
    if (!o.trace.empty() && !(trace = vx::BattleTrace::Open(o.trace))) {
        std::fprintf(stderr, "vendrix-soak: cannot write %s\n", o.trace.c_str());
        return 2;
    }

    vx::BattleNet net;
    vx::BattleSession battle(&net);
    vx::AudioOps silence;
    StderrUi ui;
    vx::TForm1 form(&silence, nullptr, &ui, nullptr, &net);
    form.ReplayDir = o.replays;
    vx::soak::ScriptedPlayer player(form.st, o.seed * 2654435761u + (o.host ? 1 : 2));
    form.FormCreate(o.dataDir, o.seed + (o.host ? 0 : 7919));
    if (ui.reports) return 1;

    const auto deadline = Clock::now() + std::chrono::seconds(o.timeoutS);
    vx::BattleStart how;
    how.host = o.host;
    how.hostName = o.hostName;
    how.position = o.position;
    how.deadline = deadline;
    how.tick = [&form, &player] { form.PowerTimerProcess(form.TakeInput(player.Next())); };
    if (const std::string why = vx::StartBattle(battle, form, how); !why.empty()) {
        std::fprintf(stderr, "vendrix-soak: %s\n", why.c_str());
        return 1;
    }

    const vx::State& st = form.st;
    int games = 0;
    long rssAfterFirst = 0;
    bool inGame = false;
    Clock::time_point lingerUntil{};
    auto next = Clock::now();
    for (;;) {
        std::string reason;
        if (battle.ConnectionLost(reason)) {
            form.KeepUnfinishedGame();
            // The other side ends the run once both have played all games.
            out << "end games " << games << " wins " << int(st.battle.Wins) << " losses "
                << int(st.battle.Losses) << " reports " << ui.reports << " peer-closed\n";
            if (games >= o.games && ui.reports == 0) return 0;
            std::fprintf(stderr, "vendrix-soak: %s after %d games\n", reason.c_str(), games);
            return 1;
        }
        if (Clock::now() > deadline) {
            std::fprintf(stderr, "vendrix-soak: timed out after %d games on screen %s, phase %s\n", games,
                         Name(st.frame.ScreenState), Name(st.game.GamePhase));
            return 1;
        }
        form.PowerTimerProcess(form.TakeInput(player.Next()));
        if (st.frame.Closed) {
            std::fprintf(stderr, "vendrix-soak: the game form closed after %d games\n", games);
            return 1;
        }
        form.PrepareFrame();
        if (trace) trace->AfterTick(st);

        const bool nowInGame = st.frame.ScreenState == vx::screen::Maingame;
        if (inGame && !nowInGame) {
            ++games;
            if (games == 1) rssAfterFirst = ResidentKb();
            out << "game " << games << " wins " << int(st.battle.Wins) << " losses " << int(st.battle.Losses)
                << " rss-kb " << ResidentKb() << "\n" << std::flush;
            if (games >= o.games) {
                player.stopReadying = true;
                // Long enough for the other side to finish its last game.
                lingerUntil = Clock::now() + std::chrono::seconds(3);
            }
        }
        inGame = nowInGame;
        if (games >= o.games && Clock::now() > lingerUntil) break;

        next += microseconds(o.tickUs);
        const auto now = Clock::now();
        if (next < now - milliseconds(200)) next = now;  // far behind: do not race to catch up
        std::this_thread::sleep_until(next);
    }
    form.FormClose();
    out << "end games " << games << " wins " << int(st.battle.Wins) << " losses " << int(st.battle.Losses)
        << " reports " << ui.reports << " rss-growth-kb " << (ResidentKb() - rssAfterFirst) << "\n";
    return ui.reports ? 1 : 0;
}
