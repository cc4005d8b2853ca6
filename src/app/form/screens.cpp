/*
 * Looks up the current screen's row in one table and calls its step or its drawing. PrepareFrame
 * may write the state; DrawScreen gets it const, so the step has to run first for the picture to
 * show its result.
 */
#include "app/form/screens.h"

#include "core/state.h"
#include "frontend/hiscores.h"
#include "frontend/options.h"
#include "frontend/title.h"
#include "presentation/draw_game.h"
#include "presentation/draw_menus.h"
#include "presentation/endings.h"

namespace vx {

namespace {

// The drawings that do not shake.
template <void (*Draw)(const State&, const Assets&, Surface&)>
void Still(const State& st, const Assets& a, Surface& s, Rng&) {
    // Drops the generator, so that drawings without one fit the table's draw signature.
    Draw(st, a, s);
}

// Rows are found by their screen value, so their order does not matter. Each must have a draw
// function, as DrawScreen calls it without a null test.
const ScreenEntry kScreens[] = {
    {screen::Titel, TitelTick, nullptr, Still<DrawTitleScreen>},
    {screen::Options, OptionsTick, StepOptionsPointer, Still<DrawOptionsScreen>},
    {screen::Maingame, nullptr, ComputeDimTextColour, DrawGameScreen},
    {screen::Hiscore, HiscoreTick, nullptr, Still<DrawHiscoreScreen>},
    {screen::Rocketlaunch, RocketlaunchTick, nullptr, Still<DrawRocketLaunch>},
    {screen::Modebend, ModebendTick, nullptr, Still<DrawModeBEnding>},
};

}  // namespace

const ScreenEntry* FindScreen(Screen screen) {
    for (const ScreenEntry& e : kScreens)
        if (e.screen == screen) return &e;
    return nullptr;
}

void PrepareFrame(State& st) {
    const ScreenEntry* e = FindScreen(st.frame.ScreenState);
    if (e && e->prepare) e->prepare(st);
}

bool DrawScreen(const State& st, const Assets& a, Surface& s, Rng& shake) {
    const ScreenEntry* e = FindScreen(st.frame.ScreenState);
    if (!e) return false;
    e->draw(st, a, s, shake);
    return true;
}

}  // namespace vx
