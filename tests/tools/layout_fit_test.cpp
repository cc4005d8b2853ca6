// The generated fonts and pictures against the places the screens draw
// at: every text, drawn with the real font at its scale and place, keeps
// its ink inside the panel or pointing area it belongs to and inside the
// screen; and the box where the clear banners grow is dark and calm in
// every set's background, so that a banner added onto it reads. Beside
// the places, what the eye needs: lettering that stands out of what lies
// under it, and piece kinds that differ in colour also to a player who
// cannot tell red from green.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "core/state.h"
#include "game_data.h"
#include "presentation/draw_game.h"
#include "presentation/game_plates.h"
#include "presentation/gfx_sets.h"
#include "frontend/keyfiles.h"
#include "presentation/playback_plate.h"
#include "render/surface.h"
#include "colour_vision.h"

namespace {

const std::string& kGame = vx::test::kGameDir;
const std::string& kGfx = vx::test::kGfxDir;

struct Box {
    int x1, y1, x2, y2;  // exclusive on every side, as the pointing areas are
};
constexpr Box kScreen = {-1, -1, 800, 600};

// The ink of a text drawn at (x, y): the smallest box holding every pixel
// it changes (as inclusive pixel bounds).
struct Ink {
    int left = 800, top = 600, right = -1, bottom = -1;
};

Ink InkOf(const vx::PowerFont& font, const std::string& text, int x, int y) {
    vx::Surface s;
    s.ClearFrame();
    font.DrawText(s, text, x, y, vx::Rgb(255, 255, 255));
    Ink ink;
    for (int py = 0; py < vx::Surface::kHeight; ++py)
        for (int px = 0; px < vx::Surface::kWidth; ++px)
            if ((s.At(px, py) & 0xFFFFFF) != 0) {
                ink.left = std::min(ink.left, px);
                ink.right = std::max(ink.right, px);
                ink.top = std::min(ink.top, py);
                ink.bottom = std::max(ink.bottom, py);
            }
    return ink;
}

using vx::test::SetFolders;

// The display name of a binding that is widest in `font` at its scale:
// any key of keys.dat, or any joystick input of joysticks 1 to 3.
std::string WidestBindingName(const vx::PowerFont& font) {
    vx::InputState in;
    EXPECT_EQ(vx::ReadKeyFiles(in, kGame), "");
    std::string widest;
    auto consider = [&](const std::string& name) {
        if (font.TextWidth(name) > font.TextWidth(widest)) widest = name;
    };
    for (const std::string& n : in.KeyNames) consider(n);
    for (int j = 1; j <= 3; ++j)
        for (const std::string& n : in.PadNames)
            if (!n.empty()) consider("J" + std::to_string(j) + " - " + n);
    return widest;
}

enum class FontOf { Menu, SetPanel, SetCounter };

struct Fit {
    FontOf font;
    int scale;
    std::string text;  // "@" stands for the widest binding name
    int x, y;
    Box box;
    // Pixels the ink keeps clear of the box on every side: the bars of the
    // menus leave room around their texts, the screen edge need not.
    int room = 1;
};

// Three-letter names of the game's umlaut codes: Ä, Ö and Ü.
const std::string kUmlauts = "\xDE\xC0\xBA";

const std::vector<Fit> kFits = {
    // The options screen, the prompt and the endings are checked as drawn
    // (menu_layout_test.cpp); their texts' places follow their bars.
    // High scores and the name entry, each inside its row's bar; the name's
    // part of the bar ends a little after the score's pen, where its ink starts.
    {FontOf::Menu, 400, kUmlauts, 210, 230, {196, 230, 348, 280}, 4},
    {FontOf::Menu, 400, "MWM", 210, 430, {196, 430, 348, 480}, 4},
    {FontOf::Menu, 400, "9999999", 346, 430, {340, 430, 568, 480}, 4},
    // The game screen of every set: counters at their largest in their panels.
    {FontOf::SetCounter, 270, "99999999", 74, 63, {45, 55, 223, 103}},
    {FontOf::SetCounter, 270, "99", 650, 49, {545, 37, 733, 95}},
    {FontOf::SetCounter, 270, "9999", 590, 409, {497, 397, 725, 449}},
    {FontOf::SetCounter, 270, "9999", 113, 409, {15, 399, 303, 449}},
    {FontOf::SetPanel, 255, "Mode B  Hi 5", 140, 420, {15, 399, 303, 449}},
    {FontOf::SetPanel, 255, "2 Player Battle", 120, 420, {15, 399, 303, 449}},
    {FontOf::SetPanel, 255, kUmlauts, 76, 553, {15, 461, 130, 581}},
    {FontOf::SetPanel, 255, "WWW", 76, 553, {15, 461, 130, 581}},
    {FontOf::SetPanel, 255, "9999999", 130, 553, {129, 461, 239, 581}},
    {FontOf::SetPanel, 255, "Losses : 255", 76, 513, {15, 461, 239, 581}},
    {FontOf::SetPanel, 255, "999", 604, 533, {600, 461, 646, 581}},
    {FontOf::SetPanel, 255, "999", 734, 533, {730, 461, 793, 581}},
    // The result texts, centred by the drawing, inside the cross's frame.
    {FontOf::SetCounter, 270, "YOU-LOOSE", 399, 275, {124, 24, 678, 578}},
    {FontOf::SetCounter, 270, "GAMEOVER", 399, 275, {124, 24, 678, 578}},
    {FontOf::SetPanel, 320, "ESC to QUIT", 320, 305, kScreen},
};

void ExpectInside(const vx::PowerFont& font, const Fit& fit, const std::string& text) {
    int x = fit.x;
    if (text == "YOU-LOOSE" || text == "GAMEOVER") x = 399 - font.TextWidth(text) / 2;
    const Ink ink = InkOf(font, text, x, fit.y);
    SCOPED_TRACE("\"" + text + "\" at scale " + std::to_string(fit.scale));
    ASSERT_GE(ink.right, ink.left) << "draws nothing";
    EXPECT_GE(ink.left, fit.box.x1 + fit.room);
    EXPECT_LE(ink.right, fit.box.x2 - fit.room);
    EXPECT_GE(ink.top, fit.box.y1 + fit.room);
    EXPECT_LE(ink.bottom, fit.box.y2 - fit.room);
    // A text running off the screen would be cut, not seen to overflow.
    EXPECT_LE(x + font.TextWidth(text), 800);
}

TEST(LayoutFit, EveryTextStaysInsideItsPanelOrPointingArea) {
    vx::PowerFont menu;
    ASSERT_TRUE(menu.LoadFont(kGfx + "/optfont.fnt"));
    menu.Scale = 260;
    const std::string widest = WidestBindingName(menu);
    for (const std::string& set : SetFolders()) {
        SCOPED_TRACE(set);
        // The set's own name on the options screen (its first nine letters).
        std::string shown = set.substr(0, 9);
        for (char& c : shown) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        menu.Scale = 240;
        ExpectInside(menu, {FontOf::Menu, 240, shown, 423, 372, {413, 372, 602, 407}, 4}, shown);
        vx::PowerFont panel, counter;
        ASSERT_TRUE(panel.LoadFont(kGfx + "/" + set + "/panel.fnt"));
        ASSERT_TRUE(counter.LoadFont(kGfx + "/" + set + "/counter.fnt"));
        for (const Fit& fit : kFits) {
            vx::PowerFont& font = fit.font == FontOf::Menu ? menu : fit.font == FontOf::SetPanel ? panel : counter;
            font.Scale = fit.scale;
            std::string text = fit.text;
            if (const size_t at = text.find('@'); at != std::string::npos) text.replace(at, 1, widest);
            ExpectInside(font, fit, text);
        }
    }
}

// The banner of a clear grows around (155, 152) to about x 23..290,
// y 118..192 and is added onto the background: that box must be dark and
// without features in every set.
TEST(LayoutFit, BannerBoxIsDarkAndCalmInEverySet) {
    for (const std::string& set : SetFolders()) {
        SCOPED_TRACE(set);
        vx::Picture back;
        ASSERT_TRUE(vx::LoadImage(back, kGfx + "/" + set + "/back.tga", 800, 600, 1024, 1024).ok);
        double sum = 0, sumSq = 0;
        int brightest = 0, n = 0;
        for (int sy = 118; sy <= 192; ++sy)
            for (int sx = 23; sx <= 290; ++sx) {
                const vx::Colour c = back.Pixels[static_cast<size_t>(sy - 1) * back.Width + (sx - 1)];
                const int v = std::max({static_cast<int>(c & 255), static_cast<int>((c >> 8) & 255),
                                        static_cast<int>((c >> 16) & 255)});
                brightest = std::max(brightest, v);
                sum += v;
                sumSq += double(v) * v;
                ++n;
            }
        const double mean = sum / n, spread = std::sqrt(std::max(0.0, sumSq / n - mean * mean));
        EXPECT_LT(brightest, 70);
        EXPECT_LT(spread, 6.0);
    }
}

// Every clear banner at the three sizes the game shows it at: its word
// stands 4.5:1 out of the banner's own fill, and everything it shows lies
// inside its shape (each row one run of lit pixels, no note hanging below).
TEST(LayoutFit, BannerWordsStandOutOfTheirFillInsideTheirShape) {
    const char* const kFiles[8] = {"single", "double", "triple", "fourer", "qdouble", "qtriple", "vendrix", "qm"};
    for (const std::string& set : SetFolders())
        for (const char* file : kFiles) {
            SCOPED_TRACE(set + "/" + file);
            vx::Picture banner;
            ASSERT_TRUE(vx::LoadKeyedImage(banner, kGfx + "/" + set + "/" + file + ".tga", 180, 50, 256, 64).ok);
            for (int timer : {95, 250, 380}) {
                SCOPED_TRACE(timer);
                const vx::test::Stretch shown = vx::test::Stretched(banner, 180 * timer / 256, 50 * timer / 256);
                for (int y = 0; y < shown.height; ++y) {
                    int runs = 0;
                    bool lit = false;
                    for (int x = 0; x < shown.width; ++x) {
                        const bool now = (shown.At(x, y) & 0xFFFFFF) != 0;
                        runs += now && !lit;
                        lit = now;
                    }
                    EXPECT_LE(runs, 1) << "row " << y;
                }
                const auto [fill, word] = vx::test::FillAndLettering(shown);
                EXPECT_GE(vx::test::Contrast(fill, word), 4.5);
            }
        }
}

// The seven piece kinds of every set, each against every other, by the
// colour of their lit half: far enough apart to tell at a glance, seen
// normally and through a simulation of deuteranopia.
TEST(LayoutFit, PieceKindsDifferInColourAlsoWithoutGreenCones) {
    constexpr double kLeast = 18;  // CIE76 distance; about where two tiles stop looking alike
    for (const std::string& set : SetFolders()) {
        SCOPED_TRACE(set);
        std::array<vx::Colour, 7> colours{};
        for (int k = 1; k <= 7; ++k) {
            vx::Picture tile;
            ASSERT_TRUE(vx::LoadKeyedImage(tile, kGfx + "/" + set + "/tile0" + std::to_string(k) + "_1.tga", 18, 18,
                                           32, 32).ok);
            colours[k - 1] = vx::test::LitColour(tile);
        }
        for (bool deutan : {false, true})
            for (int a = 0; a < 7; ++a)
                for (int b = a + 1; b < 7; ++b) {
                    const double d = vx::test::LabDistance(colours[a], colours[b], deutan);
                    EXPECT_GE(d, kLeast) << "kinds " << a + 1 << " and " << b + 1 << (deutan ? " (deuteranopia)" : "");
                }
    }
}

// The texts the game centres over the field (on x 400, or on the "2" of
// the countdown for "GO!") have their ink centred there too in every set's
// fonts, "GO!" stands as tall as the digits it follows, and the score,
// drawn at its fixed place, sits in the middle of the window made for it.
TEST(LayoutFit, TextsOverTheFieldAreCentredByTheirInk) {
    for (const std::string& set : SetFolders()) {
        SCOPED_TRACE(set);
        vx::PowerFont panel, counter;
        ASSERT_TRUE(panel.LoadFont(kGfx + "/" + set + "/panel.fnt"));
        ASSERT_TRUE(counter.LoadFont(kGfx + "/" + set + "/counter.fnt"));
        panel.Scale = 320;
        counter.Scale = 270;
        for (const char* text : {"Pause", "ESC to QUIT"}) {
            const Ink ink = InkOf(panel, text, 400 - panel.TextWidth(text) / 2, 300);
            EXPECT_NEAR((ink.left + ink.right + 1) / 2.0, 400, 2.0) << text;
        }
        // The score's seven digits in the middle of their display window.
        const vx::plates::Rect window = vx::plates::kScoreWindow;
        const Ink score = InkOf(counter, "0123456", 74, 63);
        EXPECT_NEAR((score.left + score.right + 1) / 2.0, window.x + window.w / 2.0, 2.0);
        EXPECT_NEAR((score.top + score.bottom + 1) / 2.0, window.y + window.h / 2.0, 2.0);
        const int centre = 388 + counter.TextWidth("2") / 2;
        const Ink two = InkOf(counter, "2", 388, 275);
        const Ink go = InkOf(counter, "GO!", centre - counter.TextWidth("GO!") / 2, 275);
        EXPECT_NEAR((go.left + go.right) / 2.0, (two.left + two.right) / 2.0, 2.0);
        EXPECT_NEAR(go.bottom - go.top, two.bottom - two.top, 1);
    }
}

// At the end of a mode C battle the opponent's marks still run up the
// middle of the field, through the result text: in every set the
// result's plate lies over them, letting at most a faint trace through.
TEST(LayoutFit, ResultPlateCoversTheOpponentsMarks) {
    vx::State st;
    st.frame.ProgramDir = kGame;
    const std::vector<std::string> sets = SetFolders();
    for (size_t i = 0; i < sets.size(); ++i) st.frame.GfxSetNames[i + 1] = sets[i];
    st.frame.GfxSetCount = static_cast<int>(sets.size());
    st.frame.ScreenState = vx::screen::Maingame;
    st.frame.BattleActive = 1;
    st.game.Mode = 2;
    st.game.GamePhase = vx::phase::Ende;
    st.game.EndTimer = 1000;
    for (size_t i = 0; i < sets.size(); ++i) {
        SCOPED_TRACE(sets[i]);
        vx::Assets assets;
        std::string error;
        ASSERT_TRUE(vx::LoadGfxSet(st, assets, static_cast<int>(i + 1), error)) << error;
        for (bool won : {true, false}) {
            st.battle.BattleWon = won;
            vx::Surface bare, marked;
            vx::Rng rng(1);
            st.battle.OppHeightTop = 0;
            vx::DrawGameScreen(st, assets, bare, rng);
            st.battle.OppHeightTop = 20;
            vx::DrawGameScreen(st, assets, marked, rng);
            // Square 6 of the column, at (317, 289), is level with the text.
            int strongest = 0;
            for (int y = 289; y < 295; ++y)
                for (int x = 317; x < 323; ++x)
                    for (int ch = 0; ch < 3; ++ch)
                        strongest = std::max(strongest, static_cast<int>((marked.At(x, y) >> (8 * ch)) & 255) -
                                                            static_cast<int>((bare.At(x, y) >> (8 * ch)) & 255));
            EXPECT_LE(strongest, 40) << (won ? "YOU-WIN" : "YOU-LOOSE");
        }
    }
}

// The captions baked into each set's plates picture stay inside their
// regions with room to spare: a caption cut at a region's edge shows on
// the screen as a letter sliced off.
TEST(LayoutFit, PlateCaptionsAreNotCutByTheirRegions) {
    namespace pl = vx::plates;
    for (const std::string& set : SetFolders()) {
        SCOPED_TRACE(set);
        vx::Picture plates;
        ASSERT_TRUE(vx::LoadImage(plates, kGfx + "/" + set + "/plates.tga", pl::kPlatesWidth, pl::kPlatesHeight,
                                  pl::kPlatesWidth, pl::kPlatesHeight)
                        .ok);
        auto at = [&](int x, int y) { return plates.Pixels[static_cast<size_t>(y) * plates.Width + x]; };
        // The record's caption lies on nothing: its outer two pixels are clear.
        const pl::Rect r = pl::kRecordCaption;
        int inked = 0, onEdge = 0;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) {
                const bool edge = x < r.x + 2 || x >= r.x + r.w - 2 || y < r.y + 2 || y >= r.y + r.h - 2;
                const bool ink = (at(x, y) >> 24) > 16;
                inked += ink;
                onEdge += ink && edge;
            }
        EXPECT_GT(inked, 40);
        EXPECT_EQ(onEdge, 0) << "record caption pixels on its region's edge";
        // The legend's text keeps off its right edge: the last 6 columns are
        // its plain fill from top to bottom (between the rounded corners).
        const pl::Rect l = pl::kLegend;
        for (int y = l.y + 7; y < l.y + l.h - 7; ++y)
            for (int x = l.x + l.w - 6; x < l.x + l.w; ++x)
                EXPECT_EQ(at(x, y), at(l.x + l.w - 3, l.y + l.h / 2)) << "legend at " << x - l.x << ", " << y - l.y;
    }
}

}  // namespace

