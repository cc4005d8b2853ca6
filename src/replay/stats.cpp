/*
 * Plays a recorded game again headless and gathers its numbers on the way. ComputeStats gives
 * PlayHeadless a callback that adds to running totals and takes the timed samples, while the
 * closing score, lines and level are read from the State left behind when the play returns. Key
 * presses need no re-play and are counted straight from the recorded events.
 */
#include "replay/stats.h"

#include <algorithm>

#include "battle/battle_rules.h"
#include "battle/protocol.h"
#include "replay/headless.h"
#include "replay/keep.h"

namespace vx::replay {

namespace {

constexpr int kLinesOfKind[8] = {1, 2, 3, 4, 2, 3, 4, 5};  // order of clear::Kinds

// Weights each count by the lines its kind clears: two of the first kind and one of the fourth
// make 2 * 1 + 1 * 4 = 6 lines.
int LinesCleared(const std::array<int32_t, 8>& counts) {
    int n = 0;
    for (int i = 0; i < 8; ++i) n += counts[i] * kLinesOfKind[i];
    return n;
}

int CountPresses(const Replay& rep) {
    int n = 0;
    for (const Event& e : rep.events) {
        if (e.Tick == 0) continue;  // what was held when the game began
        // A key counts only when B is 1, a pad button at any positive odd B; other events add
        // nothing.
        if ((e.What == Event::Key && e.B == 1) || (e.What == Event::PadButton && e.B % 2 == 1)) ++n;
    }
    return n;
}

}  // namespace

bool ComputeStats(const Replay& rep, GameStats& s, std::string& error, int64_t maxTicks) {
    s = GameStats{};
    s.mode = ModeName(rep.start.Mode);
    s.battle = rep.start.BattleActive != 0;
    s.finished = rep.end.LeftGame != 0;
    s.keyPresses = CountPresses(rep);

    // Carries the last tick's phase into the next call, so a wrong clear that stays in its phase
    // for ten ticks still counts once.
    bool wasWrong = false;
    const auto sample = [&](const State& st, int64_t tick) {
        Sample p;
        p.seconds = static_cast<double>(tick) / kTicksPerSecond;
        p.score = st.game.Score;
        p.lines = LinesCleared(st.game.ClearCounts);
        p.stacks = StackHeights(st);
        p.sentLines = s.sentLines;
        p.receivedLines = s.receivedLines;
        s.series.push_back(p);
    };
    State st;
    const Outcome o = PlayHeadless(rep, st, maxTicks, [&](const State& now, int64_t tick) {
        const GameState& g = now.game;
        const bool inGame = now.frame.ScreenState == screen::Maingame;
        if (g.LockedThisTick) ++s.pieces;
        const bool wrong = g.GamePhase == phase::Wrongline;
        if (wrong && !wasWrong) {
            ++s.wrongClears;
            // Element 0 of both arrays is left out of the count.
            s.wrongLines += static_cast<int>(std::count(g.FullRows.begin() + 1, g.FullRows.end(), 1) +
                                             std::count(g.FullColumns.begin() + 1, g.FullColumns.end(), 1));
        }
        wasWrong = wrong;
        if (inGame) {
            const std::array<int, 4> h = StackHeights(now);
            for (int i = 0; i < 4; ++i) s.highestStacks[i] = std::max(s.highestStacks[i], h[i]);
        }
        if (s.battle) {
            const BattleState& b = now.battle;
            // LastSent is read only in a tick that sent something; otherwise one message could be
            // added again at every later tick.
            if (const int sent = b.SentThisTick ? AttackLinesOf(b.LastSent) : 0; sent > 0) {
                ++s.sentAttacks;
                s.sentLines += sent;
            }
            // Every message that arrives is the current one for exactly
            // the tick after it was taken from the queue.
            if (const int received = AttackLinesOf(b.CurrentMessage); received > 0) {
                ++s.receivedAttacks;
                s.receivedLines += received;
            }
        }
        // Every 5 * 50 = 250 ticks, and after the battle totals above, so the sample includes this
        // tick's attacks.
        if (tick % (kSampleSeconds * kTicksPerSecond) == 0 && inGame) sample(now, tick);
    });
    // By now s has been reset and partly filled, so a caller must go by the return value.
    if (!o.started) {
        error = "the game could not be set up";
        return false;
    }
    s.ticks = o.ticks;
    s.seconds = static_cast<double>(o.ticks) / kTicksPerSecond;
    s.score = st.game.Score;
    s.lines = LinesCleared(st.game.ClearCounts);
    s.level = st.game.Level;
    s.clearCounts = st.game.ClearCounts;
    // Closes the series at the last tick without doubling a point: with samples up to tick 500, a
    // game of 600 ticks gets one more at 12 s, a game of 500 none. A series still empty gets its
    // only sample here.
    if (s.series.empty() || s.series.back().seconds < s.seconds) sample(st, o.ticks);
    s.difference = o.first;
    return true;
}

}  // namespace vx::replay
