// The maker's logo page, the title page, and the launcher's logo and the
// window icon.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "bmp_writer.h"
#include "font_raster.h"
#include "generators.h"
#include "picture_kit.h"
#include "rng.h"
#include "texture.h"
#include "tga_writer.h"

namespace vx::assetgen {

namespace {

// Everything is placed in 801 x 601 screen coordinates, with x = 400 as the centre line;
// FramedFromScreen turns that into the picture only at the end, so positions here must stay screen
// positions.
Canvas MakerLogo() {
    Canvas c = ScreenCanvas(RgbaOf(0, 0, 0));
    c.Glow(400, 250, 260, RgbaOf(40, 70, 160, 120));
    // The emblem: a ring with a T built from blocks.
    c.Ring(400, 230, 110, 10, RgbaOf(200, 210, 240));
    c.Ring(400, 230, 92, 3, RgbaOf(90, 120, 200));
    // A 30-pixel pitch with 29-pixel blocks leaves a one-pixel gap. The bar's left edges are 325,
    // 355, 385, 415 and 445, so the stem at 385 continues its middle block; the stem counts from 1
    // because row 160 belongs to the bar.
    for (int i = -2; i <= 2; ++i) DrawBlock(c, 400 + 30 * i - 15, 160, 29, RgbaOf(230, 180, 40));
    for (int j = 1; j <= 3; ++j) DrawBlock(c, 385, 160 + 30 * j, 29, RgbaOf(230, 120, 40));
    TrueTypeFont name(Face::SansBold, 64, 70);
    TrueTypeFont small(Face::Sans, 22, 22);
    name.DrawOutlined(c, "TORVEK", 400 - name.TextWidth("TORVEK") / 2, 440, RgbaOf(235, 240, 255), RgbaOf(30, 50, 120), 3);
    small.DrawTextCentred(c, "S O F T W O R K S", 400, 478, RgbaOf(140, 160, 220));
    small.DrawTextCentred(c, "presents", 400, 560, RgbaOf(110, 110, 130));
    return FramedFromScreen(c);
}

Canvas TitlePage() {
    Canvas c = ScreenCanvas(RgbaOf(0, 0, 0));
    c.VerticalGradient(0, 0, 801, 601, RgbaOf(18, 22, 54), RgbaOf(2, 2, 10));
    // The field's 18-pixel cell grid, as faint as behind the menus.
    for (int y = 1; y < 601; ++y)
        for (int x = 1; x < 801; ++x)
            if ((x - 1) % 18 == 0 || (y - 1) % 18 == 0) c.Blend(x, y, RgbaOf(70, 90, 170), 0.12);
    StarField(c, 0, 0, 801, 601, 260, 4242);
    // Falling blocks in the background, dimmed, spread out and kept off
    // the logo, the emblem and the texts (boxes in screen pixels, with room).
    struct Area {
        int x1, y1, x2, y2;
    };
    const Area keepOut[] = {{120, 50, 690, 232}, {270, 200, 530, 460}, {200, 500, 600, 600}};
    std::vector<Area> placed;
    Prng rng(77);
    // Random places are tried and dropped on overlap. The cap on tries ends the loop even if 40
    // blocks never fit.
    for (int tries = 0; tries < 2000 && placed.size() < 40; ++tries) {
        // The order of these draws is part of the picture: swapping them, or adding one, changes
        // every later block.
        const int size = 12 + rng.Below(20), x = rng.Below(780), y = rng.Below(580);
        // The stored box has a 10-pixel margin, so two blocks stay at least 20 apart: one at x 100
        // of size 20 reserves 90 to 130, and a neighbour to its right in the same rows starts at
        // 140 or later.
        const Area a{x - 10, y - 10, x + size + 10, y + size + 10};
        auto meets = [&a](const Area& b) { return a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2; };
        if (std::any_of(std::begin(keepOut), std::end(keepOut), meets) ||
            std::any_of(placed.begin(), placed.end(), meets))
            continue;
        placed.push_back(a);
        Rgba col = PieceColour(1 + rng.Below(7));
        col.a = static_cast<uint8_t>(60 + rng.Below(80));
        DrawBlock(c, x, y, size, col);
    }
    DrawCrossEmblem(c, 400, 330, 44, 0.9);
    TrueTypeFont title(Face::SansBold, 120, 130);
    int x = 400 - title.TextWidth("VENDRIX") / 2;
    // Eight translucent copies, lowest first, build up a shadow below the letters; the outlined
    // title must come last to cover them.
    for (int k = 8; k >= 1; --k) title.DrawText(c, "VENDRIX", x, 170 + k, RgbaOf(10, 20, 80, 60));
    title.DrawOutlined(c, "VENDRIX", x, 170, RgbaOf(255, 210, 60), RgbaOf(120, 30, 10), 4);
    TrueTypeFont sub(Face::SansBold, 24, 26);
    sub.DrawTextCentred(c, "THE PUZZLE THAT COMES FROM FOUR SIDES", 400, 215, RgbaOf(150, 190, 255));
    sub.DrawTextCentred(c, "PRESS ANY KEY", 400, 540, RgbaOf(230, 230, 240));
    TrueTypeFont small(Face::Sans, 14, 14);
    small.DrawTextCentred(c, "(C) TORVEK SOFTWORKS", 400, 585, RgbaOf(120, 120, 150));
    return FramedFromScreen(c);
}

Canvas LauncherLogo() {
    Canvas c(125, 24, RgbaOf(12, 16, 48));
    c.VerticalGradient(0, 0, 125, 24, RgbaOf(30, 40, 110), RgbaOf(6, 8, 30));
    // Five 4-pixel blocks stacked without gaps fill rows 2 to 21 of the 24.
    for (int i = 0; i < 5; ++i) DrawBlock(c, 3, 2 + 4 * i, 4, PieceColour(1 + i));
    TrueTypeFont f(Face::SansBold, 18, 20);
    f.DrawOutlined(c, "VENDRIX", 14, 19, RgbaOf(255, 210, 60), RgbaOf(90, 20, 0), 1);
    for (int i = 0; i < 5; ++i) DrawBlock(c, 117, 2 + 4 * i, 4, PieceColour(3 + i));
    return c;
}

Canvas WindowIcon() {
    Canvas c(32, 32);
    DrawCrossEmblem(c, 16, 16, 6.4, 1.0);
    return c;
}

}  // namespace

void MakeTitlePictures(const std::string& gfxDir) {
    SaveOpaque(gfxDir + "/torveklogo.tga", MakerLogo());
    SaveOpaque(gfxDir + "/titel.tga", TitlePage());
}

void MakeLauncherPictures(const std::string& gfxDir) {
    SaveOpaque(gfxDir + "/logo.tga", LauncherLogo());
    Canvas icon = WindowIcon();
    WriteTga(gfxDir + "/icon.tga", icon);
    // The TGA is written from the unflattened icon; only this copy is put on black for the BMP.
    Canvas flat = icon;
    flat.FlattenOnto(RgbaOf(0, 0, 0));
    WriteBmp(gfxDir + "/icon.bmp", flat);
}

}  // namespace vx::assetgen
