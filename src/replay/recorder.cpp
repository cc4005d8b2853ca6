/*
 * Builds a replay out of a running game and moves the start of a game between State and Start.
 * CaptureStart and ApplyStart walk the same field list in opposite directions. A Recorder goes
 * from Idle to Starting at BeginGame, to Running at the first AfterTick on the game screen, and
 * back to Idle when Finish fills in the end. Received text waits in a buffer until AfterTick
 * stamps it with its tick, so it must be handed over before that call.
 */
#include "replay/recorder.h"

#include <type_traits>

#include "core/state.h"
#include "replay/input_events.h"
#include "replay/start_fields.h"

namespace vx::replay {

namespace {
template <typename Accessor>
constexpr bool kInState = !std::is_same_v<Accessor, start_fields::NotInState>;
}  // namespace

Start CaptureStart(const State& st, uint64_t rngState, uint64_t shakeState, int gfxSet,
                   const std::string& programVersion) {
    Start s;
    start_fields::ForEach([&](const start_fields::Row&, auto field, auto inState, auto) {
        if constexpr (kInState<decltype(inState)>) {
            // Without this check a differing type could be converted silently and lose part of the
            // value.
            static_assert(std::is_same_v<std::remove_cvref_t<decltype(field(s))>,
                                         std::remove_cvref_t<decltype(inState(st))>>,
                          "a start field has another type than its place in the state");
            field(s) = inState(st);
        }
    });
    s.ProgramVersion = programVersion;
    s.RngState = rngState;
    s.ShakeState = shakeState;
    s.GfxSet = gfxSet;
    // Set names are indexed from 1; for a number out of range the name stays empty.
    if (gfxSet >= 1 && gfxSet <= st.frame.GfxSetCount) s.GfxSetName = st.frame.GfxSetNames[gfxSet];
    return s;
}

void ApplyStart(const Start& s, State& st) {
    start_fields::ForEach([&](const start_fields::Row& row, auto field, auto inState, auto) {
        if constexpr (kInState<decltype(inState)>)
            if (row.part == start_fields::Part::Always || s.BattleActive) inState(st) = field(s);
    });
    // Initgame loads the recorded set; the choice itself is put back after it.
    st.game.GfxSetChoice = s.GfxSet;
    // These are not in the field list, so what an earlier game left here has to be cleared by
    // hand.
    st.game.DealtKinds.clear();
    st.game.DealtNext = 0;
    st.input.Snap = InputSnapshot{};
}

void Recorder::BeginGame(Start start) {
    rep_ = Replay{};
    rep_.start = std::move(start);
    received_.clear();
    last_ = InputSnapshot{};
    tick_ = 0;
    counted_ = eventBytes_ = 0;
    phase_ = Phase::Starting;
}

void Recorder::Received(const std::string& text) {
    if (phase_ != Phase::Idle && !text.empty()) received_.push_back(text);
}

void Recorder::Flush(int64_t tick) {
    for (std::string& text : received_) rep_.events.push_back(Event{tick, Event::Received, 0, 0, std::move(text)});
    received_.clear();
}

bool Recorder::AfterTick(const State& st) {
    const bool inGame = st.frame.ScreenState == screen::Maingame;
    if (phase_ == Phase::Starting) {
        if (!inGame) {  // the set-up failed (a graphics set that did not load)
            phase_ = Phase::Idle;
            return false;
        }
        // Text that came during the set-up belongs to tick 0. The first tick played is 1.
        Flush(0);
        score_ = st.game.Score;
        lines_ = st.game.Lines;
        phase_ = Phase::Running;
        return false;
    }
    if (phase_ != Phase::Running) return false;

    ++tick_;
    const InputSnapshot now = Normalise(st.input.Snap);
    // Only differences from the previous tick's input are stored, so a key held down adds nothing
    // while it stays down.
    AppendChanges(last_, now, tick_, rep_.events);
    last_ = now;
    Flush(tick_);
    if (st.game.Score != score_ || st.game.Lines != lines_) {
        score_ = st.game.Score;
        lines_ = st.game.Lines;
        rep_.events.push_back(Event{tick_, Event::Check, score_, lines_, {}});
    }
    // `counted_` makes sure an event is added once; a text of 100 bytes counts as 132.
    for (; counted_ < rep_.events.size(); ++counted_) eventBytes_ += 32 + rep_.events[counted_].Text.size();
    // A recording stopped by the tick or size limit is still on the game screen, so it ends with
    // LeftGame 0, like a cut one.
    if (inGame && tick_ < kMaxTicks && eventBytes_ < kEventBudget) return false;
    Finish(st, !inGame);
    return true;
}

bool Recorder::Cut(const State& st) {
    // A game still being set up has no played ticks, so it is dropped without a replay.
    if (phase_ != Phase::Running) {
        phase_ = Phase::Idle;
        return false;
    }
    Finish(st, false);
    return true;
}

void Recorder::Finish(const State& st, bool leftGame) {
    const GameState& g = st.game;
    rep_.end.Ticks = tick_;
    rep_.end.LeftGame = leftGame ? 1 : 0;
    rep_.end.NextScreen = Name(st.frame.ScreenState);
    rep_.end.Score = g.Score;
    rep_.end.Lines = g.Lines;
    rep_.end.Level = g.Level;
    rep_.end.ClearCounts = g.ClearCounts;
    // Later AfterTick calls now do nothing, and `rep_` keeps the finished game until Take or the
    // next BeginGame.
    phase_ = Phase::Idle;
}

}  // namespace vx::replay
