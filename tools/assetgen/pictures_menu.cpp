// The high-score screen, the mouse pointer and the shared fonts. The
// high-score screen tiles the options screen's backdrop and adds a keyed
// overlay on top, light where the dark texts sit and the key colour
// wherever the backdrop should show.
#include <algorithm>
#include <cmath>
#include <string>

#include "font_raster.h"
#include "generators.h"
#include "picture_kit.h"
#include "tga_writer.h"

namespace vx::assetgen {

namespace {

// The display face of every screen around the game: broad bold capitals
// (DejaVu Sans Bold, the family of all the game's display texts), with narrow
// spaces so that a key name has room behind its label. Its ink sits even
// about each advance, so that a text centred by its measured width is
// centred by its ink too.
TrueTypeFont MenuFont() {
    TrueTypeFont f(Face::SansBold, 30, 25);
    f.SetSpaceAdvance(3);
    return f;
}

// The face's widest letters, the digits and the punctuation are drawn in
// closer, so that every item fits its area.
// The items leave no room below the capitals: the J (the joystick
// bindings' first letter) is one that sits on the line.
BitmapFontLayout MenuFontLayout() {
    static const TrueTypeFont kPlainJ(Face::MonoBold, 22, 25);
    BitmapFontLayout layout{256, 0, 4, 1, {{'M', 3}, {'W', 3}, {':', 6}, {'-', 3}, {'F', 4}, {'D', 2}, {'E', 3},
                                     {'I', 2}, {'S', 3}, {'V', 4}, {'H', 3}},
                              {{'J', &kPlainJ}}};
    for (char d = '0'; d <= '9'; ++d) layout.tighter.push_back({d, 3});
    return layout;
}

struct Box {
    int x1, y1, x2, y2;  // exclusive bounds
};

// The light grey-blue bars of the game's own skin (see pictures_options),
// added onto its dark blue backdrop.
const Rgba kPanel = RgbaOf(190, 194, 172);
const Rgba kPanelEdge = RgbaOf(70, 90, 170);

// A bar around the box, six pixels wider on each end and two taller on
// each side, so that the text drawn in the box has room around it: an
// edge, then the fill.
void ItemPanel(Canvas& c, const Box& b, Rgba fill) {
    const double x = b.x1 - 6, y = b.y1 - 2, w = std::min(b.x2 + 6, 793) - x, h = b.y2 - b.y1 + 4;
    c.RoundRect(x, y, w, h, 6, kPanelEdge);
    c.RoundRect(x + 2, y + 2, w - 4, h - 4, 4, fill);
    c.RoundRect(x + 3, y + 3, w - 6, (h - 6) * 0.4, 3, RgbaOf(255, 255, 255, 40));
}

Canvas HiscoresScreen() {
    Canvas c = ScreenCanvas();
    TrueTypeFont heading(Face::SansBold, 40, 46);
    TrueTypeFont rank = MenuFont();
    heading.DrawOutlined(c, "HIGH SCORES", 400 - heading.TextWidth("HIGH SCORES") / 2, 70, kHeadingGold,
                         kHeadingEdge, 2);
    // The bars hold the capitals the rows draw 12 to 46 pixels below their
    // line and the umlauts' dots above them, with a gap between rows.
    ItemPanel(c, Box{288, 118, 512, 160}, kPanel);  // the mode heading, centred as its text is
    for (int n = 1; n <= 5; ++n) {
        int y = 130 + 50 * n;
        ItemPanel(c, Box{202, y + 2, 562, y + 48}, n % 2 ? kPanel : Shade(kPanel, 0.92));
        std::string place = std::to_string(n) + ".";
        rank.DrawText(c, place, 150, y + 42, RgbaOf(130, 150, 240));
    }
    return FromScreen(c);
}

Canvas MousePointer() {
    Canvas c(40, 40, RgbaOf(0, 0, 0));
    // The tip is the pointer's position, so it sits in the top-left pixel.
    const std::vector<double> arrow = {0, 0, 0, 28, 7, 22, 12, 34, 18, 31, 13, 20, 22, 20};
    c.Polygon(arrow, RgbaOf(60, 80, 200));
    std::vector<double> inner;
    for (size_t i = 0; i < arrow.size(); i += 2) {
        inner.push_back(2 + (arrow[i]) * 0.8);
        inner.push_back(3 + (arrow[i + 1]) * 0.8);
    }
    // Near white: added onto any backdrop it comes out white, the one
    // white shape of its size on the screen.
    c.Polygon(inner, RgbaOf(245, 248, 255));
    return c;
}

}  // namespace

TrueTypeFont CountdownFace() { return TrueTypeFont(Face::SansBold, 40, 44); }

void MakeSharedFonts(const std::string& gfxDir) {
    WriteBitmapFont(gfxDir, "optfont", MenuFont(), MenuFontLayout());
    WriteBitmapFont(gfxDir, "opttext", TrueTypeFont(Face::SansBold, 15, 17));
    // The countdown board's digits, in the display face like every large
    // text of the game.
    WriteBitmapFont(gfxDir, "launchtext", CountdownFace());
}

void MakeMenuPictures(const std::string& gfxDir) {
    MakeOptionsSkins(gfxDir);
    SaveKeyed(gfxDir + "/hiscores.tga", HiscoresScreen());
    SaveOpaque(gfxDir + "/mouse.tga", MousePointer());
}

}  // namespace vx::assetgen
