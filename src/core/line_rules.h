// The rules of a line clear that do not depend on how a field is kept: what
// a clear is called and worth, when it is a wrong line, which lines are full
// and how the field collapses towards the centre. The game runs them on its
// Field (clearing.cpp); the computer player runs the same ones on its own
// picture of the field to judge a placement.
//
// A Grid has   bool Filled(int x, int y) const;
//              void Move(int fromX, int fromY, int toX, int toY);  // the whole cell
//              void Empty(int x, int y);                           // Filled only
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

namespace vx {

// Flags by line number 1..30 (index 0 unused).
using LineFlags = std::array<uint8_t, 31>;

struct ClearKindRule {
    int base;         // score per clear, times level + 1
    int attackLines;  // garbage lines a battle opponent gets; 0 for none
    bool cross;       // rows and columns at once
};

// In the order of clear::Kinds and ClearCounts.
inline constexpr ClearKindRule kClearKindRules[8] = {
    {40, 0, false},  {100, 1, false}, {300, 2, false},  {1200, 3, false},
    {250, 2, true},  {800, 3, true},  {2200, 4, true},  {5000, 6, true},
};

// The kind (index into clear::Kinds) of R full rows and C full columns; -1
// for a pair no kind names.
constexpr int ClearKindFor(int rows, int columns) {
    const int lo = std::min(rows, columns), hi = std::max(rows, columns);
    if (lo == 0) return hi >= 1 && hi <= 4 ? hi - 1 : -1;
    if (lo == 1 && hi == 1) return 4;
    if (lo == 1 && hi == 2) return 5;
    if ((lo == 2 && hi == 2) || (lo == 1 && hi == 3)) return 6;
    if ((lo == 1 && hi == 4) || (lo == 2 && hi == 3)) return 7;
    return -1;
}

// In the four-direction modes a straight clear must include a line across
// the clearing piece's path: a column for a piece that travelled sideways, a
// row for one that travelled up or down.
constexpr bool IsWrongLine(int mode, bool travelledSideways, bool cross, int rows, int columns) {
    return mode < 2 && !cross && (travelledSideways ? columns == 0 : rows == 0);
}

// Rows across x 11..20 and, in modes A and B, columns across y 11..20.
template <class Grid>
void FindFullLines(const Grid& f, int mode, LineFlags& rows, LineFlags& columns, int& rowCount, int& columnCount) {
    rowCount = columnCount = 0;
    for (int k = 1; k <= 30; ++k) {
        bool full = true;
        for (int x = 11; x <= 20 && full; ++x) full = f.Filled(x, k);
        rows[k] = full ? 1 : 0;
        rowCount += rows[k];
    }
    for (int k = 1; k <= 30; ++k) {
        bool full = mode < 2;
        for (int y = 11; y <= 20 && full; ++y) full = f.Filled(k, y);
        columns[k] = full ? 1 : 0;
        columnCount += columns[k];
    }
}

template <class Grid>
void EmptyFullLines(Grid& f, const LineFlags& rows, const LineFlags& columns) {
    for (int k = 1; k <= 30; ++k) {
        if (rows[k])
            for (int x = 11; x <= 20; ++x) f.Empty(x, k);
        if (columns[k])
            for (int y = 11; y <= 20; ++y) f.Empty(k, y);
    }
}

// Lines collapse towards the centre of the cross, not with the travel
// direction; in mode C everything above a full row comes down.
template <class Grid>
void CollapseRows(Grid& f, const LineFlags& rows, int mode) {
    const int upperLast = mode >= 2 ? 21 : 15;
    for (int k = 1; k <= upperLast; ++k) {
        if (!rows[k]) continue;
        for (int y = k - 1; y >= 1; --y)
            for (int x = 11; x <= 20; ++x) f.Move(x, y, x, y + 1);
        for (int x = 11; x <= 20; ++x) f.Empty(x, 1);
    }
    if (mode >= 2) return;
    for (int k = 30; k >= 16; --k) {
        if (!rows[k]) continue;
        for (int y = k + 1; y <= 30; ++y)
            for (int x = 11; x <= 20; ++x) f.Move(x, y, x, y - 1);
        for (int x = 11; x <= 20; ++x) f.Empty(x, 30);
    }
}

// Rows of the centre between a full row and the arm it borders stay put, so
// that a column collapse does not tear the rows that have just come together.
template <class Grid>
void CollapseColumns(Grid& f, const LineFlags& rows, const LineFlags& columns) {
    int a = 10, b = 21;
    for (int k = 11; k <= 15; ++k)
        if (rows[k]) a = k;
    for (int k = 20; k >= 16; --k)
        if (rows[k]) b = k;
    for (int k = 1; k <= 15; ++k) {
        if (!columns[k]) continue;
        for (int x = k - 1; x >= 1; --x)
            for (int y = a + 1; y < b; ++y) f.Move(x, y, x + 1, y);
        for (int y = a + 1; y < b; ++y) f.Empty(1, y);
    }
    for (int k = 30; k >= 16; --k) {
        if (!columns[k]) continue;
        for (int x = k + 1; x <= 30; ++x)
            for (int y = a + 1; y < b; ++y) f.Move(x, y, x - 1, y);
        for (int y = a + 1; y < b; ++y) f.Empty(30, y);
    }
}

}  // namespace vx
