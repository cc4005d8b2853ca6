#include "scripted_player.h"

#include "core/direction.h"
#include "core/state.h"
#include "frontend/options.h"

namespace vx::soak {

namespace {

// The middle of START on the options screen.
constexpr int kStartX = 411, kStartY = 559;
constexpr uint16_t kSpace = 57;
// Soft drop is let go now and then: a press held over from the last piece
// does not drop the next one.
constexpr int kDropRelease = 40;

void Press(InputSnapshot& s, uint16_t code) {
    // Joystick codes have a pad number in the high byte; the soak plays the keyboard.
    if (code < 256) s.Keys[code] = 0x80;
}

}  // namespace

InputSnapshot ScriptedPlayer::Next() {
    ++tick_;
    InputSnapshot s;
    const Screen screen = st_.frame.ScreenState;
    if (screen == screen::Titel) Title(s);
    if (screen == screen::Options) Options(s);
    if (screen == screen::Maingame) Game(s);
    return s;
}

void ScriptedPlayer::Title(InputSnapshot& s) {
    // No latch on the title pages: a held key passes both.
    Press(s, kSpace);
}

void ScriptedPlayer::Options(InputSnapshot& s) {
    const MenuState& m = st_.menu;
    if (!m.OptionsActive) return;
    if (m.MouseX != kStartX || m.MouseY != kStartY) {
        s.MouseMoveX = kStartX - m.MouseX;
        s.MouseMoveY = kStartY - m.MouseY;
        return;
    }
    if (clickHeld_ > 0) {
        --clickHeld_;
        s.MouseButtons[0] = 0x80;
        return;
    }
    if (clickCooldown_ > 0) {
        --clickCooldown_;
        return;
    }
    // A click toggles readiness, so only click when not yet waiting.
    if (stopReadying || st_.frame.FadeLevel < 255 || st_.battle.ReadyState == Ready::Waiting) return;
    if (m.HoveredItem != item::Start) return;
    clickHeld_ = 3;
    clickCooldown_ = 10;
    s.MouseButtons[0] = 0x80;
}

void ScriptedPlayer::Game(InputSnapshot& s) {
    const GameState& g = st_.game;
    if (g.GamePhase == phase::Start) {
        // A new pace each game: with the same pieces and the same haste on
        // both sides, most games would end with both players topping out
        // together.
        dropDelay_ = static_cast<int>(rng_() % 25);
        pieceAge_ = 0;
    }
    if (g.GamePhase != phase::Move) return;
    const KeyBindings& k = st_.input.Keys;
    const DirectionKeys keys = KeysFor(k, g.Direction);
    pieceAge_ = g.LockedThisTick ? 0 : pieceAge_ + 1;
    if (!g.LockedThisTick && pieceAge_ > dropDelay_ && tick_ % kDropRelease != 0) Press(s, keys.softDrop);
    if (tapKey_) {
        tapKey_ = 0;  // let go for a tick, so the next tap counts as a new press
        return;
    }
    if (Chance(10)) {
        const uint16_t taps[] = {keys.shiftA, keys.shiftB, k.KeyTurnLeft, k.KeyTurnRight};
        tapKey_ = taps[rng_() % 4];
        Press(s, tapKey_);
    }
}

}  // namespace vx::soak
