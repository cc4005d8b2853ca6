// The four strengths of the computer player: how fast it reacts and presses
// keys, how far it looks and how often it misjudges. All in 20 ms ticks.
#pragma once

namespace vx::bot {

struct Strength {
    int level;            // 1..4
    int reactionTicks;    // from a new piece to its first key press
    int pressGapTicks;    // at least this many ticks from one new key press to the next
    bool lookahead;       // places the next piece too
    int mistakePercent;   // a placement chosen among the few best instead of the best
    int mistakeSpread;    // how many of the best a mistake picks from
    // At most windowPresses new presses in any windowTicks ticks (0: only the gap counts).
    int windowTicks = 0, windowPresses = 0;
    // Plans with every piece the screen shows (the next one and, in modes A
    // and B, the three coming ones), keeping this many fields at each step.
    int beamWidth = 0;
    bool tuck = false;    // soft-drops to the depth of a slide under an overhang
    int replans = 3;      // new plans for a piece whose way gravity or garbage blocked
    // Where the preview shows one piece only (mode C), also weighs the
    // unknown piece after it, every kind alike.
    bool guessNext = false;
};

inline Strength StrengthFor(int level) {
    switch (level) {
        case 1: return {1, 30, 10, false, 30, 6};  // 0.6 s to react, 5 presses a second
        case 2: return {2, 15, 6, false, 5, 3};    // 0.3 s, 8 a second
        case 3: return {3, 8, 4, true, 0, 1};      // 0.16 s, 12 a second: a quick human
        // 0.1 s, 15 a second (3 in any 10 ticks): the fastest human players.
        default: return {4, 5, 3, true, 0, 1, 10, 3, 20, true, 20, true};
    }
}

}  // namespace vx::bot
