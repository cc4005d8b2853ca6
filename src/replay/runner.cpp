/*
 * Feeds a recorded game back into the real rules and notes the first point where the two part.
 * Begin must come first: it restores the start, seeds the generator and plays tick 0. Each Step
 * then loads the tick's events through Due, runs one frame and compares Score and Lines with the
 * recorded checks, and CompareEnd looks at the totals once Step has returned false. The snapshot
 * in `in_` persists between ticks because the events hold only changes.
 */
#include "replay/runner.h"

#include "core/frame.h"
#include "core/game.h"
#include "core/service_access.h"
#include "core/state.h"
#include "replay/input_events.h"
#include "replay/recorder.h"

namespace vx::replay {

void Runner::Note(int64_t tick, std::string what) {
    // Once the games differ, later differences are mostly consequences, so only the first is kept.
    if (diff_.found) return;
    diff_ = Difference{true, tick, std::move(what)};
}

// Takes the events of `tick` into its input: the input changes into the
// snapshot and the received text (one exchange a tick at the most) as what
// arrived; the checks are read after the tick. A replay always has its
// connection: what was received is in the file, what is sent goes nowhere.
void Runner::Due(int64_t tick, bool input) {
    // Received text lasts a single tick, unlike the snapshot. `next_` is not moved here, since
    // Begin and Step pass over the same events again afterwards.
    in_.Received = std::string();
    bool received = false;
    for (size_t i = next_; i < rep_.events.size() && rep_.events[i].Tick == tick; ++i) {
        const Event& e = rep_.events[i];
        if (e.What == Event::Received && !received) {
            in_.Received = e.Text;
            received = true;
        } else if (input && e.What != Event::Received) {
            ApplyChange(e, in_.Snap);
        }
    }
}

bool Runner::Begin(State& st, Services& svc, GameHooks& hooks) {
    const Start& s = rep_.start;
    ApplyStart(s, st);
    RngOf(svc).Seed(s.RngState);
    in_.Snap = InputSnapshot{};
    st.frame.ScreenState = screen::Options;  // Initgame runs from the options screen
    Due(0, false);
    const bool ok = Initgame(st, svc, hooks);
    // ApplyStart put the drawn set's number here so that Initgame would load that set; now the
    // player's recorded choice returns.
    st.game.GfxSetChoice = s.GfxSetChoice;
    if (!ok) return false;
    // Tick 0 runs no frame, so its text is handed to the hooks directly.
    hooks.Exchange(in_.Received);
    while (next_ < rep_.events.size() && rep_.events[next_].Tick == 0) ++next_;
    // A check is recorded only on a change, so the values after the set-up are the base until the
    // first one.
    score_ = st.game.Score;
    lines_ = st.game.Lines;
    return true;
}

bool Runner::Step(State& st, Services& svc, GameHooks& hooks) {
    if (tick_ >= rep_.end.Ticks) return false;
    const int64_t t = ++tick_;
    Due(t, true);
    PowerTimerProcess(st, svc, hooks, in_);
    // Read after the frame, because a check holds the values reached by the end of its tick.
    // Without a check the previous values still apply, so an unrecorded change in score is noticed
    // as well.
    for (; next_ < rep_.events.size() && rep_.events[next_].Tick == t; ++next_) {
        const Event& e = rep_.events[next_];
        if (e.What != Event::Check) continue;
        score_ = static_cast<int32_t>(e.A);
        lines_ = static_cast<int32_t>(e.B);
    }
    const GameState& g = st.game;
    if (g.Score != score_)
        Note(t, "Score " + std::to_string(g.Score) + ", recorded " + std::to_string(score_));
    else if (g.Lines != lines_)
        Note(t, "Lines " + std::to_string(g.Lines) + ", recorded " + std::to_string(lines_));

    // Leaving is right only on the last tick of a recording that left too: with Ticks 500 and
    // LeftGame 1, leaving at 500 agrees, while leaving at 480 is noted.
    const bool left = st.frame.ScreenState != screen::Maingame || st.frame.Closed;
    const bool last = t >= rep_.end.Ticks;
    if (left && !(last && rep_.end.LeftGame))
        Note(t, "the game left its screen, recorded " +
                    (rep_.end.LeftGame ? "at tick " + std::to_string(rep_.end.Ticks) : std::string("still running")));
    else if (last && !left && rep_.end.LeftGame)
        Note(t, "the game goes on, recorded leaving its screen here");
    return !left && !last;
}

void Runner::CompareEnd(const State& st) {
    const GameState& g = st.game;
    const End& e = rep_.end;
    // Comes first because Note keeps one difference: a game that stopped early explains the
    // differing totals below.
    if (tick_ < e.Ticks) Note(tick_, "the game ended, recorded " + std::to_string(e.Ticks) + " ticks");
    if (g.Score != e.Score) Note(tick_, "Score " + std::to_string(g.Score) + ", recorded " + std::to_string(e.Score));
    if (g.Lines != e.Lines) Note(tick_, "Lines " + std::to_string(g.Lines) + ", recorded " + std::to_string(e.Lines));
    for (int i = 0; i < 8; ++i)
        if (g.ClearCounts[i] != e.ClearCounts[i])
            Note(tick_, std::string("ClearCounts ") + Name(clear::Kinds[i]) + " " + std::to_string(g.ClearCounts[i]) +
                            ", recorded " + std::to_string(e.ClearCounts[i]));
}

}  // namespace vx::replay
