// The plates of a set's game screen: what the banner box shows at rest,
// the battle legend that takes the score box, the record's caption, the
// score's display window and the backing of texts over the field. One
// picture with its alpha; the game cuts the regions out of it.
#include <algorithm>
#include <cmath>

#include "presentation/game_plates.h"
#include "set_theme.h"

namespace vx::assetgen {

namespace {

using plates::Rect;

// The face at the largest height up to `maxHeight` at which `text` fits `width`.
TrueTypeFont Fitting(Face face, const std::string& text, int width, int maxHeight) {
    int h = maxHeight;
    while (h > 8 && TrueTypeFont(face, h * 6 / 7, h).TextWidth(text) > width) --h;
    return TrueTypeFont(face, h * 6 / 7, h);
}

// A dormant screen: the cross of the playfield as an emblem of engraved
// cells, a faint halo behind it and two rules running out to the sides,
// all close to the box's own dark, so that the box reads as part of the
// set and a banner growing in it still stands out.
void BannerRest(Canvas& c, const SetTheme& t, Rect r) {
    const double cx = r.x + r.w / 2.0, cy = r.y + r.h / 2.0;
    const Rgba deep = Shade(t.panel, 0.6);
    const Rgba etch = Mix(deep, t.panelEdge, 0.32), lit = Mix(deep, t.panelEdge, 0.5);
    c.Glow(cx, cy, 46, RgbaOf(t.bannerEdge.r, t.bannerEdge.g, t.bannerEdge.b, 34));
    constexpr int kCell = 9;
    for (int j = -2; j <= 2; ++j)
        for (int i = -2; i <= 2; ++i) {
            if (i != 0 && j != 0) continue;
            const double x = cx + (i - 0.5) * kCell, y = cy + (j - 0.5) * kCell;
            c.RoundRect(x, y, kCell - 1, kCell - 1, 1.5, etch);
            c.RoundRect(x + 1, y + 1, kCell - 3, kCell - 3, 1, Mix(deep, etch, 0.55));
            c.Line(x + 1, y + 0.5, x + kCell - 2, y + 0.5, 1, lit);
        }
    for (int side : {-1, 1})
        for (int k = 0; k < 90; ++k) {
            const double x = cx + side * (34 + k);
            const double fade = 1.0 - k / 90.0;
            c.Blend(static_cast<int>(x), static_cast<int>(cy), etch, fade);
            c.Blend(static_cast<int>(x), static_cast<int>(cy) + 1, Shade(deep, 0.6), fade * 0.8);
        }
    for (int side : {-1, 1}) c.Disc(cx + side * 30, cy + 0.5, 1.6, lit);
}

// In a battle the score box says what the opponent's marks on the field
// are: three sample marks (the game draws them) beside their meaning.
void Legend(Canvas& c, const SetTheme& t, Rect r) {
    // Twice over, so that it covers the score's window beneath all but wholly.
    for (int i = 0; i < 2; ++i) c.RoundRect(r.x, r.y, r.w, r.h, 6, t.panel);
    const Rgba socket = Shade(t.fieldBack, 1.2);
    c.RoundRect(r.x + plates::kLegendMarkX - 4, r.y + plates::kLegendMarkY - 4, 14,
                2 * plates::kLegendMarkStep + 14, 3, socket);
    const int x = r.x + plates::kLegendMarkX + 20, room = r.x + r.w - 8 - x;
    const TrueTypeFont head = Fitting(t.labelFace, "OPPONENT", room, 15);
    const TrueTypeFont note = Fitting(t.labelFace, "HEIGHT OF THEIR STACK", room, 12);
    head.DrawText(c, "OPPONENT", x, r.y + 19, t.label);
    note.DrawText(c, "HEIGHT OF THEIR STACK", x, r.y + 35, Shade(t.label, 0.8));
}

void RecordCaption(Canvas& c, const SetTheme& t, Rect r) {
    // Beside the record's digits, on the line of the LINES caption opposite.
    const std::string text = "LINE RECORD";
    const TrueTypeFont small = Fitting(t.labelFace, text, r.w - 4, 13);
    small.DrawText(c, text, r.x + r.w - 2 - small.TextWidth(text), r.y + 24, t.label);
}

// Dark and translucent with a lit rim, even along both axes so that its
// middle can be stretched.
void TextPlate(Canvas& c, const SetTheme& t, Rect r) {
    const Rgba rim = t.panelEdge;
    Rgba fill = Shade(t.panel, 0.7);
    fill.a = 222;
    c.RoundRect(r.x, r.y, r.w, r.h, 12, RgbaOf(rim.r, rim.g, rim.b, 220));
    c.RoundRect(r.x + 1.5, r.y + 1.5, r.w - 3, r.h - 3, 10.5, RgbaOf(0, 0, 0, 200));
    c.RoundRect(r.x + 2.5, r.y + 2.5, r.w - 5, r.h - 5, 9.5, fill);
}

// Laid over what mode C has no use for (the queue, the cross counts):
// the panel's own colour, most of the way opaque, with soft edges, so
// that what is under it recedes into the panel.
void Veil(Canvas& c, const SetTheme& t, Rect r) {
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x) {
            const int edge = std::min({x, y, r.w - 1 - x, r.h - 1 - y});
            const double a = 0.72 * std::min(1.0, (edge + 1) / 5.0);
            c.Blend(r.x + x, r.y + y, RgbaOf(t.panel.r, t.panel.g, t.panel.b), a);
        }
}

}  // namespace

void DrawScoreWindow(Canvas& c, const SetTheme& t, int x, int y) {
    const Rect w = plates::kScoreWindow;
    const Rgba edge = Mix(t.panel, t.panelEdge, 0.35);
    c.RoundRect(x, y, w.w, w.h, 4, Shade(edge, 0.5));
    c.RoundRect(x + 1, y + 1, w.w - 2, w.h - 2, 3, edge);
    c.RoundRect(x + 2, y + 2, w.w - 4, w.h - 4, 2, Shade(t.fieldBack, 0.7));
}

Canvas MakePlates(const SetTheme& theme) {
    Canvas c(plates::kPlatesWidth, plates::kPlatesHeight);
    BannerRest(c, theme, plates::kBannerRest);
    Legend(c, theme, plates::kLegend);
    RecordCaption(c, theme, plates::kRecordCaption);
    DrawScoreWindow(c, theme, plates::kWindow.x, plates::kWindow.y);
    TextPlate(c, theme, plates::kTextPlate);
    Veil(c, theme, plates::kQueueVeil);
    Veil(c, theme, plates::kCountsVeil);
    return c;
}

}  // namespace vx::assetgen
