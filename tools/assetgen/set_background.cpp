// The 800 x 600 game background of a set. It is drawn at (1, 1), so it is
// composed here in screen coordinates and cut out one pixel in. The cross
// is framed exactly where the cells go, and every counter, caption and
// preview that the game screen draws sits on a calm panel.
#include <algorithm>
#include <cmath>

#include "picture_kit.h"
#include "presentation/game_plates.h"
#include "rng.h"
#include "set_theme.h"
#include "texture.h"

namespace vx::assetgen {

namespace {

using Panel = plates::Rect;

// Behind: score; level; next piece and queue; record and mode; high-score
// table (and battle wins/losses); lines; clear counts.
constexpr Panel kPanels[] = {
    plates::kScorePanel, {548, 40, 182, 52}, {522, 110, 244, 74}, {18, 402, 282, 44},
    {18, 464, 218, 114}, {500, 400, 222, 46}, {500, 464, 290, 114},
};

void Backdrop(Canvas& c, const SetTheme& t) {
    c.VerticalGradient(0, 0, c.Width(), c.Height(), t.skyTop, t.skyBottom);
    ValueNoise noise(t.seed);
    Prng rng(t.seed);
    switch (t.backdrop) {
        case BackdropStyle::Steel:
            // Brushed metal: fine horizontal streaks, then soft lamps.
            for (int y = 0; y < c.Height(); ++y)
                for (int x = 0; x < c.Width(); ++x) {
                    double n = noise.At(x * 0.05, y * 3.0, 4, 2);
                    c.Blend(x, y, RgbaOf(200, 210, 255), 0.05 * n);
                }
            for (int i = 0; i < 5; ++i) c.Glow(80 + 160 * i, 300 + 40 * (i % 2), 220, RgbaOf(70, 100, 180, 40));
            break;
        case BackdropStyle::Grid:
            StarField(c, 0, 0, c.Width(), 250, 180, t.seed);
            // Two receding neon floors at the sides.
            for (int k = 0; k < 14; ++k) {
                double y = 600 - 160 * std::pow(0.8, k);
                c.Line(0, y, 800, y, 1, RgbaOf(255, 0, 200, static_cast<int>(40 + 8 * (14 - k))));
            }
            for (int k = -12; k <= 12; ++k) c.Line(400, 440, 400 + k * 70, 600, 1, RgbaOf(0, 200, 255, 70));
            c.Glow(400, 440, 300, RgbaOf(160, 0, 200, 50));
            break;
        case BackdropStyle::Embers:
            for (int y = 0; y < c.Height(); ++y)
                for (int x = 0; x < c.Width(); ++x) {
                    double n = noise.At(x, y, 90, 4);
                    c.Blend(x, y, RgbaOf(255, 110, 30), 0.28 * n * n);
                }
            for (int i = 0; i < 160; ++i) {
                double x = rng.Unit() * 800, y = rng.Unit() * 600, r = 1 + rng.Unit() * 2.5;
                c.Glow(x, y, r * 3, RgbaOf(255, 140, 40, 140));
                c.Disc(x, y, r * 0.5, RgbaOf(255, 220, 150, 200));
            }
            break;
    }
}

void Cross(Canvas& c, const SetTheme& t) {
    auto cross = [](double m) {
        const double l = 131 - m, r = 671 + m, ti = 31 - m, b = 571 + m;
        const double il = 311 - m, ir = 491 + m, it = 211 - m, ib = 391 + m;
        return std::vector<double>{il, ti, ir, ti, ir, it, r, it, r, ib, ir, ib, ir, b, il, b, il, ib, l, ib, l, it, il, it};
    };
    c.Polygon(cross(14), RgbaOf(0, 0, 0, 90));  // shadow
    c.Polygon(cross(7), t.frame);
    c.Polygon(cross(5), t.frameLight);
    c.Polygon(cross(3), Shade(t.frame, 0.6));
    c.Polygon(cross(0), t.fieldBack);
    for (int y = 1; y <= 30; ++y)
        for (int x = 1; x <= 30; ++x) {
            bool inCross = (x >= 11 && x <= 20) || (y >= 11 && y <= 20);
            if (!inCross) continue;
            bool centre = x >= 11 && x <= 20 && y >= 11 && y <= 20;
            Rgba cell = centre ? Mix(t.fieldBack, t.grid, 0.55) : t.fieldBack;
            int sx = CellScreenX(x), sy = CellScreenY(y);
            c.FillRect(sx, sy, 18, 18, cell);
            c.Frame(sx, sy, 18, 18, 1, RgbaOf(t.grid.r, t.grid.g, t.grid.b, 150));
        }
}

void Panels(Canvas& c, const SetTheme& t) {
    for (const Panel& p : kPanels) {
        c.RoundRect(p.x - 3, p.y - 3, p.w + 6, p.h + 6, 9, t.panelEdge);
        c.RoundRect(p.x - 1, p.y - 1, p.w + 2, p.h + 2, 7, Shade(t.panelEdge, 0.4));
        c.RoundRect(p.x, p.y, p.w, p.h, 6, t.panel);
    }
    // The next piece's well and the queue's tray, one height, with a
    // socket under each queue picture (drawn at 620 + 45 i, 147).
    const Panel well = plates::kNextWell, tray = plates::kComingTray;
    c.RoundRect(well.x, well.y, well.w, well.h, 4, Shade(t.fieldBack, 1.4));
    c.RoundRect(tray.x, tray.y, tray.w, tray.h, 4, Shade(t.fieldBack, 1.4));
    for (int i = 0; i < 3; ++i)
        c.RoundRect(619 + 45 * i, 144, 44, 26, 3, Mix(Shade(t.fieldBack, 1.4), t.panelEdge, 0.12));
    DrawScoreWindow(c, t, plates::kScoreWindow.x, plates::kScoreWindow.y);
}

// Where the clear banners grow (around (155, 152), up to x 23..290,
// y 118..192): a panel of the set like the others, its inside a dark,
// even screen, since the banners are added onto it. Only its edges and
// the corner studs carry light, all outside the box the banners fill.
void BannerPanel(Canvas& c, const SetTheme& t) {
    constexpr int kX = plates::kBannerPanel.x, kY = plates::kBannerPanel.y;
    constexpr int kW = plates::kBannerPanel.w, kH = plates::kBannerPanel.h;
    c.RoundRect(kX - 3, kY - 3, kW + 6, kH + 6, 9, t.panelEdge);
    c.RoundRect(kX - 1, kY - 1, kW + 2, kH + 2, 7, Shade(t.panelEdge, 0.4));
    c.RoundRect(kX, kY, kW, kH, 6, RgbaOf(0, 0, 0));
    const Rgba deep = Shade(t.panel, 0.55);
    c.VerticalGradient(kX + 2, kY + 2, kW - 4, kH - 4, Shade(t.panel, 0.8), deep);
    // A faint inner line a pixel inside the edge, like a screen's bezel.
    c.Frame(kX + 3, kY + 3, kW - 6, kH - 6, 1, Mix(deep, t.panelEdge, 0.25));
    for (int i = 0; i < 4; ++i) {
        const double x = i % 2 ? kX + kW - 4 : kX + 3, y = i / 2 ? kY + kH - 4 : kY + 3;
        c.Disc(x + 0.5, y + 0.5, 1.6, Mix(t.panelEdge, RgbaOf(255, 255, 255), 0.3));
    }
}

// Labels only where they read right in a battle too: there the score, the
// record and the high-score table give way to "2 Player Battle" and the
// wins and losses, which name themselves, as the score and the table do.
void Captions(Canvas& c, const SetTheme& t) {
    TrueTypeFont small(t.labelFace, 12, 13);
    TrueTypeFont title(t.labelFace, 24, 26);
    small.DrawText(c, "LEVEL", 562, 76, t.label);
    small.DrawText(c, "NEXT", plates::kNextWell.x + 4, plates::kCaptionBaseline, t.label);
    small.DrawText(c, "COMING", plates::kComingTray.x + 4, plates::kCaptionBaseline, t.label);
    small.DrawText(c, "LINES", 512, 432, t.label);
    static const char* kCounts[8] = {"SINGLE", "DOUBLE", "TRIPLE", "FOURER", "Q-DOUBLE", "Q-TRIPLE", "VENDRIX", "QM"};
    for (int i = 0; i < 8; ++i) {
        int x = i < 4 ? 508 : 646, y = 473 + 20 * (i % 4) + 15;
        small.DrawText(c, kCounts[i], x, y, Shade(t.label, 0.85));
    }
    // The game's name in the strip above the level panel, clear of the banners.
    title.DrawOutlined(c, "VENDRIX", 530, 29, t.text, Shade(t.frame, 0.3), 2);
    small.DrawText(c, "FOUR WAYS IN", 540 + title.TextWidth("VENDRIX"), 28, t.label);
}

}  // namespace

Canvas MakeBackground(const SetTheme& theme) {
    Canvas screen(801, 601, RgbaOf(0, 0, 0));
    Backdrop(screen, theme);
    Cross(screen, theme);
    Panels(screen, theme);
    BannerPanel(screen, theme);
    Captions(screen, theme);
    Canvas picture = FramedFromScreen(screen);
    picture.FlattenOnto(RgbaOf(0, 0, 0));
    return picture;
}

}  // namespace vx::assetgen
