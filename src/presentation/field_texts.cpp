#include "presentation/field_texts.h"

#include <algorithm>
#include <string>

namespace vx::game_draw {

namespace {

using plates::Rect;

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
constexpr int kPlatePadX = 18, kPlatePadY = 11;
void PlateBehind(const GameFrame& f, int x, int y, int width, Caps caps, int lines = 1, int lineStep = 0) {
    const int top = y + caps.top - kPlatePadY, bottom = y + (lines - 1) * lineStep + caps.bottom + kPlatePadY;
    TextPlate(f, x - kPlatePadX, top, width + 2 * kPlatePadX, bottom - top + 1);
}

// Whether the font draws every letter of `text`: a set's counter font
// may hold the digits only, and its texts then stay in the panel font.
bool DrawsAll(const SizedFont& font, const std::string& text) {
    for (char c : text)
        if (c != ' ' && font.TextWidth(std::string(1, c)) <= 0) return false;
    return true;
}

// Every result's plate is at least as wide as the centre square and a
// little more, so that the three words sit on one shape and the marks
// of a mode C battle, which run up the square's first column, pass
// under it rather than beside it.
void ResultPlate(const GameFrame& f, int x, int y, int width, Caps caps) {
    constexpr int kLeast = 10 * kCellPixels + 2 * 6;
    const int grow = std::max(0, kLeast - 2 * kPlatePadX - width) / 2;
    PlateBehind(f, x - grow, y, width + 2 * grow, caps);
}

}  // namespace

// The result is told in the counters' display face at the size of the
// countdown's digits, on a plate, so that it reads over whatever the field
// and its fading trail hold; the cells still cover it while the cross
// empties.
void GameOverText(GameFrame& f) {
    const char* text = !f.battle() ? "GAMEOVER" : f.st.battle.BattleWon ? "YOU-WIN" : "YOU-LOOSE";
    if (!DrawsAll(f.big(), text)) {
        const SizedFont font = f.banner();
        const int x = 399 - font.TextWidth(text) / 2;
        ResultPlate(f, x, 280, font.TextWidth(text), kBannerCaps);
        font.DrawText(f.s, text, x, 280, f.text());
        return;
    }
    const SizedFont font = f.big();
    const int x = 399 - font.TextWidth(text) / 2, y = kCountdownY;
    ResultPlate(f, x, y, font.TextWidth(text), kCounterCaps);
    font.DrawText(f.s, text, x, y, f.text());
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
    const Colour c = draw::Lowered(f.st.gfx.TextColour, g.PhaseValue);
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

}  // namespace vx::game_draw
