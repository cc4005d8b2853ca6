// The mode B ending: the sage's page with a speech strip and a frame for
// the height picture, the congratulations page framing the summit
// pictures, and the pictures themselves. The pages are added onto black,
// so the dark parts stay dark.
#include <cmath>
#include <string>

#include "font_raster.h"
#include "generators.h"
#include "picture_kit.h"
#include "rng.h"
#include "texture.h"

namespace vx::assetgen {

namespace {

// The light grey-blue of the menu panels and their edge.
const Rgba kStrip = RgbaOf(206, 214, 236);
const Rgba kStripEdge = RgbaOf(70, 90, 170);

// A frame in the menus' panel style: their edge, a light rim, a dark inset.
void PictureFrame(Canvas& c, int x, int y, int w, int h) {
    c.RoundRect(x - 12, y - 12, w + 24, h + 24, 10, kStripEdge);
    c.RoundRect(x - 8, y - 8, w + 16, h + 16, 8, RgbaOf(150, 170, 230));
    c.RoundRect(x - 4, y - 4, w + 8, h + 8, 4, RgbaOf(16, 22, 60));
    c.FillRect(x, y, w, h, RgbaOf(0, 0, 0));
}

Canvas SagePage() {
    Canvas c = ScreenCanvas(RgbaOf(0, 0, 0));
    c.VerticalGradient(0, 0, 801, 601, RgbaOf(10, 16, 60), RgbaOf(2, 2, 10));
    StarField(c, 0, 0, 801, 601, 150, 99);
    TrueTypeFont head(Face::SansBold, 38, 42);
    head.DrawOutlined(c, "TORVEK SAYS:", 400 - head.TextWidth("TORVEK SAYS:") / 2, 86, kHeadingGold, kHeadingEdge, 3);
    // The speech strip under the heading, where the sage's line is written.
    // Wide enough that the longest line, from x 90, keeps clear of its ends.
    c.RoundRect(34, 112, 732, 50, 14, kStripEdge);
    c.RoundRect(38, 116, 724, 42, 11, kStrip);
    c.Polygon({380, 160, 420, 160, 400, 182}, kStrip);
    PictureFrame(c, 201, 237, 400, 300);
    return FramedFromScreen(c);
}

Canvas CongratsPage() {
    Canvas c = ScreenCanvas(RgbaOf(0, 0, 0));
    c.VerticalGradient(0, 0, 801, 601, RgbaOf(10, 16, 60), RgbaOf(2, 2, 10));
    // Fireworks on both sides of the frame, clear of it and of the heading.
    struct Burst {
        double x, y, r;
        int kind;
    };
    const Burst bursts[] = {{70, 210, 48, 1}, {730, 230, 52, 4}, {62, 400, 40, 6}, {738, 420, 44, 2},
                            {86, 540, 30, 7}, {714, 548, 30, 3}, {60, 50, 30, 5},  {740, 48, 32, 1}};
    for (const Burst& b : bursts) {
        const double cx = b.x, cy = b.y, r = b.r;
        const Rgba col = PieceColour(b.kind);
        for (int k = 0; k < 16; ++k) {
            double a = k * 3.14159265358979 / 8;
            c.Line(cx + std::cos(a) * r * 0.3, cy + std::sin(a) * r * 0.3, cx + std::cos(a) * r, cy + std::sin(a) * r,
                   2, col);
        }
    }
    TrueTypeFont head(Face::SansBold, 50, 56);
    head.DrawOutlined(c, "CONGRATULATIONS", 400 - head.TextWidth("CONGRATULATIONS") / 2, 120, kHeadingGold,
                      kHeadingEdge, 3);
    PictureFrame(c, 155, 158, 490, 365);
    TrueTypeFont small(Face::SansBold, 18, 20);
    small.DrawTextCentred(c, "YOU BUILT THE TOWER TO THE VERY TOP", 400, 570, RgbaOf(200, 200, 240));
    return FramedFromScreen(c);
}

// A tower of blocks standing on a hill under an evening sky.
void Tower(Canvas& c, double baseX, double groundY, int rows, double block, uint64_t seed) {
    Prng rng(seed);
    for (int r = 0; r < rows; ++r)
        for (int i = 0; i < 3; ++i) DrawBlock(c, baseX + i * block, groundY - (r + 1) * block, block - 1,
                                              PieceColour(1 + rng.Below(7)));
}

void Landscape(Canvas& c, double groundY, Rgba skyTop, Rgba skyBottom) {
    c.VerticalGradient(0, 0, c.Width(), c.Height(), skyTop, skyBottom);
    std::vector<double> hill = {0, groundY};
    for (int x = 0; x <= c.Width(); x += 20) {
        hill.push_back(x);
        hill.push_back(groundY - 10 * std::sin(x * 0.02));
    }
    hill.insert(hill.end(), {static_cast<double>(c.Width()), static_cast<double>(c.Height()), 0,
                             static_cast<double>(c.Height())});
    c.Polygon(hill, RgbaOf(40, 90, 40));
    c.BlendRect(0, static_cast<int>(groundY) + 10, c.Width(), c.Height(), RgbaOf(20, 60, 20, 160));
}

Canvas HeightPicture(int height) {
    Canvas c(400, 300, RgbaOf(0, 0, 0));
    double dusk = height / 4.0;
    Landscape(c, 260, Mix(RgbaOf(90, 150, 220), RgbaOf(30, 20, 80), dusk), Mix(RgbaOf(250, 220, 160), RgbaOf(200, 90, 60), dusk));
    c.Disc(320, 60, 24, Mix(RgbaOf(255, 240, 180), RgbaOf(250, 120, 60), dusk));
    const int rows = 2 + 3 * height;
    Tower(c, 170, 258, rows, 14, 700 + height);
    // A flag on the top block.
    double top = 258 - rows * 14;
    c.Line(191, top, 191, top - 30, 2, RgbaOf(220, 220, 220));
    c.Polygon({192, top - 30, 217, top - 24, 192, top - 18}, RgbaOf(230, 40, 40));
    TrueTypeFont f(Face::SansBold, 18, 20);
    f.DrawOutlined(c, "HEIGHT " + std::to_string(height), 12, 288, RgbaOf(255, 255, 255), RgbaOf(0, 0, 0), 1);
    return c;
}

Canvas SummitPicture(bool fallen) {
    Canvas c(490, 365, RgbaOf(0, 0, 0));
    c.VerticalGradient(0, 0, 490, 365, RgbaOf(4, 4, 30), RgbaOf(40, 30, 90));
    StarField(c, 0, 0, 490, 250, 120, 8080);
    c.Disc(390, 70, 40, RgbaOf(240, 240, 220));
    c.Disc(378, 60, 8, RgbaOf(210, 210, 195));
    // Low enough that the climber's head and raised arms stay in the frame.
    Tower(c, 215, 365, 15, 20, 9090);
    // The climber at the top; in the second picture he has slipped off.
    double x = fallen ? 300 : 245, y = fallen ? 86 : 47;
    c.Disc(x, y - 18, 6, RgbaOf(250, 210, 170));
    c.Line(x, y - 12, x, y + 6, 3, RgbaOf(60, 120, 230));
    c.Line(x, y + 6, x - 6, y + 18, 3, RgbaOf(40, 40, 90));
    c.Line(x, y + 6, x + 6, y + 18, 3, RgbaOf(40, 40, 90));
    c.Line(x, y - 6, x - (fallen ? 12 : 10), y - (fallen ? 16 : 0), 2, RgbaOf(250, 210, 170));
    c.Line(x, y - 6, x + (fallen ? 12 : 10), y - (fallen ? 16 : 0), 2, RgbaOf(250, 210, 170));
    if (fallen) {
        c.RoundRect(330, 20, 90, 40, 12, RgbaOf(255, 255, 255));
        c.Polygon({340, 56, 356, 56, 318, 70}, RgbaOf(255, 255, 255));
        TrueTypeFont f(Face::SansBold, 22, 24);
        f.DrawTextCentred(c, "OUH!", 375, 49, RgbaOf(200, 30, 30));
    } else {
        c.Line(256, 42, 256, 8, 2, RgbaOf(220, 220, 220));  // the flag in his raised hand
        c.Polygon({257, 8, 279, 14, 257, 20}, RgbaOf(230, 40, 40));
    }
    return c;
}

}  // namespace

void MakeEndingPictures(const std::string& gfxDir) {
    SaveOpaque(gfxDir + "/torveksez.tga", SagePage());
    SaveOpaque(gfxDir + "/congrats.tga", CongratsPage());
    for (int h = 0; h <= 4; ++h) SaveOpaque(gfxDir + "/0" + std::to_string(h) + ".tga", HeightPicture(h));
    SaveOpaque(gfxDir + "/001.tga", SummitPicture(false));
    SaveOpaque(gfxDir + "/002.tga", SummitPicture(true));
}

}  // namespace vx::assetgen
