// The options, high-score and ending screens as the game draws them over
// its real data: each screen is drawn twice, with its texts and with their
// font unloaded, and what the texts changed is checked against the
// screen's own shapes: inside its bar, centred where it stands alone,
// readable over what lies under it, one word where the ending writes one.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "colour_vision.h"
#include "core/state.h"
#include "frontend/keyfiles.h"
#include "game_data.h"
#include "presentation/draw_menus.h"
#include "presentation/endings.h"
#include "presentation/gfx_sets.h"
#include "presentation/option_bars.h"

namespace vx {
namespace {

struct Game {
    State st;
    Assets assets;
};

const Game& Loaded() {
    static const Game game = [] {
        Game g;
        g.st.frame.ProgramDir = test::kGameDir;
        for (const std::string& set : test::SetFolders()) g.st.frame.GfxSetNames[++g.st.frame.GfxSetCount] = set;
        EXPECT_EQ(ReadKeyFiles(g.st.input, test::kGameDir), "");
        g.st.input.Keys = KeyBindings{};
        std::string error;
        EXPECT_TRUE(LoadTitlePictures(g.st, g.assets, error)) << error;
        EXPECT_TRUE(LoadOptionsPictures(g.st, g.assets, error)) << error;
        return g;
    }();
    return game;
}

using Draw = void (*)(const State&, const Assets&, Surface&);

// Where drawing with `assets` and with `without` differ.
struct Ink {
    std::vector<bool> at = std::vector<bool>(Surface::kWidth * Surface::kHeight);
    Surface shown, ground;
    bool On(int x, int y) const { return at[static_cast<size_t>(y) * Surface::kWidth + x]; }
    // The inclusive bounds of the ink within the box (x0, y0)..(x1, y1), exclusive ends.
    struct Bounds {
        int left = 800, top = 600, right = -1, bottom = -1;
        bool Empty() const { return right < left; }
        double CentreX() const { return (left + right + 1) / 2.0; }
    };
    Bounds Within(int x0, int y0, int x1, int y1) const {
        Bounds b;
        for (int y = std::max(y0, 0); y < std::min(y1, Surface::kHeight); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, Surface::kWidth); ++x)
                if (On(x, y)) b = {std::min(b.left, x), std::min(b.top, y), std::max(b.right, x), std::max(b.bottom, y)};
        return b;
    }
};

Ink InkOf(Draw draw, const State& st, const Assets& assets, const std::function<void(Assets&)>& strip) {
    Ink ink;
    Assets without = assets;
    strip(without);
    draw(st, assets, ink.shown);
    draw(st, without, ink.ground);
    for (int y = 0; y < Surface::kHeight; ++y)
        for (int x = 0; x < Surface::kWidth; ++x)
            ink.at[static_cast<size_t>(y) * Surface::kWidth + x] = ink.shown.At(x, y) != ink.ground.At(x, y);
    return ink;
}

// The font `name` of gfx with every glyph blank: texts keep their widths
// (and whatever the drawing sizes by them) but draw nothing.
PowerFont Blanked(const std::string& name) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("vx-blank-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::copy_file(test::kGfxDir + "/" + name + ".fnt", dir / (name + ".fnt"), fs::copy_options::overwrite_existing);
    std::ifstream in(dir / (name + ".fnt"));
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto number = [&](const std::string& key) { return std::stoi(text.substr(text.find(key) + key.size())); };
    const int w = number("scaleW="), h = number("scaleH=");
    // An uncompressed 32-bit TGA, every pixel without coverage.
    std::vector<char> tga(18 + static_cast<size_t>(w) * h * 4, 0);
    tga[2] = 2;
    tga[12] = static_cast<char>(w & 255), tga[13] = static_cast<char>(w >> 8);
    tga[14] = static_cast<char>(h & 255), tga[15] = static_cast<char>(h >> 8);
    tga[16] = 32, tga[17] = 8;
    std::ofstream(dir / (name + ".tga"), std::ios::binary).write(tga.data(), static_cast<std::streamsize>(tga.size()));
    PowerFont font;
    EXPECT_TRUE(font.LoadFont((dir / (name + ".fnt")).string())) << font.LoadMessage();
    fs::remove_all(dir);
    return font;
}

void NoText(Assets& a) {
    static const PowerFont menu = Blanked("optfont"), chat = Blanked("opttext");
    a.optionsFont = menu;
    a.Powertext = chat;
    a.Powertext.Scale = 250;
}

State OptionsState(int set) {
    State st = Loaded().st;
    st.frame.ScreenState = screen::Options;
    st.frame.FadeLevel = 255;
    st.menu.OptionsActive = 1;
    st.menu.OptionsPulse = 30;
    st.menu.MouseX = 790;  // the pointer clear of every text
    st.menu.MouseY = 590;
    st.game.GfxSetChoice = set;
    return st;
}

// The binding whose shown name is widest: a key, or an input of pad 3.
uint16_t WidestBinding(const State& st, const Assets& a) {
    const SizedFont f = a.optionsFont.At(260);
    uint16_t best = 0;
    int widest = -1;
    for (int pad = 0; pad <= 3; pad += 3)
        for (int b = 0; b < 256; ++b) {
            const std::string name = pad ? "J3 - " + st.input.PadNames[b] : st.input.KeyNames[b];
            if (pad && st.input.PadNames[b].empty()) continue;
            if (f.TextWidth(name) > widest) widest = f.TextWidth(name), best = static_cast<uint16_t>(pad << 8 | b);
        }
    return best;
}

constexpr Item kAlone[] = {item::Start, item::Modea,  item::Modeb,      item::Modec,
                           item::Music, item::Gfxset, item::Fading, item::Borderline};

TEST(MenuLayout, OptionTextsStayInTheirBarsAndTheLoneOnesAreCentred) {
    const Game& game = Loaded();
    const uint16_t widest = WidestBinding(game.st, game.assets);
    for (int set = 0; set <= game.st.frame.GfxSetCount; ++set)
        for (int music = 0; music <= 4; ++music)
            for (bool battle : {false, true}) {
                SCOPED_TRACE("set " + std::to_string(set) + ", music " + std::to_string(music) +
                             (battle ? ", battle" : ""));
                State st = OptionsState(set);
                st.game.MusicChoice = static_cast<uint8_t>(music);
                st.game.Mode = 1;
                st.game.StartLevel = 8;
                st.game.High = 5;
                st.game.Fading = 0;
                st.game.Borderline = 0;
                for (int i = 0; i < kBindingCount; ++i) st.input.Keys.at(i) = widest;
                if (battle) {
                    st.frame.BattleActive = 1;
                    st.battle.ReadyState = Ready::Waiting;
                    st.battle.ChatLine = "WWWWWWWWWWWWWWWWWWWW";
                }
                const Ink ink = InkOf(DrawOptionsScreen, st, game.assets, NoText);
                // Besides the bars, only the chat lines at the top and the
                // readiness line above START carry text.
                auto allowed = [&](int x, int y) {
                    if (y < 64 || (y >= 484 && y < 535)) return true;
                    for (const ItemArea& a : kItemAreas) {
                        const Bar b = BarOf(a.name);
                        if (x >= b.x0 + 3 && x < b.x1 - 3 && y >= b.y0 + 3 && y < b.y1 - 3) return true;
                    }
                    return false;
                };
                int stray = 0;
                for (int y = 0; y < Surface::kHeight; ++y)
                    for (int x = 0; x < Surface::kWidth; ++x) stray += ink.On(x, y) && !allowed(x, y);
                EXPECT_EQ(stray, 0) << "ink pixels outside the bars";
                for (Item name : kAlone) {
                    const Bar b = BarOf(name);
                    const Ink::Bounds t = ink.Within(b.x0, b.y0, b.x1, b.y1);
                    SCOPED_TRACE(Name(name));
                    ASSERT_FALSE(t.Empty());
                    EXPECT_NEAR(t.CentreX(), (b.x0 + b.x1) / 2.0, 2.0);
                }
            }
}

// Enough of each text's ink stands out of the ground under it, in every
// state an item is drawn in and in every set's skin (the letters' dark rim
// counts, since it is what draws their shapes on a light bar).
TEST(MenuLayout, OptionTextsStandOutOfTheirGroundInEverySkin) {
    const Game& game = Loaded();
    const struct {
        const char* what;
        std::function<void(State&)> setUp;
        Item item;
    } cases[] = {
        {"idle", [](State&) {}, item::Iup},
        {"hovered", [](State& st) { st.menu.HoveredItem = item::Iturnleft; }, item::Iturnleft},
        {"chosen mode", [](State&) {}, item::Modea},
        {"hovered chosen mode", [](State& st) { st.game.Mode = 2, st.menu.HoveredItem = item::Modec; }, item::Modec},
        {"key capture", [](State& st) { st.input.AwaitedBinding = 0; }, item::None},
    };
    for (int set = 0; set <= game.st.frame.GfxSetCount; ++set)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " in set " + std::to_string(set));
            State st = OptionsState(set);
            c.setUp(st);
            const Ink ink = InkOf(DrawOptionsScreen, st, game.assets, NoText);
            // The key capture's request is the one text off the bars: the
            // middle of the screen.
            const Bar b = c.item == item::None ? Bar{240, 560, 250, 318} : BarOf(c.item);
            int inked = 0, clear = 0;
            for (int y = b.y0; y < b.y1; ++y)
                for (int x = b.x0; x < b.x1; ++x) {
                    if (!ink.On(x, y)) continue;
                    ++inked;
                    clear += test::Contrast(ink.ground.At(x, y) & 0xFFFFFF, ink.shown.At(x, y) & 0xFFFFFF) >= 4.5;
                }
            int all = 0;
            for (bool on : ink.at) all += on;
            ASSERT_GT(inked, 0) << all << " in all";
            EXPECT_GE(clear * 10, inked * 3) << clear << " of " << inked << " ink pixels at 4.5:1";
        }
}

