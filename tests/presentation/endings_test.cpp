// The two endings tick by tick: their timings, their sounds, the skip by any
// input and where they lead.
#include <gtest/gtest.h>

#include <functional>

#include "core/state.h"
#include "doubles/recording_audio.h"
#include "doubles/recording_hooks.h"
#include "presentation/endings.h"

namespace vx {
namespace {

constexpr uint32_t kTitleMusic = 5, kRocketMusic = 7;
// Offsets the slot by 100, so a sample handle cannot be mistaken for the music handles 5 and 7
// when calls are filtered by handle.
uint32_t Sample(sfx::Slot s) { return 100 + s; }

using TickFn = void (*)(State&, Services&, GameHooks&);

// Runs an ending without a frame loop: the test calls the tick function itself, and the recorders
// keep what it asked of audio and hooks. `ticks` is the test's own clock and counts up without
// wrapping, so distances between recorded calls can be subtracted directly.
class Ending : public ::testing::Test {
protected:
    State st;
    test::RecordingAudio audio;
    test::RecordingHooks hooks;
    Services svc;
    int ticks = 0;

    void SetUp() override {
        svc.audio = &audio;
        for (int i = 0; i < sfx::Count; ++i) st.sound.SoundEffects[i] = Sample(static_cast<sfx::Slot>(i));
        st.sound.TitleMusic = kTitleMusic;
        st.sound.RocketMusic = kRocketMusic;
        // Every mode gets the same table, with index 0 unused and the fifth place at 2500, the
        // score that decides where an ending leads.
        for (int m = 0; m < 3; ++m) st.hi.HiScores[m] = {0, 20000, 15000, 10000, 5000, 2500};
        st.frame.ScreenStep = 255;
        st.frame.FadeLevel = -100;
        st.frame.TickCount = 0;
    }

