/*
 * Turns the game's field into bit columns, finds the cells a piece covers and the moves open to
 * it, and applies a lock with its clears. Each move is tested on the four cells CellsOf derives
 * from pivot and shape, and yields a new state without touching the board. LockAndClear does
 * change its board in place, so a caller that still needs the old field must pass a copy.
 */
#include "bot/board.h"

#include <algorithm>

#include "core/direction.h"
#include "core/line_rules.h"
#include "core/pieces.h"

namespace vx::bot {

Board Board::From(const FieldArray& f) {
    Board b;
    for (int x = 0; x < 32; ++x)
        for (int y = 0; y < 32; ++y)
            if (f[x][y].Filled) b.col[x] |= 1u << y;
    return b;
}

PieceModel::PieceModel(int kind, int direction) : kind_(kind), direction_(direction) {
    const Layout& e = EntryLayout(kind, direction);
    for (int i = 0; i < 4; ++i) {
        // Entry layouts hold field positions; only offsets from cell 0, the pivot, are kept, so
        // the shape can be placed anywhere. With cell 0 at x 15, a cell at x 16 is stored as 1.
        entryDx_[i] = static_cast<int8_t>(e[i].x - e[0].x);
        entryDy_[i] = static_cast<int8_t>(e[i].y - e[0].y);
    }
}

PieceState PieceModel::Entry() const {
    const Layout& e = EntryLayout(kind_, direction_);
    return {e[0].x, e[0].y, 4};
}

PieceState PieceModel::FromRecord(const PieceRecord& p) const {
    PieceState s{p.CellX[0], p.CellY[0], 4};
    // Until its first turn a piece keeps its entry layout.
    const Cells entry = CellsOf(s);
    bool same = true;
    // Compares cell by cell, so the record must list its cells in the layout's order to match.
    for (int i = 0; i < 4; ++i) same = same && entry.x[i] == p.CellX[i] && entry.y[i] == p.CellY[i];
    // Orientation 3 becomes shape 2; the clamp keeps any other record value within shapes 0..3.
    if (!same) s.shape = static_cast<int8_t>(std::clamp<int>(p.Orientation, 1, 4) - 1);
    return s;
}

Cells PieceModel::CellsOf(PieceState s) const {
    Cells c;
    if (s.shape == 4) {
        for (int i = 0; i < 4; ++i) {
            c.x[i] = static_cast<int8_t>(s.x + entryDx_[i]);
            c.y[i] = static_cast<int8_t>(s.y + entryDy_[i]);
        }
        return c;
    }
    const Layout& rel = TurnLayout(kind_, s.shape + 1, false);
    for (int i = 0; i < 4; ++i) {
        c.x[i] = static_cast<int8_t>(s.x + rel[i].x);
        c.y[i] = static_cast<int8_t>(s.y + rel[i].y);
    }
    return c;
}

bool PieceModel::Fits(const Board& b, PieceState s) const {
    const Cells c = CellsOf(s);
    for (int i = 0; i < 4; ++i)
        if (!InTravelRegion(direction_, c.x[i], c.y[i]) || b.Filled(c.x[i], c.y[i])) return false;
    return true;
}

bool PieceModel::Apply(const Board& b, PieceState s, Action a, PieceState& out) const {
    const Cells c = CellsOf(s);
    switch (a) {
        case Action::ShiftA:
        case Action::ShiftB: {
            const ShiftSteps steps = ShiftStepsFor(direction_);
            const Step st = a == Action::ShiftB ? steps.b : steps.a;
            for (int i = 0; i < 4; ++i) {
                const int x = c.x[i] + st.dx, y = c.y[i] + st.dy;
                if (!InShiftLanes(st, x, y) || b.Filled(x, y)) return false;
            }
            out = {static_cast<int8_t>(s.x + st.dx), static_cast<int8_t>(s.y + st.dy), s.shape};
            return true;
        }
        case Action::TurnLeft:
        case Action::TurnRight: {
            if (kind_ == 4) return false;
            // In the entry shape, the travel direction serves as the orientation to turn from.
            const int o = TurnedOrientation(Orientation(s), a == Action::TurnRight);
            // Written before the test, so after a refused turn `out` holds the state that did not
            // fit; use it only on true.
            out = {s.x, s.y, static_cast<int8_t>(o - 1)};
            // The piece's own cells are free in the field, so "free or covered" is just free.
            return Fits(b, out);
        }
        case Action::Advance: {
            const Step st = TravelStep(direction_);
            for (int i = 0; i < 4; ++i)
                if (AtFarEdge(direction_, c.x[i], c.y[i]) || b.Filled(c.x[i] + st.dx, c.y[i] + st.dy)) return false;
            out = {static_cast<int8_t>(s.x + st.dx), static_cast<int8_t>(s.y + st.dy), s.shape};
            return true;
        }
    }
    return false;
}

ClearResult LockAndClear(Board& b, const Cells& cells, int direction, int mode) {
    // Set does not check bounds: coordinates must lie in 0..31.
    for (int i = 0; i < 4; ++i) b.Set(cells.x[i], cells.y[i]);
    ClearResult r;
    LineFlags rows{}, columns{};
    FindFullLines(b, mode, rows, columns, r.rows, r.columns);
    if (r.rows == 0 && r.columns == 0) return r;
    r.kind = ClearKindFor(r.rows, r.columns);
    const bool cross = r.kind >= 0 && kClearKindRules[r.kind].cross;
    if (IsWrongLine(mode, direction % 2 == 0, cross, r.rows, r.columns)) {
        // The piece and its full lines stay on the board; counts and kind are reported, score and
        // attack stay 0.
        r.wrong = true;
        return r;
    }
    // Without a matching kind the lines still clear, but earn nothing.
    if (r.kind >= 0) {
        r.score = kClearKindRules[r.kind].base;
        r.attackLines = kClearKindRules[r.kind].attackLines;
    }
    EmptyFullLines(b, rows, columns);
    // The flags were taken before emptying, so they still tell which lines to close up.
    CollapseRows(b, rows, mode);
    CollapseColumns(b, rows, columns);
    return r;
}

}  // namespace vx::bot