TEST(MenuLayout, NameEntryPromptIsCentredOnADarkPlateAndTheCaretBlinksAfterTheName) {
    const Game& game = Loaded();
    State st = Loaded().st;
    st.frame.ScreenState = screen::Hiscore;
    st.frame.ScreenStep = 2;  // one letter typed
    st.frame.FadeLevel = 255;
    st.hi.NewRank = 3;
    st.hi.HiNames[0][3] = "w";
    st.frame.TickCount = 10;
    const Ink prompt = InkOf(DrawHiscoreScreen, st, game.assets, NoText);
    const Ink::Bounds p = prompt.Within(0, 460, 800, 600);
    ASSERT_FALSE(p.Empty());
    EXPECT_NEAR(p.CentreX(), 400, 2.0);
    EXPECT_GE(p.bottom - p.top, 18) << "the prompt's capitals are too small to read";
    for (int y = p.top; y <= p.bottom; ++y)
        for (int x = p.left; x <= p.right; ++x)
            if (prompt.On(x, y)) {
                ASSERT_GE(test::Contrast(prompt.ground.At(x, y) & 0xFFFFFF, Rgb(160, 160, 255)), 4.5) << x << ", " << y;
            }

    // The caret: what differs between a shown and a hidden tick lies just
    // right of the typed "W" in its row's bar, and nowhere once the name is done.
    auto drawn = [&](int step, int tick) {
        State at = st;
        at.frame.ScreenStep = static_cast<uint8_t>(step);
        at.frame.TickCount = tick;
        Surface s;
        DrawHiscoreScreen(at, game.assets, s);
        return s;
    };
    ASSERT_TRUE(CaretShown(10));
    ASSERT_FALSE(CaretShown(40));
    const Surface on = drawn(2, 10), off = drawn(2, 40);
    const int nameRight = 210 + game.assets.optionsFont.At(400).TextWidth("W");
    const Ink::Bounds name = prompt.Within(200, 280, 340, 330);
    int changed = 0;
    for (int y = 0; y < Surface::kHeight; ++y)
        for (int x = 0; x < Surface::kWidth; ++x) {
            if (on.At(x, y) == off.At(x, y)) continue;
            ++changed;
            EXPECT_GE(x, nameRight - 2);
            EXPECT_LE(x, 344);
            EXPECT_GE(y, name.top - 2);
            EXPECT_LE(y, name.bottom + 2);
        }
    EXPECT_GT(changed, 60);
    const Surface done = drawn(98, 10), doneOff = drawn(98, 40);
    EXPECT_TRUE(std::equal(done.Pixels(), done.Pixels() + 800 * 600, doneOff.Pixels()));
}

