// Drawing rules that a whole-screen reference picture would hide: the shake
// range, the border outlines, where the preview and the texts over the
// field sit, what the panels show at rest, what covers what, the mouse
// pointer rule and that a frame's texts are sized by the frame alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>

#include "core/pieces.h"
#include "core/state.h"
#include "fixtures.h"
#include "presentation/draw_game.h"
#include "presentation/field_layout.h"
#include "presentation/game_plates.h"
#include "presentation/draw_menus.h"
#include "app/form/screens.h"

namespace vx {
namespace {

// Every pixel tells where it came from, so an offset can be read back.
Picture WhereFromBackground() {
    return test::MakePicture(800, 600, [](int x, int y) { return Rgb(x & 255, y & 255, (x >> 8) | ((y >> 8) << 4), 255); });
}

std::pair<int, int> OffsetAt(const Surface& s, int x, int y) {
    Colour c = s.At(x, y);
    int srcX = (c & 255) | (((c >> 16) & 15) << 8);
    int srcY = ((c >> 8) & 255) | (((c >> 20) & 15) << 8);
    return {x - 1 - srcX, y - 1 - srcY};  // the background is drawn at (1, 1) plus the shake
}

TEST(GameDrawing, ShakeRangeShrinksWithTheBlinking) {
    struct ShakeCase {
        Clear kind;
        Phase phase;
        int phaseStep;
        int lo, hi;
    };
    const ShakeCase cases[] = {
        {clear::Vendrix, phase::Bustaline, 0, -5, 4},
        {clear::Qm, phase::Bustaline, 2, -5, 4},   // round(0.47) is still 0
        {clear::Qm, phase::Bustaline, 30, -1, 1},  // h = 10 - round(6.98) = 3
        {clear::Vendrix, phase::Bustaline, 43, 0, 0},
        {clear::Fourer, phase::Bustaline, 0, 0, 0},
        {clear::Vendrix, phase::Afterlinecrash, 0, 0, 0},
    };
    Assets a;
    a.BackgroundImage = WhereFromBackground();
    for (const ShakeCase& c : cases) {
        SCOPED_TRACE(std::string(Name(c.kind)) + " " + Name(c.phase) + " " + std::to_string(c.phaseStep));
        State st;
        st.game.ClearKind = c.kind;
        st.game.GamePhase = c.phase;
        st.game.PhaseStep = c.phaseStep;
        std::set<int> xs, ys;
        Rng rng(5);
        for (int i = 0; i < 300; ++i) {
            Surface s;
            DrawGameScreen(st, a, s, rng);
            auto [dx, dy] = OffsetAt(s, 400, 300);
            xs.insert(dx);
            ys.insert(dy);
        }
        EXPECT_EQ(*xs.begin(), c.lo);
        EXPECT_EQ(*xs.rbegin(), c.hi);
        EXPECT_EQ(*ys.begin(), c.lo);
        EXPECT_EQ(*ys.rbegin(), c.hi);
        EXPECT_EQ(static_cast<int>(xs.size()), c.hi - c.lo + 1);  // uniform: every offset turns up
    }
}

TEST(GameDrawing, BorderOutlinesTouchNoPixelTwice) {
    Assets a;
    State st;
    st.frame.ScreenState = screen::Maingame;
    st.game.GamePhase = phase::Move;
    st.gfx.TextColour = {100, 90, 30};
    st.game.DimAmount = 40;
    for (int mode : {0, 2}) {
        SCOPED_TRACE(mode);
        st.game.Mode = static_cast<uint8_t>(mode);
        st.game.Direction = 3;  // mode C ignores it: its region is always the top one
        Surface s;
        Rng rng;
        PrepareFrame(st);
        DrawGameScreen(st, a, s, rng);
        EXPECT_EQ(st.gfx.DimTextColour, (std::array<uint8_t, 3>{60, 50, 0}));
        const Colour once = Rgb(60, 50, 0) | 0xFF000000;
        const int l = 310, t = mode == 2 ? 30 : 210, r = 490, b = 570 - (mode == 2 ? 180 : 0);
        for (auto [x, y] : std::initializer_list<std::pair<int, int>>{
                 {l, t}, {r, t}, {l, b}, {r, b}, {l + 1, t + 1}, {r - 1, t + 1}, {l + 1, b - 1}, {r - 1, b - 1},
                 {400, t}, {400, b}, {l, 300}, {r - 1, 300}})
            EXPECT_EQ(s.At(x, y), once) << x << ", " << y;
        EXPECT_EQ(s.At(l + 2, t + 2), Rgb(0, 0, 0, 255));
        EXPECT_EQ(s.At(l - 1, t), Rgb(0, 0, 0, 255));
    }
}

// The fixture pictures over a black background, with a game in mode A.
struct GameScene {
    Assets a;
    State st;
    GameScene() {
        test::FillFixtureAssets(a);
        a.BackgroundImage = test::MakePicture(800, 600, [](int, int) { return Rgb(0, 0, 0, 255); });
        st.frame.ScreenState = screen::Maingame;
        st.frame.FadeLevel = 255;
        st.game.GamePhase = phase::Move;
        st.gfx.TextColour = {250, 200, 100};
        for (int k = 1; k <= 10; ++k) st.gfx.TileFrame[k] = 1;
    }
    Surface Draw() const {
        Surface s;
        Rng rng(1);
        DrawGameScreen(st, a, s, rng);
        return s;
    }
};

struct Bounds {
    int left = 800, top = 600, right = -1, bottom = -1;
    bool Empty() const { return right < left; }
};
// The pixels inside `r` that are not black.
Bounds LitIn(const Surface& s, plates::Rect r) {
    Bounds b;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
            if (s.At(x, y) & 0xFFFFFF) {
                b.left = std::min(b.left, x), b.right = std::max(b.right, x);
                b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
            }
    return b;
}
bool SameIn(const Surface& p, const Surface& q, plates::Rect r) {
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
            if ((p.At(x, y) & 0xFFFFFF) != (q.At(x, y) & 0xFFFFFF)) return false;
    return true;
}

// Every kind of piece sits centred in the well, and at full strength: a
// cell shows its tile's own colour, as the field does.
TEST(GameDrawing, NextPieceIsCentredInItsWellAtFullStrength) {
    GameScene scene;
    scene.st.game.ShowNext = 1;
    scene.st.game.ShownQueue1 = scene.st.game.ShownQueue2 = scene.st.game.ShownQueue3 = 0;
    const plates::Rect well = plates::kNextWell;
    for (int kind = 1; kind <= 7; ++kind) {
        SCOPED_TRACE(kind);
        PieceRecord& p = scene.st.game.ShownNext;
        p.Kind = static_cast<int8_t>(kind);
        for (int i = 0; i < 4; ++i) {
            p.PreviewX[i] = static_cast<int8_t>(EntryLayout(kind, 1)[i].x);
            p.PreviewY[i] = static_cast<int8_t>(EntryLayout(kind, 1)[i].y);
        }
        const Surface s = scene.Draw();
        const Bounds b = LitIn(s, {well.x - 10, well.y - 10, well.w + 14, well.h + 20});  // the queue starts at 620
        ASSERT_FALSE(b.Empty());
        EXPECT_NEAR((b.left + b.right + 1) / 2.0, well.x + well.w / 2.0, 1.0);
        EXPECT_NEAR((b.top + b.bottom + 1) / 2.0, well.y + well.h / 2.0, 1.0);
        // A texel of the tile's darker stripe at (2, 2), inside the first cell.
        const Colour tile = test::TileColour(kind);
        bool found = false;
        for (int i = 0; i < 4 && !found; ++i) {
            const int x = b.left + 18 * (p.PreviewX[i] - *std::min_element(p.PreviewX.begin(), p.PreviewX.end()));
            const int y = b.top + 18 * (p.PreviewY[i] - *std::min_element(p.PreviewY.begin(), p.PreviewY.end()));
            found = (s.At(x + 6, y + 1) & 0xFFFFFF) == tile;
        }
        EXPECT_TRUE(found) << "no cell shows the tile's own colour";
    }
}

// Texts over the field: "Pause" and "ESC to QUIT" centred on the cross,
// "GO!" as tall as "2" and on the same centre.
TEST(GameDrawing, TextsOverTheFieldAreCentredAndTheCountKeepsItsSize) {
    GameScene scene;
    scene.a.PlatesImage.Release();  // the plates would hide where the ink is
    const plates::Rect middle = {130, 240, 540, 120};
    scene.st.game.GamePhase = phase::Pause;
    for (auto [top, bottom] : {std::pair{270, 299}, std::pair{300, 330}}) {
        const Bounds b = LitIn(scene.Draw(), {middle.x, top, middle.w, bottom - top});
        ASSERT_FALSE(b.Empty());
        EXPECT_NEAR((b.left + b.right + 1) / 2.0, 400, 1.5) << "line at " << top;
    }
    scene.st.game.GamePhase = phase::Start2;
    Bounds count[2];
    for (int i = 0; i < 2; ++i) {
        scene.st.game.PhaseStep = i == 0 ? 30 : 130;
        count[i] = LitIn(scene.Draw(), middle);
        ASSERT_FALSE(count[i].Empty());
    }
    EXPECT_EQ(count[1].bottom - count[1].top, count[0].bottom - count[0].top);
    EXPECT_NEAR((count[1].left + count[1].right) / 2.0, (count[0].left + count[0].right) / 2.0, 1.5);
}

// The banner box rests in its picture whenever no banner grows there; in a
// battle the score box shows the legend with sample marks in the marks'
// colour; a one-player game shows its score there instead.
TEST(GameDrawing, PanelsShowTheirRestingPlatesOnlyWhenNothingElseIsShown) {
    const plates::Rect bannerMiddle = {plates::kBannerPanel.x + 130, plates::kBannerPanel.y + 35, 20, 10};
    const plates::Rect legendMark = {plates::kScorePanel.x + plates::kLegendMarkX,
                                     plates::kScorePanel.y + plates::kLegendMarkY, 6, 6};
    struct RestCase {
        const char* what;
        Phase phase;
        int bannerTimer;
        bool battle, wantRest;
    };
    const RestCase cases[] = {
        {"move", phase::Move, 0, false, true},
        {"banner growing", phase::Bustaline, 200, false, false},
        {"banner gone", phase::Bustaline, 0, false, true},
        {"battle", phase::Move, 0, true, true},
    };
    for (const RestCase& c : cases) {
        SCOPED_TRACE(c.what);
        GameScene with;
        with.st.game.GamePhase = c.phase;
        with.st.game.BannerTimer = c.bannerTimer;
        with.st.game.ClearKind = clear::Double;
        with.st.frame.BattleActive = c.battle;
        GameScene without = with;
        without.a.PlatesImage.Release();
        const Surface s = with.Draw(), bare = without.Draw();
        EXPECT_EQ(!SameIn(s, bare, bannerMiddle), c.wantRest);
        if (c.battle) {
            // The sample mark is the legend plate with the mark added on it.
            const Colour mark = Rgb(150, 100, 0);
            auto channel = [](Colour c, int ch) { return static_cast<int>((c >> (8 * ch)) & 255); };
            const Colour under = s.At(legendMark.x - 1, legendMark.y);
            const Colour at = s.At(legendMark.x, legendMark.y);
            for (int ch = 0; ch < 3; ++ch)
                EXPECT_NEAR(channel(at, ch), std::min(255, channel(under, ch) + channel(mark, ch)), 8) << "channel " << ch;
        } else {
            EXPECT_FALSE(SameIn(s, bare, plates::kScoreWindow)) << "the score's window";
        }
    }
}

// What covers what: the sparkles drifting over the score never reach its
// digits, the result text reads over the fading trail, and the cells
// still cover the result text.
TEST(GameDrawing, ScoreAndResultTextAreKeptClearOfWhatDriftsOverThem) {
    GameScene scene;
    scene.st.game.Score = 8888888;
    const Surface plain = scene.Draw();
    scene.st.game.DecorFadeA = 120;
    scene.st.game.DecorPosA = {130, 80};
    scene.st.game.DecorFadeB = 120;
    scene.st.game.DecorPosB = {190, 90};
    EXPECT_TRUE(SameIn(plain, scene.Draw(), plates::kScoreWindow));

    GameScene end;
    end.st.game.GamePhase = phase::Ende;
    end.st.game.EndTimer = 1000;
    end.st.game.Fading = 1;
    const Surface clear = end.Draw();
    for (int x = 1; x <= 30; ++x)
        for (int y = 1; y <= 30; ++y) end.st.game.FadeCells[x][y] = FadeCell{1, 3, 90};
    const Surface trail = end.Draw();
    const Colour ink = Rgb(250, 200, 100);
    int inked = 0, spoiled = 0;
    for (int y = 240; y < 360; ++y)
        for (int x = 130; x < 670; ++x)
            if ((clear.At(x, y) & 0xFFFFFF) == ink) {
                ++inked;
                spoiled += (trail.At(x, y) & 0xFFFFFF) != ink;
            }
    EXPECT_GT(inked, 50);
    EXPECT_EQ(spoiled, 0) << "text pixels the trail shows over";
    end.st.game.Field[16][16] = Cell{1, 2};
    const Surface covered = end.Draw();
    EXPECT_EQ(covered.At(CellScreenX(16) + 6, CellScreenY(16) + 1) & 0xFFFFFF, test::TileColour(2));
}

// A set's counter font may hold its digits only: "GO!" and the result
// text then stay in the panel font rather than vanish.
TEST(GameDrawing, TextsInTheCounterFaceStayWhenItHasOnlyDigits) {
    test::TempDir dir;
    std::ifstream in(test::WriteFixtureFont(dir.path(), "digits", 1));
    std::string line, kept;
    while (std::getline(in, line)) {
        const bool glyph = line.rfind("char id=", 0) == 0;
        const int code = glyph ? std::stoi(line.substr(8)) : 0;
        if (!glyph || (code >= '0' && code <= '9')) kept += line + "\n";
    }
    in.close();
    test::WriteFile(dir.path() + "/digits.fnt", kept);
    GameScene scene;
    scene.a.PowerFont2.UnloadFont();
    ASSERT_TRUE(scene.a.PowerFont2.LoadFont(dir.path() + "/digits.fnt"));
    scene.a.PlatesImage.Release();
    const plates::Rect middle = {311, 211, 180, 180};
    scene.st.game.GamePhase = phase::Start2;
    scene.st.game.PhaseStep = 130;
    EXPECT_FALSE(LitIn(scene.Draw(), middle).Empty()) << "GO!";
    scene.st.game.GamePhase = phase::Ende;
    scene.st.game.EndTimer = 1000;
    EXPECT_FALSE(LitIn(scene.Draw(), middle).Empty()) << "GAMEOVER";
}

// Every text of a frame is drawn at the size the frame gives it, so whatever
// size a font was left at (by an earlier frame, another screen, loading)
// changes nothing on screen.
TEST(ScreenDrawing, TextSizesDoNotDependOnWhatTheFontsWereLeftAt) {
    struct ScreenCase {
        const char* what;
        void (*setUp)(State&);
    };
    const ScreenCase cases[] = {
        {"game", [](State& st) { st.game.GamePhase = phase::Move; }},
        {"pause", [](State& st) { st.game.GamePhase = phase::Pause; }},
        {"game over", [](State& st) { st.game.GamePhase = phase::Ende; }},
        {"countdown", [](State& st) { st.game.GamePhase = phase::Start2, st.game.PhaseStep = 130; }},
        {"options", [](State& st) {
             st.frame.ScreenState = screen::Options;
             st.input.AwaitedBinding = kIup;  // with "PRESS-KEY"
             st.frame.BattleActive = 1;
             st.battle.ReadyState = Ready::Waiting;
         }},
        {"name entry", [](State& st) { st.frame.ScreenState = screen::Hiscore; }},
        {"rocket", [](State& st) {
             st.frame.ScreenState = screen::Rocketlaunch;
             st.frame.ScreenStep = 6;
             st.ending.LaunchCounter = 15;
         }},
        {"mode B ending", [](State& st) { st.frame.ScreenState = screen::Modebend, st.game.High = 2; }},
    };
    Assets a;
    test::FillFixtureAssets(a);
    for (const ScreenCase& c : cases) {
        State st;
        st.frame.ScreenState = screen::Maingame;
        st.frame.FadeLevel = 255;
        c.setUp(st);
        Surface usual, odd;
        for (Surface* s : {&usual, &odd}) {
            const int left = s == &usual ? 256 : 1;
            for (PowerFont* f : {&a.PowerFont, &a.PowerFont2, &a.optionsFont, &a.rocketfont}) f->Scale = left;
            Rng rng(3);
            ASSERT_TRUE(DrawScreen(st, a, *s, rng)) << c.what;
        }
        EXPECT_TRUE(std::equal(usual.Pixels(), usual.Pixels() + Surface::kWidth * Surface::kHeight, odd.Pixels()))
            << c.what;
    }
}

TEST(OptionsDrawing, MousePointerMovesOnlyWithinTheSurface) {
    struct MouseCase {
        int x, y, dx, dy;
        bool active;
        int wantX, wantY;
    };
    const MouseCase cases[] = {
        {10, 10, 5, -3, true, 15, 7},
        {800, 300, 1, 0, true, 800, 300},     // past the right edge: dropped
        {795, 300, 10, 0, true, 795, 300},    // would overshoot: dropped, not clamped
        {100, 5, -900, -5, true, 100, 0},     // each axis on its own
        {100, 590, 0, 10, true, 100, 600},
        {100, 100, 20, 20, false, 100, 100},  // a started game's menu does not move it
    };
    for (const MouseCase& c : cases) {
        State st;
        st.frame.ScreenState = screen::Options;
        st.menu.OptionsActive = c.active;
        st.menu.MouseX = c.x, st.menu.MouseY = c.y;
        st.input.Snap.MouseMoveX = c.dx, st.input.Snap.MouseMoveY = c.dy;
        PrepareFrame(st);
        EXPECT_EQ(st.menu.MouseX, c.wantX);
        EXPECT_EQ(st.menu.MouseY, c.wantY);
    }
}

// The display draws more often than the input is read: one update's motion
// moves the pointer once, however many frames follow it.
TEST(OptionsDrawing, OneInputUpdateMovesThePointerOnce) {
    State st;
    st.frame.ScreenState = screen::Options;
    st.menu.OptionsActive = 1;
    st.input.Snap.MouseMoveX = 7;
    st.input.Snap.MouseMoveY = 3;
    PrepareFrame(st);
    PrepareFrame(st);
    EXPECT_EQ(st.menu.MouseX, 17);
    EXPECT_EQ(st.menu.MouseY, 13);
}

TEST(ScreenDrawing, NothingIsDrawnBeforeStartOrBetweenScreens) {
    Assets a;
    a.LogoImage = WhereFromBackground();
    for (Screen screenName : {screen::Nothing, screen::None}) {
        State st;
        st.frame.ScreenState = screenName;
        Surface s;
        s.FillRectangle(0, 0, 800, 600, Rgb(1, 2, 3), kCopy);
        Rng rng;
        EXPECT_FALSE(DrawScreen(st, a, s, rng));
        EXPECT_EQ(s.At(400, 300), Rgb(1, 2, 3));
    }
    State st;
    st.frame.ScreenState = screen::Titel;
    st.frame.FadeLevel = 255;
    st.frame.ScreenStep = 1;
    Surface s;
    Rng rng;
    EXPECT_TRUE(DrawScreen(st, a, s, rng));
    EXPECT_EQ(OffsetAt(s, 400, 300), (std::pair<int, int>{0, 0}));
}

}  // namespace
}  // namespace vx
