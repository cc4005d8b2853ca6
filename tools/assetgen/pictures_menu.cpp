// The options and high-score screens and their shared fonts. Both screens
// tile the 108 x 108 backdrop and add a keyed overlay on top, so the
// overlay's panels are light where the dark menu texts sit and the key
// colour everywhere the backdrop should show.
#include <cmath>
#include <string>

#include "font_raster.h"
#include "generators.h"
#include "picture_kit.h"
#include "tga_writer.h"

namespace vx::assetgen {

namespace {

// The menu font: tall, condensed capitals sized so that every item at its
// scale fills the area the mouse can point at.
TrueTypeFont MenuFont() {
    TrueTypeFont f(Face::SansBold, 23, 33);
    f.SetSpaceAdvance(6);
    return f;
}

struct Box {
    int x1, y1, x2, y2;  // the item's pointing area (exclusive bounds)
};

// Pointing areas of the options items, widened where the text grows with
// the key names.
constexpr Box kKeyItems[] = {
    {17, 119, 404, 147}, {17, 160, 404, 188}, {17, 199, 404, 228}, {17, 240, 404, 269},
    {417, 119, 790, 147}, {417, 160, 790, 188}, {417, 199, 790, 228}, {417, 240, 790, 269},
};
constexpr Box kModeItems[] = {{100, 307, 261, 339}, {325, 307, 485, 339}, {551, 307, 709, 339}};
constexpr Box kValueItems[] = {{21, 374, 158, 405}, {238, 374, 361, 405}, {419, 374, 596, 405}, {635, 374, 790, 405}};
constexpr Box kSwitchItems[] = {{68, 451, 295, 482}, {438, 450, 765, 482}};
constexpr Box kStartItem = {330, 537, 493, 582};

const Rgba kPanel = RgbaOf(150, 162, 205);
const Rgba kPanelEdge = RgbaOf(70, 90, 170);
const Rgba kCaption = RgbaOf(120, 160, 255);

void ItemPanel(Canvas& c, const Box& b, int margin, Rgba fill) {
    double x = b.x1 - margin, y = b.y1 - margin, w = b.x2 - b.x1 + 2 * margin, h = b.y2 - b.y1 + 2 * margin;
    c.RoundRect(x - 2, y - 2, w + 4, h + 4, 8, kPanelEdge);
    c.RoundRect(x, y, w, h, 6, fill);
    c.RoundRect(x + 2, y + 2, w - 4, (h - 4) * 0.4, 5, RgbaOf(255, 255, 255, 40));
}

void GroupFrame(Canvas& c, int x, int y, int w, int h, const std::string& caption, const TrueTypeFont& font) {
    c.RoundRect(x, y, w, h, 10, RgbaOf(40, 60, 130));
    c.RoundRect(x + 2, y + 2, w - 4, h - 4, 8, RgbaOf(1, 1, 1));
    int tw = font.TextWidth(caption);
    c.RoundRect(x + 14, y - 9, tw + 16, 18, 6, RgbaOf(40, 60, 130));
    font.DrawText(c, caption, x + 22, y + 5, kCaption);
}

Canvas OptionsBack() {
    // A calm, seamless tile: dark blue with a faint cross motif in the middle.
    Canvas c(108, 108, RgbaOf(14, 18, 46));
    for (int y = 0; y < 108; ++y)
        for (int x = 0; x < 108; ++x) {
            double v = 0.5 + 0.5 * std::cos(x * 2 * 3.14159265358979 / 108) * std::cos(y * 2 * 3.14159265358979 / 108);
            c.Blend(x, y, RgbaOf(40, 50, 110), 0.5 * v);
        }
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i)
            if (i == 0 || j == 0) DrawBlock(c, 42 + 8 * i, 42 + 8 * j, 24 - 16 + 8, RgbaOf(36, 46, 100));
    c.Frame(0, 0, 108, 108, 1, RgbaOf(22, 28, 66));
    return c;
}

Canvas OptionsScreen() {
    Canvas c = ScreenCanvas();
    TrueTypeFont caption(Face::SansBold, 12, 13);
    TrueTypeFont heading(Face::SansBold, 30, 34);
    heading.DrawText(c, "OPTIONS", 790 - heading.TextWidth("OPTIONS"), 44, RgbaOf(130, 150, 230));
    GroupFrame(c, 8, 98, 786, 184, "CONTROLS", caption);
    for (const Box& b : kKeyItems) ItemPanel(c, b, 3, kPanel);
    GroupFrame(c, 8, 292, 786, 128, "GAME", caption);
    for (const Box& b : kModeItems) ItemPanel(c, b, 4, kPanel);
    for (const Box& b : kValueItems) ItemPanel(c, b, 3, kPanel);
    caption.DrawText(c, "GRAPHICS", kValueItems[2].x1, 367, kCaption);
    caption.DrawText(c, "MUSIC", kValueItems[3].x1, 367, kCaption);
    for (const Box& b : kSwitchItems) ItemPanel(c, b, 4, kPanel);
    ItemPanel(c, kStartItem, 6, RgbaOf(170, 190, 235));
    caption.DrawText(c, "CLICK TO CHANGE  -  RIGHT BUTTON STEPS BACK  -  ESC QUITS", 200, 596, RgbaOf(90, 110, 190));
    return FromScreen(c);
}

Canvas HiscoresScreen() {
    Canvas c = ScreenCanvas();
    TrueTypeFont heading(Face::SansBold, 40, 46);
    TrueTypeFont rank = MenuFont();
    heading.DrawOutlined(c, "HIGH SCORES", 400 - heading.TextWidth("HIGH SCORES") / 2, 70, RgbaOf(150, 170, 250),
                         RgbaOf(20, 30, 90), 2);
    ItemPanel(c, Box{272, 118, 468, 166}, 4, kPanel);  // the mode heading
    for (int n = 1; n <= 5; ++n) {
        int y = 130 + 50 * n;
        ItemPanel(c, Box{200, y + 9, 560, y + 52}, 2, n % 2 ? kPanel : Shade(kPanel, 0.9));
        std::string place = std::to_string(n) + ".";
        rank.DrawText(c, place, 150, y + 40, RgbaOf(130, 150, 240));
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
    c.Polygon(inner, RgbaOf(230, 235, 255));
    return c;
}

}  // namespace

void MakeSharedFonts(const std::string& gfxDir) {
    WriteBitmapFont(gfxDir, "optfont", MenuFont());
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
