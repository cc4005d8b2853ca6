// The 18 x 18 cell pictures. Animated kinds get a moving highlight (glossy),
// a pulsing glow (neon) or a travelling sparkle (gem); frame 0 is the rest pose.
#include <cmath>

#include "set_theme.h"

namespace vx::assetgen {

namespace {
constexpr int kTile = 18;
constexpr double kPi = 3.14159265358979323846;

// Phase 0..1 of a frame in its kind's cycle.
double Phase(const SetTheme& theme, int kind, int frame) {
    int n = theme.animation[kind - 1].frames;
    return n > 1 ? static_cast<double>(frame) / n : 0.0;
}

void GlossyTile(Canvas& c, Rgba base, double phase, bool animated) {
    c.FillRect(0, 0, kTile, kTile, Shade(base, 0.55));
    c.FillRect(1, 1, kTile - 2, kTile - 2, base);
    c.VerticalGradient(2, 2, kTile - 4, kTile - 4, Mix(base, RgbaOf(255, 255, 255), 0.35), Shade(base, 0.8));
    c.Bevel(1, 1, kTile - 2, kTile - 2, 2, Mix(base, RgbaOf(255, 255, 255), 0.6), Shade(base, 0.45));
    c.BlendRect(4, 3, 6, 2, RgbaOf(255, 255, 255, 150));
    if (animated) {
        // A bright diagonal band crossing the face once per cycle.
        double pos = -8 + phase * 40;
        for (int y = 2; y < kTile - 2; ++y)
            for (int x = 2; x < kTile - 2; ++x) {
                double d = std::fabs((x + y) - pos);
                if (d < 3) c.Blend(x, y, RgbaOf(255, 255, 255), 0.55 * (1 - d / 3));
            }
    }
}

void NeonTile(Canvas& c, Rgba base, double phase, bool animated) {
    // The tube at full strength on the near-black field, its glow filling
    // the cell, so that even the darker kinds read by their colour.
    double glow = animated ? 0.8 + 0.2 * std::cos(phase * 2 * kPi) : 1.0;
    c.FillRect(0, 0, kTile, kTile, RgbaOf(4, 0, 10));
    c.Frame(0, 0, kTile, kTile, 1, Shade(base, 0.45 * glow + 0.1));
    c.Frame(1, 1, kTile - 2, kTile - 2, 2, Mix(Shade(base, glow), RgbaOf(255, 255, 255), 0.15));
    c.Frame(3, 3, kTile - 6, kTile - 6, 1, Shade(base, 0.6 * glow));
    c.BlendRect(4, 4, kTile - 8, kTile - 8, Shade(RgbaOf(base.r, base.g, base.b, 130), glow));
    c.Set(2, 2, Mix(base, RgbaOf(255, 255, 255), 0.7));
}

void GemTile(Canvas& c, Rgba base, double phase, bool animated) {
    // A cut stone: a table in the middle and four bevelled facets around it.
    c.FillRect(0, 0, kTile, kTile, Shade(base, 0.3));
    c.Polygon({1, 1, 17, 1, 13, 5, 5, 5}, Mix(base, RgbaOf(255, 255, 255), 0.4));
    c.Polygon({17, 1, 17, 17, 13, 13, 13, 5}, Shade(base, 0.7));
    c.Polygon({17, 17, 1, 17, 5, 13, 13, 13}, Shade(base, 0.5));
    c.Polygon({1, 17, 1, 1, 5, 5, 5, 13}, Mix(base, RgbaOf(255, 255, 255), 0.2));
    c.FillRect(5, 5, 8, 8, base);
    c.VerticalGradient(5, 5, 8, 8, Mix(base, RgbaOf(255, 255, 255), 0.25), Shade(base, 0.85));
    if (animated) {
        double a = phase * 2 * kPi;
        double sx = 9 + 5 * std::cos(a), sy = 9 + 5 * std::sin(a);
        // A soft glint gliding round the table, not a hard white speck.
        c.Glow(sx, sy, 4, RgbaOf(255, 255, 240, 170));
    } else {
        c.Glow(6.5, 6.5, 2.5, Mix(base, RgbaOf(255, 255, 255), 0.7));
    }
}
}  // namespace

Canvas MakeTile(const SetTheme& theme, int kind, int frame) {
    Canvas c(kTile, kTile);
    Rgba base = theme.tileColours[kind - 1];
    bool animated = theme.animation[kind - 1].frames > 1;
    double phase = Phase(theme, kind, frame);
    switch (theme.tiles) {
        case TileStyle::Glossy: GlossyTile(c, base, phase, animated); break;
        case TileStyle::Neon: NeonTile(c, base, phase, animated); break;
        case TileStyle::Gem: GemTile(c, base, phase, animated); break;
    }
    c.FlattenToKey();
    return c;
}

}  // namespace vx::assetgen
