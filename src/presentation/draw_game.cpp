#include "presentation/draw_game.h"

#include <algorithm>
#include <cmath>

#include "core/state.h"
#include "presentation/draw_util.h"
#include "presentation/field_layout.h"
#include "presentation/game_plates.h"

namespace vx {

namespace {

using draw::Lowered;
using plates::Rect;

constexpr Colour kWhite = Rgb(255, 255, 255);

// The game's two fonts at the sizes of their texts.
constexpr int kBigTextScale = 270;     // PowerFont2: level, lines, score, countdown
constexpr int kSmallTextScale = 255;   // PowerFont: counts, tables, labels
constexpr int kBannerTextScale = 320;  // PowerFont: the game-over and pause texts
constexpr int kCountdownX = 388, kCountdownY = 275;  // where "2" and "1" are drawn

struct GameFrame {
    const State& st;
    const Assets& a;
    Surface& s;
    int sx = 0, sy = 0;  // the shake of the big clears
    int flash = 0;       // grey of the blinking lines

    const GameState& g() const { return st.game; }
    bool battle() const { return st.frame.BattleActive != 0; }
    bool modeC() const { return st.game.Mode == 2; }
    Colour text() const { return draw::AsColour(st.gfx.TextColour); }
    SizedFont big() const { return a.PowerFont2.At(kBigTextScale); }
    SizedFont small() const { return a.PowerFont.At(kSmallTextScale); }
    SizedFont banner() const { return a.PowerFont.At(kBannerTextScale); }

    // The picture a cell of tile kind k shows: every cell of a kind animates in step.
    const Picture* Tile(int k) const {
        if (k < 1 || k > 10) return nullptr;
        int f = st.gfx.TileFrame[k];
        if (f < 0 || f > 16) return nullptr;
        return &a.TileImages[k][f];
    }
    int CellX(int x) const { return CellScreenX(x) + sx; }
    int CellY(int y) const { return CellScreenY(y) + sy; }