// The widest run of blank columns between the first and last ink column.
int WidestGap(const Ink& ink, const Ink::Bounds& b) {
    int widest = 0, run = 0;
    for (int x = b.left; x <= b.right; ++x) {
        bool any = false;
        for (int y = b.top; y <= b.bottom && !any; ++y) any = ink.On(x, y);
        run = any ? 0 : run + 1;
        widest = std::max(widest, run);
    }
    return widest;
}

TEST(MenuLayout, CongratulationsIsOneCentredWordThatFillsInFromTheLeft) {
    const Game& game = Loaded();
    State st = Loaded().st;
    st.frame.ScreenState = screen::Rocketlaunch;
    st.frame.ScreenStep = 5;
    st.frame.FadeLevel = 255;
    st.ending.LaunchCounter = 15;
    const Ink word = InkOf(DrawRocketLaunch, st, game.assets, NoText);
    const Ink::Bounds w = word.Within(0, 140, 800, 215);
    ASSERT_FALSE(w.Empty());
    EXPECT_NEAR(w.CentreX(), 400, 2.0);
    // No gap wider than the font leaves between the word's letters.
    // (Over grey, so that the letters' dark rim counts as ink as it does over the sky.)
    Surface plain;
    plain.FillRectangle(0, 0, 800, 600, Grey(128), kCopy);
    game.assets.optionsFont.At(270).DrawText(plain, "CONGRATULATIONS", 100, 175, Rgb(255, 255, 255));
    Ink one;
    for (int y = 0; y < Surface::kHeight; ++y)
        for (int x = 0; x < Surface::kWidth; ++x) one.at[static_cast<size_t>(y) * 800 + x] = plain.At(x, y) != Grey(128);
    EXPECT_LE(WidestGap(word, w), WidestGap(one, one.Within(0, 0, 800, 600)));
    st.ending.LaunchCounter = 8;
    st.frame.ScreenStep = 4;
    EXPECT_EQ(InkOf(DrawRocketLaunch, st, game.assets, NoText).Within(0, 140, 800, 215).left, w.left);
}

