// The options and high-score screens and their shared fonts. Both screens
// tile the 108 x 108 backdrop and add a keyed overlay on top, so the
// overlay's panels are light where the dark menu texts sit and the key
// colour everywhere the backdrop should show.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/option_areas.h"
#include "font_raster.h"
#include "generators.h"
#include "picture_kit.h"
#include "tga_writer.h"

namespace vx::assetgen {

namespace {

// The menu font: tall capitals, as wide as the rocket ending needs to join
// "CONGR", "ATULA" and "TIONS" into one word at Scale 270, with narrow
// spaces so that a key name has room behind its label. Its glyphs sit to
// the right of the pen so that "START", drawn left of its pointing area,
// lands inside it.
TrueTypeFont MenuFont() {
    TrueTypeFont f(Face::SansBold, 30, 25);
    f.SetSpaceAdvance(3);
    return f;
}

// The face's wide letters that the word does not use, the digits and the
// punctuation are drawn in closer, so that every item fits its area.
// The items leave no room below the capitals: the J (the joystick
// bindings' first letter) is one that sits on the line.
BitmapFontLayout MenuFontLayout() {
    static const TrueTypeFont kPlainJ(Face::MonoBold, 22, 25);
    BitmapFontLayout layout{256, 7, 4, 1, {{'M', 5}, {'W', 5}, {':', 6}, {'-', 3}, {'F', 4}, {'D', 2}, {'E', 3},
                                     {'I', 2}, {'S', 3}, {'V', 4}, {'H', 3}},
                              {{'J', &kPlainJ}}};
    for (char d = '0'; d <= '9'; ++d) layout.tighter.push_back({d, 3});
    return layout;
}

struct Box {
    int x1, y1, x2, y2;  // the item's pointing area (exclusive bounds)
};

// Each panel covers exactly the pixels that take a click: the areas are the
// menu's own.
Box BoxOf(Item name) {
    const ItemArea* a = AreaOf(name);
    return {a->x0, a->y0, a->x1, a->y1};
}
constexpr Item kKeyItems[] = {item::Iup,       item::Idown,      item::Ileft,  item::Iright,
                              item::Iturnleft, item::Iturnright, item::Ipause, item::Inext};
constexpr Item kModeItems[] = {item::Modea, item::Modeb, item::Modec};
constexpr Item kValueItems[] = {item::Level, item::High, item::Gfxset, item::Music};
constexpr Item kSwitchItems[] = {item::Fading, item::Borderline};

// Added onto the dark blue backdrop, the panels come out a light, cool
// grey-blue, so that the dark item texts, the light chosen mode and the
// outlined letters all stand clear of them; never quite white, since the
// white of the mouse pointer must stand out of them too.
const Rgba kPanel = RgbaOf(190, 194, 172);
const Rgba kPanelEdge = RgbaOf(70, 90, 170);
const Rgba kCaption = RgbaOf(120, 160, 255);

// A panel around the box, six pixels wider on each end and two taller on
// each side, so that the text drawn in the box has room around it: an
// edge, then the fill.
void ItemPanel(Canvas& c, const Box& b, Rgba fill) {
    const double x = b.x1 - 6, y = b.y1 - 2, w = std::min(b.x2 + 6, 793) - x, h = b.y2 - b.y1 + 4;
    c.RoundRect(x, y, w, h, 6, kPanelEdge);
    c.RoundRect(x + 2, y + 2, w - 4, h - 4, 4, fill);
    c.RoundRect(x + 3, y + 3, w - 6, (h - 6) * 0.4, 3, RgbaOf(255, 255, 255, 40));
}

// The items only a one-player game has: fine stripes, so that in a battle,
// where they are not drawn, the empty panel reads as switched off.
void UnusedInBattle(Canvas& c, const Box& b) {
    for (int y = b.y1 + 2; y < b.y2 - 1; ++y)
        for (int x = b.x1 + 2; x < b.x2 - 1; ++x)
            if ((x + y) % 10 < 4) c.Blend(x, y, RgbaOf(60, 70, 120), 0.35);
}

void GroupFrame(Canvas& c, int x, int y, int w, int h, const std::string& caption, const TrueTypeFont& font) {
    c.RoundRect(x, y, w, h, 10, RgbaOf(40, 60, 130));
    c.RoundRect(x + 2, y + 2, w - 4, h - 4, 8, RgbaOf(1, 1, 1));
    int tw = font.TextWidth(caption);
    c.RoundRect(x + 14, y - 9, tw + 16, 18, 6, RgbaOf(40, 60, 130));
    font.DrawText(c, caption, x + 22, y + 5, kCaption);
}

Canvas OptionsBack() {
    // The night blue of the title and the launch site with the game's own
    // cell grid, 18 pixels a cell like the field, faint and seamless, so
    // that the added panels stay calm over it as it drifts.
    Canvas c(108, 108, RgbaOf(18, 22, 54));
    for (int y = 0; y < 108; ++y)
        for (int x = 0; x < 108; ++x) {
            double v = 0.5 + 0.5 * std::cos(x * 2 * 3.14159265358979 / 108) * std::cos(y * 2 * 3.14159265358979 / 108);
            c.Blend(x, y, RgbaOf(30, 40, 100), 0.45 * v);
            if (x % 18 == 0 || y % 18 == 0) c.Blend(x, y, RgbaOf(70, 90, 170), 0.12);
        }
    return c;
}

Canvas OptionsScreen() {
    Canvas c = ScreenCanvas();
    TrueTypeFont caption(Face::SansBold, 12, 13);
    TrueTypeFont heading(Face::SansBold, 30, 34);
    heading.DrawOutlined(c, "OPTIONS", 788 - heading.TextWidth("OPTIONS"), 44, kHeadingGold, kHeadingEdge, 2);
    GroupFrame(c, 3, 98, 796, 184, "CONTROLS", caption);
    for (Item i : kKeyItems) ItemPanel(c, BoxOf(i), kPanel);
    GroupFrame(c, 3, 292, 796, 128, "GAME", caption);
    for (Item i : kModeItems) ItemPanel(c, BoxOf(i), kPanel);
    for (Item i : kValueItems) ItemPanel(c, BoxOf(i), kPanel);
    for (const ItemArea& a : kItemAreas)
        if (a.side == ItemSide::OnePlayer) UnusedInBattle(c, BoxOf(a.name));
    caption.DrawText(c, "GRAPHICS", BoxOf(item::Gfxset).x1, 367, kCaption);
    caption.DrawText(c, "MUSIC", BoxOf(item::Music).x1, 367, kCaption);
    // A battle leaves these two panels empty; the caption says why.
    caption.DrawText(c, "ONE PLAYER", BoxOf(item::Level).x1, 367, kCaption);
    caption.DrawText(c, "ONE PLAYER", BoxOf(item::Modeb).x1, 304, kCaption);
    for (Item i : kSwitchItems) ItemPanel(c, BoxOf(i), kPanel);
    ItemPanel(c, BoxOf(item::Start), RgbaOf(170, 190, 235));
    // Below the chat lines of a battle, clear of every item.
    caption.DrawText(c, "CLICK TO CHANGE  -  RIGHT BUTTON STEPS BACK  -  ESC QUITS", 18, 78, RgbaOf(90, 110, 190));
    return FromScreen(c);
}

Canvas HiscoresScreen() {
    Canvas c = ScreenCanvas();
    TrueTypeFont heading(Face::SansBold, 40, 46);
    TrueTypeFont rank = MenuFont();
    heading.DrawOutlined(c, "HIGH SCORES", 400 - heading.TextWidth("HIGH SCORES") / 2, 70, kHeadingGold,
                         kHeadingEdge, 2);
    // The bars hold the capitals the rows draw 12 to 46 pixels below their
    // line and the umlauts' dots above them, with a gap between rows.
    ItemPanel(c, Box{278, 118, 490, 160}, kPanel);  // the mode heading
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

void MakeSharedFonts(const std::string& gfxDir) {
    WriteBitmapFont(gfxDir, "optfont", MenuFont(), MenuFontLayout());
    WriteBitmapFont(gfxDir, "opttext", TrueTypeFont(Face::SansBold, 15, 17));
    WriteBitmapFont(gfxDir, "launchtext", TrueTypeFont(Face::MonoBold, 40, 44));
}

void MakeMenuPictures(const std::string& gfxDir) {
    SaveKeyed(gfxDir + "/optionsback.tga", OptionsBack());
    SaveKeyed(gfxDir + "/optscreen.tga", OptionsScreen());
    SaveKeyed(gfxDir + "/hiscores.tga", HiscoresScreen());
    SaveOpaque(gfxDir + "/mouse.tga", MousePointer());
}

}  // namespace vx::assetgen
