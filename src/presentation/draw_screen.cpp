/*
 * Routes a frame to the current screen's code in two passes: PrepareFrame makes the state changes,
 * then DrawScreen picks one drawer by ScreenState and hands it the state read-only.
 */
#include "presentation/draw_screen.h"

#include "core/state.h"
#include "presentation/draw_game.h"
#include "presentation/draw_menus.h"
#include "presentation/endings.h"

namespace vx {

void PrepareFrame(State& st) {
    if (st.frame.ScreenState == screen::Options) StepOptionsPointer(st);
    // Border reads this colour while drawing and cannot compute it there, since its state is
    // const.
    if (st.frame.ScreenState == screen::Maingame) ComputeDimTextColour(st);
}

bool DrawScreen(const State& st, const Assets& a, Surface& s, Rng& shake) {
    const Screen screen = st.frame.ScreenState;
    // Only this drawer takes the random source, so the other screens never advance it.
    if (screen == screen::Maingame) DrawGameScreen(st, a, s, shake);
    else if (screen == screen::Options) DrawOptionsScreen(st, a, s);
    else if (screen == screen::Titel) DrawTitleScreen(st, a, s);
    else if (screen == screen::Hiscore) DrawHiscoreScreen(st, a, s);
    else if (screen == screen::Rocketlaunch) DrawRocketLaunch(st, a, s);
    else if (screen == screen::Modebend) DrawModeBEnding(st, a, s);
    else return false;
    // Reached only after a drawer has run its own BeginFrame and EndFrame pair.
    return true;
}

}  // namespace vx
