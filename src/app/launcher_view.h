// The launcher dialog's window: Dear ImGui over an SDL renderer, drawing
// TForm2's controls where the dialog has them and feeding it clicks, key
// releases and its 10 ms timer.
#pragma once

#include <functional>
#include <string>

#include "app/launcher/launcher.h"
#include "platform/sdl_ui.h"

namespace vx {

class GamesOnNetwork;

enum class LauncherOutcome { Started, Closed, NoWindow, Replay, Watch };

// Runs the dialog until START has run (the window is gone again when this
// returns), until a replay is chosen (form.ReplayToWatch) or a battle to
// watch (form.WatchHost), or until it is
// closed. `idle` runs once per pass with the
// seconds the previous pass took: the game form's timer runs from the first
// moment on, as it does behind the dialog. `games`, when given, is the list
// of games on the network that the name box offers.
LauncherOutcome RunLauncher(TForm2& form, SdlUi& ui, const std::string& programDir,
                            const std::function<void(double)>& idle, GamesOnNetwork* games = nullptr);

}  // namespace vx
