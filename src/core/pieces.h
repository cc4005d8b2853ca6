// The piece layouts: where a new piece enters on each side and the cells a
// turn writes, both as fixed tables.
#pragma once

#include <array>
#include <cstdint>

namespace vx {

struct CellXY {
    int8_t x, y;
};
using Layout = std::array<CellXY, 4>;  // cell 0 is the pivot

// Field cells of a new piece of `kind` (1..7) entering in `direction` (1..4).
const Layout& EntryLayout(int kind, int direction);

// Cells relative to the pivot after a turn to `orientation` (1..4). A right
// turn writes the same cells as a left one, in another order for a few
// layouts (which only the fading trail can see).
const Layout& TurnLayout(int kind, int orientation, bool rightTurn);

}  // namespace vx
