// The rocket launch: the night launch site with its countdown board, the
// part of the launch pad drawn over the rising rocket, the two rockets and
// three flame frames.
#include <algorithm>
#include <cmath>
#include <string>

#include "bmp_writer.h"
#include "font_raster.h"
#include "generators.h"
#include "picture_kit.h"
#include "rng.h"
#include "texture.h"
#include "tga_writer.h"

namespace vx::assetgen {

namespace {

constexpr int kPartX = 361, kPartY = 519;  // where the pad part is drawn

Canvas LaunchSite() {
    Canvas c = ScreenCanvas(RgbaOf(0, 0, 0));
    c.VerticalGradient(0, 0, 801, 601, RgbaOf(2, 4, 24), RgbaOf(30, 40, 90));
    StarField(c, 0, 0, 801, 420, 300, 1969);
    c.Disc(120, 90, 30, RgbaOf(230, 230, 210));
    // Distant hills and the ground.
    std::vector<double> hills = {0, 520};
    for (int x = 0; x <= 800; x += 25) {
        hills.push_back(x);
        hills.push_back(505 - 25 * std::sin(x * 0.011) - 12 * std::sin(x * 0.037));
    }
    hills.insert(hills.end(), {800, 601, 0, 601});
    c.Polygon(hills, RgbaOf(14, 20, 30));
    c.FillRect(0, 560, 801, 41, RgbaOf(30, 32, 36));
    c.FillRect(0, 558, 801, 2, RgbaOf(70, 70, 76));
    // The service tower beside the rocket's path.
    const double tx = 300, tw = 44, top = 272;
    c.Line(tx, 558, tx, top, 4, RgbaOf(150, 60, 40));
    c.Line(tx + tw, 558, tx + tw, top, 4, RgbaOf(150, 60, 40));
    for (double y = 558; y > top; y -= 22) {
        c.Line(tx, y, tx + tw, y - 22, 2, RgbaOf(170, 80, 50));
        c.Line(tx + tw, y, tx, y - 22, 2, RgbaOf(170, 80, 50));
        c.Line(tx, y, tx + tw, y, 2, RgbaOf(120, 50, 30));
    }
    c.Line(tx + tw, 300, 386, 300, 3, RgbaOf(170, 80, 50));  // swing arm
    c.Glow(tx + tw / 2, top - 6, 14, RgbaOf(255, 40, 30, 220));
    // The launch pad: the rocket stands on its deck, the part's top row,
    // over the dark mouth of the flame trench; the swing arm reaches out to
    // the rocket's side.
    c.FillRect(kPartX, kPartY + 8, 80, 74, RgbaOf(80, 84, 92));
    c.FillRect(kPartX, kPartY, 80, 8, RgbaOf(150, 154, 160));
    c.FillRect(kPartX + 26, kPartY + 2, 28, 5, RgbaOf(24, 24, 30));
    c.FillRect(kPartX, kPartY + 7, 80, 2, RgbaOf(40, 42, 48));
    for (int i = 0; i < 5; ++i) c.FillRect(kPartX + 4 + 16 * i, kPartY + 18, 8, 36, RgbaOf(50, 52, 58));
    c.Polygon({kPartX - 30.0, 600, kPartX + 0.0, kPartY + 8.0, kPartX + 0.0, 600}, RgbaOf(60, 62, 70));
    c.Polygon({kPartX + 80.0, 600, kPartX + 80.0, kPartY + 8.0, kPartX + 110.0, 600}, RgbaOf(60, 62, 70));
    for (int i = 0; i < 10; ++i) c.FillRect(kPartX + 8 * i, kPartY + 60, 4, 6, RgbaOf(230, 190, 30));
    // The countdown board: the two digits are drawn at 627 and 679, each
    // in a window centred on where the game draws that digit's ink (the
    // glyph scaled to 500/256), the board centred on the two windows.
    const GlyphBitmap zero = CountdownFace().Render('0');
    const int inkMiddle = (2 * zero.left + zero.width) * 500 / 512;
    const int middle = (627 + 679) / 2 + inkMiddle;
    c.RoundRect(middle - 70, 404, 140, 110, 10, RgbaOf(90, 90, 100));
    c.RoundRect(middle - 64, 420, 128, 88, 6, RgbaOf(10, 6, 6));
    for (int pen : {627, 679}) c.RoundRect(pen + inkMiddle - 24, 426, 48, 76, 4, RgbaOf(30, 10, 10));
    c.Line(middle - 26, 514, middle - 26, 560, 5, RgbaOf(70, 70, 80));
    c.Line(middle + 24, 514, middle + 24, 560, 5, RgbaOf(70, 70, 80));
    TrueTypeFont label(Face::SansBold, 12, 13);
    label.DrawTextCentred(c, "T - MINUS", middle, 416, RgbaOf(230, 200, 80));
    return c;
}

// The body is a cylinder shaded from left to right, standing on its fins
// with the nozzle lowest: the game stands the rocket on the pad by its
// lowest row and hangs the flame there. `length` is the rocket itself;
// the picture is `height` tall, empty below the rocket.
Canvas Rocket(int length, int height, bool stages) {
    Canvas c(50, height);
    const double nozzleBottom = length - 1, bodyBottom = nozzleBottom - 9;
    for (int x = 10; x < 40; ++x) {
        double t = (x - 10) / 29.0;
        Rgba col = Shade(RgbaOf(235, 235, 240), 0.55 + 0.6 * std::sin(t * 3.14159265358979));
        c.BlendRect(x, 40, 1, static_cast<int>(bodyBottom) - 40, col);
    }
    c.Polygon({10, 41, 25, 1, 40, 41}, RgbaOf(220, 40, 40));  // nose
    c.Polygon({25, 1, 40, 41, 30, 41}, RgbaOf(150, 20, 20));
    c.Disc(25, 62, 6, RgbaOf(60, 70, 90));
    c.Disc(25, 62, 4, RgbaOf(120, 200, 255));
    // The stage bands start below the name.
    if (stages)
        for (double y = 190; y < bodyBottom - 60; y += 110) {
            c.FillRect(10, static_cast<int>(y), 30, 4, RgbaOf(60, 60, 70));
            c.FillRect(10, static_cast<int>(y) + 40, 30, 10, RgbaOf(220, 40, 40));
        }
    // The name runs down the body right under the window, closer set on
    // the short rocket, so that all of it shows on the pad.
    const int pitch = std::min(11, static_cast<int>(bodyBottom - 74) / 7);
    TrueTypeFont f(Face::SansBold, pitch - 1, pitch);
    const std::string name = "VENDRIX";
    for (size_t i = 0; i < name.size(); ++i)
        f.DrawTextCentred(c, std::string(1, name[i]), 25, 72 + pitch + pitch * static_cast<int>(i), RgbaOf(30, 40, 120));
    // Fins down to just above the nozzle's rim, and the nozzle's bell.
    c.Polygon({10, bodyBottom - 40, 0, bodyBottom + 6, 0, bodyBottom + 8, 10, bodyBottom}, RgbaOf(200, 40, 40));
    c.Polygon({40, bodyBottom - 40, 50, bodyBottom + 6, 50, bodyBottom + 8, 40, bodyBottom}, RgbaOf(150, 20, 20));
    c.Polygon({18, bodyBottom, 32, bodyBottom, 36, nozzleBottom + 1, 14, nozzleBottom + 1}, RgbaOf(90, 90, 100));
    c.FillRect(14, static_cast<int>(nozzleBottom), 22, 1, RgbaOf(50, 50, 58));
    return c;
}

Canvas Flame(int frame) {
    Canvas c(37, 28, RgbaOf(0, 0, 0));
    Prng rng(31 + frame);
    for (int y = 0; y < 28; ++y)
        for (int x = 0; x < 37; ++x) {
            double t = y / 27.0;
            double half = 16 * (1 - t * 0.8) * (0.9 + 0.2 * rng.Unit());
            double d = std::fabs(x - 18) / std::max(half, 0.5);
            if (d > 1) continue;
            double heat = (1 - d) * (1 - t * 0.9);
            Rgba col = heat > 0.6 ? Mix(RgbaOf(255, 200, 60), RgbaOf(255, 255, 220), (heat - 0.6) / 0.4)
                                  : Mix(RgbaOf(90, 10, 0), RgbaOf(255, 200, 60), heat / 0.6);
            c.Set(x, y, col);
        }
    return c;
}

}  // namespace

void MakeRocketPictures(const std::string& gfxDir) {
    Canvas site = LaunchSite();
    SaveOpaque(gfxDir + "/rocketplace.tga", FramedFromScreen(site));
    // The part is the same pad cut out of the site, so it covers the
    // rocket without a seam.
    SaveOpaque(gfxDir + "/rocketpart.tga", site.Crop(kPartX, kPartY, 80, 82));
    // The big rocket of mode A is as tall as the sky above the pad allows
    // with room for the stars over its nose.
    SaveKeyed(gfxDir + "/rocket1.tga", Rocket(170, 170, false));
    SaveKeyed(gfxDir + "/rocket2.tga", Rocket(420, 595, true));
    for (int i = 1; i <= 3; ++i) WriteBmp(gfxDir + "/flame" + std::to_string(i) + ".bmp", Flame(i));
}

}  // namespace vx::assetgen
