// Title pages, the high-score screen and the two endings.
#include "core/state.h"
#include "gallery.h"

namespace vx::gallery {

namespace {

void Title(State& st, int step) {
    st.frame.ScreenState = screen::Titel;
    st.frame.ScreenStep = static_cast<uint8_t>(step);
    st.frame.FadeLevel = 255;
}

// The table is filled for `mode` alone, with scores falling from 400000 at rank 1 through 200000
// and 133333 to 80000 at rank 5. When `entering` is set, newRank has to be 1 to 5, since it also
// picks the row that gets the umlaut name.
void Hiscores(State& st, int mode, int newRank, bool entering) {
    st.frame.ScreenState = screen::Hiscore;
    st.frame.ScreenStep = entering ? 98 : 99;  // the name typed, the prompt still up
    st.frame.FadeLevel = 255;
    st.game.Mode = static_cast<uint8_t>(mode);
    st.hi.NewRank = static_cast<int8_t>(newRank);
    st.menu.OptionsPulse = 40;
    const char* names[5] = {"TOM", "UTE", "KAI", "LIV", "MAX"};
    for (int n = 1; n <= 5; ++n) {
        st.hi.HiNames[mode][n] = names[n - 1];
        st.hi.HiScores[mode][n] = 400000 / n;
    }
    // This comes after the loop, which would otherwise put the plain name back into the row.
    if (entering) st.hi.HiNames[mode][newRank] = kUmlautName;
}

// Starts from the finished entry at rank 3 of mode B, then replaces the umlaut name with one
// letter and step 98 with step 2. Only the tick differs between the two pictures, and it alone
// decides whether the caret shows.
void Typing(State& st, int tick) {
    Hiscores(st, 1, 3, true);
    st.hi.HiNames[1][3] = "k";
    st.frame.ScreenStep = 2;
    st.frame.TickCount = tick;
}

void Rocket(State& st, int mode, int step, int counter, int countdown) {
    st.frame.ScreenState = screen::Rocketlaunch;
    st.frame.ScreenStep = static_cast<uint8_t>(step);
    st.frame.FadeLevel = 255;
    // The counter goes into the frame's tick count as well, so the picture does not depend on the
    // tick the base state happens to hold.
    st.frame.TickCount = counter;
    st.game.Mode = static_cast<uint8_t>(mode);
    st.ending.LaunchCounter = counter;
    st.ending.LaunchCountdown = countdown;
}

void ModeB(State& st, int high, int step) {
    st.frame.ScreenState = screen::Modebend;
    st.frame.ScreenStep = static_cast<uint8_t>(step);
    st.frame.FadeLevel = 255;
    st.game.Mode = 1;
    st.game.High = high;
}

}  // namespace

// These are drawn from the base state before the first graphics set is loaded, so no shot here may
// count on a set's own pictures. The names become file names in one folder and have to differ.
std::vector<Shot> SharedShots() {
    std::vector<Shot> shots = {
        {"title-1-logo", [](State& st) { Title(st, 1); }},
        {"title-1-logo-fading-in", [](State& st) { Title(st, 0); st.frame.FadeLevel = 120; }},
        {"title-2-page", [](State& st) { Title(st, 4); }},
        {"hiscore-name-entry", [](State& st) { Hiscores(st, 0, 2, true); }},
        {"hiscore-mode-b", [](State& st) { Hiscores(st, 1, 1, false); }},
        {"hiscore-mode-c", [](State& st) { Hiscores(st, 2, 5, true); }},
        // One letter typed, the caret in both halves of its blink.
        {"hiscore-typing-caret-on", [](State& st) { Typing(st, 10); }},
        {"hiscore-typing-caret-off", [](State& st) { Typing(st, 40); }},
        // The options screen while the set is left to chance: the game's own skin.
        {"options-random-set", [](State& st) {
             Options(st, 0);
             // The Ipause point of kSpots, set after Options, which parks the pointer elsewhere.
             st.menu.MouseX = 548;
             st.menu.MouseY = 213;
             st.menu.HoveredItem = item::Ipause;
         }},
    };
    struct Stage {
        const char* name;
        int step, counter, countdown;
    };
    // The stages of a launch: fade-in, count-down, lift-off, the letters
    // one by one, and the last line.
    const Stage stages[] = {
        {"1-fade-in", 0, 0, 10},    {"2-countdown-07", 2, 0, 7}, {"3-liftoff-000", 3, 0, 0}, {"3-liftoff-030", 3, 30, 0},
        {"3-liftoff-200", 3, 200, 0}, {"3-liftoff-500", 3, 500, 0}, {"3-liftoff-900", 3, 900, 0},
        {"4-letters-03", 4, 3, 0},  {"4-letters-08", 4, 8, 0},   {"4-letters-15", 4, 15, 0},
        {"5-sorry", 98, 15, 0},
    };
    // Mode B is left out because its ending is the separate screen below. Two modes with 11 stages
    // each give 22 pictures; the stage is captured by value because the array is local.
    for (int mode : {0, 2})
        for (const Stage& s : stages)
            shots.push_back({std::string("rocket-mode-") + (mode == 0 ? "a-" : "c-") + s.name,
                             [mode, s](State& st) {
                                 Rocket(st, mode, s.step, s.counter, s.countdown);
                                 // Rocket sets full brightness, so the fade-in stage lowers it
                                 // afterwards.
                                 if (s.step == 0) st.frame.FadeLevel = 140;
                             }});
    for (int high = 0; high <= 5; ++high)
        shots.push_back({"modeb-ending-height-" + std::to_string(high), [high](State& st) { ModeB(st, high, 98); }});
    // Height 5 once more, at step 40 instead of 98.
    shots.push_back({"modeb-ending-height-5-top", [](State& st) { ModeB(st, 5, 40); }});
    return shots;
}

}  // namespace vx::gallery
