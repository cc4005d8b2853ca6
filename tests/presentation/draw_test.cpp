// Drawing rules that a whole-screen reference picture would hide: the shake
// range, the border outlines, the mouse pointer rule and that a frame's
// texts are sized by the frame alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/state.h"
#include "fixtures.h"
#include "presentation/draw_game.h"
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
