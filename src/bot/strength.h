// The three strengths of the computer player: how fast it reacts and presses
// keys, how far it looks and how often it misjudges. All in 20 ms ticks.
#pragma once

namespace vx::bot {

struct Strength {
    int level;            // 1..3
    int reactionTicks;    // from a new piece to its first key press
    int pressGapTicks;    // at least this many ticks from one new key press to the next
    bool lookahead;       // places the next piece too
    int mistakePercent;   // a placement chosen among the few best instead of the best
    int mistakeSpread;    // how many of the best a mistake picks from
};

inline Strength StrengthFor(int level) {
    switch (level) {
        case 1: return {1, 30, 10, false, 30, 6};  // 0.6 s to react, 5 presses a second
        case 2: return {2, 15, 6, false, 5, 3};    // 0.3 s, 8 a second
        default: return {3, 8, 4, true, 0, 1};     // 0.16 s, 12 a second: a quick human
    }
}

}  // namespace vx::bot