    // The recorder gets the tick number before the ending runs, so the calls made during this tick
    // carry it. TickCount runs 1 to 50 and starts again: 49 gives 50, and 50 gives 1.
    void Tick(TickFn fn) {
        ++ticks;
        audio.tick = ticks;
        st.frame.TickCount = st.frame.TickCount % 50 + 1;  // as the frame counts them
        fn(st, svc, hooks);
    }
    // Ticks until `done` holds; returns the tick on which it first held.
    int Until(TickFn fn, const std::function<bool()>& done, int limit = 5000) {
        // `done` is asked before each tick, so a condition that already holds costs none. The
        // result is the absolute tick, not a duration; callers subtract two results. The limit
        // turns an ending that never gets there into a failed expectation instead of a hang.
        for (int i = 0; i < limit && !done(); ++i) Tick(fn);
        EXPECT_TRUE(done()) << "still in step " << int(st.frame.ScreenStep) << " after " << limit << " ticks";
        return ticks;
    }
    int UntilStep(TickFn fn, int step) {
        return Until(fn, [&] { return st.frame.ScreenStep == step; });
    }
    // The key stays down over later ticks until it is released with false.
    void HoldKey(int code, bool down) { st.input.Snap.Keys[code] = down ? 1 : 0; }
};

TEST_F(Ending, RocketLaunchRunsItsWholeTimeline) {
    for (int mode : {2, 0}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        // Both modes run inside one test, so what the fixture normally gives afresh is reset by
        // hand. Without clearing the calls and the clock, the second pass would count the sounds
        // of the first.
        st = State{};
        SetUp();
        audio.calls.clear();
        ticks = 0;
        st.game.Mode = static_cast<uint8_t>(mode);
        st.game.Score = 300000;

        Tick(RocketlaunchTick);
        ASSERT_EQ(audio.Of("MusicPlayEx").size(), 1u);
        EXPECT_EQ(audio.Of("MusicPlayEx")[0].handle, kRocketMusic);
        EXPECT_EQ(st.ending.LaunchCountdown, 10);

        const int countdown = UntilStep(RocketlaunchTick, 2);
        EXPECT_EQ(countdown, 73);  // the start, then 71 ticks of fade-in from -100
        const int liftOff = UntilStep(RocketlaunchTick, 3);
        // Nine counts with menu2, the tenth with menu1, one every 51 ticks.
        std::vector<test::AudioCall> marks;
        // Both samples are collected in one pass to keep the order in which they were played; two
        // separate queries would lose it.
        for (const test::AudioCall& c : audio.calls)
            if (c.op == "SamplePlayEx" && (c.handle == Sample(sfx::Menu1) || c.handle == Sample(sfx::Menu2)))
                marks.push_back(c);
        ASSERT_EQ(marks.size(), 10u);
        for (size_t i = 0; i < 10; ++i) {
            EXPECT_EQ(marks[i].handle, Sample(i < 9 ? sfx::Menu2 : sfx::Menu1));
            // The first count is measured from the start of the countdown: 73 + 51 = 124. The
            // tenth falls on 73 + 510 = 583, which must also be the tick of lift-off.
            EXPECT_EQ(marks[i].tick - (i > 0 ? marks[i - 1].tick : countdown), 51);
        }
        EXPECT_EQ(marks[9].tick, liftOff);

        const int letters = UntilStep(RocketlaunchTick, 4);
        const int climb = letters - liftOff;
        if (mode == 2) EXPECT_NEAR(climb, 970, 5);
        else EXPECT_NEAR(climb, 1400, 10);
        // The engine sample is started again every 36 ticks, and its volume may only stay level or
        // fall from 80 on.
        std::vector<test::AudioCall> engine = audio.Of("SamplePlayEx", Sample(sfx::Duese));
        ASSERT_GE(engine.size(), 3u);
        EXPECT_EQ(engine[0].tick, liftOff);
        EXPECT_EQ(engine[0].volume, 80);
        for (size_t i = 1; i < engine.size(); ++i) {
            EXPECT_EQ(engine[i].tick - engine[i - 1].tick, 36);
            EXPECT_LE(engine[i].volume, engine[i - 1].volume);
            EXPECT_GE(engine[i].volume, 0);
        }
        EXPECT_LT(engine.back().volume, 10);  // faded away by the time the rocket is gone

        // The tenth count has already played menu1, so the earlier calls are counted first and
        // left out below.
        const size_t before = audio.Of("SamplePlayEx", Sample(sfx::Menu1)).size();
        const int five = UntilStep(RocketlaunchTick, 5);
        std::vector<test::AudioCall> menu1 = audio.Of("SamplePlayEx", Sample(sfx::Menu1));
        ASSERT_EQ(menu1.size() - before, 15u);
        for (size_t i = before + 1; i < menu1.size(); ++i) EXPECT_EQ(menu1[i].tick - menu1[i - 1].tick, 14);
        EXPECT_EQ(five, menu1.back().tick);
        // 15 sounds at 14 ticks each make 210, so the first one comes 14 ticks after step 4 begins
        // and not at once.
        EXPECT_EQ(five - letters, 210);
        EXPECT_EQ(UntilStep(RocketlaunchTick, 98) - five, 51);
        EXPECT_EQ(audio.Of("SamplePlayEx", Sample(sfx::Menu2)).back().tick, ticks);

        for (int i = 0; i < 500; ++i) Tick(RocketlaunchTick);  // waits for the player
        EXPECT_EQ(st.frame.ScreenStep, 98);

        // The key goes up after a single tick because a held key would stop this fade-out.
        HoldKey(57, true);
        Tick(RocketlaunchTick);
        HoldKey(57, false);
        const int pressed = ticks;
        Until(RocketlaunchTick, [&] { return st.frame.ScreenState == screen::Hiscore; });
        EXPECT_EQ(ticks - pressed, 50);  // 255 down to 0 in 51 ticks, the press included
        // The rocket music is stopped before the title music takes over, and the very last call
        // puts the volume back to 100 after the fade has lowered it.
        ASSERT_EQ(audio.Of("ChannelStop").size(), 1u);
        EXPECT_EQ(audio.Of("ChannelStop")[0].handle, kRocketMusic);
        EXPECT_EQ(audio.Of("MusicPlayEx").back().handle, kTitleMusic);
        EXPECT_EQ(audio.calls.back().op, "SetGlobalVolumes");
        EXPECT_EQ(audio.calls.back().music, 100);
        EXPECT_EQ(st.frame.ScreenStep, 255);
        EXPECT_EQ(hooks.Count("Initoptions"), 0);
    }
}

TEST_F(Ending, RocketFadeOutCarriesTheMusicVolume) {
    st.game.Score = 10;  // below the table: back to the options
    // Starts in the countdown with the picture fully faded in, where input is already accepted, to
    // save the 73 ticks before it.
    st.frame.ScreenStep = 2;
    st.frame.FadeLevel = 255;
    HoldKey(30, true);
    Tick(RocketlaunchTick);
    HoldKey(30, false);
    Until(RocketlaunchTick, [&] { return st.frame.ScreenState == screen::None; });
    std::vector<test::AudioCall> volumes = audio.Of("SetGlobalVolumes");
    // The volume drops by 5 a call and the last of the 20 calls sets 5. On this way out no call
    // follows that sets 100 again.
    ASSERT_EQ(volumes.size(), 20u);  // 100, 95, ..., 5
    for (size_t i = 0; i < volumes.size(); ++i) EXPECT_EQ(volumes[i].music, 100 - 5 * static_cast<int>(i));
    EXPECT_EQ(hooks.Count("Initoptions"), 1);
    EXPECT_EQ(st.menu.OptionsActive, 1);
    EXPECT_EQ(st.frame.ScreenStep, 0);
}

TEST_F(Ending, HeldKeyHoldsTheRocketFadeOut) {
    st.frame.ScreenStep = 99;
    st.frame.FadeLevel = 255;
    HoldKey(28, true);
    for (int i = 0; i < 100; ++i) Tick(RocketlaunchTick);
    // One step of 5 is taken, then the fade stands still for the other 99 ticks while the key is
    // down.
    EXPECT_EQ(st.frame.FadeLevel, 250);
    EXPECT_EQ(st.frame.ScreenState, screen::Nothing);
}

TEST_F(Ending, WhatSkipsAnEnding) {
    struct SkipCase {
        const char* what;
        std::function<void(InputSnapshot&)> press;
        bool skips;
    };
    // Skipping takes a key from scan code 1 up, one of the first two mouse buttons or a button on
    // any joystick. The last three rows pin down what must not count. The joystick rows resize the
    // list before they write into it.
    const SkipCase cases[] = {
        {"Escape", [](InputSnapshot& in) { in.Keys[1] = 1; }, true},
        {"scan code 255", [](InputSnapshot& in) { in.Keys[255] = 1; }, true},
        {"left button", [](InputSnapshot& in) { in.MouseButtons[0] = 1; }, true},
        {"right button", [](InputSnapshot& in) { in.MouseButtons[1] = 1; }, true},
        {"second joystick, last button", [](InputSnapshot& in) { in.Joysticks.resize(2), in.Joysticks[1].Buttons[127] = 1; }, true},
        {"scan code 0", [](InputSnapshot& in) { in.Keys[0] = 1; }, false},
        {"middle button", [](InputSnapshot& in) { in.MouseButtons[2] = 1; }, false},
        {"stick moved", [](InputSnapshot& in) { in.Joysticks.resize(1), in.Joysticks[0].X = 30000; }, false},
    };
    for (const SkipCase& c : cases) {
        SCOPED_TRACE(c.what);
        st = State{};
        st.frame.ScreenStep = 2;  // the countdown
        st.frame.FadeLevel = 255;
        c.press(st.input.Snap);
        // The tick function is called directly and once: the step must change on the very tick
        // that sees the input.
        RocketlaunchTick(st, svc, hooks);
        EXPECT_EQ(st.frame.ScreenStep == 99, c.skips);

        // The same snapshot is used for the other ending, which is put into its waiting step, 98.
        st.frame.ScreenStep = 98;
        st.game.High = 0;
        st.frame.FadeLevel = 255;
        ModebendTick(st, svc, hooks);
        EXPECT_EQ(st.frame.ScreenStep == 99, c.skips);
    }
}

TEST_F(Ending, NoSkipDuringTheFadeIn) {
    HoldKey(57, true);
    // 30 ticks in steps of 5 add at most 150, so the level reaches 50 at best and is still well
    // short of 255.
    for (int i = 0; i < 30; ++i) Tick(RocketlaunchTick);
    EXPECT_EQ(st.frame.ScreenStep, 0);
    st.frame.ScreenStep = 255;
    st.frame.FadeLevel = -100;
    for (int i = 0; i < 30; ++i) Tick(ModebendTick);
    EXPECT_EQ(st.frame.ScreenStep, 0);
}

TEST_F(Ending, WhereAnEndingLeads) {
    struct LeadCase {
        const char* what;
        int score;
        bool battle;
        bool toHiscore;
    };
    const LeadCase cases[] = {
        {"equal to the fifth place", 2500, false, true},
        {"below the fifth place", 2499, false, false},
        {"a battle", 900000, true, false},
    };
    for (TickFn fn : {RocketlaunchTick, ModebendTick})
        for (const LeadCase& c : cases) {
            SCOPED_TRACE(c.what);
            st = State{};
            hooks.calls.clear();
            // The tables of all three modes are alike, so the result rests on the score and not on
            // the mode.
            st.game.Mode = 1;
            for (int m = 0; m < 3; ++m) st.hi.HiScores[m] = {0, 20000, 15000, 10000, 5000, 2500};
            st.game.Score = c.score;
            st.frame.BattleActive = c.battle;
            st.frame.ScreenStep = 99;
            // One step of 5 away from black, so a single tick finishes the fade and takes the
            // exit.
            st.frame.FadeLevel = 5;
            fn(st, svc, hooks);
            EXPECT_EQ(st.frame.ScreenState, c.toHiscore ? screen::Hiscore : screen::None);
            EXPECT_EQ(hooks.Count("Initoptions"), c.toHiscore ? 0 : 1);
            EXPECT_EQ(st.frame.ScreenStep, c.toHiscore ? 255 : 0);
        }
}

TEST_F(Ending, ModeBAtTheGreatestHeightShowsBothPicturesAndSaysOuh) {
    st.game.High = 5;
    st.game.Score = 90000;
    const int faded = UntilStep(ModebendTick, 2);
    EXPECT_EQ(faded, 73);
    EXPECT_EQ(UntilStep(ModebendTick, 97) - faded, 95);  // the first top picture's time
    const int waiting = UntilStep(ModebendTick, 98);
    // The second top picture's step lasts one tick: step 97 comes after 95 ticks and the wait in
    // step 98 after 96, together with the sound.
    EXPECT_EQ(waiting - faded, 96);
    ASSERT_EQ(audio.Of("SamplePlayEx", Sample(sfx::Ouh)).size(), 1u);
    EXPECT_EQ(audio.Of("SamplePlayEx", Sample(sfx::Ouh))[0].tick, waiting);

    // A held key does not hold this fade-out: it only looks for input while waiting.
    HoldKey(57, true);
    Tick(ModebendTick);
    const int pressed = ticks;
    Until(ModebendTick, [&] { return st.frame.ScreenState == screen::Hiscore; });
    EXPECT_EQ(ticks - pressed, 50);
    // The rocket ending stops its own music here, while this one goes to the title music without
    // stopping a channel.
    EXPECT_TRUE(audio.Of("ChannelStop").empty());
    EXPECT_EQ(audio.Of("MusicPlayEx").back().handle, kTitleMusic);
}

TEST_F(Ending, ModeBBelowTheGreatestHeightWaitsAtOnce) {
    st.game.High = 3;
    // Only one tick more than the 73 of the fade-in, since the steps that show the top pictures
    // are passed over.
    EXPECT_EQ(UntilStep(ModebendTick, 98), 74);
    for (int i = 0; i < 200; ++i) Tick(ModebendTick);
    EXPECT_EQ(st.frame.ScreenStep, 98);
    EXPECT_TRUE(audio.Of("SamplePlayEx").empty());
}

}  // namespace
}  // namespace vx
