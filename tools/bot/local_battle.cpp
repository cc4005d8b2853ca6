// Both sides of a battle in this one program, tick for tick: the same game
// forms, sessions and handshake as two programs over a connection, with the
// link in memory. Neither side can fall behind the other, whatever the
// computer's load, and a battle runs as fast as the two players think.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/launcher/battle_start.h"
#include "session.h"

namespace vx::botprog {

namespace {

// One side's games, counted as battle.cpp counts them.
struct Tally {
    bool inGame = false;
    int winsBefore = 0, games = 0;
    bool won = false;
    int lines = 0, score = 0;
    // True on the tick a game ended.
    bool Step(const State& st) {
        const bool nowInGame = st.frame.ScreenState == screen::Maingame;
        if (!inGame && nowInGame) winsBefore = st.battle.Wins;
        const bool ended = inGame && !nowInGame;
        if (ended) {
            ++games;
            won = st.battle.Wins != winsBefore;
            lines = st.game.Lines;
            score = st.game.Score;
        }
        inGame = nowInGame;
        return ended;
    }
};

}  // namespace

int RunLocalBattle(const Options& o) {
    Options theirs = o;
    theirs.level = o.against;
    theirs.seed = o.seed + 1;
    theirs.weights.clear();
    theirs.battleWeights.clear();
    theirs.replaysDir.clear();
    Session mine(o), other(theirs);
    if (!mine.ok || !other.ok) return 1;
    mine.net.LinkTo(other.net);
    mine.player.wantMode = o.mode < 0 ? 0 : o.mode;

    BattleStart how;
    how.position = o.position;
    how.tick = [&mine] { mine.Tick(); };
    BattleStart joining = how;
    joining.host = false;
    joining.hostName = "here";
    joining.tick = [&other] { other.Tick(); };
    BattleStarter hosting(mine.battle, mine.form, how), joiner(other.battle, other.form, joining);
    // The handshake's polls on a clock of their own: no time passes for real.
    auto now = BattleStart::Clock::now();
    for (int polls = 0; !(hosting.Over() && joiner.Over()); ++polls) {
        if (polls > 100000 || StopRequested()) {
            std::fprintf(stderr, "vendrix-bot: the battle did not start\n");
            return 1;
        }
        now += BattleStarter::kPollInterval;
        if (!hosting.Over()) hosting.Poll(now);
        if (!joiner.Over()) joiner.Poll(now);
    }
    if (!hosting.Failure().empty() || !joiner.Failure().empty()) {
        std::fprintf(stderr, "vendrix-bot: %s%s\n", hosting.Failure().c_str(), joiner.Failure().c_str());
        return 1;
    }

    Tally a, b;
    size_t told = 0;
    const int games = std::max(1, o.games);
    // As in a solo run: a day of game time is far beyond any game.
    const long long kTickLimit = 50LL * 60 * 60 * 24;
    std::vector<Tally> ours, theirsDone;
    for (long long ticks = 0; ours.size() < size_t(games) || theirsDone.size() < size_t(games); ++ticks) {
        if (ticks > kTickLimit || mine.form.st.frame.Closed || other.form.st.frame.Closed || StopRequested()) {
            std::fprintf(stderr, "vendrix-bot: stopped after %d games\n", a.games);
            return 1;
        }
        mine.Tick();
        other.Tick();
        if (a.Step(mine.form.st)) {
            ticks = 0;
            ours.push_back(a);
            if (a.games >= games) mine.player.stopReadying = true;
        }
        if (b.Step(other.form.st)) {
            theirsDone.push_back(b);
            if (b.games >= games) other.player.stopReadying = true;
        }
        // A game is told once both sides have ended it, a few ticks apart.
        for (size_t k = told; k < std::min(ours.size(), theirsDone.size()); ++k, ++told) {
            std::printf("game %zu: %s lines %d score %d against lines %d\n", k + 1, ours[k].won ? "win" : "loss",
                        ours[k].lines, ours[k].score, theirsDone[k].lines);
            std::fflush(stdout);
        }
    }
    return 0;
}

}  // namespace vx::botprog