    // A region of the set's plates picture drawn as it is at (x, y).
    void Plate(const Rect& region, int x, int y) const {
        s.DrawRegion(a.PlatesImage, region.x, region.y, region.w, region.h, x, y, region.w, region.h, kWhite,
                     kBlend);
    }
};

// What does not apply (the record in mode B, the cross counts in mode C)
// is shown at well under half the text's strength, so it reads as absent.
Colour Calm(const std::array<uint8_t, 3>& c) { return Rgb(c[0] * 2 / 5, c[1] * 2 / 5, c[2] * 2 / 5); }

// The backing of a text over the field: the set's rounded plate cut in
// nine, so that it takes any size with its corners and rim unchanged.
void TextPlate(const GameFrame& f, int x, int y, int w, int h) {
    const Picture& pic = f.a.PlatesImage;
    const Rect src = plates::kTextPlate;
    const int c = plates::kTextPlateCorner;
    if (pic.Empty() || w < 2 * c || h < 2 * c) return;
    const int sxs[3] = {src.x, src.x + c, src.x + src.w - c}, sws[3] = {c, src.w - 2 * c, c};
    const int sys[3] = {src.y, src.y + c, src.y + src.h - c}, shs[3] = {c, src.h - 2 * c, c};
    const int dxs[3] = {x, x + c, x + w - c}, dws[3] = {c, w - 2 * c, c};
    const int dys[3] = {y, y + c, y + h - c}, dhs[3] = {c, h - 2 * c, c};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            f.s.DrawRegion(pic, sxs[i], sys[j], sws[i], shs[j], dxs[i], dys[j], dws[i], dhs[j], kWhite, kBlend);
}

// How far below the pen the capitals of the sets' fonts reach, at the
// sizes the texts over the field are drawn at.
struct Caps {
    int top, bottom;
};
constexpr Caps kCounterCaps = {7, 27};  // PowerFont2 at kBigTextScale
constexpr Caps kBannerCaps = {5, 20};   // PowerFont at kBannerTextScale

// A plate round a text of `width` drawn with its pen at (x, y).
void PlateBehind(const GameFrame& f, int x, int y, int width, Caps caps, int lines = 1, int lineStep = 0) {
    constexpr int kPadX = 18, kPadY = 11;
    const int top = y + caps.top - kPadY, bottom = y + (lines - 1) * lineStep + caps.bottom + kPadY;
    TextPlate(f, x - kPadX, top, width + 2 * kPadX, bottom - top + 1);
}

void ShakeAndFlash(GameFrame& f, Rng& rng) {
    const GameState& g = f.g();
    bool big = g.ClearKind == clear::Vendrix || g.ClearKind == clear::Qm;
    if (big && g.GamePhase == phase::Bustaline) {
        int h = 10 - static_cast<int>(std::lround(g.PhaseStep / 4.3));
        f.sx = rng.Random(h) - h / 2;
        f.sy = rng.Random(h) - h / 2;
        f.flash = 2 * g.PhaseValue;
    } else {
        f.flash = g.PhaseValue;
    }
}

// Whether the font draws every letter of `text`: a set's counter font
// may hold the digits only, and its texts then stay in the panel font.
bool DrawsAll(const SizedFont& font, const std::string& text) {
    for (char c : text)
        if (c != ' ' && font.TextWidth(std::string(1, c)) <= 0) return false;
    return true;
}

// The result is told in the counters' display face at the size of the
// countdown's digits, on a plate, so that it reads over whatever the field
// and its fading trail hold; the cells still cover it while the cross
// empties.
void GameOverText(GameFrame& f) {
    const char* text = !f.battle() ? "GAMEOVER" : f.st.battle.BattleWon ? "YOU-WIN" : "YOU-LOOSE";
    if (!DrawsAll(f.big(), text)) {
        const SizedFont font = f.banner();
        font.DrawText(f.s, text, 399 - font.TextWidth(text) / 2, 280, f.text());
        return;
    }
    const SizedFont font = f.big();
    const int x = 399 - font.TextWidth(text) / 2, y = kCountdownY;
    PlateBehind(f, x, y, font.TextWidth(text), kCounterCaps);
    font.DrawText(f.s, text, x, y, f.text());
}

void Banner(GameFrame& f) {
    const GameState& g = f.g();
    const int index = clear::Index(g.ClearKind);
    bool quiet = g.ClearKind == clear::Single || g.ClearKind == clear::Double ||
                 g.ClearKind == clear::Qdouble;
    int grey = quiet ? std::min(g.BannerTimer, 255) : std::max(f.flash, 50);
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
    for (int i = 0; i < 4; ++i)
        if (p.CellY[i] > 0 && p.CellX[i] < 31) f.s.DrawPattern(*pic, f.CellX(p.CellX[i]), f.CellY(p.CellY[i]), 0, kBlend);
}

struct Point {
    int x, y;
};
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
    if (f.g().Mode == 2) {
        for (int n = 1; n <= 20; ++n)
            if (b.OppHeightTop >= n) mark(317, 397 - 18 * n);
    } else if (f.g().Mode == 0) {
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
constexpr Box kTravelRegion[5] = {
    {0, 0, 0, 0}, {310, 30, 490, 390}, {310, 210, 670, 390}, {310, 210, 490, 570}, {130, 210, 490, 390}};

void Outline(Surface& s, Box q, Colour c) {
    s.DrawLine(q.l, q.t, q.l, q.b, c, kAdd);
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

// Centred on the cross, on one plate behind both lines.
void PauseText(GameFrame& f) {
    const SizedFont font = f.banner();
    const bool quit = !f.battle();
    const int width = std::max(font.TextWidth("Pause"), quit ? font.TextWidth("ESC to QUIT") : 0);
    PlateBehind(f, 400 - width / 2, 280, width, kBannerCaps, quit ? 2 : 1, 25);
    font.DrawText(f.s, "Pause", 400 - font.TextWidth("Pause") / 2, 280, f.text());
    if (quit) font.DrawText(f.s, "ESC to QUIT", 400 - font.TextWidth("ESC to QUIT") / 2, 305, f.text());
}

// "GO!" is the third beat of the count: the digits' face and size, centred
// where they are, on the same plate.
void Countdown(GameFrame& f) {
    const GameState& g = f.g();
    const Colour c = Lowered(f.st.gfx.TextColour, g.PhaseValue);
    const int step = g.PhaseStep;
    const char* text = step >= 20 && step <= 69     ? "2"
                       : step >= 70 && step <= 119  ? "1"
                       : step >= 120 && step <= 169 ? "GO!"
                                                    : nullptr;
    if (!text) return;
    const SizedFont font = f.big();
    if (text[1] && !DrawsAll(font, text)) {
        f.small().DrawTextEffect(f.s, text, 380, 287, c, kAdd);
        return;
    }
    const int centre = kCountdownX + font.TextWidth("2") / 2;
    const int go = font.TextWidth("GO!");
    PlateBehind(f, centre - go / 2, kCountdownY, go, kCounterCaps);
    font.DrawTextEffect(f.s, text, centre - font.TextWidth(text) / 2, kCountdownY, c, kAdd);
}

}  // namespace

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
    // Over the trail, so that it reads; under the cells, which still cover it.
    if (ph == phase::Gameover2 || ph == phase::Ende) GameOverText(f);
    bool paused = ph == phase::Pause;
    if (!paused) Field(f);
    if (ph == phase::Move) FallingPiece(f);
    Arrows(f);
    if (!f.battle()) Score(f);
    if (g.ShowNext && !paused) Preview(f);
    if (f.battle()) OpponentMarks(f);
    Border(f);
    if (paused) PauseText(f);
    if (ph == phase::Start2) Countdown(f);
    if ((ph == phase::Ende || ph == phase::Ende2) && g.EndTimer < 256)
        draw::Fade(s, Grey(g.EndTimer));
    if (ph == phase::Start) draw::Fade(s, st.frame.FadeLevel < 0 ? Grey(0) : Grey(st.frame.FadeLevel));
    s.EndFrame();
}

}  // namespace vx
