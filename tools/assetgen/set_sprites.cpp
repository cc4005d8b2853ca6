// The keyed sprites of a set: clear banners, the entry arrow and the queue
// previews. The game adds banners and arrows onto the picture, so the parts
// meant to show are bright and everything else is the key colour.
#include <algorithm>
#include <cmath>

#include "set_theme.h"

namespace vx::assetgen {

namespace {
const char* const kBannerText[8] = {"SINGLE", "DOUBLE", "TRIPLE", "FOURER", "Q-DOUBLE", "Q-TRIPLE", "VENDRIX", "QM"};
const char* const kBannerNote[8] = {"1 LINE", "2 LINES", "3 LINES", "4 LINES", "CROSS 2", "CROSS 3", "CROSS 4", "5 LINES"};

// The largest size (up to `maxHeight`) at which the text fits `width`.
int FittingHeight(Face face, const std::string& text, int width, int maxHeight) {
    for (int h = maxHeight; h > 8; --h) {
        TrueTypeFont f(face, h, h);
        if (f.TextWidth(text) <= width) return h;
    }
    return 8;
}
}  // namespace

Canvas MakeBanner(const SetTheme& theme, int clearIndex) {
    // A dark pill with a bright rim and bright lettering: added onto the
    // dark banner panel, the word stands out of its own fill at every size
    // it grows through, and the note stays inside the pill.
    Canvas c(180, 50);
    // The cross kinds get a hotter ribbon, the big ones hotter still.
    const double heat = clearIndex / 7.0;
    const Rgba hue = Mix(theme.bannerFill, RgbaOf(255, 80, 20), clearIndex >= 4 ? 0.2 + 0.5 * heat : 0.0);
    const Rgba fill = Shade(hue, 0.32);
    c.RoundRect(1, 1, 178, 48, 15, Mix(hue, RgbaOf(255, 255, 255), 0.25));
    c.RoundRect(3, 3, 174, 44, 13, Shade(hue, 0.12));
    c.RoundRect(4, 4, 172, 42, 12, fill);
    c.VerticalGradient(10, 5, 160, 6, Mix(fill, RgbaOf(255, 255, 255), 0.12), fill);
    const std::string text = kBannerText[clearIndex];
    const int h = FittingHeight(theme.labelFace, text, 150, 26);
    TrueTypeFont big(theme.labelFace, h, h);
    const Rgba letters = Mix(theme.bannerEdge, RgbaOf(255, 255, 255), 0.55);
    big.DrawOutlined(c, text, 90 - big.TextWidth(text) / 2, 9 + h * 3 / 4, letters, Shade(hue, 0.08), 1);
    TrueTypeFont note(Face::SansBold, 8, 8);
    note.DrawTextCentred(c, kBannerNote[clearIndex], 90, 42, Mix(fill, theme.bannerEdge, 0.55));
    c.FlattenForAdding();
    return c;
}

Canvas MakeArrow(const SetTheme& theme) {
    // A ring of soft sparks with nothing in its middle. Grown to about
    // 98 pixels round the entry point it circles the new piece without
    // covering it and stays inside the field's frame; small and drifting
    // over the panels it reads as a sparkle of the set. Edges fade to black
    // rather than to the key, so that the added picture stays smooth at
    // any size and angle.
    constexpr double kPi = 3.14159265358979323846;
    Canvas c(50, 50);
    const Rgba spark = Mix(theme.bannerEdge, RgbaOf(255, 255, 255), 0.35);
    c.Ring(25, 25, 19, 1.2, Shade(theme.bannerEdge, 0.35));
    for (int i = 0; i < 12; ++i) {
        const double a = i * kPi / 6, r = i % 3 == 0 ? 3.2 : 2.0;
        const double x = 25 + 19 * std::cos(a), y = 25 + 19 * std::sin(a);
        c.Glow(x, y, r * 1.8, Shade(theme.bannerEdge, 0.7));
        c.Disc(x, y, r * 0.55, spark);
    }
    c.FlattenForAdding();
    return c;
}

Canvas MakeTrail(const SetTheme& theme) {
    // A soft glow with no edges or shading of its own, so that the dimming
    // copies a falling piece leaves behind read as its motion, not as dirt
    // lying beside it.
    Canvas c(18, 18);
    c.Glow(9, 9, 9, Mix(theme.bannerEdge, RgbaOf(255, 255, 255), 0.3));
    c.FlattenForAdding();
    return c;
}

Canvas MakePiecePreview(const SetTheme& theme, int kind) {
    Canvas c(40, 20);
    const PieceShape& s = ShapeOf(kind);
    int minx = *std::min_element(s.dx, s.dx + 4), maxx = *std::max_element(s.dx, s.dx + 4);
    int maxy = *std::max_element(s.dy, s.dy + 4);
    int ox = (40 - 10 * (maxx - minx + 1)) / 2 - 10 * minx, oy = (20 - 10 * (maxy + 1)) / 2;
    Rgba base = theme.tileColours[kind - 1];
    for (int i = 0; i < 4; ++i) {
        int x = ox + 10 * s.dx[i], y = oy + 10 * s.dy[i];
        c.FillRect(x, y, 10, 10, Shade(base, 0.5));
        c.FillRect(x + 1, y + 1, 8, 8, base);
        c.FillRect(x + 1, y + 1, 8, 2, Mix(base, RgbaOf(255, 255, 255), 0.5));
    }
    c.FlattenToKey();
    return c;
}

}  // namespace vx::assetgen
