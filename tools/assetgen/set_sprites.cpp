// The keyed sprites of a set: clear banners, the entry arrow and the queue
// previews. The game adds banners and arrows onto the picture, so the parts
// meant to show are bright and everything else is the key colour.
#include <algorithm>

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
    // Points down, the way a piece from the top travels: two soft chevrons
    // in a glow, symmetric, so that the small drifting copies read as
    // sparks of the set rather than as a pointer.
    Canvas c(50, 50);
    c.Glow(25, 25, 24, Mix(theme.bannerEdge, RgbaOf(0, 0, 0), 0.4));
    for (int i = 0; i < 2; ++i) {
        const double y = 9 + 16 * i;
        c.Polygon({6, y, 25, y + 13, 44, y, 44, y + 7, 25, y + 20, 6, y + 7}, theme.bannerEdge);
        c.Polygon({10, y + 2, 25, y + 12, 40, y + 2, 40, y + 4, 25, y + 15, 10, y + 4},
                  Mix(theme.bannerEdge, RgbaOf(255, 255, 255), 0.5));
    }
    c.FlattenToKey();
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
