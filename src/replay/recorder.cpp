#include "replay/recorder.h"

#include "replay/input_events.h"

namespace vx::replay {

Start CaptureStart(const State& st, uint64_t rngState, uint64_t shakeState, int gfxSet,
                   const std::string& programVersion) {
    const GameState& g = st.game;
    const BattleState& b = st.battle;
    Start s;
    s.ProgramVersion = programVersion;
    s.RngState = rngState;
    s.ShakeState = shakeState;
    s.GfxSet = gfxSet;
    if (gfxSet >= 1 && gfxSet <= st.frame.GfxSetCount) s.GfxSetName = st.frame.GfxSetNames[gfxSet];
    s.Mode = g.Mode;
    s.StartLevel = g.StartLevel;
    s.Level = g.Level;
    s.High = g.High;
    s.Fading = g.Fading;
    s.Borderline = g.Borderline;
    s.MusicChoice = g.MusicChoice;
    s.GfxSetChoice = g.GfxSetChoice;
    s.BattleActive = st.frame.BattleActive;
    s.IsHost = st.frame.IsHost;
    s.TickCount = st.frame.TickCount;
    for (int i = 0; i < kBindingCount; ++i) s.Keys[i] = st.input.Keys.at(i);
    s.EscapeCode = st.input.EscapeCode;
    s.Field = g.Field;
    s.SoftDropCount = g.SoftDropCount;
    s.ClearKind = g.ClearKind;
    s.BannerTimer = g.BannerTimer;
    s.PreviewFade = g.PreviewFade;
    s.DecorFadeA = g.DecorFadeA;
    s.DecorFadeB = g.DecorFadeB;
    s.DecorPosA = g.DecorPosA;
    s.DecorPosB = g.DecorPosB;
    s.DimAmount = g.DimAmount;
    s.DimFalling = g.DimFalling;
    s.PieceSequence = b.PieceSequence;
    s.SequenceIndex = b.SequenceIndex;
    s.MessageQueue = b.MessageQueue;
    s.CurrentMessage = b.CurrentMessage;
    s.OutSlot = b.OutSlot;
    s.PendingChat = b.PendingChat;
    s.OppHeights = {b.OppHeightTop, b.OppHeightBottom, b.OppHeightLeft, b.OppHeightRight};
    s.Wins = b.Wins;
    s.Losses = b.Losses;
    return s;
}

void ApplyStart(const Start& s, State& st) {
    GameState& g = st.game;
    BattleState& b = st.battle;
    g.Mode = s.Mode;
    g.StartLevel = s.StartLevel;
    g.Level = s.Level;
    g.High = s.High;
    g.Fading = s.Fading;
    g.Borderline = s.Borderline;
    g.MusicChoice = s.MusicChoice;
    g.GfxSetChoice = s.GfxSet;  // Initgame loads the recorded set; the choice itself is put back after it
    st.frame.BattleActive = s.BattleActive;
    st.frame.IsHost = s.IsHost;
    st.frame.TickCount = s.TickCount;
    for (int i = 0; i < kBindingCount; ++i) st.input.Keys.at(i) = s.Keys[i];
    st.input.EscapeCode = s.EscapeCode;
    g.Field = s.Field;
    g.SoftDropCount = s.SoftDropCount;
    g.ClearKind = s.ClearKind;
    g.BannerTimer = s.BannerTimer;
    g.PreviewFade = s.PreviewFade;
    g.DecorFadeA = s.DecorFadeA;
    g.DecorFadeB = s.DecorFadeB;
    g.DecorPosA = s.DecorPosA;
    g.DecorPosB = s.DecorPosB;
    g.DimAmount = s.DimAmount;
    g.DimFalling = s.DimFalling;
    g.DealtKinds.clear();
    g.DealtNext = 0;
    if (s.BattleActive) {
        b.PieceSequence = s.PieceSequence;
        b.SequenceIndex = s.SequenceIndex;
        b.MessageQueue = s.MessageQueue;
        b.CurrentMessage = s.CurrentMessage;
        b.OutSlot = s.OutSlot;
        b.PendingChat = s.PendingChat;
        b.OppHeightTop = s.OppHeights[0];
        b.OppHeightBottom = s.OppHeights[1];
        b.OppHeightLeft = s.OppHeights[2];
        b.OppHeightRight = s.OppHeights[3];
        b.Wins = s.Wins;
        b.Losses = s.Losses;
    }
    st.input.Snap = InputSnapshot{};
}

void Recorder::BeginGame(Start start) {
    rep_ = Replay{};
    rep_.start = std::move(start);
    received_.clear();
    last_ = InputSnapshot{};
    tick_ = 0;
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
        Flush(0);
        score_ = st.game.Score;
        lines_ = st.game.Lines;
        phase_ = Phase::Running;
        return false;
    }
    if (phase_ != Phase::Running) return false;

    ++tick_;
    const InputSnapshot now = Normalise(st.input.Snap);
    AppendChanges(last_, now, tick_, rep_.events);
    last_ = now;
    Flush(tick_);
    if (st.game.Score != score_ || st.game.Lines != lines_) {
        score_ = st.game.Score;
        lines_ = st.game.Lines;
        rep_.events.push_back(Event{tick_, Event::Check, score_, lines_, {}});
    }
    if (inGame && tick_ < kMaxTicks) return false;
    Finish(st, !inGame);
    return true;
}

bool Recorder::Cut(const State& st) {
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
    rep_.end.NextScreen = st.frame.ScreenState;
    rep_.end.Score = g.Score;
    rep_.end.Lines = g.Lines;
    rep_.end.Level = g.Level;
    rep_.end.ClearCounts = g.ClearCounts;
    phase_ = Phase::Idle;
}

}  // namespace vx::replay
