// The placement search: every final position the active piece can reach
// from where it is (shifts and turns along its path, gravity in between),
// each scored by the field it leaves; at strength 3 the next piece's best
// answer is added, at strength 4 the best line through every known piece.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "bot/board.h"
#include "bot/evaluate.h"

namespace vx::bot {

struct Placement {
    PieceState target;
    double value = 0;
};

// How fast the player acts against gravity, in ticks. A timed search
// keeps only the placements that can be reached before the piece lands.
struct Timing {
    double firstAction = 0;  // until the player can first act
    double actionGap = 1;    // from one action to the next, on average
    double firstFall = 1;    // until gravity next moves the piece
    double fallGap = 1;      // between gravity steps
};

struct SearchRequest {
    int mode = 0;
    int kind = 1, direction = 1;
    PieceState start;
    int nextKind = 0;        // 0 when the preview is hidden
    bool lookahead = false;  // also place the next piece
    // With a width: the kinds known after the active piece, in order, all
    // placed by a beam search that keeps this many fields at each step.
    std::vector<int> known;
    int beamWidth = 0;
    // The beam also places the piece after the known ones, which no screen
    // shows: each field is worth its mean over the seven kinds, each placed
    // at its best.
    bool guessNext = false;
    bool timed = false;
    Timing now;    // the active piece, from where it is
    Timing fresh;  // a piece that has just come in
    bool battle = false;
    const Weights* weights = nullptr;
};

class Search {
public:
    // Final positions reachable from `start`, one per distinct set of cells.
    const std::vector<PieceState>& Reach(const Board& b, const PieceModel& m, PieceState start);
    // The same when every action takes time and gravity does not wait.
    const std::vector<PieceState>& ReachInTime(const Board& b, const PieceModel& m, PieceState start, const Timing& t);
    // The inputs of a shortest way from `start` to a state with the cells of
    // `target`; false when it cannot be reached any more.
    bool Path(const Board& b, const PieceModel& m, PieceState start, PieceState target, std::vector<Action>& path);
    // Every reachable placement, best first.
    std::vector<Placement> Rank(const Board& b, const SearchRequest& r);

    // Placements scored since construction (for the benchmark and the CPU figures).
    uint64_t evaluated = 0;

private:
    static int Index(PieceState s) { return (s.x * 32 + s.y) * 5 + s.shape; }
    // Breadth first from `start`; stops at the first state with the cells `stopAt` (0: never).
    int Explore(const Board& b, const PieceModel& m, PieceState start, uint64_t stopAt);
    double BestFollowUp(const Board& b, const SearchRequest& r, int kind, int direction);
    void Beam(const SearchRequest& r, const std::vector<Board>& boards, const std::vector<double>& gains,
              std::vector<Placement>& out);

    static constexpr int kStates = 32 * 32 * 5;
    std::array<uint32_t, kStates> seen_{};  // generation stamp
    std::array<uint16_t, kStates> parent_{};
    std::array<uint8_t, kStates> via_{};
    std::array<double, kStates> time_{};
    uint32_t generation_ = 0;
    std::vector<PieceState> queue_, finals_;
};

// The four cells as one number, the same for every order of them.
uint64_t CellKey(const Cells& c);

// Would a new piece of `kind` (0: any kind) entering in `direction` collide?
bool EntryBlocked(const Board& b, int kind, int direction);

}  // namespace vx::bot
