// Where the game draws its field: cell (x, y) of the 32 x 32 field (x, y
// 1..30 are drawn) as an 18 x 18 square of the 800 x 600 surface. The
// generated graphics sets draw their backgrounds to fit it.
#pragma once

namespace vx {

inline constexpr int kCellPixels = 18;

inline int CellScreenX(int x) { return 131 + kCellPixels * (x - 1); }
inline int CellScreenY(int y) { return 31 + kCellPixels * (y - 1); }

}  // namespace vx
