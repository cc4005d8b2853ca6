// The options screen's skins: the game's own (in gfx, shown while the set
// is left to chance) and one in each set's folder, in that set's colours,
// with its own tiles as the emblem. Each skin is a 108 x 108 backdrop the
// screen tiles and drifts, and a keyed overlay added on top of it: light
// bars where the dark item texts sit, the key colour wherever the backdrop
// should show.
#include <array>
#include <cmath>
#include <string>

#include "font_raster.h"
#include "generators.h"
#include "picture_kit.h"
#include "presentation/option_bars.h"
#include "rng.h"
#include "set_theme.h"

namespace vx::assetgen {

namespace {

constexpr double kPi = 3.14159265358979;

enum class Motif { Cells, Steel, Grid, Embers };

struct Skin {
    Motif motif;
    Rgba ground, light, lines;  // the backdrop
    Rgba frame;                 // group frames and bar edges
    Rgba bar, start;            // bar fills as they show on screen
    Rgba caption, hint;
    Rgba plateText;             // the group captions on their plates
    Rgba heading, headingEdge;
    const SetTheme* set;        // whose tiles make the emblem; none for the game's own
};

Skin HouseSkin() {
    return {Motif::Cells, RgbaOf(18, 22, 54), RgbaOf(30, 40, 100), RgbaOf(70, 90, 170), RgbaOf(70, 90, 170),
            RgbaOf(214, 222, 240), RgbaOf(196, 212, 255), RgbaOf(120, 160, 255), RgbaOf(90, 110, 190),
            RgbaOf(150, 180, 255), kHeadingGold, kHeadingEdge, nullptr};
}

Skin SetSkin(const SetTheme& t) {
    switch (t.backdrop) {
        case BackdropStyle::Steel:
            return {Motif::Steel, Mix(t.skyTop, t.skyBottom, 0.4), t.frame, t.grid, t.frame,
                    RgbaOf(216, 224, 236), RgbaOf(200, 216, 248), t.label, Shade(t.label, 0.8),
                    RgbaOf(8, 14, 36), kHeadingGold, kHeadingEdge, &t};
        case BackdropStyle::Grid:
            return {Motif::Grid, RgbaOf(4, 0, 12), t.grid, t.frame, t.frame, RgbaOf(238, 232, 250),
                    RgbaOf(214, 248, 255), t.label, Shade(t.label, 0.8), RgbaOf(16, 0, 24), Mix(t.label, RgbaOf(255, 255, 255), 0.3),
                    t.frame, &t};
        case BackdropStyle::Embers:
            return {Motif::Embers, Mix(t.skyTop, t.skyBottom, 0.5), t.skyTop, t.bannerEdge, t.frame,
                    RgbaOf(244, 226, 192), RgbaOf(255, 214, 150), t.label, Shade(t.label, 0.8),
                    RgbaOf(30, 10, 2), RgbaOf(255, 196, 80), RgbaOf(110, 30, 6), &t};
    }
    return HouseSkin();
}

// A seamless 108-pixel tile: it repeats across the screen as it drifts.
Canvas Backdrop(const Skin& k) {
    Canvas c(108, 108, k.ground);
    auto wave = [](int v, int periods) { return std::cos(v * 2 * kPi * periods / 108); };
    Prng rng(4242);
    for (int y = 0; y < 108; ++y)
        for (int x = 0; x < 108; ++x) {
            const double soft = 0.5 + 0.5 * wave(x, 1) * wave(y, 1);
            switch (k.motif) {
                case Motif::Cells:
                    c.Blend(x, y, k.light, 0.45 * soft);
                    if (x % 18 == 0 || y % 18 == 0) c.Blend(x, y, k.lines, 0.12);
                    break;
                case Motif::Steel: {
                    // Brushed plates of four cells, their seams and rivets.
                    const double brush = 0.5 + 0.5 * std::sin((x * 3 + y * 11) * 0.9 + std::sin(y * 0.7) * 2);
                    c.Blend(x, y, k.light, 0.05 + 0.06 * brush + 0.08 * soft);
                    if (x % 54 == 0 || y % 54 == 0) c.Blend(x, y, RgbaOf(0, 0, 0), 0.5);
                    if (x % 54 == 1 || y % 54 == 1) c.Blend(x, y, k.light, 0.18);
                    break;
                }
                case Motif::Grid: {
                    // Glowing lines on black, brightest where they cross.
                    const int dx = std::min(x % 27, 27 - x % 27), dy = std::min(y % 27, 27 - y % 27);
                    const double line = std::exp(-dx * dx / 2.0) + std::exp(-dy * dy / 2.0);
                    c.Blend(x, y, k.lines, std::min(1.0, 0.28 * line) * (0.55 + 0.45 * soft));
                    c.Blend(x, y, k.light, 0.35 * soft);
                    break;
                }
                case Motif::Embers:
                    c.Blend(x, y, k.light, 0.5 * soft);
                    break;
            }
        }
    if (k.motif == Motif::Embers)
        for (int i = 0; i < 14; ++i) {
            // Sparks kept off the tile's edge so that no spark is cut in two.
            const double x = 8 + rng.Unit() * 92, y = 8 + rng.Unit() * 92;
            // Small and dim: the bars added on top show them through.
            Rgba spark = Mix(k.lines, RgbaOf(255, 230, 150), rng.Unit() * 0.5);
            spark.a = 150;
            c.Glow(x, y, 1.5 + rng.Unit() * 2.5, spark);
        }
    return c;
}

Rgba Mean(const Canvas& c) {
    double r = 0, g = 0, b = 0;
    for (const Rgba& p : c.Pixels()) r += p.r, g += p.g, b += p.b;
    const double n = static_cast<double>(c.Pixels().size());
    return RgbaOf(static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n));
}

// What to add onto the backdrop for `target` to show.
Rgba Added(Rgba target, Rgba under) {
    auto less = [](int a, int b) { return std::max(a - b, 1); };
    return RgbaOf(less(target.r, under.r), less(target.g, under.g), less(target.b, under.b), target.a);
}

void ItemBar(Canvas& c, const Bar& b, Rgba fill, Rgba edge) {
    const double x = b.x0, y = b.y0, w = b.x1 - b.x0, h = b.y1 - b.y0;
    c.RoundRect(x, y, w, h, kBarRadius, edge);
    c.RoundRect(x + 2, y + 2, w - 4, h - 4, kBarRadius - 2, fill);
    c.RoundRect(x + 3, y + 3, w - 6, (h - 6) * 0.4, kBarRadius - 3, RgbaOf(255, 255, 255, 40));
}

void GroupFrame(Canvas& c, int x, int y, int w, int h, const std::string& caption, const TrueTypeFont& font,
                const Skin& k, Rgba under) {
    c.RoundRect(x, y, w, h, 10, Added(k.frame, under));
    c.RoundRect(x + 2, y + 2, w - 4, h - 4, 8, RgbaOf(1, 1, 1));
    if (k.motif == Motif::Grid) c.RoundRect(x + 4, y + 4, w - 8, h - 8, 6, RgbaOf(1, 1, 1));
    const int tw = font.TextWidth(caption);
    c.RoundRect(x + 14, y - 9, tw + 16, 18, 6, Added(k.frame, under));
    font.DrawText(c, caption, x + 22, y + 5, k.plateText);
}

// The set's own pieces: a cross of its tiles, as its field is a cross.
// The game's own skin has the shared screens' blocks in their place.
void Emblem(Canvas& c, const Skin& k, int cx, int cy) {
    const int cells[5][3] = {{0, -1, 1}, {1, 0, 2}, {0, 1, 3}, {-1, 0, 7}, {0, 0, 4}};
    for (const auto& cell : cells) {
        if (k.set == nullptr) {
            DrawBlock(c, cx - 9 + 19 * cell[0], cy - 9 + 19 * cell[1], 18, PieceColour(cell[2]));
            continue;
        }
        const Canvas tile = MakeTile(*k.set, cell[2], 0);
        for (int y = 0; y < tile.Height(); ++y)
            for (int x = 0; x < tile.Width(); ++x) {
                const Rgba p = tile.Get(x, y);
                if (p.r == 255 && p.g == 0 && p.b == 255) continue;
                c.Set(cx - 9 + 19 * cell[0] + x, cy - 9 + 19 * cell[1] + y, p);
            }
    }
}

Canvas Overlay(const Skin& k, const Canvas& back) {
    const Rgba under = Mean(back);
    Canvas c = ScreenCanvas();
    TrueTypeFont caption(Face::SansBold, 12, 13);
    TrueTypeFont heading(Face::SansBold, 30, 34);
    const int headingX = 788 - heading.TextWidth("OPTIONS");
    heading.DrawOutlined(c, "OPTIONS", headingX, 44, Added(k.heading, under), k.headingEdge, 2);
    Emblem(c, k, headingX - 46, 32);
    GroupFrame(c, 3, 98, 796, 184, "CONTROLS", caption, k, under);
    GroupFrame(c, 3, 292, 796, 128, "GAME", caption, k, under);
    const Rgba fill = Added(k.bar, under), edge = Added(k.frame, under);
    for (const ItemArea& a : kItemAreas) ItemBar(c, BarOf(a.name), a.name == item::Start ? Added(k.start, under) : fill, edge);
    caption.DrawText(c, "GRAPHICS", BarOf(item::Gfxset).x0 + 6, 367, Added(k.caption, under));
    caption.DrawText(c, "MUSIC", BarOf(item::Music).x0 + 6, 367, Added(k.caption, under));
    // Below the chat lines of a battle, clear of every item.
    caption.DrawText(c, "CLICK TO CHANGE  -  RIGHT BUTTON STEPS BACK  -  ESC QUITS", 18, 78, Added(k.hint, under));
    return FromScreen(c);
}

void WriteSkin(const std::string& dir, const Skin& k) {
    const Canvas back = Backdrop(k);
    SaveKeyed(dir + "/optscreen.tga", Overlay(k, back));
    SaveKeyed(dir + "/optionsback.tga", back);
}

}  // namespace

void MakeOptionsSkins(const std::string& gfxDir) {
    WriteSkin(gfxDir, HouseSkin());
    for (const SetTheme& theme : SetThemes()) WriteSkin(gfxDir + "/" + theme.folder, SetSkin(theme));
}

}  // namespace vx::assetgen
