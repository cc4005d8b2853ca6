#include "bot/board.h"

#include <algorithm>

#include "core/direction.h"
#include "core/pieces.h"

namespace vx::bot {

namespace {

// Shift A and B of a direction, in the order the rules try them.
Step ShiftStep(int d, bool b) {
    if (d % 2 == 1) return b ? Step{1, 0} : Step{-1, 0};
    return b ? Step{0, 1} : Step{0, -1};
}

constexpr uint32_t Bits(int lo, int hi) { return ((hi >= 31 ? 0xFFFFFFFFu : ((1u << (hi + 1)) - 1u)) & ~((1u << lo) - 1u)); }
constexpr uint32_t kCentre = Bits(11, 20);

struct KindInfo {
    int score, attack;
    bool cross;
};
// single, double, triple, fourer, qdouble, qtriple, vendrix, qm
constexpr KindInfo kKinds[8] = {{40, 0, false},  {100, 1, false}, {300, 2, false},  {1200, 3, false},
                                {250, 2, true},  {800, 3, true},  {2200, 4, true},  {5000, 6, true}};

int KindFor(int r, int c) {
    const int lo = std::min(r, c), hi = std::max(r, c);
    if (lo == 0) return hi >= 1 && hi <= 4 ? hi - 1 : -1;
    if (lo == 1 && hi == 1) return 4;
    if (lo == 1 && hi == 2) return 5;
    if ((lo == 2 && hi == 2) || (lo == 1 && hi == 3)) return 6;
    if ((lo == 1 && hi == 4) || (lo == 2 && hi == 3)) return 7;
    return -1;
}

}  // namespace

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
    for (int i = 0; i < 4; ++i) same = same && entry.x[i] == p.CellX[i] && entry.y[i] == p.CellY[i];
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
            const Step st = ShiftStep(direction_, a == Action::ShiftB);
            for (int i = 0; i < 4; ++i) {
                const int x = c.x[i] + st.dx, y = c.y[i] + st.dy;
                const int moved = st.dx != 0 ? x : y;
                if (moved < 11 || moved > 20 || b.Filled(x, y)) return false;
            }
            out = {static_cast<int8_t>(s.x + st.dx), static_cast<int8_t>(s.y + st.dy), s.shape};
            return true;
        }
        case Action::TurnLeft:
        case Action::TurnRight: {
            if (kind_ == 4) return false;
            int o = Orientation(s) + (a == Action::TurnRight ? 1 : -1);
            if (o < 1) o = 4;
            if (o > 4) o = 1;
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
    for (int i = 0; i < 4; ++i) b.Set(cells.x[i], cells.y[i]);
    ClearResult r;
    uint32_t rowsFull = 0xFFFFFFFFu;
    for (int x = 11; x <= 20; ++x) rowsFull &= b.col[x];
    rowsFull &= Bits(1, 30);
    uint32_t colsFull = 0;
    if (mode < 2)
        for (int x = 1; x <= 30; ++x)
            if ((b.col[x] & kCentre) == kCentre) colsFull |= 1u << x;
    r.rows = __builtin_popcount(rowsFull);
    r.columns = __builtin_popcount(colsFull);
    if (r.rows == 0 && r.columns == 0) return r;
    r.kind = KindFor(r.rows, r.columns);
    const bool cross = r.kind >= 0 && kKinds[r.kind].cross;
    // A straight clear must include a line across the piece's path.
    if (mode < 2 && !cross && ((direction % 2 == 1 && r.rows == 0) || (direction % 2 == 0 && r.columns == 0))) {
        r.wrong = true;
        return r;
    }
    if (r.kind >= 0) {
        r.score = kKinds[r.kind].score;
        r.attackLines = kKinds[r.kind].attack;
    }
    // Empty the lines, then collapse rows and columns towards the centre.
    for (int x = 11; x <= 20; ++x) b.col[x] &= ~rowsFull;
    for (int x = 1; x <= 30; ++x)
        if ((colsFull >> x) & 1u) b.col[x] &= ~kCentre;
    const int lastTop = mode >= 2 ? 21 : 15;
    for (int k = 1; k <= lastTop; ++k) {
        if (!((rowsFull >> k) & 1u)) continue;
        for (int x = 11; x <= 20; ++x) {
            const uint32_t above = b.col[x] & Bits(1, k - 1);
            b.col[x] = (b.col[x] & ~Bits(1, k)) | ((above << 1) & Bits(2, k));
        }
    }
    if (mode < 2) {
        for (int k = 30; k >= 16; --k) {
            if (!((rowsFull >> k) & 1u)) continue;
            for (int x = 11; x <= 20; ++x) {
                const uint32_t below = k < 30 ? b.col[x] & Bits(k + 1, 30) : 0;
                b.col[x] = (b.col[x] & ~Bits(k, 30)) | (below >> 1);
            }
        }
    }
    if (colsFull) {
        int a = 10, z = 21;
        for (int k = 11; k <= 15; ++k)
            if ((rowsFull >> k) & 1u) a = k;
        for (int k = 20; k >= 16; --k)
            if ((rowsFull >> k) & 1u) z = k;
        const uint32_t moved = z - 1 >= a + 1 ? Bits(a + 1, z - 1) : 0;
        for (int k = 1; k <= 15; ++k) {
            if (!((colsFull >> k) & 1u)) continue;
            for (int x = k - 1; x >= 1; --x) b.col[x + 1] = (b.col[x + 1] & ~moved) | (b.col[x] & moved);
            b.col[1] &= ~moved;
        }
        for (int k = 30; k >= 16; --k) {
            if (!((colsFull >> k) & 1u)) continue;
            for (int x = k + 1; x <= 30; ++x) b.col[x - 1] = (b.col[x - 1] & ~moved) | (b.col[x] & moved);
            b.col[30] &= ~moved;
        }
    }
    return r;
}

}  // namespace vx::bot
