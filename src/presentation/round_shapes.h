// Rounded plates and rings drawn straight onto the surface, smoothed at
// their edges: the menus' highlights and the plates under texts that must
// read over busy pictures.
#pragma once

#include "render/surface.h"

namespace vx::draw {

// A rectangle (x, y, w, h) with corners of `radius`, blended in `colour`
// with its alpha as the opacity (255 covers).
void FillRoundRect(Surface& s, int x, int y, int w, int h, int radius, Colour colour);

// The band `thickness` pixels wide just inside the rounded rectangle.
void RoundRing(Surface& s, int x, int y, int w, int h, int radius, int thickness, Colour colour);

}  // namespace vx::draw
