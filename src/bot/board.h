// The computer player's picture of the field: the Filled bits only, one
// 32-bit word per column (bit y of word x is cell (x, y)), and the moves a
// piece can make in it. It mirrors the rules of piece control closely enough
// to plan with, clears lines by the game's own line rules, and is cheap to
// copy, so a search can try every placement on its own copy.
#pragma once

#include <array>
#include <cstdint>

#include "core/game_state.h"

namespace vx::bot {

struct Board {
    std::array<uint32_t, 32> col{};

    bool Filled(int x, int y) const {
        return x < 0 || x > 31 || y < 0 || y > 31 || ((col[x] >> y) & 1u);
    }
    void Set(int x, int y) { col[x] |= 1u << y; }
    void Clear(int x, int y) { col[x] &= ~(1u << y); }
    // For the line rules (core/line_rules.h).
    void Move(int fx, int fy, int tx, int ty) { col[tx] = (col[tx] & ~(1u << ty)) | (((col[fx] >> fy) & 1u) << ty); }
    void Empty(int x, int y) { Clear(x, y); }

    static Board From(const FieldArray& f);
};

// A piece as the search moves it: pivot and shape. Shape 0..3 is the turning
// layout of orientation 1..4; shape 4 is the entry layout, which for a few
// kinds differs from every turning layout.
struct PieceState {
    int8_t x = 0, y = 0, shape = 4;
    bool operator==(const PieceState& o) const { return x == o.x && y == o.y && shape == o.shape; }
};

struct Cells {
    std::array<int8_t, 4> x{}, y{};
};

// Inputs the player can give a piece, and the step gravity takes.
enum class Action : uint8_t { ShiftA, ShiftB, TurnLeft, TurnRight, Advance };

class PieceModel {
public:
    PieceModel(int kind, int direction);
    // The state of a piece record as the game holds it (the entry layout
    // until it has turned).
    PieceState FromRecord(const PieceRecord& p) const;
    PieceState Entry() const;
    Cells CellsOf(PieceState s) const;
    int Orientation(PieceState s) const { return s.shape == 4 ? direction_ : s.shape + 1; }
    // The state after an action, or false when the rules refuse it (for
    // Advance: the piece would lock instead).
    bool Apply(const Board& b, PieceState s, Action a, PieceState& out) const;
    bool Fits(const Board& b, PieceState s) const;
    int kind() const { return kind_; }
    int direction() const { return direction_; }

private:
    int kind_, direction_;
    std::array<int8_t, 4> entryDx_{}, entryDy_{};
};

// What a lock does to the field.
struct ClearResult {
    int rows = 0, columns = 0;
    int kind = -1;        // index into clear::Kinds, -1 for none
    bool wrong = false;   // modes A and B: the clear did not cross the piece's path
    int attackLines = 0;  // garbage lines the opponent gets
    int score = 0;        // base score (times level + 1 in the game)
};

// Writes the piece into the board and clears as the rules would (a wrong
// line is left in place: the game takes a random cell of it away later).
ClearResult LockAndClear(Board& b, const Cells& cells, int direction, int mode);

}  // namespace vx::bot
