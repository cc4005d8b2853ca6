#include "presentation/draw_game.h"

#include <algorithm>
#include <cmath>

#include "core/state.h"
#include "presentation/draw_util.h"
#include "presentation/field_layout.h"
#include "presentation/field_texts.h"
#include "presentation/game_frame.h"
#include "presentation/game_plates.h"

namespace vx {

namespace {

using draw::Lowered;
using game_draw::GameFrame;
using plates::Rect;

// What does not apply (the record in mode B, the cross counts in mode C)
// is shown at well under half the text's strength, so it reads as absent.
Colour Calm(const std::array<uint8_t, 3>& c) { return Rgb(c[0] * 2 / 5, c[1] * 2 / 5, c[2] * 2 / 5); }

void ShakeAndFlash(GameFrame& f, Rng& rng) {
    const GameState& g = f.g();
    bool big = g.ClearKind == clear::Vendrix || g.ClearKind == clear::Qm;
    if (big && g.GamePhase == phase::Bustaline) {
        // h shrinks as the phase goes on, so the shake dies down: step 0 gives 10, and step 20
        // gives 10 - 5 = 5, as 20 / 4.3 = 4.65 rounds to 5.
        int h = 10 - static_cast<int>(std::lround(g.PhaseStep / 4.3));
        f.sx = rng.Random(h) - h / 2;
        f.sy = rng.Random(h) - h / 2;
        f.flash = 2 * g.PhaseValue;
    } else {
        f.flash = g.PhaseValue;
    }
}

void Banner(GameFrame& f) {
    const GameState& g = f.g();
    const int index = clear::Index(g.ClearKind);
    bool quiet = g.ClearKind == clear::Single || g.ClearKind == clear::Double ||
                 g.ClearKind == clear::Qdouble;
    // The three quiet clears brighten with the timer, up to 255. The others follow the blink but
    // never fall below 50, so they stay visible when the flash is at 0.
    int grey = quiet ? std::min(g.BannerTimer, 255) : std::max(f.flash, 50);
    // The corner moves up and left as the timer, which is also the scale, grows, so the banner
    // does not spread only right and down. At 95 it has moved 32 left and 8 up, to 119, 142
    // without shake.
    int x = 151 + f.sx - static_cast<int>(std::lround(g.BannerTimer * 32 / 95.0));
    int y = 150 + f.sy - static_cast<int>(std::lround(g.BannerTimer * 8 / 95.0));
    f.s.DrawPatternScaled(f.a.ClearBanner[index], x, y, g.BannerTimer, Grey(grey), 0, kAddAlpha);
}

// The banner box when no banner grows in it, and in a battle the score box,
// which has no score to show: each gets its resting picture from the set.
void RestingPanels(GameFrame& f) {
    const GameState& g = f.g();
    if (f.a.PlatesImage.Empty()) return;
    const bool bannerShown = g.GamePhase == phase::Bustaline && g.BannerTimer > 0;
    if (!bannerShown) f.Plate(plates::kBannerRest, plates::kBannerPanel.x + f.sx, plates::kBannerPanel.y + f.sy);
    if (!f.battle()) return;
    const Rect at = plates::kScorePanel;
    f.Plate(plates::kLegend, at.x + f.sx, at.y + f.sy);
    // The legend's sample marks, drawn as the marks themselves are.
    const Colour mark = Lowered(f.st.gfx.TextColour, 100);
    for (int i = 0; i < 3; ++i)
        f.s.FillRectangle(at.x + plates::kLegendMarkX + f.sx,
                          at.y + plates::kLegendMarkY + plates::kLegendMarkStep * i + f.sy, 6, 6, mark, kAdd);
}

// Mode C plays in the top arm and the centre only: the other three arms,
// the empty queue and the cross counts are dimmed, so the eye goes where
// the game is.
void SubdueUnused(GameFrame& f) {
    constexpr int kGrey = 118;
    const int arm = 10 * kCellPixels;
    const int arms[3][2] = {{1, 11}, {21, 11}, {11, 21}};
    for (const auto& at : arms)
        f.s.FillRectangle(CellScreenX(at[0]) + f.sx, CellScreenY(at[1]) + f.sy, arm, arm, Grey(kGrey), kMultiply);
    if (f.a.PlatesImage.Empty()) return;
    f.Plate(plates::kQueueVeil, plates::kQueueSpace.x + f.sx, plates::kQueueSpace.y + f.sy);
    f.Plate(plates::kCountsVeil, plates::kCrossCounts.x + f.sx, plates::kCrossCounts.y + f.sy);
}

void Counters(GameFrame& f) {
    const GameState& g = f.g();
    const Colour c = f.text();
    const SizedFont big = f.big(), small = f.small();
    big.DrawText(f.s, std::to_string(g.Level), 650 + f.sx, 49 + f.sy, c);
    big.DrawText(f.s, std::to_string(g.Lines), 590 + f.sx, 409 + f.sy, c);
    for (int i = 0; i < 8; ++i) {
        int x = i < 4 ? 604 : 734;
        int y = 473 + 20 * (i % 4);
        const bool absent = i >= 4 && f.modeC();
        std::string t = absent ? "/" : std::to_string(g.ClearCounts[i]);
        small.DrawText(f.s, t, x + f.sx, y + f.sy, absent ? Calm(f.st.gfx.TextColour) : c);
    }
}

void HighScorePanel(GameFrame& f) {
    const GameState& g = f.g();
    const HiScoreState& hi = f.st.hi;
    const Colour c = f.text();
    const int mode = g.Mode <= 2 ? g.Mode : 0;
    std::string record = mode == 1 ? "-" : std::to_string(hi.LineRecords[mode]);
    f.big().DrawText(f.s, record, 113 + f.sx, 409 + f.sy, mode == 1 ? Calm(f.st.gfx.TextColour) : c);
    if (!f.a.PlatesImage.Empty())
        f.Plate(plates::kRecordCaption, plates::kRecordCaptionX + f.sx, plates::kRecordCaptionY + f.sy);
    if (mode == 1)
        f.small().DrawText(f.s, "Mode B  Hi " + std::to_string(g.High), 140 + f.sx, 420 + f.sy, c);
    else
        f.small().DrawText(f.s, mode == 0 ? "Mode A" : "Mode C", 200 + f.sx, 420 + f.sy, c);
    for (int n = 1; n <= 5; ++n) {
        int y = 453 + 20 * n + f.sy;
        f.small().DrawText(f.s, hi.HiNames[mode][n], 76 + f.sx, y, c);
        f.small().DrawText(f.s, draw::ScoreText(hi.HiScores[mode][n]), 130 + f.sx, y, c);
    }
}

// Drawn after the sparkles that drift over the score box: the display
// window is laid again over them, so they glint on its bezel and pass
// behind it, and the digits stay clean.
void Score(GameFrame& f) {
    const Rect w = plates::kScoreWindow;
    if (!f.a.PlatesImage.Empty()) f.Plate(plates::kWindow, w.x + f.sx, w.y + f.sy);
    f.big().DrawText(f.s, draw::ScoreText(f.g().Score), 74 + f.sx, 63 + f.sy, f.text());
}

void BattlePanel(GameFrame& f) {
    const BattleState& b = f.st.battle;
    const Colour c = f.text();
    f.small().DrawText(f.s, "2 Player Battle", 120 + f.sx, 420 + f.sy, c);
    f.small().DrawText(f.s, "Wins : " + std::to_string(b.Wins), 76 + f.sx, 473 + f.sy, c);
    f.small().DrawText(f.s, "Losses : " + std::to_string(b.Losses), 76 + f.sx, 513 + f.sy, c);
}

void FadeTrail(GameFrame& f) {
    for (int x = 1; x <= 30; ++x)
        for (int y = 1; y <= 30; ++y) {
            const FadeCell& fc = f.g().FadeCells[x][y];
            if (!fc.Active) continue;
            // A trail picture, when the set has one, replaces the tiles for all cells of the
            // trail.
            const Picture* p = f.a.TrailImage.Empty() ? f.Tile(fc.Tile) : &f.a.TrailImage;
            if (p)
                f.s.DrawPatternTinted(*p, f.CellX(x), f.CellY(y), Grey(fc.Level), 0, kAddAlpha);
        }
}

// One field cell: blinking when its line is being cleared, plain otherwise.
void FieldCell(GameFrame& f, int x, int y, bool band) {
    const GameState& g = f.g();
    const Cell& cell = g.Field[x][y];
    if (!cell.Filled) return;
    const Picture* p = f.Tile(cell.Tile);
    if (!p) return;
    bool bust = g.GamePhase == phase::Bustaline;
    bool wrong = g.GamePhase == phase::Wrongline;
    // A full row blinks only across the ten middle columns, and a full column only within the
    // band. With row 15 full, the cell at x 5 stays plain unless column 5 is full too.
    bool inRow = g.FullRows[y] && (!band || (x >= 11 && x <= 20));
    bool inColumn = band && g.FullColumns[x];
    int effect = -1;
    if (bust && (inRow || inColumn)) effect = kAddAlpha;
    else if (band && wrong && (inRow || inColumn)) effect = kBlend;
    if (effect < 0)
        f.s.DrawPattern(*p, f.CellX(x), f.CellY(y), 0, kBlend);
    else
        f.s.DrawPatternTinted(*p, f.CellX(x), f.CellY(y), Grey(f.flash), 0, effect);
}

// The field is a cross: ten columns wide above and below, thirty across rows 11 to 20. The four 10
// by 10 corners are never visited.
void Field(GameFrame& f) {
    for (int x = 11; x <= 20; ++x)
        for (int y = 1; y <= 10; ++y) FieldCell(f, x, y, false);
    for (int x = 1; x <= 30; ++x)
        for (int y = 11; y <= 20; ++y) FieldCell(f, x, y, true);
    for (int x = 11; x <= 20; ++x)
        for (int y = 21; y <= 30; ++y) FieldCell(f, x, y, false);
}

void FallingPiece(GameFrame& f) {
    const PieceRecord& p = f.g().ActivePiece;
    const Picture* pic = f.Tile(p.Kind);
    if (!pic) return;
    // Cells above row 1 or right of column 30 lie outside the field and are held back until they
    // move in.
    for (int i = 0; i < 4; ++i)
        if (p.CellY[i] > 0 && p.CellX[i] < 31) f.s.DrawPattern(*pic, f.CellX(p.CellX[i]), f.CellY(p.CellY[i]), 0, kBlend);
}

struct Point {
    int x, y;
};
// Indexed by direction: 1 top, 2 right, 3 bottom, 4 left. Entry 0 is a filler, since Arrows
// rejects a direction below 1.
constexpr Point kEntryMarker[5] = {{0, 0}, {393, 65}, {636, 292}, {413, 535}, {165, 310}};

void Arrows(GameFrame& f) {
    const GameState& g = f.g();
    // The single-direction game always enters from the top.
    int dir = f.modeC() ? 1 : g.Direction;
    if (g.GamePhase == phase::Move && g.SpawnFlash > 0 && dir >= 1 && dir <= 4) {
        Point c = kEntryMarker[dir];
        f.s.DrawPatternRotated(f.a.ArrowImage, c.x, c.y, g.SpawnFlash, 500, Grey(g.SpawnFlash), 0, kAdd);
    }
    if (f.battle()) return;
    if (g.DecorFadeA > 0)
        f.s.DrawPatternRotated(f.a.ArrowImage, g.DecorPosA[0], g.DecorPosA[1], g.DecorFadeA, 154, Grey(g.DecorFadeA), 0,
                               kAdd);
    if (g.DecorFadeB > 0)
        f.s.DrawPatternRotated(f.a.ArrowImage, g.DecorPosB[0], g.DecorPosB[1], g.DecorFadeB, 154, Grey(g.DecorFadeB), 0,
                               kAdd);
}

// The preview's greys (120 for the piece, the falling PreviewFade for the
// one before it) are the fade; they are stretched so that 120 is full
// strength, and the next piece reads as clearly as the queue beside it.
int PreviewGrey(int grey) { return std::clamp(grey * 255 / 120, 0, 255); }

// Each piece is centred in the well: by half a cell for the three-wide
// kinds across and the long one down, the others sit there already.
void PreviewPiece(GameFrame& f, const PieceRecord& p, int grey) {
    const Picture* pic = f.Tile(p.Kind);
    if (!pic) return;
    const auto [minX, maxX] = std::minmax_element(p.PreviewX.begin(), p.PreviewX.end());
    const auto [minY, maxY] = std::minmax_element(p.PreviewY.begin(), p.PreviewY.end());
    const Rect well = plates::kNextWell;
    const int dx = well.CentreX() - (287 + 9 * (*minX + *maxX + 1));
    const int dy = well.CentreY() - (102 + 9 * (*minY + *maxY + 1));
    for (int i = 0; i < 4; ++i)
        f.s.DrawPatternTinted(*pic, 287 + 18 * p.PreviewX[i] + dx + f.sx, 102 + 18 * p.PreviewY[i] + dy + f.sy,
                              Grey(PreviewGrey(grey)), 0, kAddAlpha);
}

void Preview(GameFrame& f) {
    const GameState& g = f.g();
    // With fading switched on, the previous piece is drawn as well, at PreviewFade, while the
    // current one stays at 120.
    if (g.Fading) PreviewPiece(f, g.ShownNextOld, g.PreviewFade);
    PreviewPiece(f, g.ShownNext, 120);
    if (f.modeC()) return;
    const int queue[3] = {g.ShownQueue1, g.ShownQueue2, g.ShownQueue3};
    for (int i = 0; i < 3; ++i)
        if (queue[i] >= 1 && queue[i] <= 7)
            f.s.DrawPatternTinted(f.a.PreviewImages[queue[i]], 620 + 45 * i + f.sx, 147 + f.sy, Grey(180), 0, kAdd);
}

void OpponentMarks(GameFrame& f) {
    const BattleState& b = f.st.battle;
    const Colour c = Lowered(f.st.gfx.TextColour, 100);
    auto mark = [&](int x, int y) { f.s.FillRectangle(x + f.sx, y + f.sy, 6, 6, c, kAdd); };
    // A mark is 6 pixels square and sits in the middle of an 18-pixel cell: column 11 starts at
    // 311, and 311 + 6 = 317. Mode C counts up from row 20, where n = 1 gives y 379.
    if (f.g().Mode == 2) {
        for (int n = 1; n <= 20; ++n)
            if (b.OppHeightTop >= n) mark(317, 397 - 18 * n);
    } else if (f.g().Mode == 0) {
        // Mode A counts outward from the centre along each arm: n = 1 at the top is row 10, at y
        // 199. Mode B gets no marks.
        for (int n = 1; n <= 10; ++n) {
            if (b.OppHeightTop >= n) mark(317, 217 - 18 * n);
            if (b.OppHeightLeft >= n) mark(317 - 18 * n, 379);
            if (b.OppHeightBottom >= n) mark(479, 379 + 18 * n);
            if (b.OppHeightRight >= n) mark(479 + 18 * n, 217);
        }
    }
}

struct Box {
    int l, t, r, b;
};
// Indexed by direction: the entry arm together with the centre. Direction 1 spans 180 by 360
// pixels, which is columns 11 to 20 and rows 1 to 20. Entry 0 is never used because Border returns
// first.
constexpr Box kTravelRegion[5] = {
    {0, 0, 0, 0}, {310, 30, 490, 390}, {310, 210, 670, 390}, {310, 210, 490, 570}, {130, 210, 490, 390}};

void Outline(Surface& s, Box q, Colour c) {
    s.DrawLine(q.l, q.t, q.l, q.b, c, kAdd);
    // The lines are additive, so the horizontal ones start a pixel in from the sides; a corner
    // drawn twice would come out brighter.
    s.DrawLine(q.l + 1, q.t, q.r - 1, q.t, c, kAdd);
    s.DrawLine(q.r, q.t, q.r, q.b, c, kAdd);
    s.DrawLine(q.l + 1, q.b, q.r - 1, q.b, c, kAdd);
}

void Border(GameFrame& f) {
    const GameState& g = f.g();
    const GfxState& gfx = f.st.gfx;
    bool shown = g.GamePhase == phase::Move || (f.modeC() && g.GamePhase == phase::Bustaline);
    if (!g.Borderline || !shown) return;
    int dir = f.modeC() ? 1 : g.Direction;
    if (dir < 1 || dir > 4) return;
    Box q = kTravelRegion[dir];
    Colour c = draw::AsColour(gfx.DimTextColour);
    Outline(f.s, q, c);
    Outline(f.s, {q.l + 1, q.t + 1, q.r - 1, q.b - 1}, c);
}

}  // namespace

// DrawGameScreen takes State as const, so the colour has to be stored before it is called.
void ComputeDimTextColour(State& st) {
    GfxState& gfx = st.gfx;
    for (int i = 0; i < 3; ++i)
        gfx.DimTextColour[i] = static_cast<uint8_t>(Lowered(gfx.TextColour[i], st.game.DimAmount) & 255);
}

void DrawGameScreen(const State& st, const Assets& a, Surface& s, Rng& shake) {
    GameFrame f{st, a, s};
    const GameState& g = st.game;
    const Phase ph = g.GamePhase;
    ShakeAndFlash(f, shake);

    s.BeginFrame();
    s.ClearFrameUnder(a.BackgroundImage, 1 + f.sx, 1 + f.sy);
    if (f.modeC()) SubdueUnused(f);
    RestingPanels(f);
    if (ph == phase::Bustaline) Banner(f);
    Counters(f);
    if (f.battle()) BattlePanel(f);
    else HighScorePanel(f);
    if (g.Fading) FadeTrail(f);
    // Over the trail and the opponent's marks, so that it reads; under the
    // cells, which still cover it.
    const bool result = ph == phase::Gameover2 || ph == phase::Ende;
    if (result && f.battle()) OpponentMarks(f);
    if (result) GameOverText(f);
    bool paused = ph == phase::Pause;
    if (!paused) Field(f);
    if (ph == phase::Move) FallingPiece(f);
    Arrows(f);
    if (!f.battle()) Score(f);
    if (g.ShowNext && !paused) Preview(f);
    if (f.battle() && !result) OpponentMarks(f);
    Border(f);
    if (paused) PauseText(f);
    if (ph == phase::Start2) Countdown(f);
    if ((ph == phase::Ende || ph == phase::Ende2) && g.EndTimer < 256)
        draw::Fade(s, Grey(g.EndTimer));
    if (ph == phase::Start) draw::Fade(s, st.frame.FadeLevel < 0 ? Grey(0) : Grey(st.frame.FadeLevel));
    s.EndFrame();
}

}  // namespace vx