TEST(MenuLayout, EndingLinesAreCentredOnTheScreen) {
    const Game& game = Loaded();
    for (int high = 0; high <= 4; ++high) {
        SCOPED_TRACE("height " + std::to_string(high));
        State st = Loaded().st;
        st.frame.ScreenState = screen::Modebend;
        st.frame.ScreenStep = 98;
        st.frame.FadeLevel = 255;
        st.game.High = high;
        const Ink::Bounds b = InkOf(DrawModeBEnding, st, game.assets, NoText).Within(0, 0, 800, 600);
        ASSERT_FALSE(b.Empty());
        EXPECT_NEAR(b.CentreX(), 400, 2.0);
        EXPECT_GE(b.left, 46) << "into the speech strip's rounded end";
    }
    State st = Loaded().st;
    st.frame.ScreenState = screen::Rocketlaunch;
    st.frame.ScreenStep = 98;
    st.frame.FadeLevel = 255;
    st.ending.LaunchCounter = 15;
    const Ink::Bounds sorry = InkOf(DrawRocketLaunch, st, game.assets, NoText).Within(0, 216, 800, 270);
    ASSERT_FALSE(sorry.Empty());
    EXPECT_NEAR(sorry.CentreX(), 400, 2.0);
}

// The rocket stands on the pad's deck until lift-off, rises from it with
// its flame at its base, and is gone once the letters come.
TEST(MenuLayout, RocketStandsOnThePadAndRisesFromItWithTheFlameBelow) {
    const Game& game = Loaded();
    auto noRockets = [](Assets& a) { a.SmallRocketImage.Release(), a.BigRocketImage.Release(); };
    auto noFlames = [](Assets& a) {
        for (Picture& f : a.FlameImages) f.Release();
    };
    for (int mode : {0, 2}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        State st = Loaded().st;
        st.frame.ScreenState = screen::Rocketlaunch;
        st.frame.FadeLevel = 255;
        st.game.Mode = static_cast<uint8_t>(mode);
        st.ending.LaunchCountdown = 7;
        for (int step : {0, 2}) {
            st.frame.ScreenStep = static_cast<uint8_t>(step);
            const Ink::Bounds r = InkOf(DrawRocketLaunch, st, game.assets, noRockets).Within(0, 0, 800, 600);
            ASSERT_FALSE(r.Empty()) << "no rocket in step " << step;
            EXPECT_EQ(r.bottom, 518) << "not standing on the deck";
            EXPECT_GT(r.top, 0) << "its nose is off the screen";
            EXPECT_GE(r.left, 361);
            EXPECT_LE(r.right, 440);
        }
        st.frame.ScreenStep = 3;
        int lastBottom = 519;
        for (int counter : {0, 100, 300, 500}) {
            SCOPED_TRACE("risen " + std::to_string(counter));
            st.ending.LaunchCounter = counter;
            const Ink::Bounds r = InkOf(DrawRocketLaunch, st, game.assets, noRockets).Within(0, 0, 800, 600);
            const Ink::Bounds f = InkOf(DrawRocketLaunch, st, game.assets, noFlames).Within(0, 0, 800, 600);
            ASSERT_FALSE(r.Empty());
            ASSERT_FALSE(f.Empty());
            EXPECT_LE(r.bottom, lastBottom);
            lastBottom = r.bottom;
            EXPECT_GE(f.top, r.bottom - 6) << "the flame starts up the body";
            EXPECT_LE(f.top, r.bottom + 1) << "the flame hangs loose below the nozzle";
        }
        st.ending.LaunchCounter = (mode == 0 ? 425 : 0) + 801;
        EXPECT_TRUE(InkOf(DrawRocketLaunch, st, game.assets, noRockets).Within(0, 0, 800, 600).Empty())
            << "still on screen as the lift-off ends";
    }
}

}  // namespace
}  // namespace vx
