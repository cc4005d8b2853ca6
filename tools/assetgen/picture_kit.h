// Small drawing pieces that several pictures share.
#pragma once

#include <string>

#include "canvas.h"

namespace vx::assetgen {

// The game's building block: a bevelled square of `size` pixels.
void DrawBlock(Canvas& c, double x, double y, double size, Rgba colour);
// The cross-shaped playfield as an emblem, made of blocks of `size`.
void DrawCrossEmblem(Canvas& c, double cx, double cy, double size, double alpha);
// Full-screen pictures are drawn at (1, 1): compose them on a screen-sized
// canvas in screen coordinates and cut the picture out one pixel in.
Canvas ScreenCanvas(Rgba fill = kTransparent);
Canvas FromScreen(const Canvas& screen);
// The same for the opaque full-screen pictures, whose drawing at (1, 1)
// leaves the screen's top row and left column black: they end in a black
// line on their right and bottom as well, so that the screen has an even
// black edge all round instead of a stray line on two sides.
Canvas FramedFromScreen(Canvas screen);
// The headings of the shared screens, in the title's gold with its dark
// red edge, so that every screen around the game speaks one language.
inline constexpr Rgba kHeadingGold = RgbaOf(255, 210, 60);
inline constexpr Rgba kHeadingEdge = RgbaOf(120, 30, 10);
// Seven piece colours used on the shared screens.
Rgba PieceColour(int kind);
// Keyed pictures: flatten to the magenta key, then write the TGA.
void SaveKeyed(const std::string& path, Canvas c);
// Pictures loaded with their alpha but shown opaque.
void SaveOpaque(const std::string& path, Canvas c, Rgba background = RgbaOf(0, 0, 0));

}  // namespace vx::assetgen
