// One-player games as fast as the rules run.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <vector>

#include "app/launcher/launcher.h"
#include "session.h"

namespace vx::botprog {

namespace {

// Nothing reaches the high-score tables or the line records, so a game
// never stops at the name entry and no file is written after set-up.
void FillScoreTables(TForm1& form) {
    for (auto& table : form.st.hi.HiScores) table.fill(INT_MAX);
    form.st.hi.LineRecords.fill(INT_MAX);
    form.SaveHiScores();
}

}  // namespace

int RunSolo(const Options& o) {
    Session s(o);
    if (!s.ok) return 1;
    FillScoreTables(s.form);
    GameState& g = s.form.st.game;
    g.Mode = static_cast<uint8_t>(o.mode);
    g.StartLevel = o.startLevel;
    s.player.quitAtLines = o.quitAtLines;
    s.form.StartSequence(TForm2::kDisplayItems[0]);  // START of a one-player game

    const int games = std::max(1, o.games);
    std::vector<int> lines;
    long long scoreSum = 0;
    bool inGame = false;
    long long gameTicks = 0;  // all games together, for the cost of a real-time player
    // A game that never ends would be a fault of the player or the rules;
    // a day of game time is far beyond the longest one.
    const long long kTickLimit = 50LL * 60 * 60 * 24;
    for (long long ticks = 0; static_cast<int>(lines.size()) < games; ++ticks) {
        if (ticks > kTickLimit || s.form.st.frame.Closed || StopRequested()) {
            std::fprintf(stderr, "vendrix-bot: stopped after %d games (%lld ticks into the next, screen %s)\n",
                         int(lines.size()), ticks, Name(s.form.st.frame.ScreenState));
            return 1;
        }
        s.Tick();
        const bool nowInGame = s.form.st.frame.ScreenState == screen::Maingame;
        gameTicks += nowInGame;
        if (inGame && !nowInGame) {
            ticks = 0;
            lines.push_back(g.Lines);
            scoreSum += g.Score;
            std::printf("game %d: lines %d score %d\n", int(lines.size()), g.Lines, g.Score);
            std::fflush(stdout);
        }
        inGame = nowInGame;
    }
    std::vector<int> sorted = lines;
    std::sort(sorted.begin(), sorted.end());
    double mean = 0;
    for (int l : lines) mean += l;
    mean /= lines.size();
    // Of an even count, the mean of the two middle games.
    const size_t mid = sorted.size() / 2;
    const double median = sorted.size() % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2.0;
    std::printf("summary: games %d lines mean %.1f min %d median %g max %d score mean %lld\n", games, mean,
                sorted.front(), median, sorted.back(), scoreSum / games);
    std::fprintf(stderr, "vendrix-bot: %llu placements scored in %lld game ticks\n",
                 static_cast<unsigned long long>(s.player.search().evaluated), gameTicks);
    return 0;
}

}  // namespace vx::botprog
