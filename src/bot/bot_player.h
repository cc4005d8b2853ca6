// The computer player: an input device that looks at what a person sees on
// the screen (the field, the active piece, the preview when shown, the menus)
// before each tick and presses keys and the mouse as a person would, within
// a reaction time and a key rate set by its strength.
#pragma once

#include <cstdint>
#include <deque>
#include <random>
#include <vector>

#include "bot/evaluate.h"
#include "bot/search.h"
#include "bot/strength.h"
#include "core/services.h"
#include "core/state_fwd.h"

namespace vx::bot {

class BotPlayer : public InputDevice {
public:
    BotPlayer(const State& st, Strength strength, uint64_t seed);

    InputSnapshot UpdateInput() override;

    // Set by the program.
    bool stopReadying = false;  // no more games: leave START alone
    int wantMode = -1;          // the host picks this mode (0 A, 2 C) before it gets ready
    int quitAtLines = 0;        // a one-player game is given up at this many lines (0: never)
    void SetWeights(int mode, const Weights& w) { (mode >= 2 ? weightsC_ : weightsAB_) = w; }
    void SetBattleWeights(int mode, const BattleWeights& w) { (mode >= 2 ? battleC_ : battleAB_) = w; }

    Search& search() { return search_; }

private:
    void Menu(InputSnapshot& s);
    void Game(InputSnapshot& s);
    bool PointAndClick(InputSnapshot& s, int x, int y);
    void Plan();
    // Presses `code` when the key rate allows; true when it went down.
    bool Press(InputSnapshot& s, uint16_t code);

    const State& st_;
    Strength strength_;
    std::mt19937_64 rng_;
    Search search_;
    Weights weightsAB_, weightsC_;
    BattleWeights battleAB_, battleC_;
    Weights planWeights_{};  // a battle's, for the plan under way

    uint64_t tick_ = 0;
    std::vector<uint16_t> lastDown_;  // keys down in the previous snapshot
    uint64_t lastPressTick_ = 0;
    std::deque<uint64_t> recentPresses_;  // within the strength's window
    int clickHeld_ = 0, clickCooldown_ = 0;
    bool modeTold_ = false;  // a host's mode went out on this options visit

    // The field as last seen: a change while a piece falls is garbage come
    // in, which takes a reaction as a new piece does.
    Board lastField_{};
    bool fieldSeen_ = false;
    // Where the piece stood along its way and when it last stepped: the
    // fall timer as a player reads it, from the last step and the level.
    int lastProgress_ = 0;
    uint64_t lastStepTick_ = 0;

    // The piece under way.
    int waitTicks_ = 0;
    uint64_t rethinkAt_ = 0;  // garbage came in: plan anew at this tick (0: none due)
    bool planned_ = false;
    PieceState target_{};
    int replans_ = 0;
    bool quitting_ = false;
};

}  // namespace vx::bot
