/*
 * Draws shapes into a row-major vector of pixels. A curved shape or line visits the pixels of its
 * bounding box, measures the signed distance from each pixel centre to its edge and hands the
 * resulting coverage to Blend; Polygon adds up coverage by sub-rows instead. Blend and Set drop
 * coordinates off the canvas, so callers may draw across the borders. The Flatten calls belong
 * after the drawing: they replace alpha by a colour key or an opaque colour, and a later Blend
 * would mix with the key.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>

namespace vx::assetgen {

namespace {
// Rounds before clamping, so 254.6 gives 255 and -3 gives 0. The limits are long because lround
// returns long and std::clamp needs a single type.
uint8_t Clamp8(double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

// Coverage of a pixel by a shape with signed distance d (negative inside).
double CoverageFromDistance(double d) { return std::clamp(0.5 - d, 0.0, 1.0); }
}  // namespace

Rgba Mix(Rgba a, Rgba b, double t) {
    return Rgba{Clamp8(a.r + (b.r - a.r) * t), Clamp8(a.g + (b.g - a.g) * t), Clamp8(a.b + (b.b - a.b) * t),
                Clamp8(a.a + (b.a - a.a) * t)};
}

Rgba Shade(Rgba c, double f) { return Rgba{Clamp8(c.r * f), Clamp8(c.g * f), Clamp8(c.b * f), c.a}; }

Canvas::Canvas(int width, int height, Rgba fill)
    : w_(width), h_(height), px_(static_cast<size_t>(width) * height, fill) {}

// Outside the canvas everything reads as transparent, which lets Crop reach past the borders.
Rgba Canvas::Get(int x, int y) const {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return kTransparent;
    return px_[static_cast<size_t>(y) * w_ + x];
}

void Canvas::Set(int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    px_[static_cast<size_t>(y) * w_ + x] = c;
}

void Canvas::Blend(int x, int y, Rgba c, double coverage) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_ || coverage <= 0.0) return;
    Rgba& d = px_[static_cast<size_t>(y) * w_ + x];
    double sa = c.a / 255.0 * std::min(coverage, 1.0);
    double da = d.a / 255.0;
    double oa = sa + da * (1.0 - sa);
    // Nothing visible on either side: leaving here avoids dividing by zero below.
    if (oa <= 0.0) {
        d = kTransparent;
        return;
    }
    // Colours are stored straight, so the weighted sum is divided by the resulting alpha. White at
    // half coverage over opaque black gives 255 * 0.5 / 1 = 128 after rounding; over a transparent
    // pixel it gives 255 * 0.5 / 0.5 = 255, and only the alpha is halved.
    auto ch = [&](uint8_t s, uint8_t t) { return Clamp8((s * sa + t * da * (1.0 - sa)) / oa); };
    d = Rgba{ch(c.r, d.r), ch(c.g, d.g), ch(c.b, d.b), Clamp8(oa * 255.0)};
}

void Canvas::Fill(Rgba c) { std::fill(px_.begin(), px_.end(), c); }

void Canvas::FillRect(int x, int y, int w, int h, Rgba c) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) Set(i, j, c);
}

void Canvas::BlendRect(int x, int y, int w, int h, Rgba c) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) Blend(i, j, c);
}

void Canvas::VerticalGradient(int x, int y, int w, int h, Rgba top, Rgba bottom) {
    for (int j = 0; j < h; ++j) {
        // Dividing by h - 1 makes the last row exactly `bottom`; a single row takes `top` and
        // avoids 0 / 0.
        Rgba c = Mix(top, bottom, h > 1 ? static_cast<double>(j) / (h - 1) : 0.0);
        for (int i = 0; i < w; ++i) Blend(x + i, y + j, c);
    }
}

void Canvas::HorizontalGradient(int x, int y, int w, int h, Rgba left, Rgba right) {
    for (int i = 0; i < w; ++i) {
        Rgba c = Mix(left, right, w > 1 ? static_cast<double>(i) / (w - 1) : 0.0);
        for (int j = 0; j < h; ++j) Blend(x + i, y + j, c);
    }
}

void Canvas::Frame(int x, int y, int w, int h, int thickness, Rgba c) {
    BlendRect(x, y, w, thickness, c);
    BlendRect(x, y + h - thickness, w, thickness, c);
    // The sides leave out the rows already covered by the top and bottom bars, or a translucent
    // colour would be blended twice in the corners. With h = 10 and thickness 2 they span rows 2
    // to 7.
    BlendRect(x, y + thickness, thickness, h - 2 * thickness, c);
    BlendRect(x + w - thickness, y + thickness, thickness, h - 2 * thickness, c);
}

void Canvas::Bevel(int x, int y, int w, int h, int depth, Rgba light, Rgba dark) {
    if (depth < 0) {
        std::swap(light, dark);
        depth = -depth;
    }
    // Each pass draws a one-pixel ring, k pixels further in. The strips are trimmed so that no
    // pixel of a ring is blended twice; the top-right and bottom-left corners go to `light`, the
    // bottom-right one to `dark`.
    for (int k = 0; k < depth; ++k) {
        BlendRect(x + k, y + k, w - 2 * k, 1, light);
        BlendRect(x + k, y + k + 1, 1, h - 2 * k - 1, light);
        BlendRect(x + k + 1, y + h - 1 - k, w - 2 * k - 1, 1, dark);
        BlendRect(x + w - 1 - k, y + k + 1, 1, h - 2 * k - 2, dark);
    }
}

void Canvas::RoundRect(double x, double y, double w, double h, double radius, Rgba c) {
    // hx and hy are the half extents of an inner rectangle shrunk by the radius; the shape is
    // everything within `radius` of it.
    double cx = x + w / 2, cy = y + h / 2, hx = w / 2 - radius, hy = h / 2 - radius;
    for (int j = static_cast<int>(std::floor(y)); j <= static_cast<int>(std::ceil(y + h)); ++j)
        for (int i = static_cast<int>(std::floor(x)); i <= static_cast<int>(std::ceil(x + w)); ++i) {
            double qx = std::fabs(i + 0.5 - cx) - hx, qy = std::fabs(j + 0.5 - cy) - hy;
            double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
            // The first term counts outside the inner rectangle, the second inside it. For a 20 x
            // 10 rectangle with radius 3, a point 10 right of the centre has qx = 3 and qy = -2,
            // so d = 3 + 0 - 3 = 0: on the edge, half covered.
            double d = outside + std::min(std::max(qx, qy), 0.0) - radius;
            Blend(i, j, c, CoverageFromDistance(d));
        }
}

void Canvas::Disc(double cx, double cy, double radius, Rgba c) {
    for (int j = static_cast<int>(cy - radius - 1); j <= static_cast<int>(cy + radius + 1); ++j)
        for (int i = static_cast<int>(cx - radius - 1); i <= static_cast<int>(cx + radius + 1); ++i)
            Blend(i, j, c, CoverageFromDistance(std::hypot(i + 0.5 - cx, j + 0.5 - cy) - radius));
}

void Canvas::Ring(double cx, double cy, double radius, double width, Rgba c) {
    for (int j = static_cast<int>(cy - radius - width); j <= static_cast<int>(cy + radius + width); ++j)
        for (int i = static_cast<int>(cx - radius - width); i <= static_cast<int>(cx + radius + width); ++i) {
            // The band straddles the radius: radius 10 and width 4 cover distances 8 to 12.
            double d = std::fabs(std::hypot(i + 0.5 - cx, j + 0.5 - cy) - radius) - width / 2;
            Blend(i, j, c, CoverageFromDistance(d));
        }
}

void Canvas::Line(double x0, double y0, double x1, double y1, double width, Rgba c) {
    double dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    int minx = static_cast<int>(std::min(x0, x1) - width - 1), maxx = static_cast<int>(std::max(x0, x1) + width + 1);
    int miny = static_cast<int>(std::min(y0, y1) - width - 1), maxy = static_cast<int>(std::max(y0, y1) + width + 1);
    for (int j = miny; j <= maxy; ++j)
        for (int i = minx; i <= maxx; ++i) {
            double px = i + 0.5 - x0, py = j + 0.5 - y0;
            // Position of the nearest point along the segment. Clamping it gives round ends, and a
            // zero-length line becomes a dot.
            double t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0, 1.0) : 0.0;
            double d = std::hypot(px - t * dx, py - t * dy) - width / 2;
            Blend(i, j, c, CoverageFromDistance(d));
        }
}

// `xy` holds x, y pairs; the last point joins the first by itself, and fewer than three points
// draw nothing.
void Canvas::Polygon(const std::vector<double>& xy, Rgba c) {
    size_t n = xy.size() / 2;
    if (n < 3) return;
    double miny = xy[1], maxy = xy[1];
    for (size_t k = 0; k < n; ++k) {
        miny = std::min(miny, xy[2 * k + 1]);
        maxy = std::max(maxy, xy[2 * k + 1]);
    }
    // Four sub-rows a pixel row, each filled between its even-odd edge
    // crossings with exact horizontal coverage.
    constexpr int kSub = 4;
    std::vector<double> coverage(static_cast<size_t>(w_) + 1);
    std::vector<double> cross;
    for (int j = std::max(0, static_cast<int>(std::floor(miny))); j <= std::min(h_ - 1, static_cast<int>(std::ceil(maxy))); ++j) {
        std::fill(coverage.begin(), coverage.end(), 0.0);
        bool any = false;
        for (int sy = 0; sy < kSub; ++sy) {
            double py = j + (sy + 0.5) / kSub;
            cross.clear();
            for (size_t a = 0, b = n - 1; a < n; b = a++) {
                double ax = xy[2 * a], ay = xy[2 * a + 1], bx = xy[2 * b], by = xy[2 * b + 1];
                // The one-sided comparison counts a vertex lying on the sub-row consistently,
                // which keeps the number of crossings even. Horizontal edges never pass it, so by
                // - ay is not zero.
                if ((ay > py) != (by > py)) cross.push_back((bx - ax) * (py - ay) / (by - ay) + ax);
            }
            std::sort(cross.begin(), cross.end());
            for (size_t k = 0; k + 1 < cross.size(); k += 2) {
                double xa = std::clamp(cross[k], 0.0, static_cast<double>(w_));
                double xb = std::clamp(cross[k + 1], 0.0, static_cast<double>(w_));
                for (int i = static_cast<int>(xa); i < w_ && i < xb; ++i) {
                    double lo = std::max(xa, static_cast<double>(i)), hi = std::min(xb, i + 1.0);
                    if (hi > lo) {
                        // A span from 2.25 to 4.5 adds 0.75 / 4 to column 2, 1 / 4 to column 3 and
                        // 0.5 / 4 to column 4.
                        coverage[i] += (hi - lo) / kSub;
                        any = true;
                    }
                }
            }
        }
        if (!any) continue;
        // Blended once with the summed coverage. Four separate blends of a quarter each would
        // reach only about 0.68 instead of 1.
        for (int i = 0; i < w_; ++i)
            if (coverage[i] > 0) Blend(i, j, c, coverage[i]);
    }
}

void Canvas::Glow(double cx, double cy, double radius, Rgba c) {
    for (int j = static_cast<int>(cy - radius); j <= static_cast<int>(cy + radius); ++j)
        for (int i = static_cast<int>(cx - radius); i <= static_cast<int>(cx + radius); ++i) {
            // Full strength at the centre, a quarter at half the radius, nothing at the rim.
            double t = 1.0 - std::hypot(i + 0.5 - cx, j + 0.5 - cy) / radius;
            if (t > 0) Blend(i, j, c, t * t);
        }
}

void Canvas::Draw(const Canvas& src, int x, int y) {
    for (int j = 0; j < src.Height(); ++j)
        for (int i = 0; i < src.Width(); ++i) Blend(x + i, y + j, src.Get(i, j));
}

Canvas Canvas::Crop(int x, int y, int w, int h) const {
    Canvas out(w, h);
    // Set copies the alpha unchanged, where Blend would composite it.
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) out.Set(i, j, Get(x + i, y + j));
    return out;
}

void Canvas::FlattenToKey() {
    for (Rgba& p : px_) {
        if (p.a < 128) {
            p = kMagenta;
            continue;
        }
        p.a = 255;
        // At 5 bits, red and blue from 248 and green below 8 read as the key. Green 8 is the
        // smallest value that does not: (250, 3, 252) becomes (250, 8, 252).
        if ((p.r >> 3) == 31 && (p.g >> 3) == 0 && (p.b >> 3) == 31) p.g = 8;
    }
}

void Canvas::FlattenForAdding() {
    FlattenOnto(RgbaOf(0, 0, 0));
    for (Rgba& p : px_) {
        // Must follow the flattening, which has turned faint pixels into dark ones. The `else`
        // keeps a pixel just set to the key from being nudged off it.
        if (p.r == 0 && p.g == 0 && p.b == 0) p = kMagenta;
        else if ((p.r >> 3) == 31 && (p.g >> 3) == 0 && (p.b >> 3) == 31) p.g = 8;
    }
}

void Canvas::FlattenOnto(Rgba background) {
    Canvas base(w_, h_, background);
    // Composites on a second canvas of the same size, since the background has to lie beneath the
    // existing pixels.
    base.Draw(*this, 0, 0);
    px_ = base.px_;
    for (Rgba& p : px_) p.a = 255;
}

}  // namespace vx::assetgen