// A stretch by nearest texels doubles or drops rows of a glyph made for
// another size: the "0" of the counters then shows a top stroke thicker
// than its bottom one. Made for the scale they are drawn at, both strokes
// of the "0" match.
TEST(LayoutFit, CountersKeepEvenStrokesAtTheirScale) {
    auto strokes = [](const vx::PowerFont& font) {
        vx::Surface s;
        s.ClearFrame();
        font.DrawText(s, "0", 100, 100, vx::Rgb(255, 255, 255));
        const Ink ink = InkOf(font, "0", 100, 100);
        auto lit = [&](int x, int y) { return (s.At(x, y) & 255) >= 128; };
        const int cx = (ink.left + ink.right) / 2, cy = (ink.top + ink.bottom) / 2;
        // The first run of lit pixels met walking in from one edge to the centre.
        auto run = [&](int from, int to, int step, bool vertical) {
            int n = 0, at = from;
            while (at != to && !(vertical ? lit(cx, at) : lit(at, cy))) at += step;
            for (; at != to && (vertical ? lit(cx, at) : lit(at, cy)); at += step) ++n;
            return n;
        };
        return std::array<int, 4>{run(ink.top, cy, 1, true), run(ink.bottom, cy, -1, true),
                                  run(ink.left, cx, 1, false), run(ink.right, cx, -1, false)};
    };
    for (const std::string& set : SetFolders()) {
        for (auto [file, scale] : {std::pair{"counter.fnt", 270}, std::pair{"panel.fnt", 255}}) {
            SCOPED_TRACE(set + "/" + file);
            vx::PowerFont font;
            ASSERT_TRUE(font.LoadFont(kGfx + "/" + set + "/" + file));
            font.Scale = scale;
            const auto [top, bottom, left, right] = strokes(font);
            EXPECT_GT(top, 0);
            EXPECT_GT(left, 0);
            EXPECT_GT(right, 0);
            EXPECT_EQ(top, bottom);
        }
    }
}

