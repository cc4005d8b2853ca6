// The title pages and the music that follows the player through the front
// end's screens, checked as the sequence of calls an audio device receives.
#include <algorithm>

#include <gtest/gtest.h>

#include "frontend/options.h"
#include "frontend/title.h"
#include "rig.h"

namespace vx {
namespace {

using test::Rig;
using Calls = std::vector<std::string>;

// Compares whole strings, so a path must be given exactly as recorded: "play title.dat" does not
// match "load /game/music/title.dat".
bool Has(const Calls& calls, const std::string& c) { return std::find(calls.begin(), calls.end(), c) != calls.end(); }

class Front : public ::testing::Test {
protected:
    // ProgramDir is the prefix the expected paths carry, as in /game/music/title.dat. It must be
    // set before Inittitel or Initoptions runs, since both load files from it.
    void SetUp() override {
        r.st.frame.ProgramDir = "/game";
        r.st.frame.IsHost = 1;
    }
    // Picks the handler by the current ScreenState, so a change of screen made inside one tick
    // reaches the other handler on the next call. In other states, such as Maingame, a call does
    // nothing.
    void Tick() {
        if (r.st.frame.ScreenState == screen::Titel) TitelTick(r.st, r.svc, r.hooks);
        else if (r.st.frame.ScreenState == screen::Options) OptionsTick(r.st, r.svc, r.hooks);
    }
    // Ticks until `done` holds; the number of ticks taken.
    template <class F>
    int TickUntil(F done, int limit = 2000) {
        // The condition is tested before the first tick, so 0 means it already held. Running into
        // the limit is not a failure by itself; it just returns the limit, so callers check the
        // state or the count afterwards.
        int n = 0;
        while (!done() && n < limit) {
            Tick();
            ++n;
        }
        return n;
    }
    void Key(int code, bool down) { r.st.input.Snap.Keys[code] = down; }
    Rig r;
};

TEST_F(Front, StartUpOpensTheOutputLoadsTheTunesAndPlaysTheTitleTune) {
    Inittitel(r.st, r.svc, r.hooks);
    // The list is compared whole and in order: the output is opened and started before the first
    // load, and the title tune is loaded last and then played.
    EXPECT_EQ(r.audio.Take(), (Calls{"init", "start", "volumes 100 100", "load /game/music/typea.dat",
                                     "load /game/music/typeb.dat", "load /game/music/typec.dat",
                                     "load /game/music/rocket.dat", "load /game/music/title.dat",
                                     "play title.dat", "volumes 100 100"}));
    EXPECT_EQ(r.hooks.calls, Calls{"LoadTitlePictures"});
    EXPECT_EQ(r.st.frame.FadeLevel, -440);
    EXPECT_EQ(r.st.frame.ScreenState, screen::Titel);

    // A second Rig does not go through SetUp, so it has no /game folder and its first expected
    // path is /music/typea.dat.
    Rig muted;
    muted.st.sound.MuteSfx = true;
    Inittitel(muted.st, muted.svc, muted.hooks);
    Calls calls = muted.audio.Take();
    EXPECT_FALSE(Has(calls, "init") || Has(calls, "start"));
    EXPECT_EQ(calls.front(), "load /music/typea.dat");  // every other call is still made
    EXPECT_TRUE(Has(calls, "play title.dat"));
}

TEST_F(Front, TitlePagesFadeInHoldUntilInputAndFadeOut) {
    Inittitel(r.st, r.svc, r.hooks);
    // The fade climbs from -440 to 252 in steps of 4: 692 / 4 = 173 ticks.
    EXPECT_EQ(TickUntil([&] { return r.st.frame.ScreenStep == 1; }), 173);
    for (int t = 0; t < 50; ++t) Tick();
    EXPECT_EQ(r.st.frame.ScreenStep, 1);  // held until an input

    // The press is on the second joystick with a high button number, so looking at the first stick
    // alone would miss it. The whole snapshot is replaced, which also clears other input.
    InputSnapshot pad;
    pad.Joysticks.resize(2);
    pad.Joysticks[1].Buttons[100] = 1;
    r.st.input.Snap = pad;
    Tick();
    EXPECT_EQ(r.st.frame.ScreenStep, 2);
    // Still held: the second page passes as soon as it has faded in.
    TickUntil([&] { return r.st.frame.ScreenStep != 2; });
    TickUntil([&] { return r.st.frame.ScreenStep == 5; });
    EXPECT_EQ(r.st.frame.FadeLevel, 248);  // faded in to 252, passed and fading out in one tick
    // With the input released, the last fade-out must still finish by itself and hand over to the
    // options screen.
    r.st.input.Snap = {};
    TickUntil([&] { return r.st.frame.ScreenState != screen::Titel; });
    EXPECT_EQ(r.st.frame.ScreenState, screen::Options);
    EXPECT_EQ(r.st.frame.FadeLevel, -100);
    EXPECT_EQ(r.st.menu.OptionsActive, 1);
}

TEST_F(Front, AnyKeyOrMouseButtonPassesAPage) {
    // A -1 leaves that device untouched. Key index 0 does not count as a key, and of the mouse
    // buttons 0 and 1 pass a page while 2 does not.
    struct {
        int key, button;
        bool passes;
    } cases[] = {{1, -1, true}, {255, -1, true}, {0, -1, false}, {-1, 0, true}, {-1, 1, true}, {-1, 2, false}};
    for (auto c : cases) {
        InputSnapshot s;
        if (c.key >= 0) s.Keys[c.key] = 1;
        if (c.button >= 0) s.MouseButtons[c.button] = 1;
        EXPECT_EQ(AnyInputDown(s), c.passes) << c.key << " " << c.button;
    }
}

TEST_F(Front, TheTitleTuneGoesOnIntoOptionsAndRestartsAfterAGame) {
    Inittitel(r.st, r.svc, r.hooks);
    // Drops the calls recorded so far. Inittitel has already played the title tune, and without
    // this its "play title.dat" would satisfy the check below.
    r.audio.Take();
    r.st.frame.ScreenState = screen::None;
    Initoptions(r.st, r.svc, r.hooks);
    Calls calls = r.audio.Take();
    EXPECT_TRUE(Has(calls, "play title.dat"));
    EXPECT_FALSE(Has(calls, "restart title.dat"));
    EXPECT_EQ(calls.back(), "volumes 100 100");

    r.audio.musicVolume = 7;  // where a game's end fade left it
    r.st.frame.ScreenState = screen::None;
    Initoptions(r.st, r.svc, r.hooks);
    calls = r.audio.Take();
    EXPECT_TRUE(Has(calls, "restart title.dat"));
    EXPECT_FALSE(Has(calls, "play title.dat"));
    // Restarting the tune is not enough: the volume left at 7 has to be back at 100, or the menu
    // music would be barely audible.
    EXPECT_EQ(r.audio.musicVolume, 100);
}

TEST_F(Front, EveryOptionsVisitReloadsTheEffectsInSlotOrder) {
    Initoptions(r.st, r.svc, r.hooks);
    Calls first = r.audio.Take();
    // Stops the test here if the list is short, because the lines below index up to first[19].
    ASSERT_GE(first.size(), 20u);
    EXPECT_EQ(first[0], "sample /game/sound/down.wav");
    EXPECT_EQ(first[19], "sample /game/sound/duese.wav");

    Initoptions(r.st, r.svc, r.hooks);
    Calls again = r.audio.Take();
    // On a second visit each slot gives two calls, the free and then the load, so slot n sits at
    // 2n and 2n + 1. The last slot, 19, is therefore found at 38 and 39.
    EXPECT_EQ(again[0], "free down.wav");
    EXPECT_EQ(again[1], "sample /game/sound/down.wav");
    EXPECT_EQ(again[38], "free duese.wav");
    EXPECT_EQ(again[39], "sample /game/sound/duese.wav");
    EXPECT_EQ(r.hooks.calls, (Calls{"LoadOptionsPictures", "LoadOptionsPictures"}));
}

// From START through the fade-out into a set-up game.
class StartGame : public Front {
protected:
    // Opens the options screen, skips its fade-in by setting the level to 255, and clicks START.
    // The click gets one tick of its own and is released before the counting starts, so `ticks`
    // covers the fade-out alone. The recorded calls are dropped just before the click, so a test
    // sees what START caused.
    void Start(int musicChoice) {
        Inittitel(r.st, r.svc, r.hooks);
        r.st.frame.ScreenState = screen::None;
        Initoptions(r.st, r.svc, r.hooks);
        r.st.frame.FadeLevel = 255;
        r.st.game.MusicChoice = musicChoice;
        r.audio.Take();
        r.st.menu.MouseX = 400;
        r.st.menu.MouseY = 560;
        r.st.input.Snap.MouseButtons[0] = 1;
        Tick();
        r.st.input.Snap.MouseButtons[0] = 0;
        ticks = TickUntil([&] { return r.st.frame.ScreenState != screen::Options; }, 200);
    }
    int ticks = 0;
};

TEST_F(StartGame, TheFadeCarriesTheMusicDownThenTheGameTunePlays) {
    Start(1);
    EXPECT_EQ(r.st.frame.ScreenState, screen::Maingame);
    EXPECT_EQ(ticks, 51);  // 255 to 0 by fives
    Calls calls = r.audio.Take();
    EXPECT_EQ(calls[0], "sfx start.wav");
    // The volume follows the last hundred steps of the fade.
    EXPECT_EQ(calls[1], "volumes 100 100");
    // One fade step of 5 lowers the music by 5, while the second volume stays at 100.
    EXPECT_EQ(calls[2], "volumes 95 100");
    auto stop = std::find(calls.begin(), calls.end(), "stop title.dat");
    // Must hold before the neighbours of `stop` are read. They show that the music was down to 0
    // when it stopped and that the game tune came directly after.
    ASSERT_NE(stop, calls.end());
    EXPECT_EQ(*(stop - 1), "volumes 0 100");
    EXPECT_EQ(*(stop + 1), "restart typea.dat");
}

TEST_F(StartGame, NonePlaysNoTune) {
    Start(4);
    EXPECT_EQ(r.st.frame.ScreenState, screen::Maingame);
    Calls calls = r.audio.Take();
    EXPECT_TRUE(Has(calls, "stop title.dat"));
    // Both verbs are checked because a tune can begin with either "play" or "restart".
    for (const char* tune : {"typea.dat", "typeb.dat", "typec.dat"}) {
        EXPECT_FALSE(Has(calls, std::string("restart ") + tune));
        EXPECT_FALSE(Has(calls, std::string("play ") + tune));
    }
    EXPECT_EQ(calls.back(), "stop title.dat");
}

TEST_F(StartGame, AGameThatCannotBeSetUpLeavesAWorkingMenu) {
    // Makes the set-up of the game fail after the fade-out has already stopped the title tune, so
    // the menu has to bring back both its picture and its music.
    r.hooks.gfxLoads = false;
    Start(1);
    EXPECT_EQ(r.st.frame.ScreenState, screen::Options);
    EXPECT_EQ(r.st.menu.OptionsActive, 1);
    EXPECT_TRUE(Has(r.audio.Take(), "restart title.dat"));
    // The menu must fade in again from where the failed start left it; a level stuck at black
    // would run into the limit and fail the next check.
    TickUntil([&] { return r.st.frame.FadeLevel >= 255; }, 100);
    EXPECT_EQ(r.st.frame.FadeLevel, 255);
}

}  // namespace
}  // namespace vx
