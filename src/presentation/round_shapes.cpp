/*
 * Paints rounded shapes by measuring how far a pixel centre lies from the shape's edge and turning
 * that distance into an opacity. Both public functions hand Rows a function giving this coverage;
 * Rows clips to the surface and paints through Blend. A pixel is blended at most once per shape,
 * so a translucent colour does not build up.
 */
#include "presentation/round_shapes.h"

#include <algorithm>
#include <cmath>

namespace vx::draw {

namespace {

// How far the pixel centre (px, py) lies outside the rounded rectangle
// (negative inside).
double Outside(double px, double py, double x, double y, double w, double h, double r) {
    // Measures against the rectangle shrunk by r, then takes r off. For a 20 by 20 square at 0, 0
    // with r 6, the middle gives -4 - 6 = -10 and the pixel centre (0.5, 0.5) about 7.8 - 6 = 1.8.
    const double cx = x + w / 2, cy = y + h / 2;
    const double qx = std::fabs(px - cx) - (w / 2 - r), qy = std::fabs(py - cy) - (h / 2 - r);
    const double ox = std::max(qx, 0.0), oy = std::max(qy, 0.0);
    return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.0) - r;
}

// An edge right through the pixel centre gives 0.5; half a pixel further in gives 1.
double Coverage(double outside) { return std::clamp(0.5 - outside, 0.0, 1.0); }

void Blend(Surface& s, int x, int y, int w, Colour colour, double coverage) {
    const int a = static_cast<int>(std::lround(((colour >> 24) & 255) * coverage));
    if (a > 0) s.FillRectangle(x, y, w, 1, (colour & 0xFFFFFF) | (static_cast<Colour>(a) << 24), kBlend);
}

// Each row: the smoothed ends pixel by pixel, the solid middle in one run.
template <typename Cover>
void Rows(Surface& s, int x, int y, int w, int h, int radius, Colour colour, Cover cover) {
    const int x0 = std::max(x, 0), x1 = std::min(x + w, Surface::kWidth);
    for (int py = std::max(y, 0); py < std::min(y + h, Surface::kHeight); ++py) {
        const bool corner = py < y + radius || py >= y + h - radius;
        int run = -1;
        for (int px = x0; px < x1; ++px) {
            const double c = cover(px + 0.5, py + 0.5);
            const bool solid = c >= 1.0 && !(corner && (px < x + radius || px >= x + w - radius));
            if (solid) {
                if (run < 0) run = px;
                continue;
            }
            if (run >= 0) Blend(s, run, py, px - run, colour, 1.0), run = -1;
            if (c > 0) Blend(s, px, py, 1, colour, c);
        }
        // A run that reaches the right end has no later pixel to flush it.
        if (run >= 0) Blend(s, run, py, x1 - run, colour, 1.0);
    }
}

}  // namespace

void FillRoundRect(Surface& s, int x, int y, int w, int h, int radius, Colour colour) {
    // Capped at half the shorter side: a 10 by 4 plate asked for radius 6 gets 2.
    const double r = std::min({static_cast<double>(radius), w / 2.0, h / 2.0});
    Rows(s, x, y, w, h, radius, colour,
         [&](double px, double py) { return Coverage(Outside(px, py, x, y, w, h, r)); });
}

void RoundRing(Surface& s, int x, int y, int w, int h, int radius, int thickness, Colour colour) {
    const double r = std::min({static_cast<double>(radius), w / 2.0, h / 2.0});
    // The inner corners are tighter by the thickness, down to square, so the band stays equally
    // wide around the bend.
    const double t = thickness, ri = std::max(r - t, 0.0);
    Rows(s, x, y, w, h, radius, colour, [&](double px, double py) {
        const double outer = Coverage(Outside(px, py, x, y, w, h, r));
        const double inner = Coverage(Outside(px, py, x + t, y + t, w - 2 * t, h - 2 * t, ri));
        return std::max(outer - inner, 0.0);
    });
}

}  // namespace vx::draw