// A watched replay's plate in every set's font, with its widest state and
// clock: each part's ink ends before the next part starts, the keys stay
// inside the screen, and their lettering is not shrunk out of reading.
TEST(LayoutFit, ReplayPlateKeepsItsPartsApartInEverySet) {
    const vx::PlaybackView views[] = {{"x0.25", false, 0, 50}, {"x1", true, 179999, 179999}};
    for (const std::string& set : SetFolders()) {
        SCOPED_TRACE(set);
        vx::PowerFont font;
        ASSERT_TRUE(font.LoadFont(kGfx + "/" + set + "/panel.fnt"));
        for (const vx::PlaybackView& v : views) {
            SCOPED_TRACE(v.paused ? "PAUSED" : v.speed);
            const vx::PlateLayout l = vx::LayOutPlaybackPlate(font, v);
            const int y = vx::kPlateTop + 5;
            EXPECT_LT(InkOf(font, "REPLAY", 12, y).right, l.state - 4);
            EXPECT_LT(InkOf(font, v.paused ? "PAUSED" : v.speed, l.state, y).right, l.bar - 4);
            EXPECT_LT(l.bar + vx::kPlaybackBarWidth, l.clock);
            EXPECT_LT(InkOf(font, l.clockText, l.clock, y).right, l.keys - 8) << l.clockText;
            EXPECT_GE(l.keyScale, 160) << "the keys' lettering shrunk to fit";
            // The keys' row drawn alone: its ink ends inside the screen.
            vx::Surface s;
            s.ClearFrame();
            vx::DrawPlaybackPlate(s, font, v);
            int right = -1;
            for (int py = vx::kPlateTop + 2; py < vx::Surface::kHeight; ++py)
                for (int px = l.keys; px < vx::Surface::kWidth; ++px)
                    if ((s.At(px, py) & 0xFF) > 120) right = std::max(right, px);
            EXPECT_GT(right, l.keys);
            EXPECT_LT(right, vx::Surface::kWidth - 4);
        }
    }
}
