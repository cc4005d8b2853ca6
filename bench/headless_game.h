// A one-player game of the rules alone for the benchmarks: no window, no
// sound, and a scripted player whose keys follow the piece's direction.
#pragma once

#include <cstdint>
#include <functional>

#include "core/direction.h"
#include "core/frame.h"
#include "core/game.h"
#include "core/state.h"

namespace vx::bench {

// Presses keys in a fixed rhythm (shift, shift back, turn, then the drop
// of the piece's direction), so games end and begin again.
class ScriptedPlayer {
public:
    explicit ScriptedPlayer(const State& st) : st_(st) {}
    InputSnapshot Next() {
        ++tick_;
        InputSnapshot s;
        const KeyBindings& k = st_.input.Keys;
        const DirectionKeys dk = KeysFor(k, st_.game.Direction);
        switch ((tick_ / 6) % 5) {
            case 0: s.Keys[dk.shiftA] = 0x80; break;
            case 1: s.Keys[dk.shiftB] = 0x80; break;
            case 2: s.Keys[k.KeyTurnRight] = 0x80; break;
            default: s.Keys[dk.softDrop] = 0x80; break;
        }
        if (tick_ % 13 == 0) s.Keys[k.KeyTurnLeft] = 0x80;
        return s;
    }

private:
    const State& st_;
    uint64_t tick_ = 0;
};

struct HeadlessGame {
    // The seams a headless game needs: none but the start of a game, where
    // a recording begins as the program begins it.
    struct Hooks : GameHooks {
        std::function<void(int)> gameStarts;
        void GameStarts(int number) override {
            if (gameStarts) gameStarts(number);
        }
    };

    State st;
    Rng rng{7};
    AudioOps audio;
    ScriptedPlayer player{st};
    Ui ui;
    Services svc{&rng, &audio, nullptr, &ui};
    Hooks hooks;
    int64_t games = 0;

    HeadlessGame() {
        st.frame.GfxSetCount = 1;
        st.frame.IsHost = 1;
    }
    bool Over() const { return st.frame.ScreenState != screen::Maingame; }
    // A new mode A game at level 0, once the last one has left its screen.
    void StartAgain() {
        st.game.Level = 0;
        Initgame(st, svc, hooks);
        ++games;
    }
    void Tick() { PowerTimerProcess(st, svc, hooks, TickInput{player.Next(), {}}); }
};

}  // namespace vx::bench
