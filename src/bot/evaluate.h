// How the computer player judges a field after a placement: a weighted sum
// of a few features. The weights come from simulated games (docs/BOT.md).
#pragma once

#include <array>
#include <optional>
#include <string>

#include "bot/board.h"

namespace vx::bot {

enum Feature {
    kLines,        // lines the placement clears
    kScore,        // base score of the clear, in hundreds
    kWrong,        // a wrong line (modes A and B)
    kHoles,        // free cells no piece can reach any more
    kCovered,      // modes A, B: sides from which a free centre cell is blocked; C: cells above holes
    kHeightSum,    // the stacks as each entry side sees them
    kHeightMax,
    kBumpiness,
    kIntrusion,    // how far stacks reach into the entry arms (squared)
    kWells,        // deep one-cell gaps
    kTransitions,  // free/filled changes along the lines
    kAttack,       // garbage lines sent (battles only)
    kFeatureCount
};

using Weights = std::array<double, kFeatureCount>;

extern const char* const kFeatureNames[kFeatureCount];

// The tuned weights for modes A/B (four directions) and for mode C.
const Weights& DefaultWeights(int mode);
// A battle's own weights: what a garbage line sent is worth, `attack`, and
// on top of that `atHeight` times the opponent's stack as the screen shows
// it (0 empty .. 1 at the top): lines that can top the opponent out count
// more. Chosen in battles (docs/BOT.md), not in solo games.
struct BattleWeights {
    double attack = 0, atHeight = 0;
    // What a cleared line itself is worth in a battle: each one speeds this
    // side's own game up, and only clears of two or more send garbage.
    double lines = 0;
    // What the clear's score (in hundreds) is worth, when it differs from the
    // solo weight: every clear stops this side's play for the same two
    // seconds whatever its size, so a battle pays for few, big clears.
    std::optional<double> score;
};
const BattleWeights& DefaultBattleWeights(int mode);
// The weights a battle plan is made with: `w` with the attack as `bw` and
// the opponent's height make it.
Weights InBattle(const Weights& w, const BattleWeights& bw, double opponentHeight);
// "a,h,l" or "a,h,l,s" to battle weights.
bool ParseBattleWeights(const std::string& text, BattleWeights& bw);

// "w0,w1,..." to weights; false when the text does not hold all of them.
bool ParseWeights(const std::string& text, Weights& w);
std::string FormatWeights(const Weights& w);

using FeatureValues = std::array<double, kFeatureCount>;
FeatureValues Features(const Board& b, const ClearResult& clear, int mode);
double Evaluate(const Board& b, const ClearResult& clear, int mode, const Weights& w, bool battle);
// The part of Evaluate that the clear itself earned (lines, score, a wrong line, attack).
double ClearGain(const ClearResult& clear, const Weights& w, bool battle);

}  // namespace vx::bot
