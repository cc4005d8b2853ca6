#include "bot/bot_player.h"

#include <algorithm>

#include "core/direction.h"
#include "core/game.h"
#include "core/state.h"
#include "frontend/options.h"

namespace vx::bot {

namespace {

constexpr uint16_t kSpace = 57;
// The middles of the options screen's items the player clicks.
constexpr int kStartX = 411, kStartY = 559;
constexpr int kModeAX = 180, kModeCX = 630, kModeY = 323;

BattleWeights SoloInBattle(int mode) {
    const Weights& w = DefaultWeights(mode);
    return {w[kAttack], 0, w[kLines], {}};
}

}  // namespace

BotPlayer::BotPlayer(const State& st, Strength strength, uint64_t seed)
    : st_(st),
      strength_(strength),
      rng_(seed),
      weightsAB_(DefaultWeights(0)),
      weightsC_(DefaultWeights(2)),
      // Strength 4 plays a battle with weights chosen in battles; the others
      // weigh a garbage line as their solo weights do.
      battleAB_(strength.level >= 4 ? DefaultBattleWeights(0) : SoloInBattle(0)),
      battleC_(strength.level >= 4 ? DefaultBattleWeights(2) : SoloInBattle(2)) {}

InputSnapshot BotPlayer::UpdateInput() {
    ++tick_;
    InputSnapshot s;
    if (st_.frame.ScreenState == screen::Maingame)
        Game(s);
    else
        Menu(s);
    lastDown_.clear();
    for (int k = 0; k < 256; ++k)
        if (s.Keys[k]) lastDown_.push_back(static_cast<uint16_t>(k));
    return s;
}

bool BotPlayer::Press(InputSnapshot& s, uint16_t code) {
    // Joystick bindings have a pad number in the high byte; this player has a keyboard.
    if (code >= 256) return false;
    const bool held = std::find(lastDown_.begin(), lastDown_.end(), code) != lastDown_.end();
    if (!held) {
        if (lastPressTick_ != 0 && tick_ - lastPressTick_ < static_cast<uint64_t>(strength_.pressGapTicks))
            return false;
        if (strength_.windowTicks > 0) {
            while (!recentPresses_.empty() && tick_ - recentPresses_.front() >= static_cast<uint64_t>(strength_.windowTicks))
                recentPresses_.pop_front();
            if (static_cast<int>(recentPresses_.size()) >= strength_.windowPresses) return false;
            recentPresses_.push_back(tick_);
        }
        lastPressTick_ = tick_;
    }
    s.Keys[code] = 0x80;
    return true;
}

bool BotPlayer::PointAndClick(InputSnapshot& s, int x, int y) {
    const MenuState& m = st_.menu;
    if (m.MouseX != x || m.MouseY != y) {
        s.MouseMoveX = x - m.MouseX;
        s.MouseMoveY = y - m.MouseY;
        return false;
    }
    if (clickHeld_ > 0) {
        --clickHeld_;
        s.MouseButtons[0] = 0x80;
        return false;
    }
    if (clickCooldown_ > 0) {
        --clickCooldown_;
        return false;
    }
    return true;  // pointing at it, free to click
}

void BotPlayer::Menu(InputSnapshot& s) {
    const Screen screen = st_.frame.ScreenState;
    planned_ = false;
    quitting_ = false;
    if (screen != screen::Options) modeTold_ = false;
    if (screen == screen::Titel) {
        s.Keys[kSpace] = 0x80;  // the title pages take a held key
        return;
    }
    if (screen != screen::Options) {
        // The endings go on at a key press; one now and then, since every
        // press starts their fade-out again.
        if (tick_ % 100 == 0) s.Keys[kSpace] = 0x80;
        return;
    }
    const MenuState& m = st_.menu;
    if (!m.OptionsActive) return;
    const bool battle = st_.frame.BattleActive != 0;
    const BattleState& bt = st_.battle;
    const Item modeItem = wantMode >= 2 ? item::Modec : item::Modea;
    const char* modeMessage = Name(modeItem);  // the item's word is the message that tells the mode
    // The joiner plays the mode the host last sent, whatever this side
    // shows: so on every visit the mode is clicked and START waits until
    // the message has gone out (readiness would overwrite it).
    if (bt.SentThisTick && bt.LastSent == modeMessage) modeTold_ = true;
    const bool pickMode = battle && st_.frame.IsHost && wantMode >= 0 && !modeTold_ && bt.ReadyState != Ready::Waiting;
    const int x = pickMode ? (wantMode >= 2 ? kModeCX : kModeAX) : kStartX;
    const int y = pickMode ? kModeY : kStartY;
    if (!PointAndClick(s, x, y)) return;
    if (stopReadying || st_.frame.FadeLevel < 255) return;
    if (pickMode) {
        if (m.HoveredItem != modeItem) return;
        if (st_.game.Mode == wantMode && bt.OutSlot == modeMessage) return;  // clicked: waiting for the exchange
    } else {
        // A click toggles readiness, so only click when not yet waiting.
        if (m.HoveredItem != item::Start || st_.battle.ReadyState == Ready::Waiting) return;
    }
    clickHeld_ = 3;
    clickCooldown_ = 10;
    s.MouseButtons[0] = 0x80;
}

void BotPlayer::Plan() {
    const GameState& g = st_.game;
    const Board b = Board::From(g.Field);
    const PieceModel model(g.ActivePiece.Kind, g.Direction);
    SearchRequest r;
    r.mode = g.Mode;
    r.kind = g.ActivePiece.Kind;
    r.direction = g.Direction;
    r.start = model.FromRecord(g.ActivePiece);
    r.nextKind = g.ShowNext ? g.NextPiece.Kind : 0;
    r.lookahead = strength_.lookahead;
    if (strength_.beamWidth > 0 && g.ShowNext) {
        // What the preview shows: the next piece, and beside it in modes A and B the three coming ones.
        r.nextKind = g.ShownNext.Kind;
        r.known = {g.ShownNext.Kind};
        if (g.Mode < 2) r.known.insert(r.known.end(), {g.ShownQueue1, g.ShownQueue2, g.ShownQueue3});
        r.beamWidth = strength_.beamWidth;
        r.guessNext = strength_.guessNext && r.known.size() == 1;
    }
    if (strength_.beamWidth > 0) {
        // Where pieces fall faster than keys can be pressed, only what can be reached in time counts.
        r.timed = true;
        const double gap = strength_.windowTicks > 0 ? double(strength_.windowTicks) / strength_.windowPresses
                                                     : strength_.pressGapTicks;
        const double fall = (FallDelay(g.Mode, g.Level, 0) + FallDelay(g.Mode, g.Level, 1)) / 2.0;
        // Not the game's hidden timer: the time since the piece was last
        // seen to step, against the level's speed.
        const double sinceStep = static_cast<double>(tick_ - lastStepTick_);
        r.now = {0, gap, std::max(1.0, fall - sinceStep), fall};
        r.fresh = {double(strength_.reactionTicks), gap, fall, fall};
    }
    r.battle = st_.frame.BattleActive != 0;
    r.weights = g.Mode >= 2 ? &weightsC_ : &weightsAB_;
    if (r.battle) {
        // The opponent's stack as the screen shows it: the well's height
        // (of 20) in mode C, the highest arm (of 10) in mode A.
        const BattleState& bt = st_.battle;
        const double opponent = g.Mode >= 2 ? bt.OppHeightTop / 20.0
                                            : std::max({bt.OppHeightTop, bt.OppHeightBottom, bt.OppHeightLeft,
                                                        bt.OppHeightRight}) / 10.0;
        planWeights_ = InBattle(*r.weights, g.Mode >= 2 ? battleC_ : battleAB_, opponent);
        r.weights = &planWeights_;
    }
    const std::vector<Placement> ranked = search_.Rank(b, r);
    target_ = r.start;
    if (ranked.empty()) return;
    size_t pick = 0;
    if (strength_.mistakePercent > 0 && static_cast<int>(rng_() % 100) < strength_.mistakePercent)
        pick = rng_() % std::min<size_t>(ranked.size(), strength_.mistakeSpread);
    target_ = ranked[pick].target;
}

void BotPlayer::Game(InputSnapshot& s) {
    const GameState& g = st_.game;
    const bool battle = st_.frame.BattleActive != 0;
    modeTold_ = false;
    if (quitAtLines > 0 && !battle && g.Lines >= quitAtLines) quitting_ = true;
    if (quitting_) {
        // Escape pauses, a second press gives the game up.
        if (tick_ % 4 == 0) s.Keys[st_.input.EscapeCode] = 0x80;
        return;
    }
    const Board field = Board::From(g.Field);
    const bool fieldChanged = fieldSeen_ && field.col != lastField_.col;
    lastField_ = field;
    fieldSeen_ = true;
    const Step ahead = TravelStep(g.Direction);
    const int progress = g.ActivePiece.CellX[0] * ahead.dx + g.ActivePiece.CellY[0] * ahead.dy;
    if (progress != lastProgress_ || g.LockedThisTick) lastStepTick_ = tick_;
    lastProgress_ = progress;
    // A lock in the last tick brought a new piece in; it enters with its
    // direction keys latched, so everything is let go first.
    if (g.LockedThisTick || g.GamePhase != phase::Move) {
        if (g.LockedThisTick || g.GamePhase == phase::Start || g.GamePhase == phase::Start2) {
            planned_ = false;
            rethinkAt_ = 0;
            waitTicks_ = strength_.reactionTicks;
            replans_ = 0;
        }
        return;
    }
    // Garbage pushed in under a falling piece: a person takes in the new
    // field before choosing again, as with a new piece, and meanwhile goes
    // on with the moves already chosen, as far as they still lead.
    if (fieldChanged && planned_) rethinkAt_ = tick_ + static_cast<uint64_t>(strength_.reactionTicks);
    if (waitTicks_ > 0) {
        --waitTicks_;
        return;
    }
    if (!planned_) {
        Plan();
        planned_ = true;
    }
    if (rethinkAt_ != 0 && tick_ >= rethinkAt_) {
        rethinkAt_ = 0;
        Plan();
    }
    const KeyBindings& k = st_.input.Keys;
    const DirectionKeys dk = KeysFor(k, g.Direction);
    const Board& b = field;
    const PieceModel model(g.ActivePiece.Kind, g.Direction);
    const PieceState now = model.FromRecord(g.ActivePiece);
    if (CellKey(model.CellsOf(now)) == CellKey(model.CellsOf(target_))) {
        Press(s, dk.softDrop);
        return;
    }
    std::vector<Action> path;
    if (!search_.Path(b, model, now, target_, path)) {
        if (rethinkAt_ != 0) return;  // still taking in the garbage
        // Gravity or garbage got in the way: choose again from here, a few times.
        if (replans_ < strength_.replans) {
            ++replans_;
            Plan();
        } else {
            Press(s, dk.softDrop);
        }
        return;
    }
    const Action first = path.front();
    if (first == Action::Advance) {
        // Drop only once nothing is left to do on the way down; a tucking
        // player also drops towards a slide under an overhang, letting go a
        // step before it so that the slide is not passed.
        const size_t ahead = std::find_if(path.begin(), path.end(), [](Action a) { return a != Action::Advance; }) -
                             path.begin();
        if (ahead == path.size() || (strength_.tuck && ahead >= 2)) Press(s, dk.softDrop);
        return;
    }
    uint16_t key = 0;
    switch (first) {
        case Action::ShiftA: key = dk.shiftA; break;
        case Action::ShiftB: key = dk.shiftB; break;
        case Action::TurnLeft: key = k.KeyTurnLeft; break;
        default: key = k.KeyTurnRight; break;
    }
    // A key still down from the last tick would not act again: let it go first.
    if (std::find(lastDown_.begin(), lastDown_.end(), key) != lastDown_.end()) return;
    Press(s, key);
}

}  // namespace vx::bot
