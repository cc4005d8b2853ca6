// An RGBA drawing surface for making the game's pictures. Everything works in
// floating point on straight (not premultiplied) colours; the same calls
// give the same bytes on every run.
#pragma once

#include <cstdint>
#include <vector>

namespace vx::assetgen {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

constexpr Rgba RgbaOf(int r, int g, int b, int a = 255) {
    return Rgba{static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b),
                static_cast<uint8_t>(a)};
}

// Linear mix of two colours, t = 0 gives a, t = 1 gives b.
Rgba Mix(Rgba a, Rgba b, double t);
// Multiplies the colour channels by f (clamped), alpha kept.
Rgba Shade(Rgba c, double f);

inline constexpr Rgba kMagenta = RgbaOf(255, 0, 255);
inline constexpr Rgba kTransparent = RgbaOf(0, 0, 0, 0);

class Canvas {
public:
    Canvas(int width, int height, Rgba fill = kTransparent);

    int Width() const { return w_; }
    int Height() const { return h_; }
    const std::vector<Rgba>& Pixels() const { return px_; }
    Rgba Get(int x, int y) const;
    void Set(int x, int y, Rgba c);
    // Source-over compositing of c with its alpha scaled by coverage 0..1.
    void Blend(int x, int y, Rgba c, double coverage = 1.0);

    void Fill(Rgba c);
    void FillRect(int x, int y, int w, int h, Rgba c);           // replaces
    void BlendRect(int x, int y, int w, int h, Rgba c);          // composites
    void VerticalGradient(int x, int y, int w, int h, Rgba top, Rgba bottom);
    void HorizontalGradient(int x, int y, int w, int h, Rgba left, Rgba right);
    // Outline of `thickness` pixels just inside the rectangle.
    void Frame(int x, int y, int w, int h, int thickness, Rgba c);
    // A raised (or, with depth < 0, sunken) edge: light top-left, dark bottom-right.
    void Bevel(int x, int y, int w, int h, int depth, Rgba light, Rgba dark);
    // A rectangle with rounded corners, anti-aliased.
    void RoundRect(double x, double y, double w, double h, double radius, Rgba c);
    void Disc(double cx, double cy, double radius, Rgba c);
    void Ring(double cx, double cy, double radius, double width, Rgba c);
    void Line(double x0, double y0, double x1, double y1, double width, Rgba c);
    // Filled polygon, anti-aliased by 4x4 supersampling.
    void Polygon(const std::vector<double>& xy, Rgba c);
    // Soft glow: a disc whose alpha falls off with the square of the distance.
    void Glow(double cx, double cy, double radius, Rgba c);
    // Composites `src` with its top-left corner at (x, y).
    void Draw(const Canvas& src, int x, int y);
    // The w x h block whose top-left corner is (x, y).
    Canvas Crop(int x, int y, int w, int h) const;

    // For pictures loaded with a colour key: every pixel that is mostly
    // transparent becomes magenta, every other one opaque, and opaque pixels
    // that would read as the key at 5 bits a channel are nudged off it.
    void FlattenToKey();
    // For keyed pictures the game adds onto the screen: composites onto
    // black, so that soft edges fade out instead of ending in a stair of
    // key pixels, and keys what stays black (it would add nothing).
    void FlattenForAdding();
    // For pictures loaded with their alpha: composites onto an opaque colour.
    void FlattenOnto(Rgba background);

private:
    int w_, h_;
    std::vector<Rgba> px_;
};

}  // namespace vx::assetgen
